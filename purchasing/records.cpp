/*
 * Reads a stored purchase invoice's values and finds its file and indexes in the file tables of a
 * database. A database number that is_slot turns down gives file number 0 or a null index handle,
 * and a null invoice gives status 0.
 */
#include "purchasing/records.h"

#include "common/gbl.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace purchasing {

namespace pi = purchasing_records::purchase_invoice;

int64_t quantity_received(record_selector invoice, int line) {
  const std::string text = field::fld_text(invoice, pi::qty_received, line);
  // Emptiness is tested before scaling, so a typed 0 stays 0; 2.5 becomes 25,000.
  if (text::text_trim(text).empty()) return pi::empty_quantity;
  return text::text_scale(text, quantity_places);
}

int invoice_file(int db) {
  return is_slot(db) ? gbl().file_tables[db].of(file_kind::purchase_invoice).file_number.load() : 0;
}

index_handle number_index(int db) {
  return is_slot(db) ? gbl().file_tables[db].of(file_kind::purchase_invoice).index(pi::number_index)
                     : nullptr;
}

index_handle vendor_invoice_index(int db) {
  return is_slot(db)
             ? gbl().file_tables[db].of(file_kind::purchase_invoice).index(pi::vendor_invoice_index)
             : nullptr;
}

uint16_t status_of(buf_block* invoice) {
  return invoice ? static_cast<uint16_t>(field::fld_num(invoice, pi::status.field, pi::status.width))
                 : 0;
}

}  // namespace purchasing
