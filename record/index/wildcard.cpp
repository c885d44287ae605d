// Searching an index with a pattern.
#include <algorithm>

#include "platform/keyentry/keyentry.h"
#include "record/engine.h"
#include "record/indexes.h"

namespace record {
namespace {

constexpr uint16_t idxwld_id = 27;
constexpr uint16_t idxwld_start_id = 28;
constexpr size_t max_leading_segment = 180;
constexpr uint8_t any_character = '?';
constexpr uint8_t any_ending = '*';

// The segments in front of the first text segment. They hold binary values, in which a zero byte
// ends nothing and no byte is a wildcard.
struct key_layout {
  // The combined width in bytes; when no segment is text, it covers all of them.
  size_t leading = 0;
  bool upper_case = false;  // of the text segment
  // Once false it stays false, and `next_match` then refuses the search before any key bytes are
  // copied.
  bool sound = true;
};

key_layout layout_of(const index_descriptor& index) {
  key_layout layout{.sound = index.key_length > 0 && index.key_length <= max_key_length};
  for (const key_segment& segment : index.key_segments()) {
    if (segment.type() == segment_type::text) {
      layout.upper_case = segment.has(key_segment::upper_case | key_segment::keyword);
      break;
    }
    layout.leading += segment.width();
    layout.sound &= segment.width() <= max_leading_segment;
  }
  // `idxwld_start` copies `leading` bytes out of the pattern into a key, so they must fit in both.
  layout.sound &=
      layout.leading <= std::min<size_t>(index.key_length, sizeof wild_search{}.pattern);
  return layout;
}

// Expands the pattern, and makes the lowest key that can match it.
void idxwld_start(PWS& task, wild_search& search, const key_layout& layout, size_t key_length) {
  const basecore::trace_scope trace(idxwld_start_id);
  index_key& expanded = search.expanded;
  expanded.fill(0);
  std::copy_n(search.pattern, layout.leading, expanded.begin());
  size_t end = layout.leading;
  // A pattern that fills its whole array needs no terminating zero; the size bound ends the loop.
  for (; end < std::min(key_length, sizeof search.pattern) && search.pattern[end] != '\0'; ++end) {
    const char c = search.pattern[end];
    if (c == any_ending) {
      // With 4 leading bytes, a key length of 20 and the text "AB*", bytes 4 and 5 hold "AB",
      // bytes 6 to 19 become "?", and `prefix_length` is 6. As "?" also accepts a zero byte, the
      // key "AB" itself matches.
      std::fill(&expanded[end], &expanded[key_length], any_character);
      end = key_length;
      break;
    }
    expanded[end] = layout.upper_case ? text::to_upper(c) : c;
  }
  // Without a "?" this is the end of the text, where `expanded` still holds zero if the key has
  // room left.
  search.prefix_length =
      std::find(&expanded[layout.leading], &expanded[end], any_character) - expanded.data();

  // Zeros after the prefix sort no later than any other ending, so the first search cannot pass
  // over a match.
  task.wild_key.fill(0);
  std::copy_n(expanded.begin(), search.prefix_length, task.wild_key.begin());
  task.wild_key_length = key_length;
  block_of(task).wild_pattern = expanded;
}

enum class verdict { match, mismatch, out_of_range };

// `mismatch` means that a later key may still match; `out_of_range` lets the caller end the scan.
verdict judge(const index_key& key, const wild_search& search, size_t leading, size_t key_length) {
  const index_key& pattern = search.expanded;
  const size_t prefix = search.prefix_length;
  if (!std::equal(pattern.data(), &pattern[leading], key.data())) return verdict::out_of_range;

  // The length is tested first, since a prefix that fills the key has no pattern byte behind it.
  if (prefix == key_length || pattern[prefix] != any_character) {  // the whole text must be equal
    const bool equal =
        std::equal(&pattern[leading], &pattern[prefix], &key[leading],
                   [](char a, char b) { return text::to_upper(a) == text::to_upper(b); });
    // The zero byte after the text keeps the pattern "AB" from matching the key "ABC".
    return equal && (prefix == key_length || key[prefix] == '\0') ? verdict::match
                                                                  : verdict::out_of_range;
  }
  if (!std::equal(pattern.data(), &pattern[prefix], key.data())) return verdict::out_of_range;
  for (size_t i = prefix; i < key_length && pattern[i] != '\0'; ++i) {
    if (pattern[i] != any_character && pattern[i] != key[i]) return verdict::mismatch;
  }
  return verdict::match;
}

dma next_match(PWS& task, int db, wild_search& search) {
  if (!basecore::buf_valid(search.handle) || !search.handle->is_index) {
    return report(msg_flags::structure_fault, "Index not open file=", db);
  }
  const index_descriptor& index = descriptor_of(search.handle);
  const key_layout layout = layout_of(index);
  if (!layout.sound) return report(msg_flags::structure_fault, "Index element size error");

  dma address;
  if (!std::exchange(search.started, true)) {
    search.step = 1;
    idxwld_start(task, search, layout, index.key_length);
    address = ixbest(db, search.handle, task.wild_key);
  } else {
    // The expanded pattern comes back from the task, as the position does in `wild_key`; a second
    // search started in the same task would replace both.
    search.expanded = block_of(task).wild_pattern;
    address = ixstep(db, search.handle, task.wild_key, search.step);
  }
  for (; address != 0 && !keyentry::interrupt_requested();
       address = ixstep(db, search.handle, task.wild_key, search.step)) {
    const verdict result = judge(task.wild_key, search, layout.leading, index.key_length);
    if (result == verdict::match) return address;
    // With `wild_scan_all` set, the scan goes on to the end of the index instead of stopping at
    // the first key out of range.
    if (result == verdict::out_of_range && !has_flag(task, wild_scan_all)) break;
  }
  return 0;
}

}  // namespace

dma idxwld(int db, wild_search* search) {
  PWS* const task = find_pws();
  if (!task || search->finished) return 0;
  const basecore::trace_scope trace(idxwld_id);
  keyentry::interrupt_arm();
  search->key = &task->wild_key;
  const dma address = next_match(*task, or_current(db), *search);
  // An interrupt or a fault also gives 0, so it ends the search for good: later calls with this
  // block return 0 at once.
  search->finished = address == 0;
  return address;
}

}  // namespace record
