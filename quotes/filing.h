// Filing the quote on screen: the checks, and then, as one group of writes that stands whole or
// not at all, the number, the record, the change log of a refile and the counter. A quote posts
// nothing: no item, lot or ledger record changes. Deleting runs its writes in a group of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/pws.h"

namespace quotes {

// 0 when the quote on screen may be filed; 1 when the reason was shown and the cursor placed.
uint16_t validate_quote(PWS& task);
// The screen into the loaded record, written once for its address (a new quote gets its address
// here), then every link, date, the status and the lines stored in it. False when the write
// failed. The caller writes the record again.
bool write_quote_lines(PWS& task, int db);

// The start of the text that a failed filing shows.
inline constexpr std::string_view not_filed = "Quote not filed: ";
inline constexpr std::string_view not_deleted = "Quote not deleted: ";

}  // namespace quotes
