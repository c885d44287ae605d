// Filling and emptying database slots.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/file.h"

namespace record {

// Whether the file's own name contains ".LIB".
bool is_library_name(std::string_view path);

// An errno with its own words: "2 (No such file or directory)".
std::string error_with_words(int error);

std::string open_failure_text(std::string_view path, int error);

// `write_refused` is the errno with which the file was refused for writing, 0 when it was not.
void fill_slot(int db, os::handle file, const std::string& path, int write_refused = 0);

// A number that no other opening of any slot in this process has had: what is kept about a file
// is kept with the opening it came from. A handle opened again after a lost connection makes a new
// opening too.
uint64_t opening_of(int db);
void note_new_opening(int db);

// Forgets everything kept about the database and closes its file.
bool empty_slot(int db);

// Sets `first_syslib_db` and `last_syslib_db` from the libraries that are open: screens are
// searched from the first, and one that is missing is reported at the last.
void note_libraries();

}  // namespace record
