// The order of index elements.
#pragma once

#include <string_view>

#include "common/export.h"
#include "common/index_descriptor.h"

namespace text {

// Positive when `element` sorts before `key`, 0 when they are equal, negative when after.
//
// Segments compare by type: texts as unsigned bytes, so that zero bytes sort lowest; 8- and 16-bit
// numbers, dates and links as unsigned values; 32- and 64-bit numbers as signed values. The record
// address decides between equal key parts, except that address 0 in `key` stands for any record:
// that is how callers search by the key part alone.
OMBRIX_EXPORT int key_compare(const uint8_t* element, const uint8_t* key,
                              const index_descriptor& index);

// Lays a text out as a text segment holds it: without blanks, cut to the segment's length. The
// bytes behind it are left as they are.
OMBRIX_EXPORT void put_key_text(uint8_t* destination, const key_segment& segment,
                                std::string_view text);

}  // namespace text
