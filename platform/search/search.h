// Search keys of the document screens: the one grammar of a key that a clerk types into a prompt,
// and the state that a document module keeps in its work block while it searches.
//
// A key is one of these kinds, compared without regard to case:
//   1 a text, where '?' stands for any one character           SMITH, SM?TH
//   2 a text that begins so                                     SM*
//   3 a range, both ends included                               A..M
//   4 above or below a text                                     >M, <M
//   5 one record, named by its number                           =1001
//   6 a list of keys of kinds 1 to 5, separated by ','          1001,1005..1010,>2000
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/export.h"
#include "common/index_key.h"

namespace search {

enum key_kind : uint16_t {
  no_key = 0,
  text_key = 1,
  prefix_key = 2,
  range_key = 3,
  compare_key = 4,
  id_key = 5,
  list_key = 6,
};

inline constexpr size_t search_key_size = sizeof(index_key);  // the engine's key buffer
inline constexpr size_t max_key_text = 100;
inline constexpr size_t part_text_size = 40;
inline constexpr size_t max_parts = 16;
inline constexpr size_t max_candidates = 32;
inline constexpr int temp_key_field = 1;  // the module's prepared key text, by prompt number

// One key of kinds 1 to 5. `low` is the text, the prefix, the range's start, the compared text or
// the number; `high` the range's end; `op` '>' or '<' for kind 4.
struct key_part_value {
  uint16_t kind;
  char op;
  char low[part_text_size];
  char high[part_text_size];
};

struct parsed_key {
  uint16_t kind = no_key;  // of the whole key: 6 for a list of more than one part
  uint16_t count = 0;
  key_part_value parts[max_parts] = {};
};

// Reads a key. Nothing for an empty key, a list of more than `max_parts` keys, a part whose texts
// are longer than `part_text_size` - 1, or an empty part.
OMBRIX_EXPORT std::optional<parsed_key> parse_key(std::string_view text);

// Whether a stored value matches one key part, case-blind. Ranges and comparisons compare the
// upper-cased texts byte by byte; a range's end holds every value that begins with it.
OMBRIX_EXPORT bool part_matches(const key_part_value& part, std::string_view value);
OMBRIX_EXPORT bool key_matches(const parsed_key& key, std::string_view value);

// A module's search: plain data, kept zeroed in its work block. The module sets the first four
// members before `search_init`.
struct search_block {
  buf_block* temp_record;  // the module's prepared key texts
  uint16_t mode_prompt;    // "@", which shows "Select:" while keys are set
  uint16_t title_prompt;   // "!"
  index_key* search_key;   // where the module's index walk stands

  uint16_t ready;       // `search_init` ran
  uint16_t key_prompt;  // the prompt of the key being set
  uint32_t options, options2;
  parsed_key key;         // the key being set
  uint16_t next_part;     // the part that `key_part` gives next
  uint16_t current_kind;  // kind of the part given last
  int64_t link;           // a record that a part names, found by the module
  uint16_t value_kind;    // 8 when `link` holds a record of a number key, else 0
  uint16_t key_count;     // prompts holding keys
  uint16_t key_prompts[max_parts];
  parsed_key keys[max_parts];  // the keys that are set, by the prompts in `key_prompts`
  uint16_t candidate_count;
  int64_t candidates[max_candidates];
};

OMBRIX_EXPORT void search_init(search_block& state);
// Forgets every key and candidate; the prepared key texts too.
OMBRIX_EXPORT void search_clear(search_block& state);
// Shows the keys that are set, one line per prompt, in a note.
OMBRIX_EXPORT void search_view(const search_block& state);

// Mode 1: the kind of the key typed at `prompt` (its prepared text in the temp record, else the
// task's input text); 0 when it is no key. Mode 2: whether the part given last at `prompt` is
// kept as a key (1) or left to the module (0). Mode 3: whether a stored record matches the key of
// a prompt that the module does not know; always 0, as every module knows its own key prompts.
// `module_code` names the asking module.
OMBRIX_EXPORT int key_search(search_block& state, int mode, uint16_t prompt, int module_code);

// Sets the key of the prompt being searched (`key_prompt`, the task's current prompt). False, with
// the key left unset, when the text is no key.
OMBRIX_EXPORT bool key_set(search_block& state, std::string_view text, uint32_t options,
                           uint32_t options2);

// Gives the key's parts one after the other: `next` 0 starts again. The part's text goes into
// `work`; 0 when no part is left, else 1.
OMBRIX_EXPORT int key_part(search_block& state, uint16_t prompt, int next, std::string& work,
                           uint32_t options, uint32_t options2);

// The key set for a prompt; null when it has none.
OMBRIX_EXPORT const parsed_key* key_of_prompt(const search_block& state, uint16_t prompt);

}  // namespace search
