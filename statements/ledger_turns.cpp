// The account table, the lines and the grid, made so that no posting falls between the stored
// balances and the transactions read: the balances are read under the posting turn of every
// database of the run, and the transactions' index must stand as it stood then when the grid is
// done; otherwise everything is made again, the third time under the turns throughout.
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/error/messages.h"
#include "platform/keyentry/keyentry.h"
#include "record/index_stamp.h"
#include "record/locks.h"
#include "record/store/bracket.h"
#include "statements/buffers.h"
#include "statements/grid.h"

namespace statements {
namespace {

constexpr int attempts = 3;  // the last holds the turns throughout
constexpr uint32_t message_flags = 0x100C10;
// Tried often: a station that posts one group after another leaves the turn free only briefly.
constexpr auto turn_retry = std::chrono::microseconds(200);

// The databases of the run, in path order, so that two runs never wait for each other's turns.
std::vector<int> run_databases(statement_block& block) {
  std::vector<int> databases;
  for (uint16_t company = 1; company <= companies_of_run(block); ++company) {
    if (is_skipped(block, company)) continue;
    const int db = company_database(block, company);
    if (is_slot(db) && gbl().slots[db].is_open() && std::ranges::count(databases, db) == 0) {
      databases.push_back(db);
    }
  }
  std::ranges::sort(databases,
                    [](int a, int b) { return gbl().slots[a].path < gbl().slots[b].path; });
  return databases;
}

// The posting turns of the databases, held for the life of the object.
class posting_turns {
 public:
  posting_turns(statement_block& block, const std::vector<int>& databases) : block_(block) {
    const auto deadline = std::chrono::steady_clock::now() + record::group_lock_patience;
    for (const int db : databases) {
      while (record::TestLock(db, record::lock_key::posting_turn, record::test_lock::keep)) {
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(turn_retry);
      }
      held_.push_back(db);
    }
    all_ = true;
    since_ = std::chrono::steady_clock::now();
  }
  ~posting_turns() { release(); }
  posting_turns(const posting_turns&) = delete;
  posting_turns& operator=(const posting_turns&) = delete;

  explicit operator bool() const { return all_; }

  void release() {
    if (all_) {
      const auto held = std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - since_);
      block_.longest_turn_us =
          std::max<uint64_t>(block_.longest_turn_us, static_cast<uint64_t>(held.count()));
    }
    for (const int db : held_) record::rcdunlok_quietly(db, record::lock_key::posting_turn);
    held_.clear();
    all_ = false;
  }

 private:
  statement_block& block_;
  std::vector<int> held_;
  bool all_ = false;
  std::chrono::steady_clock::time_point since_;
};

using stamps = std::vector<std::optional<uint32_t>>;

stamps read_stamps(const std::vector<int>& databases) {
  stamps read;
  for (const int db : databases) {
    read.push_back(record::index_change_stamp(
        db, gbl().file_tables[db].of(file_kind::transaction).index(transaction_field::date_index)));
  }
  return read;
}

bool refuse_turns(statement_block& block) {
  block.turn_refused = 1;
  error::msg_box(message_flags, "The ledger is being posted; no statement made.", 16, 14);
  keyentry::flush_keys();
  return false;
}

// The lines of an earlier making give way.
void forget_lines(statement_block& block) {
  free_buffer(block.line_table, block.line_capacity);
  block.last_line = no_entry;
  free_buffer(block.more_listed, block.more_listed_capacity);
  block.listed_count = 0;
  block.centre_count = 0;
}

}  // namespace

bool fill_grid(statement_block& block);

bool build_grid(statement_block& block) {
  const std::vector<int> databases = run_databases(block);
  block.rebuilds = 0;
  block.turn_refused = 0;
  block.longest_turn_us = 0;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const bool hold = attempt + 1 == attempts;
    posting_turns turns(block, databases);
    if (!turns) return refuse_turns(block);
    const stamps before = read_stamps(databases);
    const bool table = build_account_table(block);
    if (!hold) turns.release();
    if (!table) return false;
    if (attempt > 0) forget_lines(block);
    if (build_lines(block) == stage::stop) return false;
    if (attempt == 0 && !read_columns(block)) return false;
    block.interrupted = 0;
    block.entries_unread = 0;
    block.first_unread[0] = '\0';
    if (!fill_grid(block)) return false;
    if (hold) break;
    posting_turns again(block, databases);
    if (!again) return refuse_turns(block);
    if (read_stamps(databases) == before) break;
    ++block.rebuilds;
  }
  if (!convert_grid(block)) return false;
  roll_up_centres(block);
  return true;
}

}  // namespace statements
