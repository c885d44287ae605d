// Function-list entries: the five items of an entry as they are stored, the line that gives one,
// and the joining of entries into the five fields of a list.
//
// An entry is written as its when-code, "MODULE:FUNCTION", then optionally "arg N" and a text, as
// in `list e1+if-changed 35:13 arg -5 "AB/CD"`. A when-code of "-" is an empty item.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/screen_text/screen_fields.h"
#include "tools/screen_text/tokens.h"

namespace screen_text {

// Module, function, numeric argument, text argument and when-code, in the order of their fields.
using list_entry = std::array<std::string, fields::list_fields>;
using list_texts = std::array<std::string, fields::list_fields>;

// Reads an entry from `words`, starting at `at`, and leaves `at` behind it.
std::optional<list_entry> parse_entry(std::span<const token> words, size_t& at, std::string& fault);

// The words of an entry, or nothing when they would not read back as the same items.
std::optional<std::string> entry_text(const list_entry& entry);

// A prompt's list lies in one occurrence of each field, its items joined by 0xFE; the screen's list
// in the whole fields, one entry per occurrence.
list_texts join_entries(std::span<const list_entry> entries, char separator);
std::vector<list_entry> split_entries(const list_texts& texts, char separator);

}  // namespace screen_text
