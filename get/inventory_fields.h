// The fields of items and of their serial, lot and location records, and the task bits of the
// inventory look-up.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/task_flags.h"

namespace get {

// An item. Stock row r is occurrence r of text 7 (unit cost), text 8 (quantity) and number fields
// 7, 8 and 9 (its serial, lot and location); quantities and costs are integer texts with four
// decimals. Price row r is occurrence r of texts 9 to 11.
namespace item_field {
inline constexpr int number = 1;
inline constexpr int description = 2;
inline constexpr int part = 3;  // "Part#", or "Type" in a flower shop's list
inline constexpr int unit_cost = 7;
inline constexpr int quantity = 8;
inline constexpr int price = 9;
inline constexpr int price_break = 10;
inline constexpr int price_code = 11;
inline constexpr int notes = 16;
inline constexpr int category = 26;
inline constexpr int serial_link = 7;  // number fields
inline constexpr int lot_link = 8;
inline constexpr int location_link = 9;
inline constexpr int purchase_orders = 11;
inline constexpr int sales_orders = 12;
inline constexpr int flags = -2;  // 16 bits
inline constexpr int stock_mode = -50;  // 32 bits
}  // namespace item_field

// `item_field::flags`
namespace item_flag {
inline constexpr uint16_t no_stock_box = 0x10;  // the item box has no stock part
inline constexpr uint16_t labour = 0x110;       // both bits, with the category "LABOR"
inline constexpr uint16_t dormant = 0x200;
inline constexpr uint16_t aux_required = 0x400;
inline constexpr uint16_t excluded_a = 0x4000;  // left out under `getinv` flag 0x10000000
inline constexpr uint16_t excluded_b = 0x8000;  // left out under `getinv` flag 0x8000000
}  // namespace item_flag

// `item_field::stock_mode`: the quantity on hand is the chosen lot's.
inline constexpr uint32_t lot_quantity_mode = 0x80;

inline constexpr char labour_category[] = "LABOR";

// A serial, lot or location record.
namespace aux_field {
inline constexpr int number = 1;
inline constexpr int description = 2;
inline constexpr int serial_text = 3;
inline constexpr int location_link = 1;  // number fields
inline constexpr int item_link = 2;
inline constexpr int kind = -2;      // 16 bits
inline constexpr int quantity = -6;  // 32 bits, four decimals
}  // namespace aux_field

// `aux_field::kind`
namespace aux_kind {
inline constexpr uint16_t dormant = 0x1;
inline constexpr uint16_t serial = 0x2;
inline constexpr uint16_t lot = 0x4;
inline constexpr uint16_t location = 0x8;
inline constexpr uint16_t no_row_list = 0x10;  // the stock-row choice lists nothing for it
inline constexpr uint16_t by_factor = 0x10;    // postings move it by quantity x factor
}  // namespace aux_kind

// Keys of the auxiliary file. Index 1: the number, the item's address, the kind byte.
inline constexpr size_t aux_number_size = 20;
inline constexpr size_t aux_key_item = 20;
inline constexpr size_t aux_key_kind = 28;
// Index 4: the item's address, the number, the kind word, the quantity twice (shown while the
// first is not 0; the second is listed).
inline constexpr size_t stock_key_item = 0;
inline constexpr size_t stock_key_number = 8;
inline constexpr size_t stock_key_kind = 28;
inline constexpr size_t stock_key_shown = 30;
inline constexpr size_t stock_key_quantity = 38;

// Sales-order lines (number fields 2, 7, 9, 10 and text 14) and purchase-order lines (number
// fields 2, 5, 7, 8 and text 11): item, serial, lot, location and a decimal quantity.
struct order_line_fields {
  int item, serial, lot, location, quantity;
};
inline constexpr order_line_fields sales_order_line{2, 7, 9, 10, 14};
inline constexpr order_line_fields purchase_order_line{2, 5, 7, 8, 11};

inline constexpr int64_t quantity_unit = 10'000;  // four decimals
inline constexpr int quantity_places = 4;

// Task bits of the inventory look-up.
inline constexpr task_flag box_filter{&PWS::flag_word_1, 0x200};      // list the "BOX" category
inline constexpr task_flag case_filter{&PWS::flag_word_1, 0x400000};  // list the "CASE" category
inline constexpr task_flag aux_uses_line_item{&PWS::flag_word_2, 0x8};
inline constexpr task_flag category_from_entry{&PWS::flag_word_3, 0x20};
inline constexpr task_flag aux_serials_only{&PWS::flag_word_4, 0x400};
inline constexpr task_flag aux_lots_only{&PWS::flag_word_4, 0x800};
inline constexpr task_flag aux_locations_only{&PWS::flag_word_4, 0x1000};
inline constexpr uint32_t aux_limits = 0x1c00;  // of `flag_word_4`
inline constexpr task_flag box_at_side{&PWS::flag_word_4, 0x2000000};
inline constexpr task_flag stock_preview{&PWS::flag_word_1, 0x8};  // cost only, nothing written
inline constexpr task_flag keep_given_cost{&PWS::flag_word_1, 0x80000000};
inline constexpr task_flag directory_search{&PWS::flag_word_10, 0x1};
inline constexpr task_flag directory_fill{&PWS::flag_word_10, 0x2};

}  // namespace get
