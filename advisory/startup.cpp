// `ini`: the start of the recommendation screen in a task; `new_recommendation`.
#include <cstring>
#include <utility>

#include "advisory/advisory.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/string/time_text.h"
#include "platform/userprefs/userprefs.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/stored_defaults.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

// Of the defaults record: text 2 occurrence 3 the default application date; text 1 occurrence 24
// the number that a recommendation takes when the counter gives none.
constexpr int app_date_field = 2, app_date_occurrence = 3;
constexpr int number_field = 1, number_occurrence = 24;
constexpr size_t number_limit = 19;

constexpr std::string_view notified_setting = "ADVISORYNOTIFIED";
constexpr std::string_view party_names =
    "Grower\xFF"
    "Applicator\xFF"
    "Supplier\xFF"
    "Commissioner";
// Same order as `party_names`: party n has letter n - 1 here and line n in the prompts `dn` and
// `tn`.
constexpr char party_letters[rr::party_count] = {'G', 'A', 'S', 'C'};

// The size is deduced from the array itself, so the bound cannot differ from the buffer; a plain
// pointer does not compile here.
template <size_t size>
void copy_into(char (&out)[size], std::string_view text) {
  text::copy_text(out, size, text);
}

// The prompt numbers must be found before the field map is filled, because the map's prompts are
// looked up through the slots set in the first loop.
void resolve_codes(PWS& task, work_block& block) {
  clear_flag(task, sales::rights_query);
  clear_flag(task, advisorlook::quiet_pick);
  {
    // Lasts only to the end of this inner block, so lookups made later are not affected.
    const flag_scope quiet(task, quiet_labels);
    const std::string first_code = text::text_upper(
        text::text_trim(field::fld_text(task.screen_record, screen::screen_field::label_code, 1)));
    for (size_t s = 0; s < prompt_slot_count; ++s) {
      block.prompt_slots[s] = screen::pmtlbl(prompt_codes[s]);
      // A missing code answers 1: it is present only when prompt 1 itself has the code.
      block.slot_present[s] = block.prompt_slots[s] > 1 || first_code == prompt_codes[s];
    }
  }
  block.map_count = static_cast<uint16_t>(field_map_count);
  for (size_t i = 0; i < field_map_count; ++i) {
    block.map_prompts[i] = prompt_of(block, field_map[i].prompt);
    block.map_fields[i] = field_map[i].field;
  }
}

// The files, index 1 of the recommendations and the search key record, made again at each start.
void open_files(int db, work_block& block) {
  for (size_t f = 0; f < file_slot_count; ++f) {
    block.files[f] = static_cast<uint16_t>(record::dadfil(db, file_names[f]));
  }
  // The old index is released and its pointer cleared first, so a repeated start neither leaks it
  // nor leaves it dangling when the file has no number. `advisory` tests this pointer before it
  // searches.
  basecore::buf_free(std::exchange(block.number_index, nullptr));
  if (block.files[advisory_file]) {
    block.number_index =
        indexes::index_open(db, block.files[advisory_file], rr::recommendation::number_index);
  }
  basecore::buf_free(block.search_record);
  block.search_record = record::rctmp();
}

void take_defaults(int db, work_block& block) {
  // The shared defaults record of the database, held by reference: the cache hands it to
  // `set_control_rec` and takes it back only when the last task gives its reference back.
  buf_block* defaults = block.defaults.record;
  // A record already held for this database is used again; only a first start or a change of
  // database takes another reference.
  if (!defaults || block.defaults.db != db) defaults = sales::take_defaults(block.defaults, db);
  copy_into(block.default_app_date, field::fld_text(defaults, app_date_field, app_date_occurrence));
  put_text(block, ad, block.default_app_date);
  // Until a deletion replaces them with the dates of the deleted recommendation, both remembered
  // dates are the default application date.
  copy_into(block.remembered_notified, block.default_app_date);
  copy_into(block.remembered_app_date, block.default_app_date);
}

std::string fallback_number(int db) {
  const unique_buf defaults(record::rcone(db, defaults_record));
  std::string number =
      defaults ? field::fld_text(defaults.get(), number_field, number_occurrence) : std::string();
  // The text is cut to 19 characters before `next_number` changes it in place.
  number.resize(std::min(number.size(), number_limit));
  acctutil::next_number(number);
  return number;
}

// `party` counts from 1 to `party_count`, as it indexes the letters. "Y" selects all four, "gs"
// the grower and the supplier, "N" nobody. Y has this meaning only in the first place: "AY"
// selects the applicator alone.
bool party_prefilled(std::string_view setting, int party) {
  if (!setting.empty() && text::to_upper(setting[0]) == 'Y') return true;
  return text::text_upper(setting).find(party_letters[party - 1]) != std::string::npos;
}

}  // namespace

// The order matters: files and prompt numbers come first, then the defaults and the search state
// that use them, then an empty recommendation, and last a record handed over by the opening task.
// The title is saved before `new_recommendation`, which clears the screen and puts it back from
// `title_text`.
void ini() {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& task = *found;
  bool made = false;
  work_block* const block = make_block(task, &made);
  if (!block) return;
  if (made) error::version_register(version, version_tag);

  // The block is made before this test because a refused start still has to give back a defaults
  // record the block may hold from an earlier one.
  if (!userprefs::user_right(rights_group, rights_program, open_right)) {
    set_flag(task, close_screen);
    set_flag(task, sales::start_gave_up);
    sales::give_back_defaults(block->defaults);
    return;
  }

  // Allocated once and kept for later starts, which only zero it again.
  if (!block->container_text) block->container_text = basecore::buf_alloc(container_text_size);
  if (block->container_text) std::memset(block->container_text->data, 0, container_text_size);
  task.handover_text[0] = 0;
  task.handover_text2[0] = 0;

  const int db = task.dataset;
  open_files(db, *block);
  resolve_codes(task, *block);
  take_defaults(db, *block);

  copy_into(block->title_text, text_at(*block, title, 0));
  // `open_files` has just replaced the search record, so the search state must be pointed at the
  // new one before it is used.
  block->search_state.temp_record = block->search_record;
  block->search_state.search_key = &block->key_area;
  block->search_title_prompt = block->search_state.title_prompt = prompt_of(*block, title);
  block->search_mode_prompt = block->search_state.mode_prompt = prompt_of(*block, mode_label);
  search::search_init(block->search_state);

  new_recommendation(task);

  PWS* const opener = task.pws_parent.load();
  const dma handed = opener ? opener->handover_record : 0;
  if (handed && acctutil::dma_in_file(handed, file_names[advisory_file])) {
    block->current_address = handed;
    block->state_flags &= ~state::record_changed;
    clear_flag(task, data_changed);
    load_recommendation(task);
  }
  // Cleared even when the address was not a recommendation, so a later start does not pick it up
  // again.
  if (opener) opener->handover_record = 0;
}

// Fills the screen only: `current_address` and the current record are not touched here, so `clear`
// and the step after a deletion reset them before they call this.
void new_recommendation(PWS& task) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  keyentry::flush_keys();
  record::rcclr(0);

  block.today_day = acctutil::today();
  put_text(block, title, block.title_text, 0);
  put_text(block, header_date, text::date_to_digits8(block.today_day));
  put_text(block, header_time, acctutil::now_time_text());
  put_text(block, mode_label, "Add:");

  // The first call for a block skips the defaults and each later one loads them. They come before
  // the number, party and date values, so those are put on top of them.
  if (block.new_count++ != 0) screen::load_defaults(0);

  const int db = task.dataset;
  std::string number =
      docnumber::next_doc_number(db, rr::counter_file, rr::counter_code, 0, gbl().station_text.get());
  // The defaults record is consulted only when the counter gives no number.
  if (number.empty()) number = fallback_number(db);
  put_text(block, in, number);

  const std::string setting =
      userprefs::user_setting(0, userprefs::installation_scope, notified_setting);
  // An unset setting counts as "Y", so all four parties are filled in. The view points into
  // `setting`, which must live until the loop below is done.
  const std::string_view parties = setting.empty() ? std::string_view("Y") : setting;
  put_text(block, no, party_names, 0);
  // Read once, so that every party filled in gets the same time.
  const std::string now = text::time_to_text(acctutil::now_time());
  for (int party = 1; party <= rr::party_count; ++party) {
    if (!party_prefilled(parties, party)) continue;
    put_text(block, dn, block.remembered_notified, party);
    put_text(block, tn, now, party);
  }
  put_text(block, ad, block.remembered_app_date);
  // With `record_changed` down, `delet` goes through `did_it_change` before it will delete
  // anything.
  block.state_flags &= ~(state::screen_changed | state::record_changed | state::rate_refused);
  block.label_refused = {};
  block.panel_label = 0;
  block.panel_line = 0;
}

}  // namespace advisory
