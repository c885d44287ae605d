/*
 * Looks tags up in the two pallet indexes and reads the quantities beside them. A search starts
 * from a key of the upper-case tag with zeros after it, checks that the key reached still carries
 * that tag, takes the occurrence from the key and reads the record's quantity at that occurrence.
 * The same `key` is passed through these steps, so their order matters.
 */
#include "sales/pallet_tags.h"

#include <cstring>

#include "common/buf_block.h"
#include "common/gbl.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace sales {
namespace {

constexpr size_t tag_key_size = 20;

index_handle pallet_index(int db, file_kind kind, int number) {
  return gbl().file_tables[db].of(kind).index(number);
}

// A key of the tag (upper case, as the index keeps it) before its first occurrence.
index_key tag_key(std::string_view tag) {
  index_key key{};
  const std::string upper = text::text_upper(tag.substr(0, tag_key_size));
  std::memcpy(key.data(), upper.data(), upper.size());
  return key;
}

bool key_is_tag(const index_key& key, std::string_view tag) {
  // The key holds 20 characters of a tag, so a longer one matches nothing, even when its first 20
  // are in the index.
  if (tag.size() > tag_key_size) return false;
  const auto* const stored = reinterpret_cast<const char*>(key.data());
  // A tag of exactly 20 characters has no zero after it within these bytes, hence the bounded
  // length.
  return std::string_view(stored, strnlen(stored, tag_key_size)) == text::text_upper(tag);
}

int64_t quantity_at(buf_block* record, int field, int occurrence) {
  // The text is already in ten-thousandths, so it is read with no decimal places added.
  return text::text_scale(field::fld_text(record, field, occurrence), 0);
}

}  // namespace

std::optional<pallet> find_pallet(int db, std::string_view tag) {
  if (tag.empty()) return std::nullopt;
  const index_handle index = pallet_index(db, file_kind::inventory, item_pallet_index);
  if (!index) return std::nullopt;
  index_key key = tag_key(tag);
  const dma item = record::ixbest(db, index, key);
  if (item == 0 || !key_is_tag(key, tag)) return std::nullopt;
  const int occurrence = record::index_sub(index, key);
  const unique_buf record(
      record::rcredf(db, item, gbl().file_tables[db].of(file_kind::inventory).file_number));
  if (!record) return std::nullopt;
  return pallet{item, quantity_at(record.get(), pallet_field::item_quantity, occurrence)};
}

std::vector<pallet_lot> pallet_lots(int db, std::string_view tag, size_t limit) {
  std::vector<pallet_lot> lots;
  const index_handle index = pallet_index(db, file_kind::inventory_aux, lot_pallet_index);
  if (!index || tag.empty()) return lots;
  const int file = gbl().file_tables[db].of(file_kind::inventory_aux).file_number;
  index_key key = tag_key(tag);
  for (dma lot = record::ixstep(db, index, key, 0); lot != 0 && key_is_tag(key, tag);
       lot = record::ixstep(db, index, key, 1)) {
    const int occurrence = record::index_sub(index, key);
    const unique_buf record(record::rcredf(db, lot, file));
    // An unreadable lot is left out and the walk goes on.
    if (!record) continue;
    lots.push_back({lot, quantity_at(record.get(), pallet_field::lot_quantity, occurrence)});
    // With a limit of 10 the walk stops after the eleventh lot.
    if (lots.size() > limit) break;
  }
  return lots;
}

std::string completed_tag(std::string_view above, std::string_view typed) {
  // A text as long as the tag above, or longer, counts as a whole tag.
  if (typed.empty() || typed.size() >= above.size()) return {};
  return text::join(above.substr(0, above.size() - typed.size()), typed);
}

}  // namespace sales
