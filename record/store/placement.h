#pragma once

#include "record/engine.h"

namespace record {

// Puts a record's bytes into the file: over the stored record when that has the same size, else
// into a new block. Unless `keep` is called, the end of the scope takes that back.
class placement {
 public:
  // `stored` is the record as it stands in the file, or null to leave its block alone.
  placement(int db, const buf_block* buffer, const buf_block* stored);
  ~placement();
  placement(const placement&) = delete;
  placement& operator=(const placement&) = delete;

  dma address() const { return written_ ? address_ : 0; }

  // Frees the block that the record has left.
  void keep();

  // Leaves both blocks as they are, for when it is not known which one the file points at.
  void abandon() { settled_ = true; }

 private:
  bool in_place() const { return stored_ && address_ == stored_->stored_dma; }

  int db_;
  const buf_block* stored_;
  dma address_ = 0;
  bool written_ = false;
  bool settled_ = false;
};

// Notes in the buffer where its record now lies.
void set_stored_dma(buf_block* buffer, int db, dma rcd_dma);

}  // namespace record
