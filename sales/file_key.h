// The key of a whole file that a document's filing holds over its number, its postings, its write
// and its counter, so that two stations never number or post the same file at once. A filing may
// take it more than once (the lock counts) and give each back where its step ends; whatever is
// still held is given back on every way out.
#pragma once

#include <cstdint>

#include "record/locks.h"

namespace sales {

class file_key {
 public:
  file_key(int db, int file) : db_(db), key_(record::lock_key::whole_file(file)) {}
  file_key(const file_key&) = delete;
  file_key& operator=(const file_key&) = delete;
  ~file_key() {
    while (held_ > 0) give_back();
  }

  // One hold more; false when another station holds the key longer than a lock is waited for.
  bool take() {
    if (record::rcdlok(db_, key_) <= 0) return false;
    ++held_;
    return true;
  }
  // One hold less; nothing when none is held.
  void give_back() {
    if (held_ == 0) return;
    record::rcdunlok(db_, key_);
    --held_;
  }

 private:
  int db_;
  int64_t key_;
  int held_ = 0;
};

}  // namespace sales
