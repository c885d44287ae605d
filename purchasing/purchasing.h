// The handlers and routines of the purchase-invoice module (module "zk"): the purchase-invoice
// screen "ZK" and the receiving screen "RECEIVER", which share their prompts and behave alike.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/export.h"
#include "purchasing/work_block.h"

namespace purchasing {

inline constexpr std::string_view version = "11.0(B)";
inline constexpr std::string_view version_tag = "ZK";
inline constexpr std::string_view invoice_screen = "ZK";
inline constexpr std::string_view receiving_screen = "RECEIVER";
inline constexpr std::string_view window_title = "Purchase Invoice";

// The right to open the screens: group 2, program 20, bit 1; bit 0x8000 is the edit right. The
// period right: group 1, program 15, bit 0x8000.
inline constexpr int rights_group = 2, rights_program = 20;
inline constexpr uint32_t open_right = 0x1, edit_right = 0x8000;
inline constexpr int period_group = 1, period_program = 15;
inline constexpr uint32_t period_right = 0x8000;

// Exit codes and keys the header handlers compare.
inline constexpr uint16_t exit_enter = 13, exit_no_goto = 3, exit_done = 1;
inline constexpr uint16_t lookup_key = 42;

// Handlers (no arguments), as the screen's lists call them.
void ini();
void quit();
void invoice();
void date();
void name();
void account();
void terms();
void flag();
void checksum();
void vendorinvoice();
void update_zk_no();
void version_info();
void order();
void quantity();
void inventory();
void allocate_freight();
void zk_serial();
void serial_ini();
void serial_bar_code();
void se_lt_lc();
void zk_serial_file();
void zk_serial_quit();
void next();
void previous();
void group();
void setkey();
void clear();
void savescreen();
void savefile();
void view();
void delet();
void did_it_change();
void superedit_tj();
void say_void();

// The search prompts, by the screen's fixed prompt numbers: the search knows them so, whatever
// codes a site's screen gives them.
namespace key_prompt {
inline constexpr uint16_t number = 9, vendor = 10, vendor_invoice = 11, order = 12, date = 13,
                          due_date = 14, second_name = 15, original_order = 16, ordered_by = 18,
                          ship_via = 19, terms = 20, status = 26, ordered = 28, received = 29,
                          item = 30, description = 34, unit_price = 35, line_freight = 36,
                          line_amount = 37, payable_account = 42, freight = 50,
                          freight_account = 51, check = 57, paid = 58, line_account = 59,
                          payable = 65;
inline constexpr uint16_t first_column = 79, last_column = 88;  // "#0" to "#9"
}  // namespace key_prompt
inline constexpr int search_module_code = 30;  // how the search library knows this module

// The key flags `setkey` gives a search prompt: its attributes' search bits, and what the prompt's
// number says of its values; `column_kind` is the key kind (1 to 5) a hidden column's key reports.
std::pair<uint32_t, uint32_t> key_flags(uint64_t attributes, uint16_t prompt, int column_kind);

// Mode 0: 1 when `loaded_record` passes the search keys (a key without parts passes), else 0.
// Mode 1 (from `setkey`): 1 when the current prompt is no search prompt, else 0.
uint16_t purchase_key_filter(PWS& task, int mode);
// Whether a stored invoice passes the search keys of the block.
bool passes_search(work_block& block, int db, buf_block* candidate);

// What the line handlers do for the task's block: `quantity` on the current prompt and line,
// `allocate_freight`, and `zk_serial` on the current line.
void quantity_of_line(PWS& task, work_block& block);
void allocate_freight_over_lines(PWS& task, work_block& block);
void serial_entry_for_line(PWS& task, work_block& block);

// What the item look-up answered for a line: the item, its serial, lot and location, and the
// look-up's status word (bit 0x2000: a fresh choice, from which the line is filled).
struct item_choice {
  int64_t item, serial, lot, location;
  uint64_t status;
};
// The line at `cur_line` after the look-up: its links, and the fill from the item.
void take_item(PWS& task, work_block& block, const item_choice& choice);

// A new document on the screen.
void reset_purchase_screen(PWS& task, int db);
// Takes the void stamp off the screen and paints the screen and its current prompt again.
void remove_void_stamp(PWS& task, work_block& block);

// The vendor's linked names as the choice list of ST; with `choose`, a single one goes into ST.
void show_name_address(PWS& task, work_block& block, buf_block* name, bool choose);

// The vendor's name and address line ("#").
std::string name_and_address(buf_block* name);

// The due date from the terms and the date text, into DD.
void fill_due_date(work_block& block, std::string_view date);

// The default accounts from the defaults record.
void read_default_accounts(work_block& block, buf_block* defaults);
// Puts an account's text and links into an account prompt (header: line 0).
void put_account(const work_block& block, slot s, const account_text& account, int line = 0);

// Shows the stored invoice at `loaded_address`: under its record lock in change mode (`change_mode`
// set), else viewed. Each call is also noted in the module's call log.
void load_purchase(PWS& task);
// Steps through the stored invoices by the search ('N' next, 'P' previous) or lists every match
// for the clerk's choice ('G'); the one found or chosen is shown. Each call is also noted.
void browse_purchases(PWS& task, char direction);

// The document family's description of this module.
const sales::document_module& purchase_module();

// The calls recorded since the last take.
void record_call(std::string text);
std::vector<std::string> take_recorded_calls();

}  // namespace purchasing

extern "C" {
// The next stored purchase invoice that the search keys accept, in a buffer that the caller frees;
// null at the end and when the user interrupts. A `restart` other than 0 begins again. It works on
// the calling task's search, or on that of the nearest opener that has one, and steps a cursor of
// its own: the screen's invoice and its lock are never touched.
OMBRIX_EXPORT buf_block* zk_mmd(uint16_t db, uint16_t restart);
}
