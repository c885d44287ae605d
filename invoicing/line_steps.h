// The steps of the quantity and item handlers that change more than the line being left: kit
// codes, line splits, gift certificates, category spreads, kits, box lines and the serial, lot and
// location step.
#pragma once

#include <functional>
#include <string>

#include "common/pws.h"
#include "invoicing/work_block.h"
#include "platform/basecore/object_table.h"

namespace invoicing {

// `session_flags` of `GBL`: many lines changed; `flag_word_2`: a category spread runs.
inline constexpr uint32_t lines_changed = 0x20;
inline constexpr uint32_t spread_quantity_run = 0x20000000;
inline constexpr uint32_t category_spread = 0x1;
// `install_options2`: lowering the ordered quantity splits the line.
inline constexpr uint32_t split_option = 0x8000;
// `install_options`: kits are exploded and serials asked for.
inline constexpr uint32_t kit_option = 0x40000;

// The line's item record, or null.
unique_buf line_item(const work_block& block, int db, int line);

// A component line (code above "1") takes its kit's item again; one without a kit above it
// becomes a kit line.
void adjust_kit_code(PWS& task, work_block& block, int db, int line);

// A lowered ordered quantity leaves the difference on a copy of the line below. False, after the
// line limit's message and with the quantity put back, when no line can be opened.
bool split_line(PWS& task, work_block& block, int db, int line);

// A gift certificate's line: quantity 1, and a redemption no larger than the lot's balance.
void gift_certificate(PWS& task, work_block& block, int db, int line, slot amount);

// A category item's quantity spread over the items of its category by their stock.
void spread_category(PWS& task, work_block& block, int db, int line);

// Kits: the parts of the kit on `line` as lines below it, each filled from its item.
void explode_kit(PWS& task, work_block& block, int db, int line, unique_buf kit,
                 bool changed_or_refill);

// The serial, lot and location step of a line whose item needs one, and the quantity check of the
// line's lot or location. False when the final cursor step follows at once.
bool serial_step(PWS& task, work_block& block, int db, int line, uint32_t joined, bool changed);

// Gives back the locks of the lots and locations that the quantity check took.
void give_back_stock_locks(work_block& block, int db);

// What a line held before its item was looked up.
struct line_before {
  int64_t links[4];  // item, serial, lot, location
  std::string item_text;
};

// A box item (category "BOX") entered on a line: the line becomes a box line and what it held
// before moves one line down; the box groups are numbered again. True when the entry is done.
bool box_entry(PWS& task, work_block& block, int db, int line, buf_block* item,
               const line_before& before);

// The pick window of serial, lot and location numbers; a test may put its own in.
using serial_pick = std::function<void(PWS& task, int db)>;
void set_serial_pick(serial_pick pick);
void run_serial_pick(PWS& task, int db);

}  // namespace invoicing
