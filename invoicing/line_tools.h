// The handlers of the line columns: the link marks and order summaries, pallet tags, the serial,
// lot and location pick with its sub-screen, the box list and box totals, and the cursor rules of
// the line columns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/pws.h"
#include "invoicing/work_block.h"
#include "sales/line_marks.h"

namespace invoicing {

void LineCode();
void PalletTag();
void zb_serial();
void serial_ini();
void serial_bar_code();
void serial_quit();
void serial_file();
void box_list();
void zb_qty_totals();
void stay_in_cols();
void cost_price_cols();

// The mark columns of the invoice's lines, over `prompts`, which the caller keeps.
sales::mark_columns mark_columns_of(const PWS& task, const work_block& block,
                                    const std::vector<uint16_t>& prompts);

// A lot's or location's lock held for the task until the invoice ends; false, after the holder's
// message, when another station or another screen holds it.
bool hold_stock_lock(work_block& block, int db, int64_t key);

// The prompt of the serial sub-screen that `serial_ini` fills with the calling line's unit price,
// and the one that the caller takes back.
inline constexpr uint16_t serial_price_prompt = 3;
inline constexpr uint16_t serial_entry_prompt = 4;

}  // namespace invoicing
