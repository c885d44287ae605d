// An entry of the object table: a block of memory with an owner. Record buffers and index handles
// are such blocks.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "common/database.h"

struct PWS;

// What a block carries besides its data; all zero in a new block.
struct buf_tags {
  static constexpr uint16_t locked_copy = 0x4;     // kind: the record's lock goes with the buffer
  static constexpr uint16_t reference_copy = 0x8;  // kind: the record as it stands in the file
  static constexpr uint16_t gdi_object = 0x40;     // flags

  uint16_t flags;
  uint16_t kind;
  int16_t db;
  uint16_t prefix_size;    // bytes of the data area in front of the record
  dma stored_dma;          // where the record was read from; bit 0 is set while it is locked
  struct buf_block* twin;  // a buffer's reference copy and back; freed with the buffer
  bool is_index;           // the data area is an `index_descriptor`

  // Runs when the block is freed. A locked copy gives back its hold, `lock_ticket`, this way.
  void (*on_free)(struct buf_block*);
  uint64_t lock_ticket;
};

struct buf_block : buf_tags {
  std::atomic<bool> in_use;
  std::atomic<PWS*> owner;  // the block is freed with this task; null lets it outlive all tasks
  std::atomic<uint16_t> significant_length;  // cached by `index_sig`
  uint8_t* data;
  size_t capacity;

  uint8_t* prefix() const { return prefix_size != 0 ? data : nullptr; }
  uint8_t* record() const { return data + prefix_size; }
};
