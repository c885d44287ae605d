// Sales-tax rates by tax code and date.
//
// A rate is a record of the file "TAXRATE": text field 1 the code; text fields 2 and 3, occurrence
// by occurrence, a row of the day from which it applies (a date, MMDDYYYY or with separators) and
// the rate in millionths (65000 is 6.5 %); number field 1, occurrences 1 to 6, the account of the
// tax authority.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/account_value.h"
#include "common/export.h"

namespace taxrates {

inline constexpr char file_name[] = "TAXRATE";
inline constexpr int code_field = 1;
inline constexpr int from_day_field = 2;
inline constexpr int rate_field = 3;
inline constexpr int account_field = 1;
inline constexpr int code_index = 1;
inline constexpr size_t code_length = 10;

// The rate, in millionths, of a customer's sale on `day`. The code is the ship-to's customer's
// tax code when it has one, else the customer's (`name` and `ship_to` are name records, 0 for
// none); the row is the last whose day is on or before `day`. Without a code, or when no record or
// row applies, the System Defaults' rate, an empty code and no account. `tax_flag` becomes 1 when
// the customer is tax-exempt, else 0; `code` gets the code (at most `size` - 1 characters) and
// `account` the authority's account (cleared when there is none). A row whose day is no date is
// passed over and told of; `work` gets that message's text, else it is emptied.
OMBRIX_EXPORT int64_t get_tax_rate(int db, dma name, dma ship_to, uint16_t day, std::string& work,
                                   uint16_t& tax_flag, char* code, size_t size,
                                   account_value* account);

}  // namespace taxrates
