// The inventory look-up: item texts turned into items and their serial, lot and location records,
// the item pick list and the directory, the stock-row choice and the item box.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"
#include "common/record_layout.h"

struct PWS;
struct buf_block;

namespace get {

// `getinv` flags; the bits not named pass on to the item box's message.
namespace inventory_flags {
inline constexpr uint32_t aux_alone = 0x1;  // the text is an auxiliary number alone
inline constexpr uint32_t price_table = 0x2;
inline constexpr uint32_t any_aux_item = 0x8;  // no check of an auxiliary record's item
inline constexpr uint32_t no_write_back = 0x100;
inline constexpr uint32_t aux_optional = 0x800;
inline constexpr uint32_t labour_only = 0x1000;
inline constexpr uint32_t empty_accepted = 0x2000;
inline constexpr uint32_t no_box = 0x10000;
inline constexpr uint32_t exact_only = 0x20000;
inline constexpr uint32_t stop_early = 0x40000;
inline constexpr uint32_t never_refused = 0x62800;  // all four: a part not found stands
inline constexpr uint32_t without_kind_b = 0x8000000;
inline constexpr uint32_t without_kind_a = 0x10000000;
}  // namespace inventory_flags

// Resolves the item text in `input_text`. The four addresses receive the item, serial, lot and
// location (each may be null; `item` is read first when `aux_uses_line_item` is set); `quantity`
// (four decimals, may be null) is what the document needs. Returns the item, 0 when none.
OMBRIX_EXPORT dma getinv(uint32_t flags, int64_t* item, int64_t* serial, int64_t* lot,
                         int64_t* location, const int64_t* quantity);

// The exact search of one item part or auxiliary element (in `aux_mode`); for the tests.
OMBRIX_EXPORT dma find_item_exact(PWS& pws, int db, uint32_t flags, std::string_view text);

// The item pick list of a pattern: items with their stock sub-rows, or auxiliary records in
// `aux_mode`. Returns the chosen record, 0 when none.
OMBRIX_EXPORT dma item_pick_list(PWS& pws, int db, uint32_t flags, std::string_view text);

// The directory's entry points: the item pick list of the text of the next prompt, and the
// directory service's request.
OMBRIX_EXPORT void world_inventory_dir();
OMBRIX_EXPORT void make_dir_record(int token, const char* text, int mode);

// Fills a record with the directory service's answer to the text; leaves it as it was when the
// service fails, and empties it when the answer is damaged.
OMBRIX_EXPORT void fetch_directory(buf_block* record, std::string_view text);

// Lets the clerk choose a stock row when the rows of the given serial, lot and location do not
// cover the quantity. Returns the row chosen, 0 when nothing changed, 1 without an item or rows
// that name a serial, lot or location.
OMBRIX_EXPORT uint16_t choose_stock_row(PWS& pws, int db, uint32_t flags, const int64_t* item,
                                        int64_t* serial, int64_t* lot, int64_t* location,
                                        int64_t* quantity);

// The item box: its text, and the box shown.
OMBRIX_EXPORT std::string item_box_text(PWS& pws, int db, uint32_t flags, dma item, dma serial,
                                        dma lot, dma location);
OMBRIX_EXPORT void item_box(PWS& pws, int db, uint32_t flags, const int64_t* item,
                            const int64_t* serial, const int64_t* lot, const int64_t* location);

// The prompt handler that shows the box of the item in the current prompt.
OMBRIX_EXPORT void showinv();

// The text form of an item entry; `out` has room for 40 bytes.
OMBRIX_EXPORT char* dspinventory(int64_t item, int64_t serial, int64_t lot, int64_t location,
                                 char* out);

}  // namespace get
