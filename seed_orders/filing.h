// Filing a seed order: the screen's side (`file`, `savefile`), the check before filing, and the
// filing thread that numbers and writes the order and then posts it while the clerk goes on.
//
// The screen thread and the filing thread meet through the three events of the work block
// (`done`, `busy`, `go`) and the word `stop_filing`. Until `done` the screen thread waits and the
// filing thread works on the screen and the work block; from `done` on the filing thread works
// only on its copy of the pass: a copy of the work block taken before `done`, the snapshot of the
// screen's data record and the stored order it took out of `loaded_order`.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/buf_block.h"
#include "common/pws.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

inline constexpr uint32_t filing_refusal_flags = 0x2000000;
inline constexpr uint32_t put_back_flags = 0x100400;

// The thread of one work space and what a pass that failed after `done` left: the snapshot of
// the order it could not file, offered back to the screen by the next `file`, `clear`,
// `load_order` or `quit`.
struct filing_state {
  std::thread thread;
  std::atomic<bool> ended{false};  // the routine has returned
  // The pass under way has let the screen go on; the filing thread's own word.
  bool screen_released = false;
  std::mutex kept_lock;
  unique_buf kept_snapshot;  // guarded by kept_lock
  std::string kept_number;   // guarded by kept_lock
};

// The filing state of the block, made when missing; null when it cannot be had.
filing_state* filing_of(work_block& block);
// Stops the thread (`stop_filing`, `go`, then the wait until the thread has cleared the word) and
// frees the state. Nothing when there is none.
void stop_filing_thread(work_block& block);

// The order that the filing thread is posting; 0 none. Read by the screen thread while the filing
// thread changes it.
dma posting_of(const work_block& block);
void set_posting(work_block& block, dma address);

// After the wait on `busy`: a pass that failed after `done` left its order; the user is asked to
// put it back on the screen, where it becomes a new, unfiled order. True when it was put back.
bool offer_unfiled_order(PWS& task, work_block& block);

// 0 when the order on the screen may be filed; 1 when it was refused (the message shown, the
// cursor placed).
int check_before_filing(PWS& task, int db);

// The screen's data record as the clerk typed it (what a pass that fails after `done` offers
// back) and as the pass files it: PLS lines in PLS figures and, with several currencies, the
// amounts in the home currency. The screen is left as it was. `as_filed` is null when a PLS
// figure is no number or does not fit (`bad_line` names the line) or no copy could be had.
struct filed_records {
  unique_buf as_typed;
  unique_buf as_filed;
};
filed_records filed_snapshot(PWS& task, const work_block& block, int db, int& bad_line);

// The routine of the filing thread, one per work space.
void filing_thread(PWS* task, filing_state* state);

// For tests: runs in the filing thread right after it let the screen go on (`done`), before the
// postings; null runs nothing.
void set_after_done_hook(std::function<void()> hook);

// For tests: runs each pass of the filing thread inside `wrapper`, on that thread (so that what
// the wrapper sets for its thread holds for the pass); null runs the passes as they are.
using pass_wrapper = std::function<void(const std::function<void()>& pass)>;
void set_pass_wrapper(pass_wrapper wrapper);

// The filing lock of the data set's orders: a record lock on 8 x (the order file's number) + 1016,
// which serialises the numbering of orders, and of their pallet tags, between tasks and
// stations.
int64_t filing_lock_key(int db);
class filing_lock {
 public:
  explicit filing_lock(int db);
  ~filing_lock();
  filing_lock(const filing_lock&) = delete;
  filing_lock& operator=(const filing_lock&) = delete;
  bool held() const { return held_; }

 private:
  int db_;
  bool held_;
};

// Posting and its reverse, on a copy of the work block (`pass`) and a snapshot of the screen
// (`source`; null is the screen's data record itself).
void post_order(const work_block& pass, int db, buf_block* source, buf_block* target, dma address);
void unpost_order(const work_block& pass, int db, buf_block* stored, buf_block* source,
                  dma address);
void link_order_items(const work_block& pass, int db, buf_block* source, dma address);
void unlink_order_items(int db, buf_block* stored, dma address);
inline constexpr int give_back = 1;
inline constexpr int record_drawing = 0xFFFF;
void apply_contract_quantities(const work_block& pass, int db, int mode, buf_block* order,
                               dma address);

}  // namespace seed_orders
