// The statement engine's calls with arguments, which a module's handler table cannot carry: the
// engine exports one C table of them under `statement_calls_symbol`, which the printing side finds
// with `basecore::module_table("statex1", statement_calls_symbol)`.
#pragma once

#include <cstdint>

#include "common/database.h"
#include "common/record_layout.h"

extern "C" {

struct statement_calls {
  uint32_t version;  // `statement_calls_version`; a table of another version is not used
  // Builds the statement of a form for the calling task, over the database (or its company list).
  void (*fin_1)(int16_t database, buf_block* form);
  // The flags of a line flags text, which it changes in place.
  uint32_t (*line_flag)(char* flags_text);
  // The next line; 1 when one was handed out, 0 when there is none.
  int16_t (*get_famt)(int16_t database, double* amounts, buf_block** record, uint16_t* level,
                      uint16_t* form_line, uint32_t* line_flags, uint16_t* print_flags,
                      uint16_t* style_flags, uint16_t* rule_flags, char* title, char* short_title,
                      int64_t* group_link);
  // The account or centre of the current line, with its number, description and titles.
  char* (*get_header_gl)(int16_t database, int16_t which, buf_block** record, char* number,
                         char* description, char* title, char* short_title);
  // Unit total n (4 decimals) and, when a text is given, its label.
  int32_t (*get_units)(int16_t n, char* label);
};
}

inline constexpr uint32_t statement_calls_version = 1;
inline constexpr char statement_calls_symbol[] = "statement_calls";
