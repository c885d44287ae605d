/*
 * Reads a lot's unit weight and seeds per pound from its text fields as scaled integers, with 0
 * standing for a figure that is not known.
 */
#include "platform/_glnzb/lot_figures.h"

#include <string>

#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace glnzb {
namespace {

constexpr int pound_places = 4;

// A plain decimal text scaled; 0 for an empty one or one that is no number.
int64_t decimal_or_zero(std::string_view text, int places) {
  text = text::text_trim(text);
  if (text.empty()) return 0;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      // No sign is accepted, so a negative figure reads as 0.
      point = true;
    } else if (c < '0' || c > '9') {
      return 0;
    }
  }
  return text::text_scale(text, places);
}

}  // namespace

unit_figures figures_of(buf_block* lot) {
  if (!lot) return {};
  // The weight is kept to four places, "50.5" giving 505,000, while seeds per pound are whole.
  return {decimal_or_zero(field::fld_text(lot, seed_lot::unit_weight, 1), pound_places),
          decimal_or_zero(field::fld_text(lot, seed_lot::seeds_per_pound, 1), 0)};
}

unit_figures figures_of_link(int db, dma link) {
  if (!link) return {};
  const unique_buf record(record::rcred(db, link));
  // An unreadable lot arrives as null, which `figures_of` answers with empty figures.
  return figures_of(record.get());
}

}  // namespace glnzb
