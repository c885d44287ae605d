/*
 * Converts function-list entries between the tokens of a line, an array of five item strings and
 * the five stored field texts. parse_entry turns tokens into an entry and entry_text turns one
 * back into words; join_entries and split_entries go between entries and fields, where an item's
 * position in its field tells which entry it belongs to. Nothing is kept between calls.
 */
#include "tools/screen_text/function_lists.h"

#include <algorithm>

#include "common/record_layout.h"
#include "platform/string/text.h"
#include "record/file_format.h"
#include "tools/screen_text/bit_words.h"

namespace screen_text {
namespace {

// Indexes into list_entry. The order is that of the stored fields, because parser::read_list adds
// the index to the number of a list's first field.
enum item { module_item, function_item, number_item, text_item, when_item };

constexpr std::string_view argument_word = "arg";
constexpr std::string_view empty_item = "-";
// The range covers a 16-bit value read as signed or as unsigned, so -1 and 65535 both pass and
// keep their own spelling.
constexpr int64_t lowest_item = INT16_MIN;
constexpr int64_t highest_item = UINT16_MAX;

}  // namespace

bool is_item_number(std::string_view text) {
  return is_plain_number(text, lowest_item, highest_item);
}

std::optional<std::string> item_number(std::string_view word, std::string& fault) {
  if (is_item_number(word)) return std::string(word);
  fault = text::join("\"", word, "\" is not a number from ", lowest_item, " to ", highest_item);
  return std::nullopt;
}

std::optional<list_entry> parse_entry(std::span<const token> words, size_t& at,
                                      const screen_resolver& screens, std::string& fault) {
  list_entry entry;
  if (at + 1 >= words.size() || words[at].quoted || words[at + 1].quoted) {
    fault = "list takes a when-code and MODULE:FUNCTION";
    return std::nullopt;
  }
  if (words[at].text != empty_item) {
    const auto when = parse_when(words[at].text, fault);
    if (!when) return std::nullopt;
    entry[when_item] = *when;
  }
  const std::string& call_word = words[at + 1].text;
  const auto call = resolve_call(call_word, screens, fault);
  if (!call) return std::nullopt;
  entry[module_item] = call->module;
  entry[function_item] = call->function;
  // A call that brings its own argument fills the number item here, which is why an "arg" behind
  // it is refused below.
  if (call->argument) entry[number_item] = *call->argument;
  at += 2;

  if (at < words.size() && !words[at].quoted && words[at].text == argument_word) {
    if (call->argument) {
      fault = text::join(call_word, " takes no arg: its argument is the screen's number");
      return std::nullopt;
    }
    if (at + 1 == words.size() || words[at + 1].quoted) {
      fault = "arg takes a number";
      return std::nullopt;
    }
    const auto number = item_number(words[at + 1].text, fault);
    if (!number) return std::nullopt;
    entry[number_item] = *number;
    at += 2;
  }
  // A bare word here is no error: it stays for the caller, which takes it as the next keyword.
  if (at < words.size() && words[at].quoted) entry[text_item] = words[at++].text;
  // Either byte would count as a boundary when the field is split again and would shift the items
  // of later entries.
  const bool separated = std::ranges::none_of(entry[text_item], [](char c) {
    return c == fields::list_item_separator || c == occurrence_separator;
  });
  if (!separated) fault = "the text of a list entry cannot hold \\xFE or \\xFF";
  return separated ? std::optional(entry) : std::nullopt;
}

std::optional<std::string> entry_text(const list_entry& entry) {
  if (!is_item_number(entry[module_item]) || !is_item_number(entry[function_item]) ||
      (!entry[number_item].empty() && !is_item_number(entry[number_item])) ||
      (!entry[when_item].empty() && !is_plain_number(entry[when_item], INT32_MIN, INT32_MAX))) {
    return std::nullopt;
  }
  std::string words = entry[when_item].empty()
                          ? std::string(empty_item)
                          : when_text(static_cast<int32_t>(std::stol(entry[when_item])));
  words += text::join(" ", entry[module_item], call_separator, entry[function_item]);
  if (!entry[number_item].empty()) words += text::join(" ", argument_word, " ", entry[number_item]);
  if (!entry[text_item].empty()) words += " " + quote(entry[text_item]);
  return words;
}

list_texts join_entries(std::span<const list_entry> entries, char separator) {
  list_texts texts;
  for (size_t i = 0; i < entries.size(); ++i) {
    for (size_t f = 0; f < texts.size(); ++f) {
      // Empty items get their separator too: numbers "" and 5 become a separator followed by 5, so
      // that 5 stays with the second entry.
      if (i > 0) texts[f] += separator;
      texts[f] += entries[i][f];
    }
  }
  // Empty occurrences at the end of a field are not stored.
  if (separator == occurrence_separator) {
    // A field of nothing but separators becomes empty, since npos + 1 is 0.
    for (std::string& whole : texts) whole.erase(whole.find_last_not_of(separator) + 1);
  }
  return texts;
}

std::vector<list_entry> split_entries(const list_texts& texts, char separator) {
  std::vector<list_entry> entries;
  for (size_t f = 0; f < texts.size(); ++f) {
    if (texts[f].empty()) continue;
    const auto items = text::split(texts[f], separator);
    // The field with the most items sets the number of entries; shorter fields leave their
    // remaining items empty.
    if (entries.size() < items.size()) entries.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) entries[i][f] = items[i];
  }
  return entries;
}

}  // namespace screen_text
