/*
 * Copies default values from field 32 of the screen record into the data record, and adds new ones
 * to that field. Loading either walks the field from prompt 1 or takes one occurrence, and both
 * ways store through one helper that turns record lines into occurrences. Storing touches the
 * screen record alone, and only where the prompt has no default yet. Both entry points return
 * quietly without a work space or a screen record.
 */
#include "screen/prompt/stored_defaults.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr uint16_t load_defaults_id = 1330;
constexpr uint16_t store_defaults_id = 1331;
constexpr size_t max_default_length = 9'999;
using field::screen_data;
constexpr char record_line_break = '\xFE';
constexpr char occurrence_separator = '\xFF';

// "[#..." and "..]..." mark texts of field 32 that are not defaults, such as choice lists.
bool is_default(std::string_view text) {
  // The third character decides the second case: "AB]x" is no default, while "A]" is too short for
  // the test and counts as one.
  return !text.starts_with("[#") && !(text.size() >= 3 && text[2] == ']');
}

bool takes_default(const prompt_item& item) {
  return (item.attribute_word & attribute::no_default) == 0;
}

void store_value(int n, std::string_view text) {
  std::string value(text.substr(0, max_default_length));
  std::ranges::replace(value, record_line_break, occurrence_separator);
  field::fld_put(screen_data, n, 0, value);
}

// Each line of a date prompt's value that holds a bracketed expression becomes its date.
void resolve_dates(int n) {
  // Stops at the first empty line, so lines after a blank one keep their brackets.
  for (int line = 1;; ++line) {
    const std::string value = field::fld_text(screen_data, n, line);
    if (value.empty()) return;
    if (value.find('[') != value.npos) {
      field::fld_put(screen_data, n, line, text::date_to_digits8(text::text_to_date2(value)));
    }
  }
}

void load_all(PWS& pws, buf_block* record) {
  // The defaults that the walk reaches, empty ones included; their prompts follow in order.
  std::vector<std::string> defaults;
  {
    occurrences field_32(record, screen_field::default_value);
    while (const auto text = field_32.next()) {
      if (!text->empty() && !is_default(*text)) break;
      // Empty texts keep their place so that index i stays prompt i + 1. The texts A, empty, B,
      // "[#x", C can fill prompts 1 and 3; C is never reached.
      defaults.emplace_back(*text);
    }
  }
  for (size_t i = 0; i < defaults.size(); ++i) {
    const int n = static_cast<int>(i + 1);
    const prompt_item* const item = item_of(pws, n);
    if (!item) break;
    if (defaults[i].empty() || !takes_default(*item) ||
        (item->attribute_word & attribute::list_box_bit) != 0) {
      continue;
    }
    if (field::fld_text(screen_data, n, 0).empty()) store_value(n, defaults[i]);
    // Runs even when the prompt kept a value of its own, so long as it also has a default.
    if (item->attribute_word & attribute::date_prompt_bit) resolve_dates(n);
  }
}

}  // namespace

void load_defaults(int n) {
  const basecore::trace_scope trace(load_defaults_id);
  PWS* const pws = find_pws();
  if (!pws || !pws->screen_record) return;
  if (n == 0) {
    load_all(*pws, pws->screen_record);
    return;
  }
  const prompt_item* const item = n > 0 ? item_of(*pws, n) : nullptr;
  if (!item || !takes_default(*item)) return;
  const std::string text(occurrence_of(pws->screen_record, screen_field::default_value, n));
  // Date expressions are stored here as written; only the walk for n 0 resolves them.
  if (!is_empty(text) && is_default(text)) store_value(n, text);
}

void store_defaults(int n, std::string_view text) {
  const basecore::trace_scope trace(store_defaults_id);
  PWS* const pws = find_pws();
  const prompt_item* const item = pws && n > 0 ? item_of(*pws, n) : nullptr;
  if (!item || !takes_default(*item) || text.empty() || !pws->screen_record) return;
  if (!is_empty(occurrence_of(pws->screen_record, screen_field::default_value, n))) return;
  field::fld_put(pws->screen_record, screen_field::default_value, n, text);
}

}  // namespace screen
