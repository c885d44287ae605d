// The handlers and routines of the purchase-invoice module (module "zk"): the purchase-invoice
// screen "ZK" and the receiving screen "RECEIVER", which share their prompts and behave alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// What the later handlers do, as far as these handlers call them: each call is recorded.
void load_purchase(PWS& task);
void browse_purchases(PWS& task, char direction);

// The calls recorded since the last take.
void record_call(std::string text);
std::vector<std::string> take_recorded_calls();

}  // namespace purchasing
