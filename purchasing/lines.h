// What the line handlers share: the line prompts that move together, a line's values read by
// their scales with the message of a text that is none, the line's extension and the totals.
//
// Scales: line amounts, allocated freight, freight, the paid amount and job amounts in hundredths;
// unit prices in ten-thousandths; quantities as decimal texts of four places.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/pws.h"
#include "purchasing/work_block.h"

namespace purchasing {

inline constexpr int last_line = static_cast<int>(max_lines);
inline constexpr int64_t price_scale = 1'000'000;  // ten-thousandths x ten-thousandths / hundredths
inline constexpr int64_t one = 10'000;             // a quantity or a weight of 1
inline constexpr uint32_t range_flags = 4;
inline constexpr uint32_t refusal_flags = 0x800;
inline constexpr std::string_view out_of_range = "Line amount is out of range";
inline constexpr std::string_view too_many_lines = "Invoice can't have more than 500 lines";

// The line prompts with the links beside them: QO, QR, IN to IN + 3, DS, UP, AD, AM, AC to AC + 5,
// PCS, PSA, JAM, JBD and the hidden columns. Lines open and close in all of them at once.
struct line_prompt_list {
  uint16_t prompts[40];
  size_t count;
  std::span<const uint16_t> span() const { return {prompts, count}; }
};
line_prompt_list line_prompts(const work_block& block);
// The lines the screen holds.
int lines_on_screen(const work_block& block);
// Opens an empty line after `line`; false after "Invoice can't have more than 500 lines" when
// the invoice has its 500 lines.
bool open_line(const work_block& block, int line);

// A line's quantity text in ten-thousandths, `if_empty` for an empty one; none after a message
// naming the line and the text, which stays as typed.
std::optional<int64_t> quantity_at(const work_block& block, slot s, int line, int64_t if_empty);
// A whole-number text (price or amount): 0 when empty; none after the same message.
std::optional<int64_t> whole_at(const work_block& block, slot s, int line);
// A whole number as a prompt's text; empty for 0 when `empty_zero`.
std::string whole_text(int64_t value, bool empty_zero = true);

// The quantity by which the line is extended: QR when QR or QO holds a value (an empty QR then
// counts 0), else 1.
std::optional<int64_t> extension_quantity(const work_block& block, int line);

// Extends `line` (0: `cur_line`): a line with an amount and a quantity gets the unit price of its
// amount less its freight; any other the amount of its price and quantity plus its freight.
// False, the line unchanged, after the message of a text that is no number or of a result that
// does not fit.
bool extend_purchase_line(PWS& task, int line = 0);

// ZW = the lines' amounts and the unallocated freight; then the paid amount as the terms and the
// stored invoice's payments give it.
void compute_paid_amount(PWS& task, int db);

// The job the job screen that runs this one has loaded; 0 when none does.
dma job_of_caller(PWS& task);

// The line's account from the default line account (with a job screen's job in an empty job
// level) when the line has none.
void default_line_account(PWS& task, const work_block& block, int line);

// The account prompts' text and six links at a line.
void put_line_account(const work_block& block, slot s, int line, const account_value& value,
                      std::string_view text);

bool at_slot(const PWS& task, const work_block& block, slot s);

}  // namespace purchasing
