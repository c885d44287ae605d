// From file names to file numbers and back.
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/string/key_compare.h"
#include "record/dictionary.h"
#include "record/dictionary/definitions.h"
#include "record/engine.h"
#include "record/index/btree_search.h"
#include "record/records.h"

namespace record {
namespace {

// The first element of a dictionary index whose first `significant` bytes are those of `wanted`.
definition_place locate(int db, int index_number, const index_key& wanted, size_t significant,
                        stored<uint16_t> number) {
  const auto index = dictionary_index(db, index_number);
  // A dictionary without this index has no definitions to find, which is an ordinary miss. Only
  // the empty optional is a failure.
  if (!index || !*index) return {.failed = !index};
  index_key key = wanted;
  const search_result found = search(db, *index, key);
  // The search leaves the key it found in `key`, which may belong to another definition, so it is
  // compared with `wanted`. The file number is then taken from the found key, without reading the
  // record.
  if (found.address == 0 || !std::equal(key.data(), &key[significant], wanted.data())) {
    return {.failed = found.failed};
  }
  return {found.address, number.load(key.data())};
}

std::string proper_name(std::string_view name) { return text::text_upper(text::text_trim(name)); }

void report_missing(std::string_view name) {
  report(msg_flags::internal, "Can't read ", proper_name(name), " file definition");
}

// Looks the name up, has the definition copied in from a library if it is missing, and looks it up
// again, because the copy gets its address and number in this database.
definition_place locate_or_copy(int db, std::string_view given) {
  PWS* const task = find_pws();
  if (!task) return {};
  const std::string name = proper_name(given);
  definition_place place = locate_file(db, name);
  if (place.address != 0 || gbl().run_flags.has(silent_file_lookups)) return place;

  const flag_scope working(*task, engine_working);
  // After a failed search the definition may well be there, so nothing is copied. The add-on
  // edition asks its own library first and goes on to the second call only if that one gives
  // false.
  if (!place.failed &&
      ((acctutil::addon_edition() && dbselect::file_def_from_lib(db, name, edition_library_name)) ||
       dbselect::file_def_from_lib(db, name, ""))) {
    place = locate_file(db, name);
  }
  if (place.address == 0) report_missing(name);
  return place;
}

}  // namespace

definition_place locate_file(int db, std::string_view name) {
  index_key key{};
  text::put_key_text(key.data(), dictionary_descriptor(1).segments[0], name);
  // The kind is part of the comparison, so a definition of another kind with the same name is not
  // taken for a file.
  definition::by_name_kind.store(key.data(), definition::file_kind);
  return locate(or_current(db), 1, key, definition::by_name_kind.end(), definition::by_name_number);
}

definition_place locate_file(int db, int file_number) {
  definition_place place;
  // A file's number may be entered under variant 0 or 1. The second is tried only after a plain
  // miss; a failed search ends the loop and is passed on, so that it does not look like a missing
  // file.
  for (uint16_t variant = 0; variant <= 1 && place.address == 0 && !place.failed; ++variant) {
    index_key key{};
    definition::by_number_kind.store(key.data(), definition::file_kind);
    definition::by_number_variant.store(key.data(), variant);
    definition::by_number_number.store(key.data(), file_number);
    place = locate(or_current(db), 2, key, definition::by_number_number.end(),
                   definition::by_number_number);
  }
  return place;
}

std::optional<unique_buf> find_definition(int db, int file_number) {
  const definition_place place = locate_file(db, file_number);
  unique_buf found(place.address != 0 ? rcred(db, place.address) : nullptr);
  // A definition that was located but could not be read is a failure too. Null is left for the
  // file that has none.
  if (place.failed || (place.address != 0 && !found)) return std::nullopt;
  return found;
}

int dadfil(int db, std::string_view name) {
  return locate_or_copy(or_current(db), name).file_number;
}

buf_block* dadfilEX(int db, std::string_view name, uint16_t* file_number) {
  db = or_current(db);
  const definition_place place = locate_or_copy(db, name);
  // The number is stored before the record is read, so it is set even if that read then fails; it
  // is 0 when no definition was found.
  if (file_number) *file_number = place.file_number;
  return place.address != 0 ? rcredf(db, place.address, dictionary_file) : nullptr;
}

buf_block* deffil(int db, std::string_view name) {
  const definition_place place = locate_file(db, name);
  if (place.address != 0) return rcredf(db, place.address, dictionary_file);
  report_missing(name);
  return nullptr;
}

std::string dadname(int db, int64_t file_or_record, bool by_record) {
  PWS* const task = find_pws();
  // The message of a read that fails in here asks for a name too.
  if (!task || has_flag(*task, naming_file)) return {};
  // While this flag is set, a nested call for the same task returns an empty name at once, which
  // keeps a failing read from asking for names without end.
  const flag_scope naming(*task, naming_file);

  int64_t file = file_or_record;
  if (by_record) {
    const unique_buf record(rcred(db, file_or_record));
    file = record ? file_number_of(record.get()) : 0;
  }
  // An unreadable record has become file 0 and ends here as well. The range is checked while the
  // number still has 64 bits, before it is passed on as an `int`.
  if (file <= 0 || file >= one_of_a_kind_file_base) return {};
  const unique_buf found = find_definition(db, file).value_or(nullptr);
  return field::fld_text(found.get(), definition::name_field, 0);
}

}  // namespace record
