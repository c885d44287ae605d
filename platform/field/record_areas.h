// Where the parts of a record lie, and how they are changed. Private to the field library.
//
// Everything here works with offsets, never pointers: making room may move the record.
#pragma once

#include <string_view>

#include "common/record_layout.h"

namespace field {

// Offsets into the record. They lie inside it even when its header is damaged.
struct record_areas {
  explicit record_areas(const buf_block* buffer);

  size_t texts;       // the header length
  size_t texts_end;   // the NUL of the last stored text field
  size_t numbers;     // 0 without number fields
  size_t terminator;  // the record's last byte
};

// Replaces `count` bytes at `offset` by `bytes`.
bool splice(buf_block* buffer, int field, size_t offset, size_t count, std::string_view bytes);

// Removes what lies between the last number and the terminator, such as the padding of a stored
// record, and the number area itself if it has no values.
bool trim_numbers(buf_block* buffer, int field);

// The buffer to change, or null after a message.
buf_block* record_to_change(record_selector record, int field, int occurrence);

bool refuse(std::string_view reason, int field);

}  // namespace field
