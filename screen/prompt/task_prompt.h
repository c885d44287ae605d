// The Task prompt: the one-line box in which the user types the name of a screen, a report, a
// global function or a program's entry to run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"

struct PWS;

namespace screen {

// Opens the Task prompt at (`y`, `x`) with `width`, each 0 for the standard place at the foot of
// the window, scaled by the task's `h_scale` and `v_scale`, and runs what the user types there:
//   "GO", "LOGIN"      asks the host to restart (0); "!Restart is not allowed." under
//                      `no_restart`
//   "USE NAME"         opens that database (1)
//   F1                 shows the help box and asks again
//   anything else      `task_name_lookup`, then `pmtfunc` over the one entry it names, with
//                      `selector`; a name it does not know is asked for again
// Esc (and the exit codes 0 and 28) cancel: 1. Only one Task prompt is open at a time in the
// process: a second one answers 0 at once. The prompt loop ends the screen on 0.
OMBRIX_EXPORT int16_t jmpscreen(int y, int x, int width, int selector);

// The Task prompt as a popup at full scale, after which the current screen ends; answers what
// `popscreen` answers.
OMBRIX_EXPORT int16_t do_task();

// Whether the screen lets its user go on to another in its place, as GO and LOGIN and followed
// links do. When it does not, "!Restart is not allowed." is shown and the answer is false.
OMBRIX_EXPORT bool may_restart(PWS& pws);

// Where "USE NAME" goes: the text of the box that tells of it, and the database file opened.
struct use_target {
  std::string shown;  // "Opening {...} for use...", at most 39 characters
  std::string path;
};
OMBRIX_EXPORT use_target use_name(std::string_view typed, std::string_view data_directory);

// The help box's lines, joined by the message line break.
OMBRIX_EXPORT std::string task_help_text();

}  // namespace screen
