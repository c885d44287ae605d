// Statement forms as text, for the tools and the tests; the system itself reads only the records.
//
// A form file holds one form or several, a statement a line; '#' begins a comment:
//
//   form "NAME" "TITLE"                    text fields 1 and 2; begins a form
//   options "TEXT"                         field 3
//   heading "TEXT" [WORD "VALUE"]...       the next column heading (field 38) and its other
//                                          fields: range 11, flags 17, formula 18, source 47,
//                                          centres 49, companies 55, note 14
//   line [WORD "VALUE"]...                 the next form line: select 19, caption 20, level 21,
//                                          flags 24, formula 25, types 34, source 48,
//                                          centres 50, companies 56
//   statement "TARGET" "WHEN" "FORMULA"    the next formula statement: fields 35, 36, 37
//   field N "TEXT"                         any other text field, whole
//
// A value is a quoted text (\", \\ and \xHH escapes) or a single word. A formula is at most 80
// characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/basecore/object_table.h"

namespace form_text {

inline constexpr size_t max_formula = 80;

struct form {
  std::string name;
  unique_buf record;  // a scratch record with the form's fields
};

struct parse_result {
  std::vector<form> forms;
  std::string fault;  // "FILE:LINE: reason"; empty when the text is sound
};

parse_result parse_forms(std::string_view text, std::string_view file_name);

// The text of a form record, which `parse_forms` reads back into the same fields.
std::string print_form(buf_block* record);

}  // namespace form_text
