// Which screen a drill-down link of a record kind opens, by the record it names.
#pragma once

#include <string>
#include <string_view>

#include "common/database.h"
#include "common/export.h"

namespace screen {

// Dictionary names of the files that the kinds read beside the standard ones.
inline constexpr std::string_view purchase_invoice_file = "ZK";
inline constexpr std::string_view sales_invoice_file = "ZB";
inline constexpr std::string_view process_file = "PROCESS";
inline constexpr std::string_view purchase_contract_file = "APCONTRACT";

// `install_options2`: purchase invoices of the hay trade have a screen of their own.
inline constexpr uint32_t hay_invoices = 0x40;

// The name of the screen that a link of `kind` to the record at `address` of database `db` opens.
// `address` becomes the record to hand over (for a customer, vendor or employee record the name
// it links back to; for a seed item its process record). A record that cannot be read leaves
// the kind as written.
OMBRIX_EXPORT std::string link_screen_name(std::string_view kind, int db, dma& address);

}  // namespace screen
