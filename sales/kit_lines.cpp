#include "sales/kit_lines.h"

#include <algorithm>

#include "platform/basecore/muldiv.h"
#include "platform/field/field.h"
#include "sales/line_moves.h"
#include "sales/money.h"

namespace sales {

std::vector<kit_part> kit_parts(buf_block* kit) {
  std::vector<kit_part> parts;
  if (!kit) return parts;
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
  for (int k = 0; k < old_parts; ++k) remove_line(record, prompts, kit_line + 1);
  for (int k = 0; k < new_parts; ++k) {
    if (!open_line_after(record, prompts, kit_line, last_line)) return false;
  }
  return true;
}

}  // namespace sales
