// Small readings of items and auxiliary records that the inventory look-up's parts share.
#pragma once

#include <cstdint>
#include <string>

#include "common/buf_block.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "platform/basecore/object_table.h"

namespace get {

inline int item_file(int db) { return gbl().file_tables[db].of(file_kind::inventory).file_number; }
inline int aux_file(int db) {
  return gbl().file_tables[db].of(file_kind::inventory_aux).file_number;
}

// The record at an address of the file, null when there is none or it cannot be read.
unique_buf read_item(int db, dma address);
unique_buf read_aux(int db, dma address);

// Text 1 of a record, "" for none.
std::string number_of(buf_block* record);
// The number of the item or auxiliary record at an address, "" when it cannot be read.
std::string item_number(int db, dma address);
std::string aux_number(int db, dma address);

uint16_t item_flags_of(buf_block* item);
uint16_t aux_kind_of(buf_block* aux);

// Stock row r of an item exists while its quantity text is not empty.
int stock_row_count(buf_block* item);

// The sum of the quantities of an item's stock rows (four decimals), up to an empty row or one
// that begins with the byte 0xFF.
int64_t stock_on_hand(buf_block* item);

// The quantity that the open sales orders of an item hold (four decimals), every line of the item.
int64_t ordered_quantity(int db, buf_block* item, dma address);

// A quantity of four decimals in the lists' picture "###,###,###^##": hundredths, rounded or cut.
std::string shown_quantity(int64_t four_decimals, bool rounded);

// Whether a text's category matches a filter text: either holds the other, without case. An empty
// category matches nothing.
bool category_matches(const std::string& filter, const std::string& category);

}  // namespace get
