// The object table: blocks of memory, each tagged with the task that owns it, so that whatever a
// task leaves behind is freed with its work space.
#pragma once

#include <memory>

#include "common/buf_block.h"
#include "common/export.h"

namespace basecore {

inline constexpr size_t object_table_size = 10'000;

// A block of `size` bytes, not cleared, owned by the calling task. Null when memory or the table
// is exhausted.
OMBRIX_EXPORT buf_block* buf_alloc(size_t size);

// Frees a block with its reference copy and its record lock. Ignores anything but a live block.
OMBRIX_EXPORT void buf_free(buf_block* block);

// Lets a block outlive the task that owns it.
OMBRIX_EXPORT void buf_disown(buf_block* block);

// Enlarges the data area by `bytes`, keeping its contents; it may move.
OMBRIX_EXPORT bool buf_grow(buf_block* block, size_t bytes);

// Whether `block` is an entry of the table that is in use.
OMBRIX_EXPORT bool buf_valid(const buf_block* block);

// Whether the block is valid and the guard word behind its data area still names it.
OMBRIX_EXPORT bool buf_intact(const buf_block* block);

OMBRIX_EXPORT void buf_free_owned_by(const PWS* task);
OMBRIX_EXPORT size_t buf_count();

enum object_operation : int {
  make_area = 0,  // from x, y, width and height
  remove_area = 1,
  release_gdi_entry = 13,
  release_entry = 17,
  hand_over_entry = 45,  // the entry becomes the calling task's
};

struct screen_area {
  int16_t x, y, width, height;
};

// Returns the entry made or handed over, else null.
OMBRIX_EXPORT buf_block* object_op(int operation, buf_block* entry, int16_t a = 0, int16_t b = 0,
                                   int16_t c = 0, int16_t d = 0);

struct buf_deleter {
  void operator()(buf_block* block) const { buf_free(block); }
};

}  // namespace basecore

// Frees a record buffer, an index handle or another block at the end of a scope.
using unique_buf = std::unique_ptr<buf_block, basecore::buf_deleter>;
