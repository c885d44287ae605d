// Pallet tags: a tag names one item, with its quantity on the pallet, and the lots of that item on
// the pallet, each with its quantity there. The item file's pallet-tag index and the auxiliary
// file's pallet-tag index hold one key per occurrence of a tag: the tag, then the occurrence,
// whose quantity text (ten-thousandths) stands beside the tag in the record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_layout.h"

namespace sales {

inline constexpr size_t pallet_tag_limit = 99;
inline constexpr size_t most_pallet_lots = 10;
inline constexpr int item_pallet_index = 7, lot_pallet_index = 5;
namespace pallet_field {
inline constexpr int item_tag = 37, item_quantity = 38;  // of an item
inline constexpr int lot_tag = 10, lot_quantity = 11;    // of a serial, lot or location record
}  // namespace pallet_field

struct pallet {
  dma item = 0;
  int64_t quantity = 0;  // ten-thousandths
};

struct pallet_lot {
  dma address = 0;
  int64_t quantity = 0;  // ten-thousandths
};

// The item and its quantity of the tag typed exactly (letters in either case); none when no item
// carries it or the item cannot be read.
std::optional<pallet> find_pallet(int db, std::string_view tag);

// The lots on the pallet in index order, at most `limit` + 1 of them, so that a caller sees when
// there are more than it takes.
std::vector<pallet_lot> pallet_lots(int db, std::string_view tag, size_t limit);

// The tag that a short typed text completes from the tag of the line above: the typed text takes
// the place of as many of its last characters. Empty when nothing is completed.
std::string completed_tag(std::string_view above, std::string_view typed);

}  // namespace sales
