/*
 * Looks up a serial, lot or location by walking the index entries that share a number and an item.
 * find_aux tries serials and lots of the item first and falls back to locations, which are
 * searched with item 0.
 */
#include "get/aux_records.h"

#include <algorithm>

#include "common/gbl.h"
#include "common/index_key.h"
#include "common/little_endian.h"
#include "get/inventory_fields.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "record/indexes.h"

namespace get {
namespace {

constexpr uint16_t dormant_bit = aux_kind::dormant;

// The first entry of the number and the item whose kind byte has one of `kinds`.
dma search(int db, index_handle index, std::string_view number, dma item, uint16_t kinds) {
  index_key wanted{};
  text::put_key_text(wanted.data(), descriptor_of(index).key_segments()[0], number);
  // The kind byte stays 0, which makes this the lowest key of the number and item.
  store_le<int64_t>(wanted.data() + aux_key_item, item);
  index_key key = wanted;
  for (dma at = record::ixbest(db, index, key); at; at = record::ixstep(db, index, key, 1)) {
    // Compares just the bytes before the kind, so the walk ends at the next number or item.
    if (!std::equal(key.begin(), key.begin() + aux_key_kind, wanted.begin())) break;
    // The dormant bit alone cannot make a match.
    if (key[aux_key_kind] & kinds & ~dormant_bit) return at;
  }
  return 0;
}

}  // namespace

dma find_aux(int db, std::string_view number, dma item, uint16_t kinds) {
  const std::string_view trimmed = text::text_trim(number);
  if (trimmed.empty() || db < 0) return 0;
  const index_handle index = gbl().file_tables[db].of(file_kind::inventory_aux).index(1);
  if (!index) return 0;
  const uint16_t own = kinds & (aux_kind::serial | aux_kind::lot);
  if (own && item) {
    if (const dma found = search(db, index, trimmed.substr(0, aux_number_size), item, own))
      return found;
  }
  if (kinds & aux_kind::location) {
    return search(db, index, trimmed.substr(0, aux_number_size), 0, aux_kind::location);
  }
  return 0;
}

}  // namespace get
