// The printed statement: the lines that the engine hands out, laid out as text, and the same lines
// printed as pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

struct buf_block;
struct statement_calls;

namespace statex2 {

inline constexpr size_t label_width = 32;
inline constexpr size_t amount_width = 14;

// Each statement line as the engine hands it out, laid out.
struct statement_text {
  std::vector<std::string> lines;
  std::vector<size_t> page_starts;  // the lines that begin a new page ("@FORMFEED(" formulas)
  uint32_t delivered = 0;           // the lines that `get_famt` handed out
};

// An amount with two decimals, "," between thousands and a leading "-", rounded half away from
// zero.
OMBRIX_EXPORT std::string amount_text(double value);

// Pulls the built statement out of the engine line by line, which releases it, and lays it out:
// the company title, the form's title, the run's dates, the data columns' headings, a line per
// statement line with its rules, and the labelled units last.
OMBRIX_EXPORT statement_text deliver_statement(const statement_calls& calls, int database,
                                               buf_block* form, uint16_t from, uint16_t to);

}  // namespace statex2
