/*
 * Reads and rewrites counter records, each holding the next number for a file code, counter code
 * and mode. Both public functions bring the codes to one form, find the record through the first
 * index and make it when it isn't there. Reading reserves nothing, so two callers can get the same
 * number until one of them stores the next. A new counter is made under the file's lock, an
 * existing one is rewritten under its own record lock.
 */
#include "platform/docnumber/docnumber.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "common/buf_block.h"
#include "common/database.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/records.h"

namespace docnumber {
namespace {

struct counter_key {
  std::string file_code, counter_code, mode;
};

// Trimming comes before the cut, so leading blanks take no room: " so " gives "SO". Codes alike in
// their first ten characters share a counter, and a mode of 12345 becomes "1234".
counter_key key_of(std::string_view file_code, std::string_view counter_code, int mode) {
  return {text::text_upper(text::text_trim(file_code)).substr(0, code_length),
          text::text_upper(text::text_trim(counter_code)).substr(0, code_length),
          std::to_string(mode).substr(0, mode_length)};
}

// Null for a number that is no slot, and when the database lacks the file or its first index.
file_table* counters(int db) {
  if (!is_slot(db)) return nullptr;
  file_table& table = gbl().file_tables[db].of(file_kind::doc_number);
  return table.file_number && table.index(1) ? &table : nullptr;
}

// The counter's address; 0 when there is none.
dma find_counter(int db, const file_table& table, const counter_key& wanted) {
  // The parts stand at fixed places, 0, 10 and 20, and the zeroed key fills up the shorter ones:
  // "SO" takes two bytes and leaves eight zeros before the counter code.
  index_key key{};
  size_t at = 0;
  for (const std::string* part : {&wanted.file_code, &wanted.counter_code, &wanted.mode}) {
    const size_t length = part == &wanted.mode ? mode_length : code_length;
    std::memcpy(key.data() + at, part->data(), std::min(part->size(), length));
    at += length;
  }
  const dma found = record::ixexac(db, table.index(1), key);
  if (!found) return 0;
  // The index cuts and upper-cases the codes: check the record itself.
  const unique_buf counter(record::rcredf(db, found, table.file_number));
  if (!counter) return 0;
  const bool same =
      text::text_upper(field::fld_text(counter.get(), file_code_field, 1)) == wanted.file_code &&
      text::text_upper(field::fld_text(counter.get(), counter_code_field, 1)) ==
          wanted.counter_code &&
      field::fld_text(counter.get(), mode_field, 1) == wanted.mode;
  return same ? found : 0;
}

// Makes the counter unless another task or station made it meanwhile, under the file's lock,
// which keeps out other stations and the station's other tasks; its address, 0 on failure.
dma make_counter(int db, const file_table& table, const counter_key& wanted,
                 std::string_view number) {
  const int64_t file_lock = record::lock_key::whole_file(table.file_number);
  if (record::rcdlok(db, file_lock) <= 0) return 0;
  // Searched again because the caller looked without the lock, and another task may have made the
  // counter in between.
  dma address = find_counter(db, table, wanted);
  if (!address) {
    buf_block* const made = record::rcalc(db, table.file_number);
    if (made) {
      field::fld_put(made, file_code_field, 1, wanted.file_code);
      field::fld_put(made, counter_code_field, 1, wanted.counter_code);
      field::fld_put(made, mode_field, 1, wanted.mode);
      field::fld_put(made, number_field, 1, number);
      address = record::rcwrtd(db, made);
    }
  }
  record::rcdunlok(db, file_lock);
  return address;
}

// A whole number, or one behind a prefix of letters ("SO1005"), as the order numbers are.
bool is_number(std::string_view text) {
  const size_t prefix =
      std::ranges::find_if(
          text, [](char c) { return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')); }) -
      text.begin();
  const std::string_view rest = text.substr(prefix);
  const std::string_view digits =
      rest.substr(!rest.empty() && rest[0] == '-' && prefix == 0 ? 1 : 0);
  return !digits.empty() &&
         std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
}

// A damaged counter is told of once per process, not at every refresh of a screen's number.
void tell_damaged(int db, const counter_key& key, std::string_view number) {
  static std::mutex told_lock;
  static std::set<std::string> told;
  // The database is part of the name, so the same counter is told of separately in each.
  const std::string name = text::join(db, " ", key.file_code, " ", key.counter_code, " ", key.mode);
  {
    const std::scoped_lock guard(told_lock);
    if (!told.insert(name).second) return;
  }
  error::msg_show(msg_flags::internal,
                  text::join("Document counter ", key.counter_code, " holds no number: ", number));
}

}  // namespace

std::string next_doc_number(int db, std::string_view file_code, std::string_view counter_code,
                            int mode, std::string_view) {
  const file_table* const table = counters(db);
  if (!table) return {};
  const counter_key key = key_of(file_code, counter_code, mode);
  dma address = find_counter(db, *table, key);
  if (!address) address = make_counter(db, *table, key, first_number);
  // Read back even when just made, because another task may have made it first with a number of
  // its own.
  const unique_buf counter(address ? record::rcredf(db, address, table->file_number) : nullptr);
  if (!counter) return {};
  std::string number = field::fld_text(counter.get(), number_field, 1);
  if (!is_number(number)) tell_damaged(db, key, number);
  return number;
}

bool store_doc_number(int db, std::string_view file_code, std::string_view counter_code, int mode,
                      std::string_view, std::string_view number) {
  const file_table* const table = counters(db);
  // Checked before the search, so a refused number never makes a counter.
  if (!table || number.empty() || number.size() > number_length) return false;
  const counter_key key = key_of(file_code, counter_code, mode);
  dma address = find_counter(db, *table, key);
  if (!address) return make_counter(db, *table, key, number) != 0;
  const unique_buf counter(record::rcredlf(db, address, table->file_number));
  if (!counter || !field::fld_put(counter.get(), number_field, 1, number)) return false;
  return record::rcwrt(db, counter.get()) != 0;
}

}  // namespace docnumber
