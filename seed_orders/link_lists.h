// Lists of record links in a number field (one link per occurrence) and the quantities of the
// contract draw, shared by posting and its reverse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/record_layout.h"
#include "platform/_glnzb/units.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

// Whether the status letters hold the letter.
bool has_letter(std::string_view status, char letter);

// Whether the field holds the link at any occurrence.
bool has_link(buf_block* record, int field, dma link);
// Inserts the link at occurrence 1 unless the field holds it; true when it was added.
bool add_link_first(buf_block* record, int field, dma link);
// Appends the link after the last occurrence unless the field holds it; true when it was added.
bool add_link_last(buf_block* record, int field, dma link);
// Removes every occurrence of the link; true when one was removed.
bool remove_link(buf_block* record, int field, dma link);

// The source of a record: a buffer, or the screen's data record for null.
inline record_selector source_of(buf_block* source) {
  return source ? record_selector(source) : record_selector(0);
}

// A slot's prompt of the source at a line: its text, its link (`offset` names the prompts after
// it); nothing for a prompt the screen lacks.
std::string source_text(const work_block& block, buf_block* source, slot s, int line = 1);
dma source_link(const work_block& block, buf_block* source, slot s, int line = 1, int offset = 0);

// A decimal quantity text in ten-thousandths; nothing when it is no number. Empty is nothing too.
std::optional<int64_t> quantity_value(std::string_view text);
// Ten-thousandths as a decimal text: trailing zeros of the fraction dropped, "0" for zero.
std::string quantity_text(int64_t value);

// What a lot (or, without one, an item) tells of its units.
glnzb::unit_figures unit_figures_of(int db, dma lot);
// A quantity from one unit into another; unchanged when the units agree, either is empty or they
// do not convert.
int64_t convert_quantity(int db, int64_t quantity, std::string_view from, std::string_view to,
                         dma lot);

}  // namespace seed_orders
