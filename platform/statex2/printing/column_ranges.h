// The printing side's columns: text 11 of each heading of a form names its kind and its range
// relative to the run's dates, which become the engine's `heading_kind`, `heading_start` and
// `heading_end`.
//
//   "P WORD" a period column (kind 0x4), "B WORD" a balance column (kind 0x2, from day 0); empty:
//   kind 0. WORD: RUN [from, to]; YTD [1 January of to's year, to]; PRIOR, PRIORYTD the same a
//   year back (29 February becomes the 28th); PRIORYEAR the calendar year before to's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"

namespace statex2 {

inline constexpr int heading_range_field = 11;

struct column_range {
  uint32_t kind = 0;
  uint16_t start = 0, end = 0;
};

// False, with `fault` naming what is wrong, for a text of no known kind or range.
OMBRIX_EXPORT bool range_of_heading(std::string_view text, uint16_t from, uint16_t to,
                                    column_range& range, std::string& fault);

// The same day a year earlier; 29 February gives the 28th.
OMBRIX_EXPORT uint16_t year_back(uint16_t day);
// 1 January of the day's year, and the first of its month.
OMBRIX_EXPORT uint16_t start_of_year(uint16_t day);
OMBRIX_EXPORT uint16_t start_of_month(uint16_t day);
// MM/DD/YYYY.
OMBRIX_EXPORT std::string date_text(uint16_t day);

}  // namespace statex2
