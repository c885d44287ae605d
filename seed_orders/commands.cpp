// The command handlers of the seed order screen: `clear`, `view`, `delet` (void, un-void,
// delete) and `quit`.
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/dictionary.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "sales/record_image.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "seed_orders/filing.h"
#include "seed_orders/handlers.h"
#include "seed_orders/remove_question.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr uint32_t refusal_flags = 0x2000000;
constexpr uint32_t quit_question_flags = 0x400;
constexpr task_flag cursor_to_number{&PWS::flag_word_5, 0x2000};
constexpr int removal_log_mode = 2;
constexpr uint32_t redisplay_value = 0x2000;

// The scope object is a named local, so it lives until the return expression has been evaluated
// and the right is looked up while it is in force.
bool has_right(PWS& task, uint32_t bit) {
  const flag_scope rights(task, seed_startup);
  return userprefs::user_right(rights_group, rights_program, bit);
}

using sales::image_of;

// The status is one text in which each letter is a separate mark, so a test asks whether a letter
// is in it and does not compare the whole text.
std::string status_of(buf_block* order) { return field::fld_text(order, seed_order::status, 1); }
bool is_voided(buf_block* order) {
  return text::set_has(status_of(order), std::string(1, seed_order::letter::voided));
}

void show_mode(PWS& task, const work_block& block, std::string_view text) {
  put_slot(block, mode, text);
  show_slot(task, block, mode, redisplay_value);
}

// Takes the order's contracts off it and gives back what it drew: the link that "CC" held is the
// one released, read before the prompt is cleared.
void release_contract(const work_block& block, int db) {
  const dma contract = slot_link(block, cc);
  put_slot_link(block, cc, 0);
  release_contract_order(db, contract);
}

}  // namespace

void drop_loaded_order(PWS&, work_block& block) {
  // The lock of change mode goes with the buffer that it was taken with.
  basecore::buf_free(std::exchange(block.loaded_order, nullptr));
}

void clear() {
  const auto [task, block] = context();
  if (!block) return;
  // Filing is waited for before anything is reset. If the unfiled order is then offered back, the
  // function ends with the loaded order and the search state as they were.
  wait_for_filing(*task, *block);
  if (offer_unfiled_order(*task, *block)) return;
  search::search_clear(block->search_state);
  drop_loaded_order(*task, *block);
  block->order_address = 0;
  new_order(*task, task->dataset);
  // Prompt number 0 means there is no line of the screen record to write to, so the default value
  // is emptied only for a real number.
  if (const uint16_t n = prompt_of(*block, eu)) {
    field::fld_put(task->screen_record, screen::screen_field::default_value, n, "");
  }
  block->browse_key.fill(0);
}

void view() {
  const auto [task, block] = context();
  if (block) search::search_view(block->search_state);
}

void delet() {
  const auto [task, block] = context();
  // Both are needed: the address goes to the posting calls and the buffer is what gets rewritten
  // or deleted.
  if (!block || !block->order_address || !block->loaded_order) return;
  PWS& t = *task;
  work_block& b = *block;
  // Either right opens the question, but the answer is tested again below: voiding and un-voiding
  // need void_order, deleting needs delete_order. A user with remove_order alone sees the
  // question, and a void answer then ends like quit.
  const bool may_void = has_right(t, right::void_order);
  if (!may_void && !has_right(t, right::remove_order)) return;

  // Taken before did_it_change, which can set order_changed itself. Comparing the two values later
  // tells edits of the user (1 before) from a mark made by this command (0 before, 1 after).
  const uint16_t was_changed = b.order_changed;
  did_it_change();
  if (!b.loaded_order) return;  // it could not be read again
  // Read after the change test, since that can replace the buffer. The same value shapes the
  // question and decides the two refusals further down.
  const bool voided = is_voided(b.loaded_order);
  const char choice = ask_removal(voided);
  const bool is_delete = choice == removal::remove;
  if (choice == removal::quit ||
      ((choice == removal::void_it || choice == removal::unvoid) && !may_void) ||
      (is_delete && !has_right(t, right::delete_order))) {
    if (!was_changed && b.order_changed) {
      // The change test locked the order for this question only: it is shown unlocked again.
      drop_loaded_order(t, b);
      b.order_changed = 0;
      load_order(t, t.dataset);
    }
    // The flag leaves as it came in. With earlier edits (was_changed 1) the buffer is kept and not
    // reloaded, so they survive a refused or abandoned removal.
    b.order_changed = was_changed;
    if (!was_changed) put_slot(b, mode, "Select:");
    return;
  }

  const int db = t.dataset;
  // The last text stands for any choice other than void_it and unvoid, as does the last branch of
  // the writes below. A new choice needs a branch in both places.
  show_mode(t, b,
            choice == removal::void_it  ? "Voiding..."
            : choice == removal::unvoid ? "Un-Voiding..."
                                        : "Deleting...");
  // The checks come first; the writes are one group, logged only once it is done.
  if (choice == removal::void_it && voided) {
    error::msg_show(refusal_flags, "Document already voided");
    drop_loaded_order(t, b);
    return;
  }
  if (choice == removal::unvoid && !voided) {
    error::msg_show(refusal_flags, "Document isn't voided");
    drop_loaded_order(t, b);
    return;
  }

  // The writes and their log entry are one group: a refusal logs nothing, and a log entry
  // stands only with the writes it tells of.
  const unique_buf before = image_of(b.loaded_order);
  record::start_delayed_write();
  bool written = false;
  if (choice == removal::void_it) {
    release_contract(b, db);
    // The order is unposted while its status still lacks the voided letter, and un-voiding posts
    // it once the letter is gone. Both calls thus see the order as a live one.
    unpost_order(b, db, b.loaded_order, nullptr, b.order_address);
    field::fld_put(b.loaded_order, seed_order::status, 1,
                   status_of(b.loaded_order) + seed_order::letter::voided);
    // The log entry is attempted only after a successful write, because && stops at the first
    // failure. Either failure leaves `written` false and the group is aborted.
    written = record::rcwrt(db, b.loaded_order) != 0 &&
              acctutil::log_change(before.get(), b.loaded_order, "ZR", removal_log_mode);
  } else if (choice == removal::unvoid) {
    std::string status = status_of(b.loaded_order);
    // Removes each occurrence of the letter and keeps the other letters in their order.
    std::erase(status, seed_order::letter::voided);
    field::fld_put(b.loaded_order, seed_order::status, 1, status);
    put_slot(b, fl, status);
    post_order(b, db, nullptr, b.loaded_order, b.order_address);
    written = record::rcwrt(db, b.loaded_order) != 0 &&
              acctutil::log_change(before.get(), b.loaded_order, "ZR", removal_log_mode);
  } else {
    release_contract(b, db);
    unpost_order(b, db, b.loaded_order, nullptr, b.order_address);
    // Here the log comes first, because it reads the buffer that a successful rcdel frees.
    written = acctutil::log_change(b.loaded_order, nullptr, "ZR", removal_log_mode) &&
              record::rcdel(db, b.loaded_order);
    // After a failure the pointer stays, and drop_loaded_order below frees the buffer. Without
    // this line a successful deletion would lead to a second free.
    if (written) b.loaded_order = nullptr;  // the deletion freed it
  }
  if (!written) record::abort_delayed_write();
  record::end_delayed_write();  // a group given up is closed too
  drop_loaded_order(t, b);
  b.order_changed = 0;
  new_order(t, db);
  b.order_address = 0;
  clear_flag(t, goto_prompt);
  set_flag(t, cursor_to_number);
  t.cur_prompt = prompt_of(b, on);
  t.cur_line = 1;
}

void quit() {
  const auto [task, block] = context();
  if (!task) return;
  if (block) {
    // The question is put before filing is waited for. A no here, or an unfiled order offered back
    // below, sets the run state to running again and leaves the block untouched by the teardown.
    if ((block->order_changed || block->entry_made) &&
        !error::msg_ask(quit_question_flags, abandon_question, 0, 0)) {
      gbl().run_state = run_state_running;
      return;
    }
    wait_for_filing(*task, *block);
    if (offer_unfiled_order(*task, *block)) {
      gbl().run_state = run_state_running;
      return;
    }
    // The thread is stopped before its events are closed and the buffers freed, so it cannot be
    // using them at that point.
    stop_filing_thread(*block);
    close_filing_events(block->events);
    drop_loaded_order(*task, *block);
    basecore::buf_free(std::exchange(block->scratch_record, nullptr));
    // Set to null together with the scratch record and not freed on its own.
    block->search_state.temp_record = nullptr;
    sales::give_back_defaults(block->defaults);
    record::WarnPWSLockSet();
    task->handover_text[0] = task->handover_text2[0] = 0;
    task->handover_flag = 0;
  }
  // Reached without a work block too, so a screen that has none can still be closed.
  set_flag(*task, close_screen);
  if (PWS* const opener = task->pws_parent) opener->opener_prompt = {};
  // The first character of the saved text decides: if it is there, both texts and the flag are put
  // back, otherwise all three are emptied. The copy lengths are those of the task's arrays, so the
  // saved arrays must be at least as long.
  if (block && block->saved_handover_text[0]) {
    std::memcpy(task->handover_text, block->saved_handover_text, sizeof task->handover_text);
    std::memcpy(task->handover_text2, block->saved_handover_text2, sizeof task->handover_text2);
    task->handover_flag = block->saved_handover_flag;
  } else {
    task->handover_text[0] = task->handover_text2[0] = 0;
    task->handover_flag = 0;
  }
}

}  // namespace seed_orders
