// The entries of a transaction as a document module builds them, one account value at a time, up
// to the most a transaction holds; `finish` ends the list for `post_transaction`.
#pragma once

#include <vector>

#include "common/account_value.h"
#include "platform/journal/transactions.h"

namespace journal {

// An account value on a centre only: the main account and level 1, no further levels or job.
inline account_value centre_only(dma account, dma centre) { return {account, {centre, 0, 0, 0}, 0}; }

class entry_list {
 public:
  // Builds in `entries`, which it empties first.
  explicit entry_list(std::vector<transaction_entry>& entries) : entries_(entries) {
    entries_.clear();
  }

  // The entry's number, counted from 1; 0 when the list is full.
  int add(int64_t amount, const account_value& value) {
    if (entries_.size() + 1 >= max_entries) return full_ = true, 0;
    entries_.push_back({amount, value.main,
                        {value.levels[0], value.levels[1], value.levels[2], value.levels[3]},
                        value.job});
    return static_cast<int>(entries_.size());
  }
  bool full() const { return full_; }
  bool empty() const { return entries_.empty(); }
  const transaction_entry& last() const { return entries_.back(); }

  // Ends the list; the entries for `transaction_block::entries`.
  const transaction_entry* finish() {
    entries_.push_back({0, end_of_entries, {0, 0, 0, 0}, 0});
    return entries_.data();
  }

 private:
  std::vector<transaction_entry>& entries_;
  bool full_ = false;
};

}  // namespace journal
