// The routines of the quote module that its handlers share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/pws.h"
#include "platform/basecore/object_table.h"
#include "quotes/work_block.h"
#include "sales/document.h"

namespace quotes {

inline constexpr std::string_view module_name = "quote";
inline constexpr std::string_view version = "11.0(B)";
inline constexpr std::string_view version_tag = "QUOTE";
inline constexpr std::string_view screen_name = "QUOTE";
inline constexpr std::string_view window_title = "Quotation";

// Rights: group 4, program 42.
inline constexpr int rights_group = 4;
inline constexpr int rights_program = 42;
namespace right {
inline constexpr uint32_t open = 0x1;
inline constexpr uint32_t file_new = 0x2;
inline constexpr uint32_t change = 0x4;
inline constexpr uint32_t ask_delete = 0x8;
inline constexpr uint32_t remove = 0x10;
inline constexpr uint32_t lsv = 0x100;
inline constexpr uint32_t edit = 0x8000;
}  // namespace right

// The module as the sales family sees it.
const sales::document_module& quote_module();

// A new, empty quote on the screen.
void reset_quote_screen(PWS& task, int db);
// What the customer record at `customer` brings to the work block; without one the credit limit
// and the discount factor become 0 and the rest stays.
void load_customer_settings(int db, PWS& task, dma customer);

// Puts the quote at `loaded_address` on the screen; with `change_mode` it is first read under its
// record lock, after the edit right is asked for (refused: the screen stays, change mode ends).
void load_quote(PWS& task, int db);
// The browse of `next`, `previous` and `group`: 'N', 'P' or 'G', over the quote index.
void browse_quotes(PWS& task, int db, char direction);
// With `probe`: 0 when the current prompt is a key prompt, else 1. Without: nonzero when the
// loaded record matches every key set.
uint16_t quote_key_filter(PWS& task, int db, int probe);
// Whether a stored quote matches every key set.
bool quote_matches(work_block& block, int db, buf_block* quote);

// The rate of the quote's customer at its ship-to on the quote's date, else the default rate.
int64_t customer_tax_rate(const work_block& block, int db, dma name);
// The rate of the customer `name` at `ship_to` on `day`, else `default_rate`.
int64_t tax_rate_at(int64_t default_rate, int db, dma name, dma ship_to, uint16_t day);

}  // namespace quotes
