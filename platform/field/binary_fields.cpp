// Bytes kept in a text field as they are: the record's last text field, its length kept elsewhere.
#include <algorithm>
#include <cstring>

#include "platform/field/field.h"
#include "platform/field/record_areas.h"

namespace field {
namespace {

// Behind the bytes: NULs at their end would otherwise count as the empty fields that every change
// of a record trims away.
constexpr char bytes_guard = '\xFF';

// Where the text area ends: the NUL behind the last text field.
size_t text_limit(const record_areas& areas) {
  return areas.numbers != 0 ? areas.numbers - 1 : areas.terminator;
}

// The start of `field` and how many of the fields before it end there; fewer than field - 1 when
// the record stores fewer fields, and the start is then the text area's end.
struct field_start {
  size_t offset;
  int ended;
};

field_start start_of(const buf_block* buffer, const record_areas& areas, int field) {
  const uint8_t* const record = buffer->record();
  const size_t limit = text_limit(areas);
  size_t at = areas.texts;
  int ended = 0;
  for (; ended < field - 1; ++ended) {
    const auto* const nul = static_cast<const uint8_t*>(std::memchr(record + at, 0, limit - at));
    if (!nul) return {limit, ended};
    at = static_cast<size_t>(nul - record) + 1;
  }
  return {at, ended};
}

}  // namespace

bool fld_put_bytes(record_selector record, int field, std::span<const uint8_t> bytes) {
  buf_block* const buffer = record_to_change(record, field, 0);
  if (!buffer) return false;
  const record_areas areas(buffer);
  if (areas.texts > text_limit(areas)) return refuse("the record has no text area", field);
  const field_start start = start_of(buffer, areas, field);
  std::string value(static_cast<size_t>(field - 1 - start.ended), '\0');
  value.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  value += bytes_guard;
  return splice(buffer, field, start.offset, text_limit(areas) - start.offset, value);
}

std::optional<std::span<const uint8_t>> fld_bytes(record_selector record, int field,
                                                  size_t length) {
  const buf_block* const buffer = fld_record(record);
  if (!buffer || field < 1 || field > max_field) return std::nullopt;
  const record_areas areas(buffer);
  const size_t limit = text_limit(areas);
  if (areas.texts > limit) return std::nullopt;
  const field_start start = start_of(buffer, areas, field);
  if (start.ended != field - 1 || limit - start.offset < length) return std::nullopt;
  return std::span<const uint8_t>(buffer->record() + start.offset, length);
}

}  // namespace field
