/*
 * Turns typed key texts into parts and keeps them by prompt in the caller's `search_block`.
 * `search_init` empties that table; `key_set` then stores each parsed key twice, in `keys` for
 * testing records and in `key` for the walk with `key_part`. During the walk a module can leave a
 * record in `link`, and the next `key_part` attaches it to the part given before. `part_matches`
 * and `key_matches` use the same `text_answer` as the record tests, so both agree on texts.
 */
#include "platform/search/search.h"

#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/search/answers.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace search {
namespace {

constexpr std::string_view range_mark = "..";

bool copy_text(char (&to)[part_text_size], std::string_view text) {
  // At most 39 bytes are taken, which leaves room for the closing zero. Refusing the empty text
  // makes "=", ">" and "A.." invalid keys.
  if (text.empty() || text.size() >= part_text_size) return false;
  const std::string upper = text::text_upper(text);
  std::memcpy(to, upper.data(), upper.size());
  to[upper.size()] = 0;
  return true;
}

std::optional<key_part_value> parse_part(std::string_view text) {
  text = text::text_trim(text);
  key_part_value part{};
  if (text.empty()) return std::nullopt;
  // The order of the tests decides mixed forms. A leading sign wins over "..", so ">A..M" compares
  // with the text "A..M", and ".." wins over '*', so "A*..M" is a range that starts at "A*".
  if (text[0] == '=') {
    part.kind = id_key;
    if (!copy_text(part.low, text::text_trim(text.substr(1)))) return std::nullopt;
  } else if (text[0] == '>' || text[0] == '<') {
    part.kind = compare_key;
    part.op = text[0];
    if (!copy_text(part.low, text::text_trim(text.substr(1)))) return std::nullopt;
  } else if (const size_t dots = text.find(range_mark); dots != text.npos) {
    part.kind = range_key;
    if (!copy_text(part.low, text::text_trim(text.substr(0, dots))) ||
        !copy_text(part.high, text::text_trim(text.substr(dots + range_mark.size())))) {
      return std::nullopt;
    }
  } else if (text.back() == '*' && text.find('*') == text.size() - 1) {
    part.kind = prefix_key;
    // `low` stays empty here, which the comparisons take as the mark of "every value"; `copy_text`
    // would refuse an empty prefix.
    if (text.size() == 1) return part;  // "*": every value
    if (!copy_text(part.low, text.substr(0, text.size() - 1))) return std::nullopt;
  } else if (text.find('*') != text.npos) {
    return std::nullopt;  // '*' only ends a prefix
  } else {
    part.kind = text_key;
    if (!copy_text(part.low, text)) return std::nullopt;
  }
  return part;
}

parsed_key* key_slot(search_block& state, uint16_t prompt) {
  // A prompt that already has a key gets its old slot back, so setting it again replaces the key
  // and each prompt stands in the table once.
  for (uint16_t i = 0; i < state.key_count; ++i) {
    if (state.key_prompts[i] == prompt) return &state.keys[i];
  }
  if (state.key_count == max_parts) return nullptr;
  state.key_prompts[state.key_count] = prompt;
  // The new slot counts as set from here on, so the caller has to fill it at once.
  return &state.keys[state.key_count++];
}

std::string prepared_text(const search_block& state, uint16_t prompt) {
  std::string text = state.temp_record ? field::fld_text(state.temp_record, temp_key_field, prompt)
                                       : std::string();
  if (text.empty()) {
    if (const PWS* task = find_pws()) text = task->input_text;
  }
  return text.substr(0, max_key_text);
}

}  // namespace

std::optional<parsed_key> parse_key(std::string_view text) {
  parsed_key key;
  text = text::text_trim(text);
  if (text.empty()) return std::nullopt;
  while (true) {
    const size_t comma = text.find(',');
    // The test comes before the part is read, so exactly `max_parts` parts fit and one more
    // refuses the whole key.
    if (key.count == max_parts) return std::nullopt;
    const std::optional<key_part_value> part = parse_part(text.substr(0, comma));
    // One bad part refuses the whole key. "A," fails as well, because the text after the comma is
    // an empty part.
    if (!part) return std::nullopt;
    key.parts[key.count++] = *part;
    if (comma == text.npos) break;
    text = text.substr(comma + 1);
  }
  // "1001,1005..1010,>2000" gives three parts of kinds 1, 3 and 4 and the kind 6; a single part
  // passes its own kind on.
  key.kind = key.count > 1 ? static_cast<uint16_t>(list_key) : key.parts[0].kind;
  return key;
}

bool part_matches(const key_part_value& part, std::string_view value) {
  return text_answer(part, value) == key_matched;
}

bool key_matches(const parsed_key& key, std::string_view value) {
  return std::any_of(key.parts, key.parts + key.count,
                     [&](const key_part_value& part) { return part_matches(part, value); });
}

void search_init(search_block& state) {
  state.ready = 1;
  // The old entries of `keys` and `key_prompts` stay in memory, but every lookup stops at
  // `key_count`, so none of them is found again.
  state.key_count = 0;
  state.candidate_count = 0;
  state.next_part = 0;
  state.link = 0;
  state.value_kind = 0;
  state.link_part = 0;
  state.tested = 0;
  state.candidate = {};
  if (state.search_key) state.search_key->fill(0);
}

void search_clear(search_block& state) {
  search_init(state);
  state.key = {};
  state.key_prompt = 0;
  if (state.temp_record) field::fld_put(state.temp_record, temp_key_field, 0, "");
}

void search_view(const search_block& state) {
  if (state.key_count == 0) return error::msg_note("No search keys are set", 0, 0);
  std::string lines;
  for (uint16_t i = 0; i < state.key_count; ++i) {
    const parsed_key& key = state.keys[i];
    std::string parts;
    for (uint16_t p = 0; p < key.count; ++p) {
      const key_part_value& part = key.parts[p];
      if (!parts.empty()) parts += ",";
      switch (part.kind) {
        // The signs that `parse_part` took off are put back. The texts appear as stored, so "sm*,
        // >m" is shown as "SM*,>M".
        case prefix_key: parts += text::join(part.low, "*"); break;
        case range_key: parts += text::join(part.low, "..", part.high); break;
        case compare_key: parts += text::join(part.op, part.low); break;
        case id_key: parts += text::join("=", part.low); break;
        default: parts += part.low; break;
      }
    }
    if (!lines.empty()) lines += error::line_break;
    lines += text::join("Prompt ", state.key_prompts[i], ": ", parts);
  }
  error::msg_note(lines, 0, 0);
}

int key_search(search_block& state, int mode, uint16_t prompt, int) {
  if (mode == 3) return 0;  // no prompt beyond a module's own key prompts is decided here
  if (mode == 2) {
    // A number key whose record the module found is the module's; every other part is a key.
    return state.key_prompt == prompt && state.value_kind == 8 ? 0 : 1;
  }
  const std::optional<parsed_key> key = parse_key(prepared_text(state, prompt));
  return key ? key->kind : 0;
}

bool key_set(search_block& state, std::string_view text, uint32_t options, uint32_t options2) {
  const PWS* const task = find_pws();
  const std::optional<parsed_key> key = parse_key(text.substr(0, max_key_text));
  if (!task || !key) return false;
  parsed_key* const slot = key_slot(state, task->cur_prompt);
  // All failures return before the first write, so a refused text leaves the key set earlier for
  // this prompt as it was.
  if (!slot) return false;
  *slot = *key;
  state.key = *key;
  state.key_prompt = task->cur_prompt;
  state.options = options;
  state.options2 = options2;
  state.next_part = 0;
  // Clearing `link` and `link_part` keeps a record found for the previous key from being attached
  // to a part of this one.
  state.link = 0;
  state.value_kind = 0;
  state.link_part = 0;
  return true;
}

int key_part(search_block& state, uint16_t prompt, int next, std::string& work, uint32_t,
             uint32_t) {
  if (prompt != state.key_prompt) return 0;
  // This must come before `link` is cleared and before the end test: the call that returns 0 is
  // the one that stores the record found for the last part.
  keep_part_link(state);
  state.link = 0;
  if (next == 0) state.next_part = 0;
  if (state.next_part >= state.key.count) return 0;
  const key_part_value& part = state.key.parts[state.next_part++];
  // `next_part` has already moved on, so it equals 1 plus the index of the part given, the form
  // `keep_part_link` expects.
  state.link_part = state.next_part;
  state.current_kind = part.kind;
  work = part.low;
  return 1;
}

const parsed_key* key_of_prompt(const search_block& state, uint16_t prompt) {
  for (uint16_t i = 0; i < state.key_count; ++i) {
    // The pointer leads into `state` itself, so a later `key_set` for the same prompt changes what
    // the caller sees through it.
    if (state.key_prompts[i] == prompt) return &state.keys[i];
  }
  return nullptr;
}

}  // namespace search
