// Starting a program of the installation: never through a shell, only from the program directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

namespace os {

// The words of a command line: blanks separate them, double quotes group blanks into one.
OMBRIX_EXPORT std::vector<std::string> command_words(std::string_view line);

// Starts the program that the first word names, with the other words as its arguments, and waits
// for it to end only when `wait` is set; one that is not waited for is reaped by a thread of its
// own when it ends. The name must be a plain file name (letters, digits, '.', '_' and '-') of an
// executable file in the directory that `OMBRIX_PROGRAM_DIR` names. False, with the reason, when
// that is not so or the start fails: no name, not a plain name, the variable not set, no such file
// in the directory, not a file, not executable, or the system's refusal.
OMBRIX_EXPORT bool start_program(std::string_view command_line, std::string& reason,
                                 bool wait = false);
// The same with the argument vector given word by word: the first names the program, each other
// word reaches it as one argument exactly as it is (blanks, quotes and ';' included).
OMBRIX_EXPORT bool start_program(const std::vector<std::string>& words, std::string& reason,
                                 bool wait = false);
// Why a start failed: the program directory holds no program of that name (or none is named).
OMBRIX_EXPORT bool program_is_missing(const std::vector<std::string>& words);

}  // namespace os
