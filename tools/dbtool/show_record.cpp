// `dbtool show`: one record found by its file's first index, with its text fields, number fields
// and header values.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/field/field.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "tools/dbtool/commands.h"

namespace dbtool {
namespace {

// Taken from the array itself, so the length check in show_record follows the pattern's real size.
constexpr size_t pattern_size = sizeof record::wild_search{}.pattern;

// The text as the screens show it: 0xFE and other control bytes in hexadecimal.
std::string printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Plain char may be signed: 0xFE would then be negative, and would be widened to FFFFFFFE when
    // formatted.
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      // A backslash, an x, two digits and the terminating NUL: byte 0xFE comes out as the four
      // characters \xFE.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

void print_record(buf_block* record) {
  // The loop has no upper bound of its own: it ends at the first number for which fld_text_end
  // gives nothing.
  for (int number = 1;; ++number) {
    const auto whole = field::fld_text_end(record, number, 0);
    if (!whole) break;
    const int count = field::fld_count(record, number);
    for (int occurrence = 1; occurrence <= count; ++occurrence) {
      std::printf("text %d.%d = %s\n", number, occurrence,
                  printable(field::fld_text(record, number, occurrence)).c_str());
    }
  }
  const int numbers = field::fld_num_fields(record);
  for (int number = 1; number <= numbers; ++number) {
    const int count = field::fld_count_num(record, number);
    for (int occurrence = 1; occurrence <= count; ++occurrence)
      std::printf("number %d.%d = %lld\n", number, occurrence,
                  static_cast<long long>(field::fld_num(record, number, occurrence)));
  }
  // Header value -N of width w lies N bytes before the end of the header: each place is shown in
  // the widths that fit it.
  const int32_t values = record_header::length.load(record->record()) - record_header::bytes;
  // With 6 bytes of values, -2 is shown in 16 bits, and -4 and -6 in 16 and 32 bits. Reading 4
  // bytes at -2 would run past the end of the header.
  for (int n = 2; n <= values; n += 2) {
    std::printf("header -%d = %lld (16 bits)", n, static_cast<long long>(field::fld_num(record, -n, 2)));
    if (n >= 4) std::printf(", %lld (32 bits)", static_cast<long long>(field::fld_num(record, -n, 4)));
    if (n >= 8) std::printf(", %lld (64 bits)", static_cast<long long>(field::fld_num(record, -n, 8)));
    std::printf("\n");
  }
}

}  // namespace

// A key of the form @DIGITS is taken as a record's address and read directly; another key is
// searched for in the file's first index, and each record found is printed.
bool show_record(int db, std::string_view file_name, std::string_view key) {
  const int file = record::dadfil(db, file_name);
  if (file == 0) {
    std::fprintf(stderr, "There is no file %.*s.\n", static_cast<int>(file_name.size()),
                 file_name.data());
    return false;
  }
  if (key.starts_with('@')) {
    const std::string digits(key.substr(1));
    // At most 18 digits pass, which fit in 64 bits, so std::stoll cannot throw. An empty or
    // non-numeric address becomes a null record and ends in the message below.
    const bool number = !digits.empty() && digits.find_first_not_of("0123456789") == digits.npos &&
                        digits.size() < 19;
    const unique_buf record(number ? record::rcredf(db, std::stoll(digits), file) : nullptr);
    if (!record) {
      std::fprintf(stderr, "No record of %.*s is at %s.\n", static_cast<int>(file_name.size()),
                   file_name.data(), digits.c_str());
      return false;
    }
    std::printf("%.*s at %s\n", static_cast<int>(file_name.size()), file_name.data(),
                digits.c_str());
    print_record(record.get());
    return nothing_was_reported();
  }
  // The search borrows a raw pointer to the first handle, so this vector must outlive the loop.
  const std::vector<unique_buf> indexes = open_indexes(db, file);
  // A key must be shorter than the pattern, which leaves room for a zero byte after it. The
  // characters * and ? are refused, so neither gets into the pattern.
  if (indexes.empty() || key.empty() || key.size() >= pattern_size ||
      key.find_first_of("*?") != key.npos) {
    std::fprintf(stderr, "The record cannot be looked for by that key.\n");
    return false;
  }
  // The braces zero the whole structure, so the copied key is followed by zeros.
  record::wild_search search{};
  search.handle = indexes[0].get();
  std::memcpy(search.pattern, key.data(), key.size());
  bool found = false;
  // The same search object goes into each call, and a zero address ends the loop. Several records
  // may be printed for one key.
  while (const dma address = record::idxwld(db, &search)) {
    const unique_buf record(record::rcredf(db, address, file));
    if (!record) continue;
    std::printf("%.*s %.*s at %lld\n", static_cast<int>(file_name.size()), file_name.data(),
                static_cast<int>(key.size()), key.data(), static_cast<long long>(address));
    print_record(record.get());
    found = true;
  }
  if (!found) std::fprintf(stderr, "No record has the key %.*s.\n", static_cast<int>(key.size()), key.data());
  // Finding a record is not enough for success: nothing_was_reported must hold as well.
  return found && nothing_was_reported();
}

}  // namespace dbtool
