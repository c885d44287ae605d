// The record commands of the recommendation screen: `clear`, `savefile`, `view`, `delet`, and
// `advisory`, the handler of the number prompt.
#include <cstring>
#include <optional>
#include <string>

#include "advisory/advisory.h"
#include "advisory/audit.h"
#include "advisory/filing.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/prompt/prompt_api.h"

namespace advisory {
namespace {

constexpr uint32_t copy_question_flags = 0x100420;
constexpr int copy_question_row = 10, copy_question_column = 20;
constexpr uint32_t delete_right = 0x10;
constexpr uint32_t not_deleted_flags = 0x4;
constexpr size_t number_match_length = 10;

struct held_task {
  PWS& task;
  work_block& block;
};

std::optional<held_task> current() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return std::nullopt;
  return held_task{*found, *block};
}

std::string not_deleted_text(std::string_view number, std::string_view reason) {
  return text::join("?Recommendation ", number, " was not deleted: ", reason,
                    ". Nothing was changed.");
}

// The deletion's writes, in their group: the audit record, the recommendation, its crop's list.
// Empty when all were made; else what failed.
std::string write_deletion(PWS& task, work_block& block) {
  const int db = task.dataset;
  if (write_audit(task, block, audit::deletion_action) == audit_outcome::failed) {
    return "its audit record could not be written";
  }
  // The crop it was stored with: a crop typed over it on the screen is not its list.
  if (block.crop_link &&
      remove_from_crop(db, block, block.crop_link, block.current_address) == crop_change::failed) {
    return "its crop could not be changed";
  }
  if (!record::rcdel(db, block.current_record)) return "the record could not be deleted";
  block.current_record = nullptr;  // `rcdel` freed it
  return {};
}

// After a deletion: a new recommendation with the dates of this one, the cursor at the crop.
void next_after_deletion(PWS& task, work_block& block) {
  block.plant_link = 0;
  block.current_address = 0;
  block.crop_link = 0;
  block.state_flags &= ~(state::record_changed | state::screen_changed);
  text::copy_text(block.title_text, sizeof block.title_text, text_at(block, title, 0));
  text::copy_text(block.remembered_notified, sizeof block.remembered_notified, text_at(block, dn));
  text::copy_text(block.remembered_app_date, sizeof block.remembered_app_date, text_at(block, ad));
  record::rcclr(0);
  new_recommendation(task);
  task.cur_prompt = prompt_of(block, cr);
  task.cur_line = 1;
  set_flag(task, goto_prompt);
}

// The stored recommendation shown again as it is stored, read without its lock.
void show_as_stored(PWS& task, work_block& block) {
  block.state_flags &= ~state::record_changed;
  basecore::buf_free(std::exchange(block.current_record, nullptr));
  load_recommendation(task);
}

}  // namespace

void clear() {
  const auto held = current();
  if (!held) return;
  auto& [task, block] = *held;
  if (!has_flag(task, sales::keep_search)) {
    search::search_clear(block.search_state);
  }
  clear_flag(task, sales::keep_search);
  basecore::buf_free(std::exchange(block.current_record, nullptr));
  block.current_address = 0;
  block.crop_link = 0;
  keyentry::flush_keys();
  new_recommendation(task);
}

void savefile() {
  const auto held = current();
  if (!held) return;
  if (!error::msg_ask(copy_question_flags, "Are you sure you want to copy this record",
                      copy_question_row, copy_question_column)) {
    return;
  }
  held->block.state_flags |= state::copy_request;
  file();
}

void view() {
  const auto held = current();
  if (held) search::search_view(held->block.search_state);
}

void delet() {
  const auto held = current();
  if (!held) return;
  auto& [task, block] = *held;
  if (!userprefs::user_right(rights_group, rights_program, delete_right)) return;
  if (!block.current_address) return;
  const std::string number(text::text_trim(text_at(block, in)));

  // The recommendation is read again with its lock; when another task or station holds it, or it
  // is no longer there, nothing is deleted.
  if (!(block.state_flags & state::record_changed)) did_it_change();
  if (!(block.state_flags & state::record_changed) || !block.current_record) {
    if (!block.current_address) {
      error::msg_show(not_deleted_flags, not_deleted_text(number, "it is no longer on file"));
    }
    return;
  }
  if (!error::msg_ask(msg_flags::question, "Delete this record", 0, 0)) return;

  put_text(block, mode_label, "Deleting...");
  screen::prompt(screen::prompt_flag::with_labels_only, prompt_of(block, mode_label));
  record::start_delayed_write();
  std::string failure = write_deletion(task, block);
  if (!failure.empty()) record::abort_delayed_write();
  if (!record::end_delayed_write() && failure.empty()) failure = "its writes could not be made";
  if (!failure.empty()) {
    error::msg_show(not_deleted_flags, not_deleted_text(number, failure));
    show_as_stored(task, block);
    return;
  }
  next_after_deletion(task, block);
}

void advisory() {
  const auto held = current();
  if (!held) return;
  auto& [task, block] = *held;
  if (gbl().lookup_result.bits() == 0 || !block.number_index) return;
  const std::string typed = task.input_text;
  if (typed.empty()) return;
  const int db = task.dataset;
  index_key key{};
  const auto segment = descriptor_of(block.number_index).key_segments()[0];
  text::put_key_text(key.data(), segment, typed);
  const dma found = record::ixbest(db, block.number_index, key);
  if (!found || found == block.current_address) return;
  // The entry found counts only when its first ten characters are exactly what was typed.
  const auto* const stored = reinterpret_cast<const char*>(key.data());
  const std::string found_text(stored, strnlen(stored, segment.length));
  if (text::text_compare(found_text.substr(0, number_match_length), typed) != 0) return;
  basecore::buf_free(std::exchange(block.current_record, nullptr));
  block.current_address = found;
  block.state_flags &= ~state::record_changed;
  clear_flag(task, data_changed);
  load_recommendation(task);
}

}  // namespace advisory
