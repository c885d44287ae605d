/*
 * Reads typed numbers from the prompts of a line and writes account values into them. Both readers
 * hand the prompt's text to a parser in `sales`; when it yields nothing they share one message and
 * return an empty optional, so callers must test the result itself, as 0 is a valid value.
 */
#include "invoicing/lines.h"

#include <string>

#include "invoicing/invoice.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "sales/money.h"

namespace invoicing {
namespace {

void refuse(const work_block& block, int line, std::string_view typed, std::string_view what) {
  const std::string item = slot_text(block, in, line);
  error::msg_show(msg_flags::internal, text::join("Item ", item.empty() ? "(none)" : item, " line ",
                                                  line, ": \"", typed, "\" is not ", what));
}

}  // namespace

std::optional<int64_t> line_quantity(PWS&, const work_block& block, slot s, int line) {
  const std::string typed = slot_text(block, s, line);
  const std::optional<int64_t> value = sales::quantity_of(typed);
  if (!value) refuse(block, line, typed, "a quantity");
  return value;
}

// The group's prompts must be numbered consecutively: text and main link in the first, then the
// levels, then the job. With four levels and a first prompt of 20, the levels go to 21 to 24 and
// the job to 25.
void put_line_account(const work_block& block, slot s, int line, const account_value& value,
                      std::string_view text) {
  if (!has_prompt(block, s)) return;
  const uint16_t first = prompt_of(block, s);
  field::fld_put(0, first, line, text);
  field::fld_put_num(0, first, line, value.main);
  for (size_t level = 0; level < account_levels; ++level) {
    field::fld_put_num(0, first + 1 + level, line, value.levels[level]);
  }
  field::fld_put_num(0, first + 1 + account_levels, line, value.job);
}

std::optional<int64_t> line_whole(PWS&, const work_block& block, slot s, int line) {
  const std::string typed = slot_text(block, s, line);
  const std::optional<int64_t> value = sales::whole_of(typed);
  if (!value) refuse(block, line, typed, "an amount");
  return value;
}

}  // namespace invoicing
