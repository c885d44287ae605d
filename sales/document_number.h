// The number a new document is filed under, and the counter that proposes the next one. Every
// sales document module files with these, inside its group of writes, so that the search for a
// free number, the write and the counter's move are one step for the other stations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/index_descriptor.h"

namespace sales {

enum class number_result {
  kept,        // the typed number is free, or already the document's own
  reassigned,  // it was used: `number` holds the next free one
  exhausted,   // a used number that cannot be raised; `number` is as typed
};

// The limit of the notice of a re-assigned number.
inline constexpr size_t number_notice_limit = 199;

// Finds a free number for the document at `own_address` (0 for a new one), starting from
// `number`: numbers are compared over the key bytes of `index` less its last `trailing_bytes`
// (those of segments after the number, such as a kind), so two that agree there are one, whatever
// the rest of their keys. A used number is raised with `acctutil::next_number` until one is free.
// Unless `quiet`, a re-assignment is told with "Document number N has been used.\rAssigning M
// instead." Nothing is searched for an empty key.
number_result assign_document_number(int db, index_handle index, std::string& number,
                                     dma own_address, bool quiet, size_t trailing_bytes = 0);

// The notice of a re-assigned number, cut to `number_notice_limit`.
std::string reassigned_notice(std::string_view typed, std::string_view assigned);

// Moves the counter past a filed number: only when the filed number's value lies less than
// `counter_reach` above the counter's (as an unsigned 32-bit difference, so that a number below
// the counter leaves it). The counter then holds the filed number raised by one. False when the
// counter should have moved and could not. `mode` is the counter's own (a quotation counter has
// one).
inline constexpr uint32_t counter_reach = 100;
bool advance_counter(int db, std::string_view file_code, std::string_view counter_code,
                     std::string_view station, std::string_view filed, std::string_view counter,
                     int mode = 0);

// The value of the digits of a number text, read as the counter reads them ("P0099" is 99).
uint32_t number_value(std::string_view number);

}  // namespace sales
