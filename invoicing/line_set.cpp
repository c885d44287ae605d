/*
 * Treats an invoice line as a set of prompts rather than a single field. Opening and copying both
 * take their prompts from `line_prompts`, so a line's columns move together, and both the limit
 * test and its message take their number from `last_line`.
 */
#include "invoicing/line_set.h"

#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "sales/line_moves.h"
#include "sales/money.h"
#include "screen/prompt/navigation.h"

namespace invoicing {

std::vector<uint16_t> line_prompts(const PWS& task, const work_block& block) {
  std::vector<uint16_t> prompts = screen::group_of(task, prompt_of(block, qo));
  // When `group_of` returns nothing, the quantity prompt alone stands for the line; otherwise the
  // loops over the prompts would have nothing to work on.
  if (prompts.empty() && has_prompt(block, qo)) prompts.push_back(prompt_of(block, qo));
  return prompts;
}

int last_line(const work_block& block) { return block.pos_mode ? max_pos_lines : max_lines; }

std::string line_limit_text(const work_block& block) {
  return text::join("Invoice can't have more than ", last_line(block), " lines");
}

bool open_line_below(const PWS& task, const work_block& block, int line) {
  if (sales::open_line_after(0, line_prompts(task, block), line, last_line(block))) return true;
  error::msg_show(msg_flags::notice, line_limit_text(block));
  return false;
}

void copy_line(const PWS& task, const work_block& block, int from, int to) {
  for (const uint16_t prompt : line_prompts(task, block)) {
    // A prompt holds a text and a number separately, so copying one would leave the other from the
    // old line.
    field::fld_put(0, prompt, to, field::fld_text(0, prompt, from));
    field::fld_put_num(0, prompt, to, field::fld_num(0, prompt, from));
  }
}

std::string quantity_prompt_text(int64_t quantity) {
  char buffer[32];
  return std::string(sales::quantity_text(quantity, buffer));
}

}  // namespace invoicing
