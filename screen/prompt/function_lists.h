// Function lists: the handlers that a screen and each of its prompts name, and when they run.
//
// A list is five parallel lists of items ended by 0xFF: module numbers, function numbers, numeric
// arguments, text arguments and when-codes (when_code.h); item i of each belongs to entry i. In
// the screen record the screen's list is fields 3 to 7 and a prompt's the prompt's occurrence of
// fields 24 to 28, whose items are separated by 0xFE.
#pragma once

#include <cstdint>

#include "common/export.h"

struct buf_block;
struct PWS;

namespace screen {

namespace list_field {
inline constexpr int screen_modules = 3;   // to 7
inline constexpr int prompt_modules = 24;  // to 28
inline constexpr int attribute_word = 34;
}  // namespace list_field

inline constexpr char record_item_separator = '\xFE';
inline constexpr char item_separator = '\xFF';

// Selectors of `pmtfunc`.
enum list_selector : int16_t {
  whole_list = 0,
  first_entry_only = 1,
  key372_entries = 2,
  key373_entries = 3,
  key387_entries = 4,
};

// Loads the screen's list of the calling task from its screen record, and prepares its items.
OMBRIX_EXPORT void loadscrfuncs(buf_block* screen_record);

// Loads the list of the task's `cur_prompt`.
OMBRIX_EXPORT void loadpmtfuncs(buf_block* screen_record);

// Runs the entries that match the task's event. `out` is set to 1, and to 0 once a handler or a
// nested screen has been called. 0 when `stop_lists` stopped the run, else 1.
OMBRIX_EXPORT int16_t pmtfunc(const char* modules, const char* functions, const char* numargs,
                              const char* textargs, const char* whens, int16_t selector,
                              int16_t* out);

// The runners run copies, so that a handler may change the lists while they run. Each returns
// what `pmtfunc` returned, 1 when nothing stopped.
OMBRIX_EXPORT int16_t run_prompt_entries(PWS& pws, int16_t* out);
OMBRIX_EXPORT int16_t run_screen_entries(PWS& pws, int16_t* out);
OMBRIX_EXPORT int16_t run_key372_entries(PWS& pws, int16_t* out);
OMBRIX_EXPORT int16_t run_start_entries(PWS& pws, int16_t* out);
OMBRIX_EXPORT int16_t run_end_entries(PWS& pws, int16_t* out);
OMBRIX_EXPORT int16_t run_arrival_entries(PWS& pws, int16_t* out);

// Runs the screen's key-375 entries.
OMBRIX_EXPORT int16_t sreentryfnc();

}  // namespace screen
