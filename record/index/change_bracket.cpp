/*
 * Keeps the open brackets of each thread in a chain of sets, the innermost first, linked through
 * `outer_`. `cover` looks through the whole chain before it opens a bracket, so an index already
 * marked by an enclosing write is not marked again.
 */
#include "record/index/change_bracket.h"

#include <mutex>

namespace record {
namespace {

thread_local record_brackets* innermost = nullptr;

}  // namespace

record_brackets::record_brackets() : outer_(std::exchange(innermost, this)) {}

// Popped one by one because a vector promises no order in which it destroys its elements.
record_brackets::~record_brackets() {
  while (!open_.empty()) open_.pop_back();
  innermost = outer_;
}

bool record_brackets::cover(int db, index_descriptor& index) {
  if (!is_shared(db, index) || covering(db, index.root)) return true;
  const auto stamp = read_value(db, index.root, index_block::change_stamp);
  if (!stamp) return false;
  auto bracket = std::make_unique<change_bracket>(db, index.root, *stamp);
  if (!*bracket) return false;
  {
    const std::scoped_lock guard(index_lock);
    // The unmarked value: from an old stamp of 7, the file holds 8 with bit 31 set meanwhile, and
    // this is 8.
    index.change_stamp = bracket->stamp();
  }
  open_.push_back({db, index.root, std::move(bracket)});
  return true;
}

change_bracket* record_brackets::covering(int db, dma root) {
  for (const record_brackets* each = innermost; each; each = each->outer_) {
    for (const covered& one : each->open_) {
      if (one.db == db && one.root == root) return one.bracket.get();
    }
  }
  return nullptr;
}

}  // namespace record
