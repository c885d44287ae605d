// What a library with handlers offers the dispatcher: one C symbol, `module_handlers`, a table of
// its handlers by function number and export name. The dispatcher calls a handler only through
// such a table, so no name or number read from a record is ever looked up as a symbol.
//
//   extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
//       std::size(entries), entries};
//
// Numbers are 1 and up, numbers and names each unique (names are found without regard to case);
// a table that breaks this is not used.
#pragma once

#include <cstdint>

extern "C" {

using handler_function = void (*)();

struct module_handler {
  int16_t function;  // the number function lists give
  const char* name;  // the name `call_export` gives
  handler_function run;
};

struct module_handler_table {
  uint32_t count;
  const module_handler* entries;
};
}

inline constexpr char module_handlers_symbol[] = "module_handlers";
