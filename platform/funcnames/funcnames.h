// Task names: what a user types at the Task prompt, turned into the module, function and argument
// of a function-list entry. The global functions are module 0's handlers; each has a record of
// kind 128 in the dictionary, under its name and number, through which the names are found.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/export.h"
#include "common/module_handlers.h"

namespace funcnames {

inline constexpr uint16_t global_function_kind = 128;
inline constexpr int16_t run_function = 1;  // "RUN": hands `entry_arg` to `run_report`
inline constexpr int16_t nested_screen_function = -1;

// Module 0's handlers.
OMBRIX_EXPORT const module_handler_table& global_functions();

// Resolves a task name, trimmed and compared in capitals:
//   "RUN name"        module 0, the function of "RUN", argument 1, `text_out` = the name as typed
//   "PROGRAM,ENTRY"   the module of PROGRAM, the number of its handler ENTRY, argument 0
//   a global function module 0, its number, argument 1
//   a screen          module 0, function -1, argument its number
// Nonzero when found; `text_out` is emptied otherwise. `work` and the last two are not used.
OMBRIX_EXPORT int task_name_lookup(std::string_view text, int16_t& module, int16_t& function,
                                   int16_t& argument, void* work, std::span<char> text_out, int = 0,
                                   int = 0);

// Where a dictionary record of this kind and name is: the first open database, from 1 up, that
// has one. `db` is 0 when none has.
struct dictionary_place {
  int db = 0;
  int64_t address = 0;
  int number = -1;
};
OMBRIX_EXPORT dictionary_place find_dictionary_record(std::string_view name, uint16_t kind);

// Its number; -1 when no database has one.
OMBRIX_EXPORT int dictionary_number(std::string_view name, uint16_t kind);

// Writes the kind-128 record of every global function that the database lacks.
OMBRIX_EXPORT bool write_global_function_records(int db);

}  // namespace funcnames
