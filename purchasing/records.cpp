#include "purchasing/records.h"

#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace purchasing {

namespace pi = purchasing_records::purchase_invoice;

int64_t quantity_received(record_selector invoice, int line) {
  const std::string text = field::fld_text(invoice, pi::qty_received, line);
  if (text::text_trim(text).empty()) return pi::empty_quantity;
  return text::text_scale(text, quantity_places);
}

}  // namespace purchasing
