/*
 * Reads a kit's parts from its record, scales their quantities and makes room for them in a
 * document, then finds those lines again by their codes. expand_kit only opens the new lines
 * empty; filling in items, quantities and codes is left to its caller. part_lines_below and
 * clear_priced_parts go by the code column alone, so a part line without its code ends their walk.
 */
#include "sales/kit_lines.h"

#include <algorithm>

#include "platform/basecore/muldiv.h"
#include "platform/field/field.h"
#include "sales/line_column.h"
#include "sales/line_moves.h"
#include "sales/money.h"

namespace sales {

std::vector<kit_part> kit_parts(buf_block* kit) {
  std::vector<kit_part> parts;
  if (!kit) return parts;
  // The three fields can differ in length, so the longest sets the bound; a shorter one should
  // read as empty or 0 there.
  const int last = std::max({field::fld_count_num(kit, kit_field::components),
                             field::fld_count(kit, kit_field::component_qty),
                             field::fld_count(kit, kit_field::component_text)});
  for (int k = 1; k <= last; ++k) {
    kit_part part{field::fld_num(kit, kit_field::components, k),
                  field::fld_text(kit, kit_field::component_qty, k),
                  field::fld_text(kit, kit_field::component_text, k)};
    if (part.item == 0 && part.quantity_text.empty() && part.text.empty()) break;
    parts.push_back(std::move(part));
  }
  return parts;
}

// 2.5 per kit for 3 kits is 25,000 x 30,000 / 10,000 = 75,000, which is 7.5.
std::optional<int64_t> part_quantity(int64_t per_kit, int64_t kit_quantity) {
  int64_t result = 0;
  if (!basecore::int64_muldiv(per_kit, kit_quantity, quantity_one, result)) return std::nullopt;
  return result;
}

bool expand_kit(record_selector record, std::span<const uint16_t> prompts, int kit_line,
                int old_parts, int new_parts, int last_line) {
  if (kit_line < 1 || old_parts < 0 || new_parts < 0) return false;
  const int filled = std::max(line_count(record, prompts), kit_line);
  old_parts = std::min(old_parts, filled - kit_line);
  if (filled - old_parts + new_parts > last_line) return false;
  // The lines below move up at each removal, so the next old part is again at kit_line + 1.
  for (int k = 0; k < old_parts; ++k) remove_line(record, prompts, kit_line + 1);
  for (int k = 0; k < new_parts; ++k) {
    if (!open_line_after(record, prompts, kit_line, last_line)) return false;
  }
  return true;
}

namespace {
char code_at(record_selector record, uint16_t prompt, int line) {
  const std::string code = field::fld_text(record, prompt, line);
  return code.empty() ? 0 : code[0];
}
bool is_part(char code) {
  return code == priced_part_code || code == zero_part_code || code == unpriced_part_code;
}
}  // namespace

int part_lines_below(record_selector record, uint16_t code_prompt, int kit_line, int last_line) {
  int count = 0;
  while (kit_line + count + 1 <= last_line &&
         is_part(code_at(record, code_prompt, kit_line + count + 1))) {
    ++count;
  }
  return count;
}

void clear_priced_parts(record_selector record, uint16_t code_prompt, int line, int last_line) {
  int first = line;
  while (first > 1 && code_at(record, code_prompt, first - 1) == priced_part_code) --first;
  for (int each = first;
       each <= last_line && code_at(record, code_prompt, each) == priced_part_code; ++each) {
    field::fld_put(record, code_prompt, each, "");
  }
}

int line_to_choose(record_selector record, uint16_t item_prompt, int last_line) {
  const line_column items(record, item_prompt);
  for (int each = 1; each <= last_line && !items.at(each).empty(); ++each) {
    if (items.at(each).find_first_of("*?") != std::string_view::npos) return each;
  }
  return 0;
}

}  // namespace sales
