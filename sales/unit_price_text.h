// Unit-price texts between a document's screen and its record. The record keeps whole
// ten-thousandths; a unit-price prompt of two decimals shows hundredths. At four decimals both
// ways change nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sales {

enum class price_way { to_record, to_screen };

inline constexpr size_t price_text_limit = 19;  // characters of a price text that are read

// To the record: a decimal text of hundredths gains two places ("12" gives "1200"; "12.5" gives
// "1250"). To the screen: ten-thousandths lose two places, halves rounded away from zero ("1250"
// gives "13", "-1250" gives "-13"). A text that is not a number in the form the way reads is given
// back as it is.
std::string unit_price_text(std::string_view text, uint16_t up_decimals, price_way way);

}  // namespace sales
