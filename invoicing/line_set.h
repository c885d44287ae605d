// The invoice's lines as a whole: which prompts make a line, how many lines there may be, and
// opening or copying a line in all of them together.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/pws.h"
#include "invoicing/build_options.h"
#include "invoicing/work_block.h"

namespace invoicing {

inline constexpr int max_pos_lines = standard_build ? 500 : 200;

// The prompts of a line: the members of the ordered quantity's linked group, every one of which
// holds occurrence n for line n.
std::vector<uint16_t> line_prompts(const PWS& task, const work_block& block);

// The last line the screen may hold: 500, 200 on the point-of-sale screen; and its message.
int last_line(const work_block& block);
std::string line_limit_text(const work_block& block);

// Opens an empty line after `line`; when the lines would run past the last, shows the limit's
// message and changes nothing.
bool open_line_below(const PWS& task, const work_block& block, int line);

// Copies every line prompt's text and number value of line `from` into line `to`.
void copy_line(const PWS& task, const work_block& block, int from, int to);

// The text of a quantity in ten-thousandths, as the quantity prompts show it: "6", "2.5".
std::string quantity_prompt_text(int64_t quantity);

}  // namespace invoicing
