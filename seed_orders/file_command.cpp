// `file` and `savefile`: the screen's side of filing a seed order.
#include <chrono>
#include <cstdio>
#include <new>
#include <thread>
#include <utility>

#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/locks.h"
#include "record/records.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "seed_orders/filing.h"
#include "seed_orders/handlers.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

// The screen's task checks whether the order may be filed, then hands it to a filing thread and
// waits for the answer. Two events carry the exchange: `go` wakes the thread, `done` releases the
// screen, and the failure word is read only after that. The thread is kept for later filings and
// started anew only when it has ended. Saving runs through the same path with two request words in
// the work block, which decide whether the screen then gets a new order, the same order reloaded
// or a copy of it.
constexpr uint16_t key_new_order = 320;
constexpr uint16_t key_copy = 368;
constexpr uint32_t copy_question_flags = 0x100420;
constexpr int copy_question_row = 10, copy_question_column = 20;
constexpr uint32_t redisplay_value = 0x2000;
constexpr task_flag cursor_to_number{&PWS::flag_word_5, 0x2000};
constexpr size_t mode_text_limit = 99;
constexpr char no_file_right[] = "You may not file this order.";
constexpr char lock_broken[] = "Another station broke your lock on this order; it was not filed.";

bool has_right(PWS& task, uint32_t bit) {
  // The scope object lives until the return, so it covers the call of user_right and ends with it.
  const flag_scope rights(task, seed_startup);
  return userprefs::user_right(rights_group, rights_program, bit);
}

uint16_t load_word(const uint16_t& word) {
  // These words are shared with the filing thread, so they are read atomically. The cast is needed
  // because atomic_ref takes a non-const object; the words themselves must not be const.
  return std::atomic_ref(const_cast<uint16_t&>(word)).load();
}

bool ensure_events(work_block& block) {
  if (!block.events) block.events = make_filing_events();
  return block.events != nullptr;
}

// Starts the thread when there is none, or when the one there has ended.
bool ensure_thread(PWS& task, work_block& block) {
  filing_state* const state = filing_of(block);
  if (!state) return false;
  if (state->thread.joinable() && !state->ended) return true;
  // Assigning to a std::thread that is still joinable ends the program, so the finished one is
  // joined first.
  if (state->thread.joinable()) state->thread.join();
  // Cleared before the start, as clearing it afterwards could wipe out the mark of a new thread
  // that has already ended.
  state->ended = false;
  try {
    state->thread = std::thread(filing_thread, &task, state);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// The order just filed, or stored and unchanged, as a new order under a new number.
void copy_as_new(PWS& task, work_block& block, int db) {
  put_slot(block, on, new_order_number(task, block, db));
  put_slot(block, od, block.date_text);
  put_slot(block, sd, "");
  put_slot(block, dd, "");
  // The status letters carry over except closed and refiled, which belong to the order copied
  // from.
  const uint32_t kept =
      acctutil::flags_from_text(slot_text(block, fl)) &
      ~static_cast<uint32_t>(seed_order::status_bit::closed | seed_order::status_bit::refiled);
  put_slot(block, fl, acctutil::flags_to_text32(kept));
  if (const uint16_t contracted = prompt_of(block, oq)) {
    for (int line = 1; !field::fld_text(0, contracted, line).empty(); ++line) {
      // The quantity in "OQ" becomes the ordered quantity of the copy, line by line up to the
      // first line where "OQ" is empty.
      if (const uint16_t ordered = prompt_of(block, qo)) {
        field::fld_store(0, ordered, line, field::fld_text(0, contracted, line));
      }
    }
  }
  for (const slot s : {op, cs, zb}) {
    if (const uint16_t n = prompt_of(block, s)) {
      field::fld_put(0, n, 0, "");
      // The number value goes as well as the text, since "CS" keeps the address of a source
      // document there.
      field::fld_del_num(0, n, 0);
    }
  }
  price_line(db, 0);
  put_slot(block, mode, "Add:");
  if (block.void_shown) {
    block.void_stamped = block.void_shown = 0;
    if (const uint16_t n = prompt_of(block, bv)) screen::vanish(n, 1);
    if (task.window_dc != dc_handle::none) {
      screen::prompt(1, 0);
      if (task.cur_prompt) screen::prompt(0x24, task.cur_prompt);
    }
  }
  // Clearing the save request here makes after_filing take its other branch: the copy stays on the
  // screen with address 0 instead of the stored order being loaded over it.
  block.copy_request = block.save_and_reload = 0;
  block.entry_made = 1;
}

void after_filing(PWS& task, work_block& block, int db) {
  block.order_changed = 0;
  drop_loaded_order(task, block);
  if (block.save_and_reload) {
    load_order(task, db);
    block.entry_made = 0;
    block.save_and_reload = 0;
  } else {
    block.order_address = 0;
  }
  screen::screen_page(1);
  clear_flag(task, goto_prompt);
  set_flag(task, cursor_to_number);
  task.cur_prompt = prompt_of(block, on);
  task.cur_line = 1;
}

}  // namespace

filing_state* filing_of(work_block& block) {
  // Made on first use and owned by the block until stop_filing_thread deletes it. A failed
  // allocation gives null, which ensure_thread turns into false.
  if (!block.filing) block.filing = new (std::nothrow) filing_state;
  return block.filing;
}

void stop_filing_thread(work_block& block) {
  filing_state* const state = block.filing;
  if (!state) return;
  if (state->thread.joinable()) {
    // The stop word is set before `go`, so that a thread woken by the event already finds it.
    std::atomic_ref(block.stop_filing).store(1);
    if (block.events) block.events->go.set();
    // The thread clears the word as the last thing it does; a thread that ended before leaves it.
    while (load_word(block.stop_filing) && !state->ended) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The thread works with a pointer to this state, so it must be joined before the state is
    // deleted.
    state->thread.join();
    std::atomic_ref(block.stop_filing).store(0);
  }
  block.filing = nullptr;
  delete state;
}

bool offer_unfiled_order(PWS& task, work_block& block) {
  filing_state* const state = block.filing;
  if (!state) return false;
  unique_buf kept;
  std::string number;
  {
    // The lock covers only the move and not the question, so the filing thread never waits for the
    // user's answer. Moving the snapshot out also means it is offered once: after a "no" it is
    // gone.
    const std::scoped_lock guard(state->kept_lock);
    kept = std::move(state->kept_snapshot);
    number = std::move(state->kept_number);
  }
  if (!kept) return false;
  if (!error::msg_ask(put_back_flags, text::join("Put order ", number, " back on the screen"), 0,
                      0)) {
    return false;
  }
  drop_loaded_order(task, block);
  record::rccpy(kept.get(), 0);
  block.order_address = 0;
  block.order_changed = 0;
  block.entry_made = 1;
  put_slot(block, mode, "Add:");
  return true;
}

void savefile() {
  const auto [task, block] = context();
  if (!block) return;
  block->save_and_reload = 1;
  // Declining the copy does not stop the save; the order is then filed and loaded again.
  if (task->last_key == key_copy && error::msg_ask(copy_question_flags, "Copy this record",
                                                   copy_question_row, copy_question_column)) {
    block->copy_request = 1;
  }
  file();
}

void file() {
  const auto [task, block] = context();
  if (!block) return;
  PWS& t = *task;
  work_block& b = *block;
  const int db = t.dataset;

  // A stored order without changes needs no filing. A save reloads or copies it, the new-order key
  // clears the screen, and any other key just returns to the prompt.
  if (b.loaded_order && !b.order_changed) {
    if (b.save_and_reload) {
      if (b.copy_request) copy_as_new(t, b, db);
      after_filing(t, b, db);
      return;
    }
    if (t.last_key == key_new_order) {
      new_order(t, db);
      after_filing(t, b, db);
      return;
    }
    set_flag(t, goto_prompt);
    return;
  }

  const bool changing = b.loaded_order != nullptr;
  const bool may_file = has_right(t, changing ? right::change : right::file_new);
  // The lock is asked about only for a stored order with typed changes and the right to file them;
  // a new order has no lock to lose.
  const bool broken = may_file && b.entry_made && changing &&
                      (record::WeBrokeLock(db, b.order_address) & 0xFF) != 0;
  if (!may_file || !b.entry_made || broken) {
    // Nothing typed starts a new order; a refusal keeps what was typed and says why.
    if (!b.entry_made) {
      drop_loaded_order(t, b);
      new_order(t, db);
    } else if (!may_file) {
      error::msg_show(filing_refusal_flags, no_file_right);
    } else {
      error::msg_show(filing_refusal_flags, lock_broken);
    }
    b.save_and_reload = b.copy_request = 0;
    set_flag(t, goto_prompt);
    return;
  }

  if (!ensure_events(b)) return;
  // The previous filing must be over before its snapshot is asked for and before the events are
  // reset for this one.
  wait_for_filing(t, b, previous_still_filing);
  // An order put back replaces the one on the screen, so this filing ends here.
  if (offer_unfiled_order(t, b)) {
    b.save_and_reload = b.copy_request = 0;
    set_flag(t, goto_prompt);
    return;
  }
  const std::string kept_mode = slot_text(b, mode).substr(0, mode_text_limit);
  put_slot(b, mode, "Filing...");
  show_slot(t, b, mode, redisplay_value);

  // `go` is set before a new thread starts: the thread resets it as it begins its pass, so no
  // wake-up of this filing can come after that and start a second pass on the next order.
  b.events->done.reset();
  b.events->go.set();
  if (!ensure_thread(t, b)) {
    // No thread will answer, so both events are put back; otherwise a later wait on `done` would
    // not return.
    b.events->go.reset();
    b.events->done.set();
    put_slot(b, mode, kept_mode);
    set_flag(t, goto_prompt);
    return;
  }
  clear_flag(t, filing_note_shown);
  b.events->done.wait(manual_event::forever);

  // On failure the typed order stays on the screen with its former mode text, and the save and
  // copy requests are dropped so that they do not apply to the next attempt.
  if (load_word(b.filing_failed)) {
    put_slot(b, mode, kept_mode);
    set_flag(t, goto_prompt);
    t.last_key = key_new_order;
    b.save_and_reload = b.copy_request = 0;
    return;
  }
  if (!b.save_and_reload) {
    new_order(t, db);
  } else if (b.copy_request) {
    copy_as_new(t, b, db);
  }
  after_filing(t, b, db);
}

}  // namespace seed_orders
