// Matching a when-code against the task's event.
#include "screen/prompt/when_code.h"

#include <array>

#include "common/task_flags.h"
#include "common/prompt_item.h"
#include "screen/prompt/item_words.h"

namespace screen::when {
namespace {

// The three answers of `match_event`: `match` leaves only the conditions to pass, `alternatives`
// lets the or-bits or the keys 64 and 92 still admit the entry, and `none` refuses it whatever
// other bits the code has.
enum class verdict { match, alternatives, none };

// Key number 64 becomes 64 + 311 = 375; the seven bits span keys 311 to 438.
constexpr int key_code_of(uint32_t code) { return key_number(code) + key_code_base; }

// Without the `key_entry` test, a code whose top bits are 0 would pass for key 311.
bool is_key(uint32_t code, int key_code) {
  return is_key_entry(code) && key_code_of(code) == key_code;
}

verdict key_or(uint32_t code, int key_code, verdict otherwise) {
  return is_key(code, key_code) ? verdict::match : otherwise;
}

// Looks at the first byte alone, so an input of blanks counts as text.
bool has_text(const PWS& pws) { return pws.input_text[0] != '\0'; }

// The events that stand for one key each and have no alternatives.
int single_key_of(uint16_t event) {
  // Indexed by event - 28: event 34 takes slot 6, key 326. The 0 only keeps the slots aligned, as
  // event 33 has its own case in `match_event`.
  static constexpr std::array<int, 11> from_28 = {371, 374, 339, 340, 341, 0,
                                                  326, 376, 377, 378, 379};
  if (event >= 28 && event <= 38 && event != 33) return from_28[event - 28];
  if (event >= 40 && event <= 49) return 382;
  switch (event) {
    case 25: return 357;
    case 26: return 356;
    case 51: return 381;
    case 54: return 385;
    case 55: return 386;
    case 60: return 387;
    default: return 0;
  }
}

verdict match_event(PWS& pws, uint32_t code) {
  const uint16_t event = pws.list_event;
  const bool changed = has_flag(pws, data_changed);
  if (event >= 1 && event <= 13) {
    // Event 3 tests bit 2, which is 0x4.
    return code & (1u << (event - 1)) ? verdict::match : verdict::alternatives;
  }
  if (const int key_code = single_key_of(event)) return key_or(code, key_code, verdict::none);
  switch (event) {
    case 14:
      return is_key(code, pws.last_key) || (is_key_entry(code) && key_number(code) == 69)
                 ? verdict::match
                 : verdict::alternatives;
    case 50: return is_key_entry(code) && key_number(code) == 69 ? verdict::match : verdict::none;
    case 23:
    case 24: return key_or(code, 355, verdict::alternatives);
    case 27:
      if (is_key(code, 358)) {
        // The cursor moves during matching, before `entry_runs` tests the conditions, so the move
        // stands even if they then refuse the entry. The place it left is kept in `saved_prompt`
        // and `saved_line`.
        pws.saved_prompt = pws.cur_prompt;
        pws.saved_line = pws.cur_line;
        pws.cur_prompt = pws.prev_prompt;
        pws.cur_line = pws.prev_line;
        return verdict::match;
      }
      return changed ? verdict::alternatives : verdict::none;
    case 33:
      if (is_key(code, 342)) {
        // A previous prompt or line of 0 leaves that half of the cursor where it is. Unlike event
        // 27, nothing is saved.
        if (pws.prev_prompt != 0) pws.cur_prompt = pws.prev_prompt;
        if (pws.prev_line != 0) pws.cur_line = pws.prev_line;
        return verdict::match;
      }
      return changed && has_flag(pws, goto_prompt) ? verdict::alternatives : verdict::none;
    case 39:
      return has_flag(pws, directory_key375) ? key_or(code, 375, verdict::none)
                                             : verdict::alternatives;
    case 52:
      // No list box is open yet, so the list prompt is never the current one.
      return key_or(code, 383, pws.cur_prompt != 0 ? verdict::alternatives : verdict::none);
    case 53: return key_or(code, 384, verdict::alternatives);
    case 56:
    case 57: {
      const uint32_t bits = event == 56 ? 0x4D : 0x4E;
      return is_key_entry(code) && (key_number(code) & bits) == bits ? verdict::match
                                                                     : verdict::none;
    }
    default: return verdict::alternatives;
  }
}

bool alternative_holds(PWS& pws, uint32_t code) {
  const bool changed = has_flag(pws, data_changed), text = has_text(pws);
  // One or-bit that holds is enough. It returns before the key 92 step, so `key92_seen` is then
  // not set.
  if ((code & or_changed && changed) || (code & or_unchanged && !changed) ||
      (code & or_text && text) || (code & or_no_text && !text)) {
    return true;
  }
  if (!is_key_entry(code)) return false;
  if (key_number(code) == 64) return has_flag(pws, running_key375);
  if (key_number(code) == 92) {
    // Marked even when the answer that follows is no.
    set_flag(pws, key92_seen);
    return has_flag(pws, key92_allowed);
  }
  return false;
}

bool conditions_hold(const PWS& pws, uint32_t code) {
  if ((code & conditions) == 0) return true;
  const bool changed = has_flag(pws, data_changed), text = has_text(pws);
  return (code & if_changed && changed) || (code & if_unchanged && !changed) ||
         (code & if_text && text) || (code & if_no_text && !text);
}

constexpr bool is_key_class(int selector) { return selector >= 2 && selector <= 4; }

}  // namespace

bool entry_runs(PWS& pws, uint32_t code, int selector) {
  // Selectors 2, 3 and 4 ask for keys 372, 373 and 387 and skip `match_event`, so the event, the
  // alternatives and the cursor moves play no part.
  if (is_key_class(selector)) {
    static constexpr std::array<int, 3> key_codes = {372, 373, 387};
    return is_key(code, key_codes[selector - 2]) && conditions_hold(pws, code);
  }
  switch (match_event(pws, code)) {
    case verdict::match: return conditions_hold(pws, code);
    case verdict::alternatives: return alternative_holds(pws, code) && conditions_hold(pws, code);
    case verdict::none: return false;
  }
  return false;
}

bool empty_entry_runs(PWS& pws, int selector) {
  // For these events `match_event` accepts one key and no alternatives, and an empty code names no
  // key.
  switch (pws.list_event) {
    case 25:
    case 26:
    case 50:
    case 51:
    case 54:
    case 55: return false;
  }
  if (is_key_class(selector)) return false;
  const bool changed = has_flag(pws, data_changed);
  if (has_flag(pws, event_follow)) return changed;
  if (pws.list_event == 28) return changed;
  // The two attribute words are or-ed, so `no_stop` on either prompt is enough to make the entry
  // depend on changed data.
  if (pws.list_event == 27 &&
      ((prompt_attribute_word(pws, pws.cur_prompt) | prompt_attribute_word(pws, pws.prev_prompt)) &
       attribute::no_stop)) {
    return changed;
  }
  return true;
}

}  // namespace screen::when
