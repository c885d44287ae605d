// The record commands of the time-ticket screen: `next`, `previous` and `group` over the ticket
// file's first index through the search keys, `setkey`, `clear`, `view`, `delet` and `quit`; and
// `zw_mmd`, the search stepper of other programs.
#include <algorithm>
#include <cstring>
#include <utility>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/pick_list.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "common/timeticket_records.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/filing.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/labor_posting.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "sales/document.h"
#include "sales/document_browse.h"
#include "sales/document_flags.h"
#include "sales/file_key.h"
#include "sales/hand_back.h"
#include "sales/search_keys.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"

namespace time_tickets {
namespace {

namespace tt = timeticket_record;

constexpr uint32_t abandon_flags = 0x100400;
constexpr uint32_t quit_question_flags = 0x400;
constexpr uint32_t delete_question_flags = 0x400;
constexpr uint32_t notice_flags = 0x44;
constexpr uint32_t show_at_once = 0x2000;
constexpr char abandon_question[] = "Abandon your changes";
constexpr size_t ticket_key_length = 10;  // the name link, then the period's first day
constexpr size_t key_text_limit = 101, id_limit = 19, name_limit = 99;
constexpr int removal_log_mode = 2;
// `zw_mmd` takes a signed 16-bit start, so a caller's -1 equals this value once it is cast.
constexpr uint16_t restart_only = 0xFFFF;

// Key options of `setkey`.
constexpr uint64_t key_option_mask = 0x1F00480;
// These two go into the first option word of `key_set`; the class and account bits below go into
// the second, so the two sets must not be mixed.
constexpr uint32_t name_key = 0x2000000, status_key = 0x4000000;
constexpr uint32_t class_key_word = 0x400, account_key_word = 0x80;
constexpr uint16_t employee_prompt = 9, class_prompt = 17, account_prompt = 29, status_prompt = 40;
constexpr uint16_t first_column_prompt = 52, last_column_prompt = 61;
// Indexed by the kind that `key_search` returns for a column prompt. Entry 0 only fills the place,
// so kind 3 gives 0x400000.
constexpr uint32_t column_key_kinds[] = {0, 0x100000, 0x200000, 0x400000, 0x800000, 0x1000000};

// Reaches the browse callbacks as a raw pointer. It lives on the stack of `browse_time_tickets`,
// so no callback may keep it.
struct browse_context {
  work_block* block;
  int db;
};

// The search keys are tested first, so the name record is read only for a ticket that passes them.
// With the active-employees option on, a ticket without a name link, with an unreadable name or
// with a name that has no employee is left out; with the option off, all three are accepted.
bool accepts_ticket(void* raw, buf_block* ticket) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  if (!ticket_passes(*context.block, context.db, ticket)) return false;
  if (!gbl().name_options.has(active_employees_only)) return true;
  const dma name_link = field::fld_num(ticket, tt::name_link, 0);
  const unique_buf name(name_link ? record::rcred(context.db, name_link) : nullptr);
  const dma employee = name ? field::fld_num(name.get(), name_field::employee_link, 1) : 0;
  return employee != 0 && acctutil::link_active(employee);
}

// The period dates of a row, "MM/DD/YYYY".
std::string listed_date(int64_t day) {
  // Day 0 means no date and gives an empty cell. Otherwise eight digits are cut 2-2-4, so
  // "03152024" is listed as "03/15/2024".
  if (!day) return {};
  const std::string digits = text::date_to_digits8(static_cast<uint16_t>(day));
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(4));
}

// The cells must stay in the order of `ticket_columns`. When the name is missing or can't be read,
// its two cells are blank and the row still shows its dates.
std::vector<std::string> ticket_row(void* raw, buf_block* ticket) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  const dma link = field::fld_num(ticket, tt::name_link, 0);
  const unique_buf name(link ? record::rcred(context.db, link) : nullptr);
  const auto name_text = [&](int f, size_t limit) {
    return name ? field::fld_text(name.get(), f, 1).substr(0, limit) : std::string();
  };
  return {name_text(name_field::id, id_limit), name_text(name_field::name, name_limit),
          listed_date(field::fld_num(ticket, tt::period_start, tt::header_width)),
          listed_date(field::fld_num(ticket, tt::period_end, tt::header_width))};
}

constexpr sales::pick_column ticket_columns[] = {
    {"ID No.", 90, sales::text_column},
    {"Name", 200, sales::text_column},
    {"Start Date", 80, sales::date_column},
    {"End Date", 80, sales::date_column},
};

// The browse's place is kept in the block between commands, so one step goes on from where the
// last one stopped.
index_key& browse_key(work_block& block) { return block.last_key_text; }

void show_mode(const work_block& block, std::string_view text) {
  put_text(block, mode_label, text);
  if (has_prompt(block, mode_label)) screen::prompt(show_at_once, prompt_of(block, mode_label));
}

bool may_replace(work_block& block) {
  if (!block.ticket_changed) return true;
  if (!error::msg_ask(abandon_flags, abandon_question, 0, 0)) return false;
  // The pointer is cleared as the buffer is freed, because `browse_time_tickets` frees
  // `ticket_record` again after this returns true and must not free the same buffer twice.
  basecore::buf_free(std::exchange(block.ticket_record, nullptr));
  block.ticket_changed = 0;
  return true;
}

// The title is read off the screen before the reset runs, and the address and record are dropped
// first, so the reset starts with no ticket loaded.
void new_ticket(PWS& task, work_block& block) {
  text::copy_text(block.bang_text, sizeof block.bang_text, text_at(block, title));
  block.ticket_address = 0;
  basecore::buf_free(std::exchange(block.ticket_record, nullptr));
  reset_time_ticket(task);
}

// The block that `zw_mmd` searches with: the calling task's, else the nearest opener's.
work_block* stepping_block(PWS& task) {
  // The task's own block wins over an opener's; the walk goes up one parent at a time and gives
  // null when no task in the chain has a block.
  for (PWS* each = &task; each; each = each->pws_parent.load()) {
    if (work_block* const block = block_of(*each)) return block;
  }
  return nullptr;
}

// Shows the ticket on the screen only read again, after a question declined with the ticket
// locked by the change test for that question alone.
void show_unlocked(PWS& task, work_block& block) {
  // `ticket_address` is left alone, so the load brings back the same ticket.
  basecore::buf_free(std::exchange(block.ticket_record, nullptr));
  block.ticket_changed = 0;
  load_time_ticket(task);
}

}  // namespace

// Ends in one of two states: the found or chosen ticket loaded and unedited, or a message and an
// empty new ticket. The ticket on the screen is given up before the search starts, so a search
// that finds nothing doesn't return to it.
void browse_time_tickets(PWS& task, char direction) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  if (!may_replace(block)) return;
  show_mode(block, "Searching...");
  basecore::buf_free(std::exchange(block.ticket_record, nullptr));

  const int db = task.dataset;
  const int file = ticket_file(db);
  const unique_buf index = open_index(db, file, tt::key_index);
  browse_context context{&block, db};
  // The rules borrow the index and the context by pointer, so both must outlive the
  // `browse_documents` call.
  const sales::browse_rules rules{db,           index.get(), file,          ticket_key_length,
                                  nullptr,      accepts_ticket, ticket_row, ticket_columns,
                                  &context};
  const sales::browse_result result =
      sales::browse_documents(task, direction, browse_key(block), rules);
  if (result.outcome == sales::browse_outcome::found ||
      result.outcome == sales::browse_outcome::chosen) {
    block.ticket_address = static_cast<dma>(result.address);
    block.ticket_changed = 0;
    clear_flag(task, data_changed);
    load_time_ticket(task);
    // A step keeps its place for the next one, while a pick from the list drops it.
    if (result.outcome == sales::browse_outcome::chosen) browse_key(block).fill(0);
    return;
  }
  // Only 'P' gets the beginning-of-file text; a group list that ends without a ticket is told the
  // same as `next`.
  error::msg_show(refusal, direction == 'P' ? "At beginning of file - no more matches"
                                            : "At end of file - no more matches");
  new_ticket(task, block);
  browse_key(block).fill(0);
}

void next() {
  if (PWS* const task = find_pws()) browse_time_tickets(*task, 'N');
}
void previous() {
  if (PWS* const task = find_pws()) browse_time_tickets(*task, 'P');
}
void group() {
  if (PWS* const task = find_pws()) browse_time_tickets(*task, 'G');
}

// Turns the entry at the cursor's prompt into a search key: the text comes first, then the option
// bits that say what kind of key it is, then `key_set` and the key's parts.
void setkey() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block || ticket_key_filter(*task, 1) != 0) return;
  search::search_block& search = block->search_state;
  // A new key changes which tickets match, so the place reached under the old keys is dropped.
  browse_key(*block).fill(0);

  const uint16_t prompt = task->cur_prompt;
  // A key held in the scratch record, on the line numbered as the prompt, goes before the text
  // typed on the screen, and only the typed text is upper-cased. Typed text starting with byte
  // 0xFF is not taken as a key; the cast is needed because a signed char would never equal 0xFF.
  std::string key = field::fld_text(block->scratch_record, search::temp_key_field, prompt);
  if (key.empty()) {
    const std::string typed = field::fld_text(0, prompt, task->cur_line);
    if (!typed.empty() && static_cast<uint8_t>(typed[0]) != 0xFF) key = text::text_upper(typed);
  }
  key = key.substr(0, key_text_limit);

  const prompt_item* const item = prompt <= task->prompt_count ? task->prompt_items[prompt] : nullptr;
  // The mask lets through only the attribute bits that are also key options; a prompt without an
  // item starts with none.
  uint32_t options = item ? static_cast<uint32_t>(item->attribute_word & key_option_mask) : 0;
  uint32_t options2 = 0;
  if (prompt == employee_prompt) options |= name_key;
  if (prompt == class_prompt) options2 |= class_key_word;
  if (prompt == account_prompt) options2 |= account_key_word;
  if (prompt == status_prompt) options |= status_key;
  if (prompt >= first_column_prompt && prompt <= last_column_prompt) {
    const int kind = search::key_search(search, 1, prompt, 12);
    if (kind >= 1 && kind <= 5) options |= column_key_kinds[kind];
  }
  if (!search::key_set(search, key, options, options2)) return;

  std::string work;
  // The first call passes 0 to start with the first part and later calls pass 1 to go on. For
  // prompts other than the employee's the body does nothing, and the work is done by `key_part`
  // itself.
  for (int next_part = 0; search::key_part(search, prompt, next_part, work, options, options2);
       next_part = 1) {
    // A number key of the employee names one name, by its ID.
    if (prompt == employee_prompt) sales::link_name_part(search, task->dataset, work);
  }
}

void clear() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block) return;
  sales::clear_search(*task, block->search_state);
  basecore::buf_free(std::exchange(block->ticket_record, nullptr));
  block->ticket_address = 0;
  reset_time_ticket(*task);
}

void view() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (block) search::search_view(block->search_state);
}

// Deletes in two stages. First come the checks that can still leave the ticket as it was: the
// right, the change mode, billed lines and the question. Then the log entry, the labor reversal
// and the record deletion go out as one group of writes that is kept or given up whole.
void delet() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  PWS& t = *task;
  work_block& block = *found;
  {
    const flag_scope rights(t, sales::rights_query);
    if (!userprefs::user_right(rights_group, rights_program, right::remove)) return;
  }
  // Taken before the change test, which may set `ticket_changed` itself; afterwards nobody could
  // tell the clerk's own change mode from the one this command brought about.
  const uint16_t was_changed = block.ticket_changed;
  did_it_change_now(t);
  buf_block* const stored = block.ticket_record;
  // This is a notice and not a refusal: the deletion goes on to the question.
  if (stored && (field::fld_num(stored, tt::flags, tt::header_width) & tt::flag::paycheck_made)) {
    error::msg_show(notice_flags, "You MUST refile the paycheck\nafter deleting the timeticket");
  }
  // Undoes only what this command did. If the mark was 0 and the change test made it 1, the ticket
  // is read again and the mark goes back to 0; if it was already 1, the record and the clerk's
  // edits stay.
  const auto keep_ticket = [&] {
    if (block.ticket_record && !was_changed && block.ticket_changed) show_unlocked(t, block);
    block.ticket_changed = was_changed;
    if (!was_changed) put_text(block, mode_label, "Select:");
  };
  const int db = t.dataset;
  if (stored) {
    // A billed line's work in process was relieved by its invoice, which names the ticket.
    std::string invoice;
    if (const int line = billed_line(block, db, stored, false, invoice); line != 0) {
      error::msg_show(refusal, "Line " + std::to_string(line) + " is billed on invoice " + invoice +
                                   ": un-bill it first");
      return keep_ticket();
    }
  }
  // Without the change mode the ticket is not this task's to delete: the edit right is missing or
  // another station holds it, and the clerk was told.
  if (stored && !block.ticket_changed) return keep_ticket();
  // With no stored record there is nothing to delete, so the question isn't asked.
  if (!stored || !error::msg_ask(delete_question_flags, "Delete this record", 0, 0)) {
    return keep_ticket();
  }

  show_mode(block, "Deleting...");
  // Giving up the writes does not restore memory, so the record and the entry number are copied
  // before `unpost_labor` can touch them.
  const unique_buf image(record::rctmp());
  if (image) record::rccpy(stored, image.get());
  char kept_entry_number[sizeof block.saved_entry_number];
  std::memcpy(kept_entry_number, block.saved_entry_number, sizeof kept_entry_number);
  record::start_delayed_write();
  std::string reason;
  bool done = false;
  {
    sales::file_key key(db, ticket_file(db));
    // The first step that fails gives the reason and skips the rest. Nothing is written before the
    // copy exists and the file key is held, and the record goes last because the log and the labor
    // reversal still need it.
    if (!image) {
      reason = "no copy of it could be made";
    } else if (!key.take()) {
      reason = "the time-ticket file is held by another filing";
    } else if (!acctutil::log_change(stored, nullptr, tt::file_name, removal_log_mode)) {
      // The empty branch is meant: `unpost_labor` fills in `reason` itself.
      reason = "the change log could not be written";
    } else if (!unpost_labor(t, block, db, reason)) {
    } else if (!record::rcdel(db, stored)) {
      reason = "its record could not be deleted";
    } else {
      block.ticket_record = nullptr;  // the deletion freed it
      done = true;
    }
  }
  if (!done) record::abort_delayed_write();
  // `end_delayed_write` must stay on the left of the test, so that the group is closed after an
  // abort too. Its failure matters only when all the steps had succeeded, since otherwise `reason`
  // already names the cause.
  if (!record::end_delayed_write() && done) {
    done = false;
    reason = "its writes were given up";
  }
  if (!done) {
    // The record is copied back only while the block still holds it; after `rcdel` its buffer is
    // gone.
    if (block.ticket_record && image) record::rccpy(image.get(), block.ticket_record);
    std::memcpy(block.saved_entry_number, kept_entry_number, sizeof kept_entry_number);
    put_text(block, mode_label, block.ticket_changed ? "Change:" : "Select:");
    error::msg_show(refusal, "Time ticket not deleted: " + reason + ". Nothing was changed.");
    return;
  }
  block.ticket_address = 0;
  block.ticket_changed = 0;
  new_ticket(t, block);
  cursor_to(t, prompt_of(block, nm), 1);
}

void quit() {
  PWS* const task = find_pws();
  if (!task) return;
  work_block* const block = block_of(*task);
  if (block) {
    // The pending end is lowered while the question is open and raised again only if the clerk
    // agrees to leave, so a refusal leaves the screen running.
    const bool was_pending = has_flag(*task, end_screen_now);
    clear_flag(*task, end_screen_now);
    // A new ticket has no record, so the change mark alone would miss its entries; text at `nm`
    // counts as unsaved work there.
    const bool unsaved =
        block->ticket_changed || (!block->ticket_record && !text_at(*block, nm).empty());
    if (unsaved && !error::msg_ask(quit_question_flags, abandon_question, 0, 0)) {
      gbl().run_state = run_state_running;
      return;
    }
    if (was_pending) set_flag(*task, end_screen_now);
    basecore::buf_free(std::exchange(block->ticket_record, nullptr));
    basecore::buf_free(std::exchange(block->scratch_record, nullptr));
    // Cleared without a free of its own, so the search state keeps no pointer once the scratch
    // record is gone.
    block->search_state.temp_record = nullptr;
    sales::give_back_defaults(block->ticket_defaults);
    record::WarnPWSLockSet();
  }
  if (block) {
    sales::end_for_opener(*task, block->saved_handover_text, block->saved_handover_text2,
                          block->saved_handover_flag);
  } else {
    // A task that never got a block has no handover to give back, but must still end for its
    // opener.
    sales::end_for_opener(*task, nullptr, nullptr, 0);
  }
}

}  // namespace time_tickets

// Each call takes one step and returns the ticket it reaches. The place is kept in the `stepper`
// of the block found, so tasks that fall back on the same opener's block share one place.
buf_block* zw_mmd(int16_t start) {
  PWS* const task = find_pws();
  time_tickets::work_block* const block = task ? time_tickets::stepping_block(*task) : nullptr;
  if (!block) return nullptr;
  // Without the cast, -1 would be compared as an int with 65535 and never match. This call only
  // rewinds and arms the interrupt, so its null doesn't mean that no ticket matches.
  if (static_cast<uint16_t>(start) == time_tickets::restart_only) {
    block->stepper.key.fill(0);
    keyentry::interrupt_arm();
    return nullptr;
  }
  const int db = task->dataset;
  // The callback gets only the record and the data set, so it has to find the task and its block
  // again for every candidate.
  static constexpr auto accepts = [](buf_block* candidate, int db) {
    PWS* const self = find_pws();
    time_tickets::work_block* const own = self ? time_tickets::stepping_block(*self) : nullptr;
    return own && time_tickets::ticket_passes(*own, db, candidate);
  };
  const int file = time_tickets::ticket_file(db);
  const unique_buf index = time_tickets::open_index(db, file, timeticket_record::key_index);
  // Any start other than 0 and the restart value begins the search; 0 goes on from the stepper's
  // place.
  return sales::step_documents(db, index.get(), file, block->stepper, start != 0, accepts);
}
