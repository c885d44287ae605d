// `file`: stores the recommendation on the screen.
//
// The number check and every write of one filing are one group of writes (record/library.h),
// opened before the check: the group's turn keeps other stations and this station's other tasks
// from filing the same number between the check and the write. When anything inside fails, the
// group is given up, the database keeps what it had, and the screen and the work block are put
// back as they were before the filing began.
#include <cstring>
#include <memory>
#include <string>

#include "advisory/advisory.h"
#include "advisory/filing.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_descriptor.h"
#include "common/index_key.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;
namespace rec = rr::recommendation;

constexpr uint32_t add_right = 0x2, edit_right = 0x4;
constexpr uint32_t refile_question_flags = 0xC20;
constexpr size_t number_key_length = 20;

// What a filing changes outside the database, kept so that a failed one can be put back.
struct before_filing {
  std::unique_ptr<work_block> block;
  unique_buf screen;  // the screen's data record
  unique_buf loaded;  // the loaded recommendation's buffer as read
  std::string handover_text, handover_text2;
  int64_t lookup_code = 0;
};

before_filing keep(const PWS& task, const work_block& block) {
  before_filing kept;
  kept.block = std::make_unique<work_block>(block);
  kept.screen.reset(record::rctmp());
  if (kept.screen) record::rccpy(0, kept.screen.get());
  if (block.current_record) {
    kept.loaded.reset(record::rctmp());
    if (kept.loaded) record::rccpy(block.current_record, kept.loaded.get());
  }
  kept.handover_text = task.handover_text;
  kept.handover_text2 = task.handover_text2;
  kept.lookup_code = gbl().lookup_code.load();
  return kept;
}

void put_back(PWS& task, work_block& block, const before_filing& kept) {
  if (kept.screen) record::rccpy(kept.screen.get(), 0);
  std::memcpy(static_cast<void*>(&block), kept.block.get(), sizeof block);
  if (kept.loaded && block.current_record) record::rccpy(kept.loaded.get(), block.current_record);
  text::copy_text(task.handover_text, sizeof task.handover_text, kept.handover_text);
  text::copy_text(task.handover_text2, sizeof task.handover_text2, kept.handover_text2);
  gbl().lookup_code.store(kept.lookup_code);
  screen::prompt(screen::prompt_flag::whole, 0);
}

void show_mode(const work_block& block, std::string_view mode) {
  put_text(block, mode_label, mode);
  screen::prompt(screen::prompt_flag::with_labels_only, prompt_of(block, mode_label));
}

// The recommendation filed under the number on the screen, or 0: the key is the number trimmed,
// at most 20 characters.
dma filed_under(int db, const work_block& block, std::string_view number) {
  if (!block.number_index) return 0;
  std::string_view key_text = text::text_trim(number);
  key_text = key_text.substr(0, number_key_length);
  index_key key{};
  text::put_key_text(key.data(), descriptor_of(block.number_index).key_segments()[0], key_text);
  return record::ixexac(db, block.number_index, key);
}

// The day that orders the recommendation in its crop's list: CD, else AD, of the screen.
uint16_t screen_list_date(const work_block& block) {
  const std::string completed = text_at(block, cd);
  return text::text_to_date(completed.empty() ? text_at(block, ad) : completed);
}

// The counter moves past a new recommendation's number when the counter has not passed it.
bool advance_counter(int db, std::string_view filed_number) {
  const std::string next =
      docnumber::next_doc_number(db, rr::counter_file, rr::counter_code, 0, gbl().station_text.get());
  if (text::text_compare(next, filed_number) < 0) return true;
  std::string following(filed_number);
  if (!acctutil::next_number(following)) return true;  // no digits: nothing to count on
  return docnumber::store_doc_number(db, rr::counter_file, rr::counter_code, 0, gbl().station_text.get(),
                                     following);
}

// Steps of the writes of one filing, inside the group. Empty when all were made; else what failed.
std::string write_filing(PWS& task, work_block& block, dma& filed) {
  const int db = task.dataset;
  const bool is_new = block.current_address == 0;
  unique_buf made;
  buf_block* record = nullptr;
  uint16_t entered = 0;
  if (is_new) {
    made.reset(record::rcalc(db, block.files[advisory_file]));
    if (!made) return "no record could be made";
    set_flag(task, lock_new_record);
    const dma address = record::rcwrt(db, made.get());
    if (!address) return "the recommendation could not be written";
    block.current_address = address;
    block.crop_link = 0;
    record = made.get();
  } else {
    if (!write_change_audit(task, block)) return "its change record could not be written";
    if (unlink_from_crop(task, block) == crop_change::failed) {
      return "its crop could not be changed";
    }
    record = block.current_record;
    // The day it was first filed stays through the rebuilding.
    entered = static_cast<uint16_t>(
        field::fld_num(record, rec::entered_date.field, rec::entered_date.width));
    record::rcclr(record);
    if (entered)
      field::fld_put_num(record, rec::entered_date.field, rec::entered_date.width, entered);
  }

  build_from_screen(block, record);
  const dma crop = field::fld_num(record, rec::crop_link, 1);
  if (crop && file_in_crop(db, block, crop, block.current_address, screen_list_date(block)) ==
                  crop_change::failed) {
    return "its crop could not be changed";
  }
  build_trailing_values(block, record);
  if (block.crop_link && block.crop_link != crop &&
      remove_from_crop(db, block, block.crop_link, block.current_address) == crop_change::failed) {
    return "its former crop could not be changed";
  }

  filed = record::rcwrt(db, record);
  if (!filed) return "the recommendation could not be written";
  gbl().lookup_code.store(filed);

  const std::string number = text_at(block, in, 0);
  text::copy_text(task.handover_text2, sizeof task.handover_text2, number);
  if (!task.handover_text[0])
    text::copy_text(task.handover_text, sizeof task.handover_text, number);
  if (is_new && !advance_counter(db, text::text_trim(text_at(block, in)))) {
    return "the number counter could not be stored";
  }
  return {};
}

// The current recommendation is forgotten: the screen holds none after a filing.
void forget_current(work_block& block) {
  basecore::buf_free(std::exchange(block.current_record, nullptr));
  block.plant_link = 0;
  block.current_address = 0;
  block.state_flags &= ~(state::record_changed | state::screen_changed);
}

}  // namespace

std::string not_filed_text(std::string_view reason) {
  return "Recommendation not filed: " + std::string(reason) + ". Nothing was changed.";
}

void file() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const int db = task.dataset;
  const bool loaded = block.current_address != 0;
  if (!userprefs::user_right(rights_group, rights_program, loaded ? edit_right : add_right)) return;
  if (check_required(task, block)) return;

  const bool changed = loaded && (block.state_flags & state::record_changed);
  // Asked before the group opens: its turn is not held while a user thinks.
  if (changed && gbl().option_bits.has(refile_question) &&
      !error::msg_ask(refile_question_flags, "You've altered this record - refile anyway", 0, 0)) {
    put_text(block, mode_label, "Change:");
    set_flag(task, goto_prompt);
    return;
  }

  const before_filing kept = keep(task, block);
  show_mode(block, "Filing...");
  record::start_delayed_write();
  const dma used = filed_under(db, block, text_at(block, in, 0));
  if (used && used != block.current_address) {
    record::end_delayed_write();
    error::msg_ask3(msg_flags::question, 0, 0, "?Recommendation number has been used");
    return;
  }

  dma filed = block.current_address;
  if (!changed && loaded) {
    // Nothing was changed: nothing is written.
    gbl().lookup_code.store(filed);
    record::end_delayed_write();
  } else {
    std::string failure = write_filing(task, block, filed);
    if (!failure.empty()) record::abort_delayed_write();
    if (!record::end_delayed_write() && failure.empty()) failure = "its writes could not be made";
    if (!failure.empty()) {
      put_back(task, block, kept);
      error::msg_show(msg_flags::refusal, not_filed_text(failure));
      return;
    }
  }
  forget_current(block);
  after_filing(task, block, filed);
}

}  // namespace advisory
