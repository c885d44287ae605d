// `ini`: the start of the job screen "JOB" in a task, and `reset_job`, which clears it for a new
// job.
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_records.h"
#include "common/task_flags.h"
#include "jobs/job/job.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/stored_defaults.h"

namespace jobs {
namespace {

constexpr uint32_t handed_over_loaded = 0x8000;  // of `flag_word_1`
constexpr uint32_t start_mark = 0x20;            // of `flag_word_1`
constexpr uint32_t show_now = 4;
constexpr uint32_t paint_whole = 7;

// The size is deduced from the array, so it can't differ from the real buffer; a plain pointer
// will not compile here.
template <size_t size>
void copy_into(char (&out)[size], std::string_view text) {
  text::copy_text(out, size, text);
}

// Has to run before text_at, put_text or has_prompt are used on the block, since they work by
// slot. It also fills the prompt-to-field map that the key filter searches.
void resolve_codes(PWS& task, work_block& block) {
  const flag_scope quiet(task, quiet_labels);
  // The label is trimmed and put in capitals to compare with prompt_codes, and is read once,
  // before the loop.
  const std::string first_label = text::text_upper(
      text::text_trim(field::fld_text(task.screen_record, screen::screen_field::label_code, 1)));
  for (size_t s = 0; s < prompt_slot_count; ++s) {
    block.prompt_slots[s] = screen::pmtlbl(prompt_codes[s]);
    // A missing code answers 1: it is present only when prompt 1 itself has the code.
    block.slot_present[s] = block.prompt_slots[s] > 1 || first_label == prompt_codes[s];
  }
  block.map_count = static_cast<uint32_t>(field_map_count);
  for (size_t i = 0; i < field_map_count; ++i) {
    // field_map names its prompts by slot, so the slots must all be resolved by the loop above
    // first.
    block.map_prompts[i] = block.prompt_slots[field_map[i].prompt];
    block.map_fields[i] = field_map[i].field;
  }
}

// Gives up the start: the flags ask for the screen to close, and the job defaults go back.
void close_down(PWS& task, work_block& block) {
  set_flag(task, close_screen);
  set_flag(task, sales::start_gave_up);
  sales::give_back_defaults(block.job_defaults);
}

}  // namespace

// The order matters: rights first, then the prompt codes, the defaults, the block's records and
// search, an empty form, and only at the end a job handed over by the opener, since reset_job
// would clear it again.
void ini() {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& task = *found;
  bool made = false;
  work_block* const block = make_block(task, &made);
  if (!block) return;
  if (made) error::version_register(version, version_tag);
  if (!acctutil::screen_is(0, screen_name, 0)) return;

  if (!userprefs::user_right(rights_group, rights_program, right::open) || !field::fld_record(0)) {
    close_down(task, *block);
    return;
  }
  {
    const flag_scope rights(task, sales::rights_query);
    if (userprefs::user_right(rights_group, rights_program, right::program)) {
      set_flag(task, sales::holds_edit_right);
    }
  }
  resolve_codes(task, *block);

  const int db = task.dataset;
  // Defaults already held by the block are used again, so a second start in the same task does not
  // take them twice.
  buf_block* defaults = block->job_defaults.record;
  if (!defaults) defaults = sales::take_defaults(block->job_defaults, db);
  acctutil::set_control_rec(db, defaults);

  // The exchange leaves null behind, so the freed record can't be reached or freed again;
  // temp_record gets its new record at once instead.
  basecore::buf_free(std::exchange(block->loaded_record, nullptr));
  block->loaded_address = 0;
  basecore::buf_free(block->temp_record);
  block->temp_record = record::rctmp();
  // Kept before reset_job clears the screen's record, which puts the title back from this copy.
  copy_into(block->title_text, text_at(*block, title));
  // The search holds the same pointer, so it has to be set anew whenever temp_record is replaced,
  // and before search_init.
  block->search_state.temp_record = block->temp_record;
  block->search_state.title_prompt = prompt_of(*block, title);
  block->search_state.mode_prompt = prompt_of(*block, mode_label);
  std::memset(block->search_key, 0, sizeof block->search_key);
  search::search_init(block->search_state);

  task.flag_word_1.set(start_mark);
  reset_job(task, db);
  screen::screen_page(1);
  block->saved_handover_text[0] = 0;

  PWS* const opener = task.pws_parent.load();
  // The opener's link is taken only when it lies in the job file; otherwise the address goes back
  // to 0 and the form stays empty for a new job.
  block->loaded_address = opener ? opener->handover_record : 0;
  if (block->loaded_address && acctutil::dma_in_file(block->loaded_address, screen_name)) {
    std::memcpy(block->saved_handover_text, task.handover_text, sizeof block->saved_handover_text);
    std::memcpy(block->saved_handover_text2, task.handover_text2,
                sizeof block->saved_handover_text2);
    block->saved_handover_flag = task.handover_flag;
    block->editing = 0;
    clear_flag(task, data_changed);
    screen::scrndspl(paint_whole);
    task.flag_word_1.set(handed_over_loaded);
    load_job(task, *block);
    // The class test reads a copy of its own, freed at the end of this block, and leaves
    // loaded_record alone.
    const unique_buf shown(record::rcred(db, block->loaded_address));
    if (shown && (field::fld_num(shown.get(), job_record::flags.field, job_record::flags.width) &
                  job_record::flag::job_class) != 0) {
      screen::redisplay();
      error::msg_show(refusal, "You have selected a job class");
    }
  } else {
    block->loaded_address = 0;
  }
  // Cleared whether or not the link was used, so that a later start under the same opener does not
  // open the same job again.
  if (opener) opener->handover_record = 0;
}

// Leaves loaded_address and loaded_record as they are; ini clears both before it calls this.
void reset_job(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  keyentry::flush_keys();
  // Empties the screen's record, so everything the new form shows has to be put after this line.
  record::rcclr(0);

  block.today_day = gbl().today_date.load();
  if (block.today_day == 0) block.today_day = acctutil::today();
  const std::string today = text::date_to_digits8(block.today_day);
  put_text(block, title, block.title_text);
  for (const slot s : {header_date, bd, sd}) put_text(block, s, today);
  put_text(block, header_time, acctutil::now_time_text());
  put_text(block, status_line, task.status_text);
  // The status line is painted at once only when the task has a window to paint in.
  if (has_prompt(block, status_line) && task.window_dc != dc_handle::none) {
    screen::prompt(show_now, prompt_of(block, status_line));
  }
  put_text(block, mode_label, "Add:");

  screen::load_defaults(0);

  // The number and the switches are put after load_defaults, so they stand whatever the stored
  // defaults hold.
  put_text(block, nu,
           docnumber::next_doc_number(db, "job", "nu", 0, gbl().station_text.get()));
  for (const slot s : {bir, inr, lar, pur}) put_text(block, s, switch_on);
  for (const slot s : {is, sa}) put_text(block, s, switch_off);
  block.bill_selection_count = 0;

  task.doc_reset_word = 0;
  // A form filled by the program counts as unchanged until the clerk edits it.
  block.unsaved = 0;
  block.editing = 0;
  block.account_error = 0;
  block.name_error = 0;
  block.number_error = 0;
  menu::set_window_title("Job");
}

}  // namespace jobs
