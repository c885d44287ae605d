// The filing thread of a seed order screen: one pass per `go`, until `stop_filing`.
#include <atomic>
#include <cstdio>
#include <exception>
#include <utility>

#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/exchange/exchange.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_number.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/work_space.h"
#include "seed_orders/filing.h"
#include "seed_orders/handlers.h"
#include "seed_orders/shipment.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr uint16_t filing_routine_id = 253;
constexpr int order_counter_mode = 0;
constexpr int quotation_counter_mode = 2;
constexpr uint32_t refile_question_flags = 0xC20;
constexpr uint32_t redisplay_value = 0x2000;
constexpr uint16_t key_waits_for_postings = 336;
constexpr uint32_t written_by_filing = 0x100000;
constexpr size_t notice_limit = 199;
constexpr task_flag filing_write{&PWS::flag_word_0, written_by_filing};

std::mutex hook_lock;
std::function<void()> after_done_hook;
pass_wrapper wrapper_of_passes;

void run_after_done_hook() {
  std::function<void()> hook;
  {
    const std::scoped_lock guard(hook_lock);
    hook = after_done_hook;
  }
  if (hook) hook();
}

uint16_t load_word(const uint16_t& word) {
  return std::atomic_ref(const_cast<uint16_t&>(word)).load();
}
void store_word(uint16_t& word, uint16_t value) { std::atomic_ref(word).store(value); }

// A copy of a stored record that keeps its file number, for the change log.
unique_buf image_of(buf_block* stored) {
  unique_buf image(record::rctmp());
  if (!image || !stored) return image;
  record::rccpy(stored, image.get());
  record_header::file_number.store(image->record(), static_cast<uint16_t>(file_number_of(stored)));
  return image;
}

// Whether the pass may ask a question while it posts: then it posts before `done`, so that the
// question concerns the order on the screen and not the clerk's next one.
bool pass_may_ask(const work_block& block) {
  if (acctutil::site_is("TOLVENMAR") && !slot_text(block, pt).empty()) return true;
  const uint16_t cs_prompt = prompt_of(block, cs);
  if (!cs_prompt) return false;
  const int lines = field::fld_count_num(0, cs_prompt);
  for (int line = 1; line <= lines; ++line) {
    if (field::fld_num(0, cs_prompt, line)) return true;
  }
  return false;
}

// The counter's proposal before the number is used, and the counter's mode: a quotation asks its
// own counter (mode 2) first, and moves it when that gave a number.
struct counter_proposal {
  std::string number;
  int mode = order_counter_mode;
};
counter_proposal propose_number(int db, const work_block& block) {
  const std::string station = gbl().station_text.get();
  if (block.quotation_mode) {
    std::string quoted = docnumber::next_doc_number(
        db, seed_order::counter_file, seed_order::counter_code, quotation_counter_mode, station);
    if (!quoted.empty()) return {std::move(quoted), quotation_counter_mode};
  }
  return {docnumber::next_doc_number(db, seed_order::counter_file, seed_order::counter_code,
                                     order_counter_mode, station),
          order_counter_mode};
}

// What one pass holds from the order's first write to its end.
struct pass_state {
  PWS& task;
  work_block& block;
  int db;
  bool in_group = false;
  bool locked = false;
  unique_buf stored;    // the order's record, taken out of `loaded_order`
  unique_buf before;    // the stored order as it was, for the change log
  unique_buf snapshot;  // the screen's data record as it was filed
  unique_buf as_typed;  // the same as the clerk typed it, offered back when the pass fails
  std::string number;
  bool after_done = false;  // the screen has gone on
  bool done_given = false;

  void release_lock() {
    if (locked) record::rcdunlok(db, filing_lock_key(db));
    locked = false;
  }
  // Nothing of the pass stays: the group is given up.
  void give_up() {
    release_lock();
    if (in_group) {
      // Given up, the group still has to be closed: until then it refuses every write.
      record::abort_delayed_write();
      record::end_delayed_write();
    }
    in_group = false;
  }
};

constexpr char writes_refused[] = "its writes were refused";

void tell_not_filed(std::string_view number, std::string_view reason) {
  error::msg_show(filing_refusal_flags,
                  text::join("Order ", number, " was not filed: ", reason, "."));
}

void put_mode(PWS& task, const work_block& block, std::string_view text) {
  put_slot(block, mode, text);
  show_slot(task, block, mode, redisplay_value);
}

// Steps up to the first write, on the screen and the work block while the screen waits. False
// when the pass fails (told); nothing has been written then.
bool number_and_write(pass_state& pass) {
  PWS& task = pass.task;
  work_block& block = pass.block;
  const int db = pass.db;
  if (check_before_filing(task, db)) return false;
  const bool refiling = block.loaded_order != nullptr;
  if (refiling && (gbl().option_bits.bits() & refile_question) &&
      !error::msg_ask(refile_question_flags, "You've altered this record - refile anyway", 0, 0)) {
    put_mode(task, block, "Change:");
    return false;
  }
  if (has_flag(task, multiple_currencies) &&
      !exchange::currency_check(db, text::text_to_date(slot_text(block, od)))) {
    return false;
  }
  release_contract_order(db, slot_link(block, cc));

  record::start_delayed_write();
  pass.in_group = true;
  if (record::rcdlok(db, filing_lock_key(db)) <= 0) return false;
  pass.locked = true;
  if (refiling) pass.before = image_of(block.loaded_order);

  std::string number(text::text_trim(slot_text(block, on)));
  if (number.size() > block.number_key_length) number.resize(block.number_key_length);
  if (!number.empty()) {
    const std::string typed = number;
    const unique_buf index(indexes::index_open(db, order_file(db), seed_order::number_index));
    const sales::number_result assigned =
        sales::assign_document_number(db, index.get(), number, block.order_address, true);
    if (assigned == sales::number_result::reassigned) {
      put_slot(block, on, number);
      show_slot(task, block, on, redisplay_value);
      error::msg_show(filing_refusal_flags,
                      sales::reassigned_notice(typed, number).substr(0, notice_limit));
    }
  }
  // The shipment number goes with the number the order is filed under.
  if (acctutil::site_is("TOLVENMAR")) {
    const std::string refused = make_shipment_number(task);
    show_slot(task, block, bi, redisplay_value);
    if (!refused.empty()) {
      error::msg_show(shipment_refusal_flags, "Shipment number not made: " + refused);
    }
  }
  pass.number = slot_text(block, on);
  std::snprintf(task.handover_text, sizeof task.handover_text, "%s", pass.number.c_str());
  std::snprintf(task.handover_text2, sizeof task.handover_text2, "%s", pass.number.c_str());
  task.handover_flag = pass.number.empty() ? 0 : 1;

  if (refiling) {
    block.existing_order = 1;
  } else {
    block.loaded_order = record::rcalc(db, order_file(db));
    if (!block.loaded_order) return false;
    block.existing_order = 0;
    const counter_proposal counter = propose_number(db, block);
    if (!sales::advance_counter(db, seed_order::counter_file, seed_order::counter_code,
                                gbl().station_text.get(), pass.number, counter.number,
                                counter.mode)) {
      tell_not_filed(pass.number, writes_refused);
      return false;
    }
  }
  field::fld_put(block.loaded_order, seed_order::number, 1, pass.number);
  set_flag(task, filing_write);
  const dma address = record::rcwrt(db, block.loaded_order);
  clear_flag(task, filing_write);
  if (!address) {
    tell_not_filed(pass.number, writes_refused);
    return false;
  }
  block.order_address = address;
  pass.release_lock();
  return true;
}

// The screen may go on, unless an opener or the key that asks for it waits for the postings.
bool screen_waits_for_postings(const PWS& task) {
  const PWS* const parent = task.pws_parent.load();
  return (parent && parent->opener_prompt.prompt != 0) || task.last_key == key_waits_for_postings;
}

void keep_unfiled(filing_state* state, pass_state& pass, std::string_view reason) {
  tell_not_filed(pass.number, reason);
  if (!state) return;
  const std::scoped_lock guard(state->kept_lock);
  state->kept_snapshot = std::move(pass.as_typed);
  state->kept_number = pass.number;
}

// Steps 18 to 21 of a pass: the old postings reversed, the new ones made, the record written
// and logged, and the group closed. False when a write was refused.
bool post_and_write(pass_state& pass, const work_block& copy, bool refiling, dma address) {
  const int db = pass.db;
  if (refiling) {
    unpost_order(copy, db, pass.stored.get(), pass.snapshot.get(), address);
    record::rcclr(pass.stored.get());
  }
  post_order(copy, db, pass.snapshot.get(), pass.stored.get(), address);
  if (record::rcwrt(db, pass.stored.get()) == 0) return false;
  if (refiling && !acctutil::log_change(pass.before.get(), pass.stored.get(), "ZR", 1)) {
    return false;
  }
  pass.in_group = false;
  return record::end_delayed_write();
}

// Gives the pass up. Once the screen has gone on the order is kept to be offered back; before
// that the screen still holds it, and the filing fails as a refusal does.
void give_up_pass(work_block& block, filing_state* state, pass_state& pass,
                  std::string_view reason) {
  pass.give_up();
  if (pass.after_done) {
    keep_unfiled(state, pass, reason);
  } else {
    tell_not_filed(pass.number, reason);
    store_word(block.filing_failed, 1);
  }
}

// A pass that fails while the screen waits: nothing of it stays, the screen keeps the order.
void fail_before_done(pass_state& pass) {
  work_block& block = pass.block;
  pass.give_up();
  if (block.loaded_order && !block.existing_order) {
    basecore::buf_free(std::exchange(block.loaded_order, nullptr));
  }
  if (!block.existing_order) block.order_address = 0;
  store_word(block.filing_failed, 1);
  block.events->done.set();
}

// One pass. Every way out leaves `done` and `busy` signalled.
void filing_pass(PWS& task, work_block& block, filing_state* state) {
  const int db = task.dataset;
  filing_events* const events = block.events;
  store_word(block.filing_failed, 0);
  pass_state pass{task, block, db};
  if (state) state->screen_released = false;
  if (!number_and_write(pass)) {
    fail_before_done(pass);
    return;
  }

  // The snapshot, and the copy of all the pass reads from here on.
  int bad_line = 0;
  filed_records records = filed_snapshot(task, block, db, bad_line);
  pass.snapshot = std::move(records.as_filed);
  pass.as_typed = std::move(records.as_typed);
  if (!pass.snapshot) {
    error::msg_show(filing_refusal_flags,
                    bad_line ? text::join("Line ", bad_line,
                                          " holds a PLS figure that is no number or too large; "
                                          "the order was not filed.")
                             : std::string("The order could not be copied; it was not filed."));
    fail_before_done(pass);
    return;
  }
  const work_block copy = block;
  const dma address = block.order_address;
  const bool refiling = block.existing_order != 0;
  pass.stored.reset(std::exchange(block.loaded_order, nullptr));
  set_posting(block, address);
  events->busy.reset();
  const bool posts_first = screen_waits_for_postings(task) || pass_may_ask(copy);
  if (!posts_first) {
    if (state) state->screen_released = true;
    events->done.set();
    pass.after_done = true;
  }

  bool written = false;
  try {
    if (pass.after_done) run_after_done_hook();
    written = pass.snapshot && post_and_write(pass, copy, refiling, address);
  } catch (...) {
    // A fault in the postings: nothing of the pass stays, and the order is kept for the screen.
    give_up_pass(block, state, pass, "a fault stopped its postings");
    throw;
  }
  if (!written) give_up_pass(block, state, pass, writes_refused);
  // The buffers, and the locks that go with them, are given back before anyone is let go.
  pass.stored.reset();
  pass.before.reset();
  pass.snapshot.reset();
  pass.as_typed.reset();
  set_posting(block, 0);
  events->done.set();
  events->busy.set();
}

}  // namespace

void set_after_done_hook(std::function<void()> hook) {
  const std::scoped_lock guard(hook_lock);
  after_done_hook = std::move(hook);
}

void set_pass_wrapper(pass_wrapper wrapper) {
  const std::scoped_lock guard(hook_lock);
  wrapper_of_passes = std::move(wrapper);
}

int64_t filing_lock_key(int db) { return record::lock_key::whole_file(order_file(db)); }

filing_lock::filing_lock(int db) : db_(db), held_(record::rcdlok(db, filing_lock_key(db)) > 0) {}
filing_lock::~filing_lock() {
  if (held_) record::rcdunlok(db_, filing_lock_key(db_));
}

dma posting_of(const work_block& block) {
  return std::atomic_ref(const_cast<dma&>(block.posting_address)).load();
}

void set_posting(work_block& block, dma address) {
  std::atomic_ref(block.posting_address).store(address);
}

void filing_thread(PWS* task, filing_state* state) {
  screen::PutPWS(task);
  work_block* const block = block_of(*task);
  bool faulted = false;
  try {
    const basecore::trace_scope trace(filing_routine_id);
    while (block && block->events) {
      if (!block->events->go.wait(manual_event::forever)) break;  // the run ends
      block->events->go.reset();
      if (load_word(block->stop_filing)) break;
      pass_wrapper wrapper;
      {
        const std::scoped_lock guard(hook_lock);
        wrapper = wrapper_of_passes;
      }
      if (wrapper) {
        wrapper([&] { filing_pass(*task, *block, state); });
      } else {
        filing_pass(*task, *block, state);
      }
      clear_flag(*task, filing_note_shown);
    }
  } catch (...) {
    faulted = true;
    error::fault_filter(std::current_exception());
  }
  // On every way out: nobody waits for ever on a thread that has gone.
  if (block) {
    if (faulted) {
      while (record::delayed_write_depth() > 0) {
        record::abort_delayed_write();
        record::end_delayed_write();
      }
      set_posting(*block, 0);
      // The screen that waits for `done` sees the failure; one that has gone on is offered the
      // order back instead.
      if (state && !state->screen_released) store_word(block->filing_failed, 1);
    }
    if (block->events) {
      block->events->done.set();
      block->events->busy.set();
    }
    store_word(block->stop_filing, 0);
  }
  if (state) state->ended = true;
  basecore::release_trace_slot();
}

}  // namespace seed_orders
