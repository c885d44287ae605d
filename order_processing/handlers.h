// The handlers of the order-processing module "proc_zr" and the routines its parts share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/buf_block.h"
#include "common/pws.h"
#include "order_processing/work_block.h"

namespace order_processing {

// Handlers, bound by name in the screen's function lists.
void ini_G_proc_zr();
void select();
void move();
void toggle();
void mouse_click();
void leave_hilited();
void remov();
void resort();
void version_info();
// The line area's prompts: the edit of line `cur_line` of row `current_row`, by the prompt.
void amount();
// The selection area's prompts, and the screen's own.
void number();
void customer();
void item();
void clear();
void stayfield();
std::vector<std::string> take_recorded_calls();
void record_call(std::string_view name);

// LA of line `cur_line` from QO and UP; the tax, total and grand total of row `current_row`
// from the LA and TX columns; the price, account and tax mark of line `cur_line` from its item;
// the item entry of line `cur_line`, kits included.
void line_amount(PWS& task);
void row_totals(PWS& task);
void price_line(PWS& task, int db);
void enter_line_item(PWS& task, int db);

// The cycle rule of the selection: whether an order of cycle code `code`, last invoiced on day
// `last`, is due on `invoice_date` under the cycle filter `filter`.
bool cycle_passes(std::string_view filter, std::string_view code, uint16_t last,
                  uint16_t invoice_date);

// Completes line n of an order buffer from its item: description, price code, unit price, line
// account and tax mark, each only where it is missing.
void fill_order_line(buf_block* order, PWS& task, int db, int line);

// An order's remaining quantities as a row holds them (0xFE-joined, cut to a row text's room).
std::string listed_remaining_text(buf_block* order);

// Lists the open orders that are due into the screen's rows; the handler `select` runs it.
void select_orders(PWS& task, work_block& block, int db);

// The line area from row `current_row`; may ask for serial numbers and pick them.
void show_order_lines(PWS& task, int db);
// The serial and lot pick for the line `cur_line` of the line area.
void serial_pick(PWS& task, int db);

// The order list.
void paint_list(PWS& task, int db, int line);
void scroll_list(PWS& task, int db, int direction);
void store_order_lines(PWS& task);
void rehighlight(PWS& task, int line);
void read_page_size(PWS& task, work_block& block);

// Whether row r exists (number field 2 has its occurrence).
bool row_exists(int r);

// Moves rows: removes row r (the later ones move up with their line blocks), exchanges two rows
// whole.
void remove_row(int r);
void exchange_rows(int a, int b);

inline constexpr uint32_t show_now = 0x2000;  // `prompt` flag: paint the prompt at once

}  // namespace order_processing
