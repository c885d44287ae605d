// Finding a serial, lot or location record by its number.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"
#include "common/record_layout.h"

namespace get {

// The serial, lot or location record of `number` whose kind byte has one of `kinds`
// (`aux_kind`): a serial number or a lot of `item`, a location of any item (a location serves
// every item and is keyed with item 0). Index 1 of the auxiliary file keys the number (20
// characters, capitals), the item's address and the kind byte. 0 when there is none.
OMBRIX_EXPORT dma find_aux(int db, std::string_view number, dma item, uint16_t kinds);

}  // namespace get
