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
#include <span>
#include <string>
#include <string_view>

#include "common/account_value.h"
#include "common/buf_block.h"
#include "common/export.h"
#include "common/index_key.h"
#include "common/record_layout.h"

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
// the number; `high` the range's end; `op` '>' or '<' for kind 4. `link` is the record that the
// module found for a number key (kind 5) while the key was set; 0 while none was found.
struct key_part_value {
  uint16_t kind;
  char op;
  char low[part_text_size];
  char high[part_text_size];
  int64_t link;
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

// What a module offers of one stored record for the key being tested (`candidate`). Which member
// a comparison reads is the kind passed to `key_match_value`:
//   3 `number`: a day number, or a whole number (a 16- or 32-bit value of the record)
//   4 `text` when it is set, else `amount`: a number carrying `places` implied decimals
//   8 `text`
//   14 `status`, its low 16 bits, and 15 all 32: flag letters as `flags_to_text` writes them
//   16 `link` and `link2`: record addresses
//   18 `text`: a set of one-character codes, such as the line codes of a document
struct candidate_slots {
  const char* text;       // null reads as the empty text
  uint16_t per_line;      // 1: `text` is a whole field, each line (0xFF between them) is tried
  uint16_t decimal_text;  // kind 4: 1 when `text` is a decimal as typed ("2.5"), 0 when it is an
                          // integer in `places` ("125000" for 12.50 at four places)
  uint16_t places;        // kind 4: decimals of the value, 2 hundredths, 4 ten-thousandths
  uint16_t number_form;   // kind 3: one of `number_form`
  int64_t number;         // kind 3
  int64_t amount;         // kind 4
  uint32_t status;        // kinds 14, 15
  int64_t link, link2;    // kind 16
  uint16_t key;           // the key being tested: its place in `key_prompts` and `keys`
  uint16_t key_kind;      // that key's kind; 5 and 6 ask for record links (`key_wants_link`)
};

namespace number_form {
inline constexpr uint16_t date_or_number = 0;  // a day when the typed key reads as a date
inline constexpr uint16_t date = 1;            // a typed key that is no date does not apply
inline constexpr uint16_t whole = 2;           // a typed key is a whole number
}  // namespace number_form

// The kinds of value of `key_match_value`.
namespace match_kind {
inline constexpr int start = 0;  // begins the test of a record
inline constexpr int number = 3;
inline constexpr int amount = 4;
inline constexpr int text = 8;
inline constexpr int status = 14;
inline constexpr int status_bits = 15;
inline constexpr int record = 16;
inline constexpr int line_codes = 18;
}  // namespace match_kind

// The answers of a comparison. The value lies below the key (-1), above it (1) or in it (0), or the
// key says nothing about such a value (2: a number key met by a text that holds no number, a
// range of flag letters); a filter's result word starts at `no_answer`, which no comparison gives.
inline constexpr int key_matched = 0;
inline constexpr int below_key = -1;
inline constexpr int above_key = 1;
inline constexpr int not_tested = 2;
inline constexpr int no_answer = 10;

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
  int64_t link;           // a record that the part given last names, found by the module
  uint16_t value_kind;    // 8 when `link` holds a record of a number key, else 0
  uint16_t key_count;     // prompts holding keys
  uint16_t key_prompts[max_parts];
  parsed_key keys[max_parts];  // the keys that are set, by the prompts in `key_prompts`
  uint16_t candidate_count;
  int64_t candidates[max_candidates];
  candidate_slots candidate;  // the record's value for the key being tested
  uint16_t tested;            // comparisons since the record's start that did not answer 2
  uint16_t link_part;         // 1 + the part given last by `key_part`, whose link `link` holds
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
// `work`; 0 when no part is left, else 1. A record that the module finds for the part given (its
// number key names it) and leaves in `link` is kept with that part at the next call.
OMBRIX_EXPORT int key_part(search_block& state, uint16_t prompt, int next, std::string& work,
                           uint32_t options, uint32_t options2);

// The key set for a prompt; null when it has none.
OMBRIX_EXPORT const parsed_key* key_of_prompt(const search_block& state, uint16_t prompt);

// Gives the part that `key_part` gave last the record that the module found for it (its number
// key names that record). A module may instead leave the address in `link`: the next `key_part`
// keeps it for that part.
OMBRIX_EXPORT void set_part_link(search_block& state, int64_t link);

// Testing a stored record against the keys that are set. `key_match_value` with kind 0 starts the
// record; then, for each key (each place in `key_prompts`), `candidate` empties the slots and names
// the key, the module fills the slot of the key's prompt and asks `key_match_value` with its kind,
// or `key_match_link` or `key_match_field`. Each answers as the constants above say; a key of
// several parts answers 0 when one part holds the value. Texts compare without regard to case;
// numbers, days and amounts as numbers, a typed key scaled in the value's own unit.
OMBRIX_EXPORT candidate_slots& candidate(search_block& state, uint16_t key);
OMBRIX_EXPORT int key_match_value(search_block& state, int kind);

// Two answers taken together, as the parts of one key are: 0 when either is 0, 2 when both are,
// -1 when both lie below, else 1. A module that offers a field's values one by one takes its
// answers so.
OMBRIX_EXPORT int either_answer(int first, int second);

// Whether the key being tested names records (a number key, alone or in a list), so that the
// module offers a link (kind 16) rather than a text.
OMBRIX_EXPORT bool key_wants_link(const search_block& state);

// Accounts, a value or a line's value each (main account, centres, job). A key that begins with
// "." meets the first centre level: its number (which begins with ".") or its description; any
// other key the main account's number, the account's whole number (4010.20) or its description.
// A number key whose record was found meets any of the links.
OMBRIX_EXPORT int key_match_link(search_block& state, int db,
                                 std::span<const account_value> accounts);

// The records linked in number field `number_field` of `record` (each occurrence, such as a
// document's items): a number key whose record was found meets the links, any other key the
// linked records' text field `text_field` (their number). A field without links is met once as
// the empty text.
OMBRIX_EXPORT int key_match_field(search_block& state, int db, buf_block* record, int number_field,
                                  int text_field = 1);

// The usual filter over these: every record passes while no key is set. Otherwise it starts the
// record, asks `test` for each key's prompt (with the key named in `candidate`) and gives back
// whether the record passes. A record passes when no answer is 1 or -1 and at least one comparison
// was made; `test` answers `unknown_prompt` for a prompt that the module does not know, which fails
// the record.
inline constexpr int unknown_prompt = -100;
template <typename Test>
bool record_passes(search_block& state, Test&& test) {
  if (state.key_count == 0) return true;
  key_match_value(state, match_kind::start);
  for (uint16_t key = 0; key < state.key_count; ++key) {
    candidate(state, key);
    const int answer = test(state.key_prompts[key]);
    if (answer == unknown_prompt || answer == below_key || answer == above_key) return false;
  }
  return state.tested > 0;
}

}  // namespace search
