/*
 * Cuts and trims the typed text, then either derives the next tag for an empty entry or tries to
 * complete a typed one from the line above.
 */
#include "sales/pallet_tag_entry.h"

#include "platform/acctutil/acctutil.h"
#include "platform/string/text.h"
#include "sales/pallet_tags.h"

namespace sales {
namespace {

constexpr uint16_t plus_key = '+', minus_key = '-';

}  // namespace

std::optional<pallet_tag_entry> read_pallet_tag_entry(std::string_view typed,
                                                      std::string_view above, int line,
                                                      uint16_t last_key) {
  pallet_tag_entry entry{std::string(text::text_trim(typed.substr(0, pallet_tag_limit))), false,
                         false};
  if (entry.tag.empty()) {
    if (line < 2 || (last_key != plus_key && last_key != minus_key)) return std::nullopt;
    entry.tag = std::string(above.substr(0, pallet_tag_limit));
    // The number is stepped in place, so `entry.tag` holds the next tag from here on.
    if (!acctutil::next_number(entry.tag)) return std::nullopt;
    entry.completed = entry.advance = true;
  } else if (line >= 2) {
    const std::string completed = completed_tag(above, entry.tag);
    // Typed "45" under "P0123" becomes "P0145"; a text as long as the tag above stays as typed.
    if (!completed.empty()) {
      entry.tag = completed.substr(0, pallet_tag_limit);
      entry.completed = true;
    }
  }
  return entry;
}

}  // namespace sales
