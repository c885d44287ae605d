// A purchase order's lines as receipts draw on them: which open lines a received line matches, how
// much it takes from each, the record of those draws kept on the invoice line, and giving exactly
// that back when the invoice is taken back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/buf_block.h"
#include "common/record_layout.h"

namespace purchasing {

struct order_line {
  int occurrence;
  dma item, serial;
  std::string description;
  bool return_line;  // its quantity ordered begins with '-'
  bool readable;     // its open quantity is a number (not a marker byte, not text)
  bool marked;       // begins with a byte of 0x80 or more: passed over without a word
  std::string open_text;
  int64_t open;      // ten-thousandths
  bool changed;
};

struct received_line {
  dma item, serial;
  std::string description;
  int64_t quantity;  // ten-thousandths
};

struct order_draw {
  int occurrence;
  int64_t quantity;
};

struct draw_result {
  std::vector<order_draw> draws;
  bool left_open_or_excess;  // a matched line stays open, or more was received than it held
};

// The order's lines, up to the first without item, description and quantity ordered.
std::vector<order_line> order_lines_of(buf_block* order);
// One message naming the order when an open quantity is no number; those lines are passed over.
void report_unreadable(buf_block* order, const std::vector<order_line>& lines);
// Takes a received line's quantity from the matching open lines in their order; what is left after
// the last is dropped.
draw_result draw_from_order(std::vector<order_line>& lines, const received_line& received);
// Gives back what a line drew.
void give_back(std::vector<order_line>& lines, const std::vector<order_draw>& draws);
// Whether a line still has a positive open quantity.
bool any_open(const std::vector<order_line>& lines);
// Writes the changed lines' open quantities into the order: "3", "2.5", "0".
void put_open_quantities(buf_block* order, const std::vector<order_line>& lines);

// The draws as the invoice line keeps them, "occurrence:quantity;..."; and read back, passing over
// a part that is no pair of numbers.
std::string draws_text(const std::vector<order_draw>& draws);
std::vector<order_draw> draws_of(std::string_view text);

}  // namespace purchasing
