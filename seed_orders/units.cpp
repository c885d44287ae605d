// The handler of a line's unit code "UM" and pack text "PA": a location split off the pack text
// and held to the permitted ones, a unit digit turned into a unit definition of the settings, and
// the line's price converted into the new unit.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/_glnzb/lot_figures.h"
#include "platform/_glnzb/units.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "sales/document_flags.h"
#include "sales/money.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/pricing.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr uint32_t unit_refusal_flags = 0x44;
constexpr uint32_t location_refusal_flags = 0x2000000;
constexpr size_t code_limit = 9, list_limit = 199, location_limit = 99, notice_limit = 199;
constexpr char list_separator = '\xff';
constexpr char definition_unit = 'E';

// Shows the message and keeps the user at the prompt. It takes back nothing already stored, and
// callers must return right after it.
void refuse(PWS& task, uint32_t flags, std::string_view message) {
  error::msg_show(flags, message);
  set_flag(task, goto_prompt);
}

bool unit_or_each(std::string_view code) { return code.starts_with('U') || code.starts_with('E'); }

}  // namespace

// An empty list permits every location. Otherwise one entry has to occur somewhere within the
// location, whatever the case: "north, West" permits "NORTH 2" and "the west shed" but not "SOUTH
// BIN". An empty location is refused once there is a list.
bool location_allowed(const work_block& block, std::string_view location) {
  std::string list = text::text_upper(
      text::text_trim(std::string_view(block.limit_locations).substr(0, list_limit)));
  if (list.empty()) return true;
  std::replace(list.begin(), list.end(), ',', list_separator);
  const std::string place = text::text_upper(text::text_trim(location.substr(0, location_limit)));
  // A view into `list`, which must not be changed while the loop takes items off it.
  std::string_view items(list);
  while (!items.empty()) {
    const std::string_view one = text::text_trim(field::fld_next_item(items));
    if (!one.empty() && !place.empty() && text::text_find_nocase(place, one) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Serves both prompts: `at_unit` tells the unit code from the pack text. The location is settled
// first, then a digit is turned into a definition, and the price comes last, so a refusal leaves
// the price as it was.
void unit_of_measure() {
  const auto [task, found] = context();
  if (!found) return;
  work_block& block = *found;
  const int db = task->dataset;
  const int line = task->cur_line;
  const uint16_t at = task->cur_prompt;
  const bool at_unit = at != 0 && at == prompt_of(block, um);
  std::string typed = task->input_text;
  const std::string previous = task->old_input;

  if (at != 0 && at == prompt_of(block, pa)) {
    did_it_change();
    if (const size_t colon = typed.find(':'); colon != std::string::npos) {
      // "TOTE:the west shed" leaves "TOTE" as the pack text and puts the rest into the location.
      // Both are stored before the check, so a refused location stays visible.
      put_slot(block, loc, typed.substr(colon + 1), line);
      typed.resize(colon);
      put_slot(block, pa, typed, line);
      text::copy_text(task->input_text, sizeof task->input_text, typed);
    }
    if (block.limit_locations[0] && slot_link(block, in, line, 1) &&
        !location_allowed(block, slot_text(block, loc, line))) {
      const std::string notice =
          text::join("You are limited to location(s) ", block.limit_locations);
      refuse(*task, location_refusal_flags, notice.substr(0, notice_limit));
      return;
    }
  }

  // Must be read before a unit definition overwrites the pack text, since the old unit's weight is
  // taken from it.
  const std::string pack_before = slot_text(block, pa, line);
  if (at_unit && !typed.empty() && typed[0] >= '0' && typed[0] <= '9') {
    const int64_t n = text::text_to_long(typed);
    if (n > 9) {
      refuse(*task, unit_refusal_flags, "Use 0 through 9");
      return;
    }
    auto& definition = block.unit_definitions[static_cast<size_t>(n)];
    // Read once per work block and then kept; an empty setting isn't remembered and is looked up
    // again the next time.
    if (!definition[0]) {
      const std::string setting =
          userprefs::user_setting(0, userprefs::user_scope, text::join("UOM", n));
      text::copy_text(definition.data(), definition.size(), text::text_trim(setting));
    }
    if (!definition[0]) {
      refuse(*task, unit_refusal_flags, "No definition for that unit of measure");
      return;
    }
    // From here on the digit counts as "E". On a line already in "E" it equals the previous input,
    // so the pack text changes but the price stays.
    typed.clear();
    typed.push_back(definition_unit);
    text::copy_text(task->input_text, sizeof task->input_text, typed);
    put_slot(block, um, typed, line);
    put_slot(block, pa, definition.data(), line);
  }

  int64_t v = sales::whole_of(text::text_trim(slot_text(block, up, line))).value_or(0);
  if (typed == previous) {
    if (slot_text(block, up, line).empty()) recompute_line(*task, db);
    price_line(db, 0);
    return;
  }
  // An empty price, or one that can't be read as a number, has become 0 and leaves nothing to
  // convert.
  if (v == 0) return;
  std::string code_from, code_to, text_from, text_to;
  if (at_unit) {
    const std::string old_code = previous.substr(0, code_limit);
    // "U" and "E" get their size from the pack text or the lot. Any other code is itself the unit,
    // so it is passed as the text beside a plain "U": from "U" to "L" the new side is "U" with the
    // text "L".
    code_from = unit_or_each(old_code) ? old_code : "U";
    text_from = unit_or_each(old_code) ? pack_before : old_code;
    code_to = unit_or_each(typed) ? typed : "U";
    text_to = unit_or_each(typed) ? slot_text(block, pa, line) : typed;
  } else {
    code_from = code_to = slot_text(block, um, line).substr(0, code_limit);
    text_from = previous;
    text_to = typed;
  }
  // With the line's lot, else its item: an item knows no unit weight of its own.
  if (slot_link(block, in, line, 1) || slot_link(block, in, line)) {
    // With a lot of 50 lb a unit, 405000 becomes 8100 for "L" and 202500 for a bag of 25 lb. Where
    // no conversion is possible, as with acres, the price stays.
    v = glnzb::convert_price_units(v, code_from, text_from, code_to, text_to,
                                   glnzb::figures_of_link(db, slot_link(block, in, line, 1)))
            .value_or(v);
  }
  put_slot(block, up, std::to_string(v), line);
  store_currency(*task, block, up, line);
  price_line(db, 0);
}

}  // namespace seed_orders
