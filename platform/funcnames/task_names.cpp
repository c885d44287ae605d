// Finding what a task name stands for.
#include <algorithm>
#include <span>

#include "common/gbl.h"
#include "platform/basecore/dispatcher.h"
#include "platform/field/field.h"
#include "platform/funcnames/funcnames.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/indexes.h"
#include "record/records.h"

namespace funcnames {
namespace {

// The space is part of the prefix: names are trimmed first, so a bare "RUN" misses it and is found
// as a global function instead.
constexpr std::string_view run_prefix = "RUN ";
constexpr char program_separator = ',';
constexpr int16_t with_argument = 1;

// Expects a name already trimmed and in capitals. The rest of the key stays zero, including the
// number, which is what the search has to find.
index_key key_of(std::string_view name, uint16_t kind) {
  index_key key{};
  text::put_key_text(key.data(), record::dictionary_descriptor(1).segments[0], name);
  record::definition::by_name_kind.store(key.data(), kind);
  return key;
}

// The record of this name and kind in one database's dictionary; none there when its db is 0.
dictionary_place place_in(int db, const index_key& wanted) {
  const index_handle index = gbl().screen_name_index[db];
  if (!index) return {};
  // A new database has no dictionary index until its first definition.
  const auto stored = record::stored_dictionary_index(db, 1);
  if (!stored || stored->root == 0) return {};
  // The search overwrites its key with the one it found, so `wanted` is kept for the comparison.
  index_key key = wanted;
  const size_t significant = record::definition::by_name_kind.end();
  const dma address = record::ixbest(db, index, key);
  // The search may land on a neighbouring key, so name and kind must match exactly. The number is
  // not compared; it is read from the found key.
  if (address == 0 || !std::equal(key.begin(), key.begin() + significant, wanted.begin())) {
    return {};
  }
  return {db, address, record::definition::by_name_number.load(key.data())};
}

int number_in(int db, const index_key& wanted) { return place_in(db, wanted).number; }

// Cuts the text to fit and always ends it with a NUL: four bytes take "IAT" of "IAT155".
void put_text(std::span<char> to, std::string_view text) {
  if (to.empty()) return;
  const size_t length = std::min(text.size(), to.size() - 1);
  std::copy_n(text.data(), length, to.data());
  to[length] = '\0';
}

}  // namespace

dictionary_place find_dictionary_record(std::string_view name, uint16_t kind) {
  const index_key wanted = key_of(text::text_upper(text::text_trim(name)), kind);
  for (int db = 1; db < slot_count; ++db) {
    if (const dictionary_place place = place_in(db, wanted); place.db != 0) return place;
  }
  return {};
}

int dictionary_number(std::string_view name, uint16_t kind) {
  return find_dictionary_record(name, kind).number;
}

// Tries the forms in a fixed order and the first that applies decides: "RUN A,B" is a report even
// with its comma, and a failed program and entry pair is not looked up as a screen. The three
// numbers are written only on success, so callers must check the result before using them.
int task_name_lookup(std::string_view typed, int16_t& module, int16_t& function, int16_t& argument,
                     void*, std::span<char> text_out, int, int) {
  const std::string_view trimmed = text::text_trim(typed);
  const std::string name = text::text_upper(trimmed);
  put_text(text_out, "");
  if (name.empty()) return 0;
  if (name.starts_with(run_prefix)) {
    // The report's name goes on as typed: a program's name and arguments keep their case.
    module = 0;
    function = run_function;
    argument = with_argument;
    put_text(text_out, text::text_trim(trimmed.substr(run_prefix.size())));
    return 1;
  }
  if (const size_t comma = name.find(program_separator); comma != name.npos) {
    const int16_t program = basecore::module_number(text::text_trim(name.substr(0, comma)));
    // 0 stands for no such handler, and an unknown program is turned into the same answer.
    const int16_t entry =
        program < 0 ? 0
                    : basecore::handler_number(program, text::text_trim(name.substr(comma + 1)));
    if (entry == 0) return 0;
    module = program;
    function = entry;
    argument = 0;
    return 1;
  }
  // Global functions come first, so one hides a screen of the same name. Function numbers start
  // above 0, while a screen may have number 0; a missing record gives -1 and fails both tests.
  if (const int number = dictionary_number(name, global_function_kind); number > 0) {
    module = 0;
    function = static_cast<int16_t>(number);
    argument = with_argument;
    return 1;
  }
  if (const int number = dictionary_number(name, record::definition::screen_kind); number >= 0) {
    module = 0;
    function = nested_screen_function;
    argument = static_cast<int16_t>(number);
    return 1;
  }
  return 0;
}

bool write_global_function_records(int db) {
  using namespace record::definition;
  const module_handler_table& table = global_functions();
  // Has to come before the loop, whose lookups and writes use this dictionary.
  if (!record::ensure_dictionary(db)) return false;
  for (const module_handler& each : std::span(table.entries, table.count)) {
    // Looks in this database alone; `find_dictionary_record` would accept a record from another
    // one and leave this one without.
    if (number_in(db, key_of(each.name, global_function_kind)) >= 0) continue;
    const unique_buf made(record::rcalc(db, dictionary_file));
    // The first failure ends the run. Records written before it stay, and a repeated call skips
    // them and goes on with the rest.
    if (!made || !field::fld_put(made.get(), name_field, 1, each.name) ||
        !field::fld_put_num(made.get(), kind_value, 2, global_function_kind) ||
        !field::fld_put_num(made.get(), number_value, 2, each.function) ||
        record::rcwrt(db, made.get()) == 0) {
      return false;
    }
  }
  return true;
}

}  // namespace funcnames
