// File names in directories. Names are matched without regard to case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

namespace os {

// The text up to and including the last "/", and the text after it.
OMBRIX_EXPORT std::string_view directory_part(std::string_view path);
OMBRIX_EXPORT std::string_view file_part(std::string_view path);

OMBRIX_EXPORT std::string join_path(std::string_view directory, std::string_view name);

// `path` with its file name spelled as the directory has it; unchanged when it exists as it is or
// not at all.
OMBRIX_EXPORT std::string existing_spelling(const std::string& path);

// The sorted names that match the file part of `pattern`: "?" is any character, "*" any text, and
// a closing ".*" also matches names without a dot, so that "*.*" matches every name.
OMBRIX_EXPORT std::vector<std::string> matching_names(const std::string& pattern);

OMBRIX_EXPORT std::string temp_directory();

// Makes a directory inside `parent` that only this user can enter. Empty, with `error` set, on
// failure.
OMBRIX_EXPORT std::string make_private_directory(const std::string& parent, int& error);
OMBRIX_EXPORT bool remove_directory(const std::string& path);

}  // namespace os
