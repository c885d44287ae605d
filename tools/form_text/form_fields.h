// Which words of a form file stand for which fields of the form record.
#pragma once

#include <array>
#include <string_view>

namespace form_text {

// Pairs a word with a text field number. The same word can stand for different fields: flags is 17
// in a heading and 24 in a line, so a lookup must use the table of its own statement.
struct named_field {
  std::string_view word;
  int field;
};

inline constexpr int name_field = 1, title_field = 2, options_field = 3;
inline constexpr int heading_field = 38;
// The size must match the rows: with fewer rows the rest would be filled with an empty word and
// field 0, and is_named_field(0) would become true.
inline constexpr std::array<named_field, 7> heading_fields{{{"range", 11},
                                                            {"flags", 17},
                                                            {"formula", 18},
                                                            {"source", 47},
                                                            {"centres", 49},
                                                            {"companies", 55},
                                                            {"note", 14}}};
inline constexpr std::array<named_field, 9> line_fields{{{"select", 19},
                                                         {"caption", 20},
                                                         {"level", 21},
                                                         {"flags", 24},
                                                         {"formula", 25},
                                                         {"types", 34},
                                                         {"source", 48},
                                                         {"centres", 50},
                                                         {"companies", 56}}};
// The order is that of the three texts in a statement.
inline constexpr std::array<int, 3> statement_fields{35, 36, 37};  // target, when, formula
// Must stay equal to the last of statement_fields.
inline constexpr int statement_formula = 37;

// Whether one of the words above writes the field.
constexpr bool is_named_field(int field) {
  // Goes through the same tables, so a row added there is covered here too. Field 37 is found in
  // the last loop; field 15 is in none and gives false.
  if (field == name_field || field == title_field || field == options_field ||
      field == heading_field) {
    return true;
  }
  for (const named_field& each : heading_fields) {
    if (each.field == field) return true;
  }
  for (const named_field& each : line_fields) {
    if (each.field == field) return true;
  }
  for (int each : statement_fields) {
    if (each == field) return true;
  }
  return false;
}

}  // namespace form_text
