// Text fields.
#include <algorithm>

#include "common/find_pws.h"
#include "platform/field/field.h"
#include "platform/field/record_areas.h"

namespace field {
namespace {

std::string_view stored_texts(const buf_block* buffer, const record_areas& areas) {
  return {reinterpret_cast<const char*>(buffer->record()) + areas.texts,
          areas.texts_end - areas.texts};
}

// Where item n of a list lies. For one past the end: the end, and the separators it would take.
struct item_place {
  size_t offset, size;
  size_t missing;
};

// Steps over n - 1 separators; n of 0 acts like 1. In "a\xFFb", item 2 is at offset 2 with size 1,
// while item 4 gives offset 3, size 0 and 2 missing separators.
item_place find_item(std::string_view list, char separator, size_t n) {
  size_t offset = 0;
  for (; n > 1; --n) {
    const size_t end = list.find(separator, offset);
    if (end == list.npos) return {list.size(), 0, n - 1};
    offset = end + 1;
  }
  return {offset, std::min(list.find(separator, offset), list.size()) - offset, 0};
}

std::optional<std::string_view> item_of(std::string_view list, char separator, int n) {
  // An empty list has no items at all, so even occurrence 1 of an empty field is absent.
  if (n < 1 || list.empty()) return std::nullopt;
  const item_place place = find_item(list, separator, n);
  if (place.missing != 0) return std::nullopt;
  return list.substr(place.offset, place.size);
}

// Equal contents give equal bytes: nothing empty stays behind the last text.
bool store_field(buf_block* buffer, int field, std::string value) {
  // For a value of separators alone the search gives `npos`, and `npos` + 1 wraps to 0, which
  // empties it.
  value.resize(value.find_last_not_of(occurrence_separator) + 1);
  const record_areas before(buffer);
  const item_place place = find_item(stored_texts(buffer, before), '\0', field);
  // Only a real text creates the empty fields before it; clearing a field that does not exist adds
  // nothing. Field 3 of an empty record gets two NULs in front.
  if (!value.empty()) value.insert(0, place.missing, '\0');
  if (!splice(buffer, field, before.texts + place.offset, place.size, value)) return false;

  // The splice may have shifted everything, so the areas are measured anew. If the last texts
  // became empty, their leftover NULs are cut, keeping the one directly before the numbers.
  const record_areas after(buffer);
  if (after.numbers != 0 &&
      !splice(buffer, field, after.texts_end, after.numbers - 1 - after.texts_end, {})) {
    return false;
  }
  return trim_numbers(buffer, field);
}

enum class edit { replace, insert, remove };

bool edit_text(record_selector record, int field, int occurrence, edit how, std::string_view text) {
  buf_block* const buffer = record_to_change(record, field, occurrence);
  if (!buffer) return false;
  // Occurrence 0 means the whole field for replace and remove, but an insert there puts one
  // occurrence in front.
  const bool whole_field = occurrence == 0 && how != edit::insert;
  if (text.find('\0') != text.npos ||
      (!whole_field && text.find(occurrence_separator) != text.npos)) {
    return refuse("the text holds a separator byte", field);
  }
  if (whole_field) return store_field(buffer, field, std::string(text));

  // Works on a copy of the field and writes it back in one go, so `text` is copied before the
  // record changes.
  std::string value = fld_text(buffer, field, 0);
  const item_place place = find_item(value, occurrence_separator, occurrence);
  // Pads up to the wanted occurrence: putting "c" at 3 in "a" adds two separators, moves the
  // offset from 1 to 3 and gives "a\xFF\xFFc".
  value.append(place.missing, occurrence_separator);
  const size_t offset = place.offset + place.missing;
  switch (how) {
    case edit::replace: value.replace(offset, place.size, text); break;
    case edit::insert: value.insert(offset, std::string(text) + occurrence_separator); break;
    // Takes the following separator along. For the last occurrence there is none; `erase` stops at
    // the end, and `store_field` strips the separator left before it.
    case edit::remove: value.erase(offset, place.size + 1); break;
  }
  return store_field(buffer, field, std::move(value));
}

bool edit_and_mark(record_selector record, int field, int occurrence, edit how,
                   std::string_view text) {
  // A refused or failed edit must not mark the prompt.
  if (!edit_text(record, field, occurrence, how, text)) return false;
  if (record.is_current_screen()) mark_prompt_dirty(*find_pws(), field);
  return true;
}

}  // namespace

// Cuts the texts at NULs first, then the field at its separators. The view points into the record,
// so an edit can invalidate it; use `fld_text` for a copy. No value means absent, unlike a present
// but empty text.
std::optional<std::string_view> fld_text_end(record_selector record, int field, int occurrence) {
  const buf_block* const buffer = fld_record(record);
  if (!buffer) return std::nullopt;
  const auto whole = item_of(stored_texts(buffer, record_areas(buffer)), '\0', field);
  return whole && occurrence != 0 ? item_of(*whole, occurrence_separator, occurrence) : whole;
}

std::string fld_text(record_selector record, int field, int occurrence) {
  return std::string(fld_text_end(record, field, occurrence).value_or(""));
}

int fld_count(record_selector record, int field) {
  const std::string_view whole = fld_text_end(record, field, 0).value_or("");
  // Empty occurrences before the last count too: "\xFFa\xFFb" has 3.
  return whole.empty() ? 0 : std::ranges::count(whole, occurrence_separator) + 1;
}

std::string_view fld_next_item(std::string_view& list) {
  constexpr char endings[] = {occurrence_separator, '\0'};
  // The explicit length matters, since one of the endings is itself a NUL.
  const std::string_view item = list.substr(0, list.find_first_of({endings, sizeof endings}));
  // Drops the item and its separator, capped for the last item. An empty item looks like the end,
  // so loop on `list` rather than on the result.
  list.remove_prefix(std::min(item.size() + 1, list.size()));
  return item;
}

// Edits like `fld_put` but never marks the prompt dirty.
bool fld_store(record_selector record, int field, int occurrence, std::string_view text) {
  return edit_text(record, field, occurrence, edit::replace, text);
}

bool fld_put(record_selector record, int field, int occurrence, std::string_view text) {
  return edit_and_mark(record, field, occurrence, edit::replace, text);
}

bool fld_ins(record_selector record, int field, int occurrence, std::string_view text) {
  return edit_and_mark(record, field, occurrence, edit::insert, text);
}

bool fld_ins_after(record_selector record, int field, int occurrence, std::string_view text) {
  return fld_ins(record, field, occurrence + 1, text);
}

// Later occurrences move down by one; occurrence 0 removes the whole field.
bool fld_del(record_selector record, int field, int occurrence) {
  return edit_and_mark(record, field, occurrence, edit::remove, {});
}

}  // namespace field
