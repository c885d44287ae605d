// Drill-down marks in a prompt's text: where each link lies, what it names, and the items of a
// record link's data.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

namespace screen {

inline constexpr size_t link_scan_length = 1999;  // of a prompt's text
inline constexpr size_t link_kind_length = 19;
inline constexpr size_t link_data_length = 99;

// One mark: "{{DD" or ",DD=" (any case), blanks, '=' and 'x' after it, the kind up to its ',',
// the data after it up to the first '}', and the shown text in braces.
struct link_mark {
  std::string kind;  // upper case, trimmed
  std::string data;
  size_t brace = std::string_view::npos;      // where the shown text's first '{' is; npos: none
  size_t last_open = std::string_view::npos;  // the last '{' of the braces that open it
  size_t end = std::string_view::npos;        // just after its closing '}'; npos: it has none
  std::string shown;                          // the shown text without its braces
};

// The marks of a text, left to right (at most `link_scan_length` characters are looked at).
OMBRIX_EXPORT std::vector<link_mark> link_marks(std::string_view text);

// The data of a record link: "address,data set,prompt,line,rest". A missing ',' leaves the items
// after it 0; numbers stop at the first character that is not a digit.
struct record_link {
  int64_t address = 0;
  uint16_t dataset = 0;
  int32_t prompt = 0, line = 0;
  std::string rest;  // after the fourth ',', leading blanks skipped
};
OMBRIX_EXPORT record_link parse_record_link(std::string_view data);

// The number after "LINKID=" (any case) in a "DO" link's data; 0 when there is none.
OMBRIX_EXPORT int64_t link_id_of(std::string_view data);

}  // namespace screen
