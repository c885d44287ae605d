/*
 * Finds the next occurrence of a field from the place where the last one ended, and falls back on
 * `fld_text_end` when the calls are not in sequence. The innermost walk of the thread serves
 * `occurrence_text`; destroying it brings back the one outside it.
 */
#include "record/index/occurrence_walk.h"

#include <algorithm>
#include <utility>

#include "common/record_layout.h"
#include "platform/field/field.h"

namespace record {
namespace {

thread_local occurrence_walk* current_walk = nullptr;

}  // namespace

occurrence_walk::occurrence_walk() : outer_(std::exchange(current_walk, this)) {}

occurrence_walk::~occurrence_walk() { current_walk = outer_; }

std::optional<std::string_view> occurrence_walk::text(buf_block* record, int field,
                                                      int occurrence) {
  const std::optional<std::string_view> whole = field::fld_text_end(record, field, 0);
  if (occurrence < 1 || !whole) return field::fld_text_end(record, field, occurrence);
  // The whole text is compared by address and size, not by content, so a text changed in place
  // would go unnoticed.
  const auto same_text = [&](const place& at) {
    return at.record == record && at.field == field && at.whole.data() == whole->data() &&
           at.whole.size() == whole->size();
  };
  auto found = std::ranges::find_if(places_, same_text);
  if (found == places_.end() || found->occurrence + 1 != occurrence) {
    if (found == places_.end()) {
      // Unused places have occurrence 0 and are taken first; after them, the one that has advanced
      // least is given up.
      found = std::ranges::min_element(places_, {}, &place::occurrence);
    }
    const auto item = field::fld_text_end(record, field, occurrence);
    if (!item) return item;
    *found = {record, field, occurrence, *whole,
              static_cast<size_t>(item->data() - whole->data()) + item->size() + 1};
    return item;
  }
  // In a text of 5 bytes the last item ends at 5 and leaves `next` at 6, so there are no more. A
  // `next` equal to the size is an empty last occurrence, after a closing separator.
  if (found->next > whole->size()) return std::nullopt;
  const size_t end = std::min(whole->find(occurrence_separator, found->next), whole->size());
  const std::string_view item = whole->substr(found->next, end - found->next);
  found->occurrence = occurrence;
  found->next = end + 1;
  return item;
}

std::optional<std::string_view> occurrence_text(buf_block* record, int field, int occurrence) {
  return current_walk ? current_walk->text(record, field, occurrence)
                      : field::fld_text_end(record, field, occurrence);
}

}  // namespace record
