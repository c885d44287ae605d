// The components of a kit item and the lines that a kit takes in a document: the kit's record
// lists its parts (an item with a quantity per kit, or a line of text), and the document gives
// each part a line of its own below the kit's line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/buf_block.h"
#include "common/record_layout.h"

namespace sales {

// Fields of a kit's item record: occurrence k of each is part k.
namespace kit_field {
inline constexpr int components = 3;       // number: the part's item link; 0 for a line of text
inline constexpr int component_qty = 13;   // text: quantity per kit, ten-thousandths
inline constexpr int component_text = 47;  // text: the description of a line of text
}  // namespace kit_field

// One part of a kit as its record lists it. `quantity_text` is kept as typed, so that a quantity
// that is no number can be told of by the caller, which knows the line.
struct kit_part {
  int64_t item = 0;
  std::string quantity_text;
  std::string text;
};

// The parts of a kit in order, up to the first occurrence with neither link, quantity nor text.
std::vector<kit_part> kit_parts(buf_block* kit);

// A part's quantity on a document: per kit (ten-thousandths) times the kit's quantity
// (ten-thousandths), rounded to ten-thousandths; none when it does not fit.
std::optional<int64_t> part_quantity(int64_t per_kit, int64_t kit_quantity);

// Gives a kit `new_parts` empty lines right below `kit_line` in place of the `old_parts` lines
// that follow it there: every prompt given moves together, texts and number values. Refused, with
// nothing changed, when the document's lines would then run past `last_line`.
bool expand_kit(record_selector record, std::span<const uint16_t> prompts, int kit_line,
                int old_parts, int new_parts, int last_line);

// The line codes of a kit's lines, as the order and quote screens keep them in their line-code
// prompt: the kit's own line, and its parts by how the kit is priced.
inline constexpr char kit_line_code = '1';
inline constexpr char priced_part_code = '2';    // the kit's line has the price
inline constexpr char zero_part_code = '3';      // the kit's price is zero
inline constexpr char unpriced_part_code = '4';  // the kit's price is the sum of its parts'

// The lines coded as parts ("2", "3" or "4" in `code_prompt`) right below `kit_line`, up to
// `last_line`.
int part_lines_below(record_selector record, uint16_t code_prompt, int kit_line, int last_line);

// Empties the codes of the run of "2" lines around `line`: the parts become plain lines.
void clear_priced_parts(record_selector record, uint16_t code_prompt, int line, int last_line);

// The first line from line 1 on whose item text (`item_prompt`) holds '*' or '?', an item still to
// be chosen; the walk ends at the first line without an item text. 0 for none.
int line_to_choose(record_selector record, uint16_t item_prompt, int last_line);

}  // namespace sales
