// Number fields and header values.
#include <algorithm>
#include <vector>

#include "platform/field/field.h"
#include "platform/field/record_areas.h"

namespace field {
namespace {

constexpr size_t count_bytes = sizeof(uint32_t);
constexpr size_t value_bytes = sizeof(int64_t);

// One number field in the record: its count, then its values.
struct number_group {
  // Counted from the start of the record, not of the number area.
  size_t offset;
  size_t count;

  // Occurrences count from 1: in a group at offset 0 the first value lies at 4, behind the count,
  // and the second at 12.
  size_t value(size_t occurrence) const {
    return offset + count_bytes + (occurrence - 1) * value_bytes;
  }
  // Also where the count of the next group lies. An empty group is just its count, 4 bytes long.
  size_t end() const { return value(count + 1); }
};

// Calls `visit(field, group)` for the stored groups until it gives false.
template <typename Visit>
void for_each_group(const buf_block* buffer, Visit visit) {
  const record_areas areas(buffer);
  number_group group{areas.numbers, 0};
  for (int field = 1; areas.numbers != 0 && group.offset + count_bytes <= areas.terminator;
       ++field) {
    group.count = load_le<uint32_t>(buffer->record() + group.offset);
    // A count that would carry the group past the terminator ends the walk before `visit` sees it,
    // so that callers read no values from beyond the number area.
    if (group.end() > areas.terminator || !visit(field, group)) return;
    group.offset = group.end();
  }
}

std::optional<number_group> find_group(const buf_block* buffer, int wanted) {
  std::optional<number_group> found;
  if (!buffer) return found;
  for_each_group(buffer, [&](int field, const number_group& group) {
    if (field == wanted) found = group;
    // Stops the walk at the wanted field; a field below 1 stops it at the first group and finds
    // nothing.
    return field < wanted;
  });
  return found;
}

std::vector<int64_t> values_of(const buf_block* buffer, int field) {
  const auto group = find_group(buffer, field);
  std::vector<int64_t> values(group ? group->count : 0);
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = load_le<int64_t>(buffer->record() + group->value(i + 1));
  }
  return values;
}

std::string encode_group(const std::vector<int64_t>& values) {
  // A group at offset 0 serves to compute the layout: two values need 4 + 2 * 8 = 20 bytes.
  const number_group group{0, values.size()};
  std::string bytes(group.end(), '\0');
  auto* const out = reinterpret_cast<uint8_t*>(bytes.data());
  store_le<uint32_t>(out, values.size());
  for (size_t i = 0; i < values.size(); ++i) store_le(out + group.value(i + 1), values[i]);
  return bytes;
}

// A stored field is replaced where it lies, and trimming then drops it if it became empty at the
// end. A field that is not stored is appended behind the last group.
bool store_values(buf_block* buffer, int field, const std::vector<int64_t>& values) {
  if (const auto group = find_group(buffer, field)) {
    return splice(buffer, field, group->offset, group->end() - group->offset,
                  encode_group(values)) &&
           trim_numbers(buffer, field);
  }
  // Emptying a field that is not stored must not add empty groups for it.
  if (values.empty()) return true;

  // The field lies behind the stored ones, with empty groups for those in between.
  if (!trim_numbers(buffer, field)) return false;
  // Read only after the trimming, which can move the terminator and clear the second offset.
  const record_areas areas(buffer);
  // The first number field needs one more NUL: the inserted one ends the texts, and the old one
  // moves behind the numbers.
  const size_t text_terminator = areas.numbers == 0 ? 1 : 0;
  // With one field stored, writing field 4 skips 4 - 1 - 1 = 2 fields, which become 8 zero bytes:
  // two counts of 0.
  const size_t skipped = field - 1 - fld_num_fields(buffer);
  const std::string bytes =
      std::string(text_terminator + skipped * count_bytes, '\0') + encode_group(values);
  if (!splice(buffer, field, areas.terminator, 0, bytes)) return false;
  // `areas` still describes the record before the insertion. The NUL that ends the texts now lies
  // at its terminator, so the numbers start one byte later.
  if (areas.numbers == 0)
    record_header::second_offset.store(buffer->record(), areas.terminator + 1);
  return true;
}

// Has `change` edit the field's values, given the index of the occurrence.
template <typename Change>
bool edit_values(record_selector record, int field, int occurrence, Change change) {
  buf_block* const buffer = record_to_change(record, field, occurrence);
  if (!buffer) return false;
  std::vector<int64_t> values = values_of(buffer, field);
  // Occurrences 0 and 1 both address the first value, index 0. The change works on a copy of the
  // values, which is then encoded as a whole.
  change(values, static_cast<size_t>(std::max(occurrence, 1) - 1));
  return store_values(buffer, field, values);
}

bool is_width(int width) { return width == 1 || width == 2 || width == 4 || width == 8; }

// Both the signed and the unsigned reading of the bytes are accepted.
bool fits(int64_t value, int width) {
  // Returns early because shifting by 64 bits below would be undefined.
  if (width == sizeof value) return true;
  const int64_t range = int64_t{1} << 8 * width;
  // A width of 1 accepts -128 to 255.
  return value >= -range / 2 && value < range;
}

bool put_header_value(record_selector record, int field, int width, int64_t value) {
  // Value -N has only N bytes before the texts, so a width of 4 needs field -4 or lower; a wider
  // write would run into the first text.
  if (!is_width(width) || field > -width || field < -max_field) {
    return refuse("there is no such header value", field);
  }
  if (!fits(value, width)) return refuse("the value is out of range", field);
  buf_block* const buffer = record_to_change(record, -field, 0);
  if (!buffer) return false;

  const size_t back = -field;
  // The size of the header values that the record already has.
  const size_t have = record_areas(buffer).texts - record_header::bytes;
  // The zeros go in at the front, right behind the fixed header, so the existing values keep their
  // distance from the texts. With 4 bytes there, value -8 inserts 4 more.
  if (have < back &&
      !splice(buffer, field, record_header::bytes, 0, std::string(back - have, '\0'))) {
    return false;
  }
  // The areas are read again because the insertion has moved the start of the texts.
  store_uint(buffer->record() + record_areas(buffer).texts - back, width, value);
  return true;
}

}  // namespace

// Cuts off the empty groups behind the last one that holds values. Empty groups before it stay,
// since a field's number is its position: counts of 2, 0, 1, 0 lose only the last.
bool trim_numbers(buf_block* buffer, int field) {
  const record_areas areas(buffer);
  size_t end = 0;
  for_each_group(buffer, [&](int, const number_group& group) {
    if (group.count > 0) end = group.end();
    return true;
  });
  // No group holds a value, so the number area goes altogether and the offset returns to 0, which
  // means there is none.
  if (end == 0) {
    end = areas.texts_end;
    record_header::second_offset.store(buffer->record(), 0);
  }
  return splice(buffer, field, end, areas.terminator - end, {});
}

std::span<const uint8_t> fld_header_bytes(record_selector record, int field, size_t width) {
  const buf_block* const buffer = fld_record(record);
  if (!buffer || field >= 0) return {};
  // Widened before the sign changes, as the lowest int has no positive counterpart.
  const size_t back = -static_cast<int64_t>(field);
  const size_t end = record_areas(buffer).texts;
  if (back > end - record_header::bytes) return {};
  // The width is cut so that the bytes end where the texts begin: value -2 read with width 4 gives
  // 2 bytes.
  return {buffer->record() + end - back, std::min(width, back)};
}

std::optional<int64_t> fld_num_end(record_selector record, int field, int occurrence) {
  if (field < 0) {
    // A width other than 1, 2, 4 or 8 becomes 0, which gives no bytes and so no value.
    const auto bytes = fld_header_bytes(record, field, is_width(occurrence) ? occurrence : 0);
    if (bytes.empty()) return std::nullopt;
    const uint64_t value = load_uint(bytes.data(), bytes.size());
    // Four bytes of 0xFF read as -1, two of them as 65535.
    return occurrence == sizeof(int32_t) ? static_cast<int32_t>(value)
                                         : static_cast<int64_t>(value);
  }
  const buf_block* const buffer = fld_record(record);
  const auto group = find_group(buffer, field);
  const size_t wanted = std::max(occurrence, 1);
  // A negative occurrence was raised to 1 above, so it is turned away by its own test.
  if (!group || occurrence < 0 || wanted > group->count) return std::nullopt;
  return load_le<int64_t>(buffer->record() + group->value(wanted));
}

int64_t fld_num(record_selector record, int field, int occurrence) {
  return fld_num_end(record, field, occurrence).value_or(0);
}

std::optional<dma> fld_next_link(record_selector record, int field, int occurrence) {
  return fld_num_end(record, field, occurrence);
}

int fld_count_num(record_selector record, int field) {
  const auto group = find_group(fld_record(record), field);
  return group ? group->count : 0;
}

int fld_num_fields(record_selector record) {
  int last = 0;
  if (const buf_block* buffer = fld_record(record)) {
    // The field number is at least 1, so the visitor always goes on and the walk ends at the last
    // stored group.
    for_each_group(buffer, [&](int field, const number_group&) { return (last = field) != 0; });
  }
  return last;
}

bool fld_put_num(record_selector record, int field, int occurrence, int64_t value) {
  if (field < 0) return put_header_value(record, field, occurrence, value);
  return edit_values(record, field, occurrence, [&](std::vector<int64_t>& values, size_t at) {
    // Fills the gap with zeros: writing occurrence 5 of a field with two values makes the third
    // and fourth 0.
    values.resize(std::max(values.size(), at + 1));
    values[at] = value;
  });
}

bool fld_ins_num(record_selector record, int field, int occurrence, int64_t value) {
  return edit_values(record, field, occurrence, [&](std::vector<int64_t>& values, size_t at) {
    // Pads only up to the insertion point, since inserting beyond the end of a vector is
    // undefined. Occurrence 5 of two values gives four, and the new one becomes the fifth.
    values.resize(std::max(values.size(), at));
    values.insert(values.begin() + at, value);
  });
}

bool fld_ins_num_after(record_selector record, int field, int occurrence, int64_t value) {
  // After occurrence 0 means in front of the first value.
  return fld_ins_num(record, field, occurrence + 1, value);
}

bool fld_del_num(record_selector record, int field, int occurrence) {
  return edit_values(record, field, occurrence, [&](std::vector<int64_t>& values, size_t at) {
    // Once cleared, the list fails the test below, so nothing more is erased. An occurrence past
    // the last deletes nothing.
    if (occurrence == 0) values.clear();
    if (at < values.size()) values.erase(values.begin() + at);
  });
}

}  // namespace field
