// The numbers typed or scanned into the serial, lot and location sub-screen: a list separated by
// commas or by occurrences, in which "FIRST TO LAST" names a range.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace purchasing {

inline constexpr size_t serial_list_limit = 1999;  // characters of the list, commas included
inline constexpr size_t serial_input_limit = 799;
inline constexpr size_t serial_element_limit = 49;

// The numbers in order, a range expanded with `acctutil::next_number`. A range whose first number
// sorts after its last, or whose numbers have no digit to count with, gives "Range error" (0x44)
// and no numbers of that element; a range stops where the list is full.
std::vector<std::string> expand_serial_numbers(std::string_view whole_field);

}  // namespace purchasing
