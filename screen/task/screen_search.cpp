#include "screen/task/screen_search.h"

#include <algorithm>

#include "common/gbl.h"
#include "platform/field/field.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/indexes.h"
#include "record/records.h"

namespace screen {
namespace {

using namespace record::definition;
constexpr size_t record_name_length = 39;

// A new database has no dictionary index until its first definition.
bool has_dictionary(int db) {
  const auto stored = record::stored_dictionary_index(db, 1);
  return stored && stored->root != 0;
}

}  // namespace

screen_place find_by_name(std::string_view given, int db) {
  const std::string wanted = text::text_upper(text::text_trim(given.substr(0, 159)));
  const index_handle index = gbl().screen_name_index[db];
  // The name part of a key has room for 29 characters and its end: a longer name never matches,
  // as it never has on the stations that wrote these files.
  if (wanted.empty() || wanted.size() >= name_length || !index || !has_dictionary(db)) return {};
  index_key key{};
  text::put_key_text(key.data(), record::dictionary_descriptor(1).segments[0], wanted);
  by_name_kind.store(key.data(), screen_kind);
  // The key holds the name as the index keeps it; the record's own field 1 decides.
  const index_key wanted_key = key;
  for (dma address = record::ixstep(db, index, key, 0);
       address != 0 && by_name_kind.load(key.data()) == screen_kind;
       address = record::ixstep(db, index, key, 1)) {
    if (!std::equal(key.begin(), key.begin() + name_length, wanted_key.begin())) break;
    const unique_buf found(record::rcred(db, address));
    const std::string name = field::fld_text(found.get(), name_field, 1);
    if (text::text_trim(std::string_view(name).substr(0, record_name_length)) == wanted) {
      return {db, address};
    }
  }
  return {};
}

screen_place find_by_number(uint16_t number, int db) {
  const index_handle index = gbl().screen_number_index[db];
  if (!index || !has_dictionary(db)) return {};
  index_key key{};
  by_number_kind.store(key.data(), screen_kind);
  by_number_variant.store(key.data(), 0);
  by_number_number.store(key.data(), number);
  const dma address = record::ixbest(db, index, key);
  const bool exact = gbl().lookup_result.has(exact_match);
  return address != 0 && exact ? screen_place{db, address} : screen_place{};
}

bool screen_exists(std::string_view name) {
  for (int db = 1; db < slot_count; ++db) {
    if (gbl().slots[db].is_open() && find_by_name(name, db).db != 0) return true;
  }
  return false;
}

}  // namespace screen
