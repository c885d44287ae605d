// The when-code of a function-list entry: a signed 32-bit decimal that says on which events and
// under which conditions the entry runs. 0, -1 and an empty item are the empty when-code.
#pragma once

#include <cstdint>

struct PWS;

namespace screen::when {

inline constexpr uint32_t event_bits = 0x1FFF;  // bit n: event n + 1
inline constexpr uint32_t key_entry = 0x2000;   // the top seven bits hold a key number
// Alternatives: the entry also runs, whatever the event, when ...
inline constexpr uint32_t or_changed = 0x4000;
inline constexpr uint32_t or_unchanged = 0x8000;
inline constexpr uint32_t or_text = 0x10000;
inline constexpr uint32_t or_no_text = 0x20000;
// Conditions: a matched entry runs only when one of those set holds.
inline constexpr uint32_t if_changed = 0x40000;
inline constexpr uint32_t if_unchanged = 0x80000;
inline constexpr uint32_t if_text = 0x100000;
inline constexpr uint32_t if_no_text = 0x200000;
inline constexpr uint32_t conditions = if_changed | if_unchanged | if_text | if_no_text;
inline constexpr uint32_t start_entry = 0x400000;
inline constexpr uint32_t end_entry = 0x800000;
inline constexpr uint32_t arrival_entry = 0x1000000;
inline constexpr int key_shift = 25;
inline constexpr int key_code_base = 311;  // a key entry of key number K stands for key K + 311

inline constexpr int key_number(uint32_t code) { return static_cast<int>(code >> key_shift); }
inline constexpr bool is_key_entry(uint32_t code) { return (code & key_entry) != 0; }

// Whether a non-empty when-code lets its entry run now. It may move the cursor, as events 27 and
// 33 ask, or mark that a key-92 entry was seen.
bool entry_runs(PWS& pws, uint32_t code, int selector);

// The same for the empty when-code.
bool empty_entry_runs(PWS& pws, int selector);

}  // namespace screen::when
