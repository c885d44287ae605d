// Function-list entries: the five items of an entry as they are stored, the line that gives one,
// and the joining of entries into the five fields of a list.
//
// An entry is written as its when-code, "MODULE:FUNCTION", then optionally "arg N" and a text, as
// in `list e1+if-changed 35:13 arg -5 "AB/CD"`. A when-code of "-" is an empty item. MODULE and
// FUNCTION may be names, and `screen:NAME` and `run` stand for entries of their own; an entry is
// always written back in numbers.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/screen_text/entry_names.h"
#include "tools/screen_text/screen_fields.h"
#include "tools/screen_text/tokens.h"

namespace screen_text {

inline constexpr char call_separator = ':';  // between MODULE and FUNCTION

// Module, function, numeric argument, text argument and when-code, in the order of their fields.
using list_entry = std::array<std::string, fields::list_fields>;
using list_texts = std::array<std::string, fields::list_fields>;

// Reads an entry from `words`, starting at `at`, and leaves `at` behind it. Names in it are
// resolved to numbers (tools/screen_text/entry_names.h).
std::optional<list_entry> parse_entry(std::span<const token> words, size_t& at,
                                      const screen_resolver& screens, std::string& fault);

// An item that holds a number: decimal as `std::to_string` writes it, from -32768 to 65535.
bool is_item_number(std::string_view text);
// The word as such an item; nothing, with the reason, when it is not one.
std::optional<std::string> item_number(std::string_view word, std::string& fault);

// The words of an entry, or nothing when they would not read back as the same items.
std::optional<std::string> entry_text(const list_entry& entry);

// A prompt's list lies in one occurrence of each field, its items joined by 0xFE; the screen's list
// in the whole fields, one entry per occurrence.
list_texts join_entries(std::span<const list_entry> entries, char separator);
std::vector<list_entry> split_entries(const list_texts& texts, char separator);

}  // namespace screen_text
