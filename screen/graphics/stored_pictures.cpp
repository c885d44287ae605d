/*
 * Looks up, reads and writes pictures kept as dictionary records. The lookups all go through
 * find_in, which builds a key of name, kind and number, asks one database's name index for the
 * nearest entry and checks what came back. Reading tries one open database after another; writing
 * fills either the record already found or a new one, and stores it only when every field went in.
 */
#include "screen/graphics/stored_pictures.h"

#include <algorithm>

#include "common/gbl.h"
#include "common/pws.h"
#include "platform/basecore/data_files.h"
#include "platform/field/field.h"
#include "platform/string/key_compare.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/indexes.h"
#include "record/records.h"

namespace screen {
namespace {

using namespace record::definition;
namespace f = stored_picture_field;

// A new database has no dictionary index until its first definition.
bool has_dictionary(int db) {
  const auto stored = record::stored_dictionary_index(db, 1);
  return stored && stored->root != 0;
}

std::string_view name_in(const index_key& key) {
  const auto* const begin = reinterpret_cast<const char*>(key.data());
  return {begin, static_cast<size_t>(std::find(begin, begin + name_length, '\0') - begin)};
}

// The picture's address in one database: the first key at or after the name, kind and number,
// when it still has the kind and the number and its name is the one wanted, or continues it with
// a mark ("(", "[" or "/") that a stored name may carry.
dma find_in(int db, std::string_view name, uint8_t number) {
  const index_handle index = gbl().screen_name_index[db];
  // An empty name is turned away here because any stored name would count as starting with it.
  if (!index || !has_dictionary(db) || name.empty() || name.size() >= name_length) return 0;
  index_key key{};
  text::put_key_text(key.data(), record::dictionary_descriptor(1).segments[0], name);
  // Copied, because ixbest leaves the key it finds in the same buffer, and taken from the key
  // rather than from `name` so that both sides of the comparison are in the key's form.
  const std::string wanted(name_in(key));
  by_name_kind.store(key.data(), f::dictionary_kind);
  by_name_number.store(key.data(), number);
  const dma found = record::ixbest(db, index, key);
  if (found == 0 || by_name_kind.load(key.data()) != f::dictionary_kind ||
      by_name_number.load(key.data()) != number) {
    return 0;
  }
  const std::string_view stored = name_in(key);
  if (!stored.starts_with(wanted)) return 0;
  // For a wanted "LOGO" the stored names "LOGO" and "LOGO(2" pass, while "LOGOS" is turned away.
  if (stored.size() > wanted.size() && std::string_view("([/").find(stored[wanted.size()]) ==
                                           std::string_view::npos) {
    return 0;
  }
  return found;
}

}  // namespace

unique_buf find_stored_picture(const PWS& pws, std::string_view name, uint8_t number) {
  for (int n = pws.dataset != 0 ? 1 : system_library_slot;;) {
    const int db = basecore::data_file_at({}, n, 0);
    if (db == 0) return nullptr;
    // Going on from the slot after `db` moves the walk forward, both when the picture is not there
    // and when its record cannot be read. A 0 from data_file_at ends it.
    n = db + 1;
    if (const dma address = find_in(db, name, number); address != 0) {
      if (unique_buf record{record::rcredf(db, address, dictionary_file)}) return record;
    }
  }
}

dma stored_picture_address(int db, std::string_view name, uint8_t number) {
  return find_in(db, name, number);
}

dma write_stored_picture(int db, const stored_picture& picture) {
  if (!record::ensure_dictionary(db)) return 0;
  const dma existing = find_in(db, picture.name, picture.number);
  const unique_buf target(existing != 0 ? record::rcredl(db, existing)
                                        : record::rcalc(db, dictionary_file));
  if (!target) return 0;
  buf_block* const r = target.get();
  // The first put that fails skips the remaining ones and the write below, so a half-filled record
  // never reaches the database.
  const bool filled =
      field::fld_put(r, f::name, 1, picture.name) &&
      field::fld_put(r, f::key_colour, 1, picture.key_colour) &&
      field::fld_put_num(r, kind_value, f::word, f::dictionary_kind) &&
      field::fld_put_num(r, variant_value, f::word, 0) &&
      field::fld_put_num(r, number_value, f::word, picture.number) &&
      field::fld_put_num(r, f::h_percent, f::word, picture.h_percent) &&
      field::fld_put_num(r, f::v_percent, f::word, picture.v_percent) &&
      field::fld_put_num(r, f::kind, f::word, picture.kind) &&
      field::fld_put_num(r, f::data_length, f::length_width,
                         static_cast<int64_t>(picture.data.size())) &&
      field::fld_put_num(r, f::x_offset, f::word, picture.x_offset) &&
      field::fld_put_num(r, f::y_offset, f::word, picture.y_offset) &&
      field::fld_put_bytes(r, f::data, picture.data);
  return filled ? record::rcwrt(db, r) : 0;
}

}  // namespace screen
