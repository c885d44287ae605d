/*
 * Settles the number a document is filed under and moves the counter beyond it.
 * `assign_document_number` probes the index with the number's key bytes and raises the text until
 * the probe finds nothing or the document itself. `advance_counter` then compares digit values to
 * decide whether the counter follows.
 */
#include "sales/document_number.h"

#include <algorithm>
#include <cstring>

#include "common/index_key.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "record/indexes.h"

namespace sales {
namespace {

// Bytes beyond the number stay zero, and the copy stops at the shortest of the text, `length` and
// the key's capacity.
index_key key_of_number(std::string_view number, size_t length) {
  index_key key{};
  std::memcpy(key.data(), number.data(), std::min({number.size(), length, max_key_length}));
  return key;
}

}  // namespace

std::string reassigned_notice(std::string_view typed, std::string_view assigned) {
  std::string notice = "Document number ";
  notice.append(typed).append(" has been used.\rAssigning ").append(assigned).append(" instead.");
  if (notice.size() > number_notice_limit) notice.resize(number_notice_limit);
  return notice;
}

number_result assign_document_number(int db, index_handle index, std::string& number,
                                     dma own_address, bool quiet, size_t trailing_bytes) {
  const size_t sig = index ? record::index_sig(index) : 0;
  // With 12 key bytes and 2 trailing ones, 10 are compared. When the trailing bytes use up the
  // key, the length is 0 instead of wrapping, and the number is kept.
  const size_t length = sig > trailing_bytes ? sig - trailing_bytes : 0;
  if (length == 0 || number.empty()) return number_result::kept;
  const std::string typed = number;
  std::string candidate = number;
  bool raised = false;
  for (;;) {
    index_key key = key_of_number(candidate, length);
    // The first record whose key holds the number, whatever the bytes after it, has it.
    const dma found = record::ixlead(db, index, key, length);
    if (found == 0 || found == own_address) break;
    // A number whose digits lie beyond the key would be raised for ever without a new key.
    const index_key before = key_of_number(candidate, length);
    // With a length of 4, raising "ABCD1" to "ABCD2" leaves the key bytes "ABCD", so the search
    // gives up.
    if (!acctutil::next_number(candidate) || std::equal(before.begin(), before.begin() + length,
                                                        key_of_number(candidate, length).begin())) {
      return number_result::exhausted;
    }
    raised = true;
  }
  if (!raised) return number_result::kept;
  // Written only on success, so an exhausted search leaves the caller's text alone.
  number = candidate;
  if (!quiet) error::msg_show(msg_flags::refusal, reassigned_notice(typed, number));
  return number_result::reassigned;
}

uint32_t number_value(std::string_view number) {
  uint32_t value = 0;
  for (const char c : number) {
    // Other characters are skipped, so "12-34" reads as 1234; values beyond 32 bits wrap.
    if (c >= '0' && c <= '9') value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

bool advance_counter(int db, std::string_view file_code, std::string_view counter_code,
                     std::string_view station, std::string_view filed, std::string_view counter,
                     int mode) {
  // With the counter at 500, a filed 520 moves it to 521. A filed 600 is out of reach, and 499
  // wraps to a huge difference; both leave it and count as success.
  if (filed.empty() || number_value(filed) - number_value(counter) >= counter_reach) return true;
  std::string next(filed);
  if (!acctutil::next_number(next)) return true;  // a number without digits moves no counter
  return docnumber::store_doc_number(db, file_code, counter_code, mode, station, next);
}

}  // namespace sales
