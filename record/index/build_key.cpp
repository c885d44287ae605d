// Building the key that a record has in an index.
#include <algorithm>
#include <charconv>

#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "platform/string/key_compare.h"
#include "record/index/keywords.h"
#include "record/index/occurrence_walk.h"
#include "record/indexes.h"

namespace record {
namespace {

using enum segment_type;

constexpr uint16_t bldkey_id = 24;
constexpr uint16_t index_sub_id = 460;
constexpr uint16_t index_sig_id = 461;

// What a segment found in the record. Its bytes in the key stay zero unless it is `filled`.
enum class value { missing, empty, filled };

// A value whose bytes are all zero counts as empty, so a number 0 can cost a record its key just
// as a blank field can.
value by_bytes(const uint8_t* bytes, size_t count) {
  return std::any_of(bytes, bytes + count, [](uint8_t b) { return b != 0; }) ? value::filled
                                                                             : value::empty;
}

// Types not named here, in_code_set among them, are read as 16 bits.
size_t tested_bytes(segment_type type) {
  return type == bit_of_int64   ? sizeof(int64_t)
         : type == bit_of_int32 ? sizeof(int32_t)
                                : sizeof(int16_t);
}

// For a bit test the segment's length is the number of the bit, not a width: length 3 on the word
// 8 gives 8 >> 3 & 1 = 1. A number beyond the word, such as 32 for bit_of_int32, gives false and
// is never used as a shift.
bool has_bit(int64_t word, const key_segment& segment) {
  return segment.length < 8 * tested_bytes(segment.type()) && (word >> segment.length & 1) != 0;
}

bool in_set(std::string_view codes, const key_segment& segment) {
  // The code set may fill its array without a closing NUL, so its length is bounded by the array.
  return text::set_has(codes,
                       {segment.code_set, strnlen(segment.code_set, sizeof segment.code_set)});
}

double text_to_double(std::string_view text) {
  text = text::text_trim(text);
  // from_chars does not accept a leading plus sign.
  if (text.starts_with('+')) text.remove_prefix(1);
  double number = 0;
  // The result is not checked: text that is no number, or is out of range, leaves 0, and anything
  // after the number is ignored, so "12x" gives 12.
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number == 0 ? 0 : number;  // -0 must be the same key as 0
}

value put_text_value(uint8_t* out, const key_segment& segment, std::string_view source) {
  const size_t width = segment.width();
  if (segment.tests_bit()) {
    *out = has_bit(basecore::text_to_int64(source), segment);
    return value::filled;
  }
  // Numbers are laid down here in little-endian order and then cut to the segment. 300 is 2C 01,
  // so a width of 2 keeps it whole and a width of 1 keeps just 2C.
  uint8_t number[sizeof(int64_t)] = {};
  switch (segment.type()) {
    case segment_type::text: text::put_key_text(out, segment, source); return value::filled;
    case in_code_set: *out = in_set(source, segment); return value::filled;
    case int8:
    case int16:
    case int32:
    case int64: store_le(number, basecore::text_to_int64(source)); break;
    case float32: store_le(number, static_cast<float>(text_to_double(source))); break;
    case float64: store_le(number, text_to_double(source)); break;
    case date: store_le(number, text::text_to_date(source)); break;
    // Any other type leaves its bytes zero without costing the key.
    default: return value::filled;
  }
  std::copy_n(number, std::min(width, value_size(segment.type())), out);
  return by_bytes(out, width);
}

value put_field(uint8_t* out, const key_segment& segment, buf_block* record, int occurrence) {
  if (segment.type() == segment_type::link) {
    const auto link = field::fld_next_link(record, segment.field, occurrence);
    if (!link) return value::missing;
    // The lowest bit of a link is dropped, as it is from the record's own address in bldkey.
    store_uint(out, std::min(segment.width(), sizeof(dma)), *link & ~dma{1});
    return by_bytes(out, segment.width());
  }
  const auto whole = occurrence_text(record, segment.field, occurrence);
  // Empty text means missing for occurrence 0 but merely empty for a later one, which bldkey then
  // still counts as present.
  if (!whole || (whole->empty() && occurrence == 0)) return value::missing;
  // The text may run on into later occurrences, so it is cut at the first separator. If it begins
  // with one, this occurrence is empty, not missing.
  const std::string_view first = whole->substr(0, whole->find(occurrence_separator));
  return first.empty() ? value::empty : put_text_value(out, segment, first);
}

// A header value that the record does not have counts as filled: it does not cost the key.
value put_header_value(uint8_t* out, const key_segment& segment, buf_block* record) {
  const auto bytes = field::fld_header_bytes(record, segment.field, segment.width());
  if (bytes.empty()) return value::filled;
  const auto word = [&] {
    return field::fld_num(record, segment.field, tested_bytes(segment.type()));
  };
  if (segment.tests_bit()) {
    *out = segment.type() != bit_of_byte && has_bit(word(), segment);
  } else if (segment.type() == in_code_set) {
    *out = in_set(acctutil::flags_to_text(word()), segment);
  } else {
    std::ranges::copy(bytes, out);
    if (segment.has(key_segment::upper_case))
      std::transform(out, out + bytes.size(), out, text::to_upper);
    return by_bytes(out, bytes.size());
  }
  return value::filled;
}

// Adds up the widths before the sub-number: after segments of 30 and 2 bytes it lies at 32.
// Without such a segment the result is npos, which callers catch by comparing with max_key_length.
size_t sub_number_offset(const index_descriptor& index) {
  size_t offset = 0;
  for (const key_segment& segment : index.key_segments()) {
    if (segment.type() == sub_number) return offset;
    offset += segment.width();
  }
  return std::string::npos;
}

}  // namespace

// Fills the key segment by segment at fixed offsets, then adds the record's address. The key is
// overwritten even when the result is not built. occurrence_used is only ever set here, so the
// caller must clear it before the first call for a record.
key_result bldkey(buf_block* record, index_key& key, index_handle handle, uint16_t occurrence,
                  bool& occurrence_used, std::span<char> keywords) {
  PWS* const task = find_pws();
  if (!task) return key_result::none;
  const basecore::trace_scope trace(bldkey_id);
  const index_descriptor& index = descriptor_of(handle);
  key.fill(0);
  if (index.key_length > max_key_length) return key_result::none;

  bool lacks_value = false;       // a segment that must not be empty is
  bool wants_occurrence = false;  // a segment is taken per occurrence
  bool has_occurrence = false;    // and one of those has this occurrence
  uint8_t* out = key.data();
  for (const key_segment& segment : index.key_segments()) {
    // A segment that would overrun the key ends the build, and the bytes left stay zero.
    if (out + segment.width() > key.data() + index.key_length) break;
    // Keywords and sub-numbers are handled before the test for field 0, which would otherwise end
    // the key at a segment of theirs without a field.
    if (segment.has(key_segment::keyword)) {
      const auto word = next_keyword(block_of(*task), record, index, segment.length, keywords);
      if (word.empty()) return key_result::none;
      std::ranges::copy(word, out);
    } else if (segment.type() == sub_number) {
      store_le(out, occurrence);
    } else if (segment.field == 0) {
      break;
    } else {
      const bool per_occurrence = segment.has(key_segment::per_occurrence);
      // Segments not taken per occurrence read occurrence 0 each time, so they repeat the same
      // value in each of the record's keys.
      const value found = segment.field < 0
                              ? put_header_value(out, segment, record)
                              : put_field(out, segment, record, per_occurrence ? occurrence : 0);
      // The loop goes on after a lacking value, because a later segment may still decide between
      // none and skipped.
      lacks_value |= found != value::filled && segment.has(key_segment::no_key_when_empty);
      wants_occurrence |= per_occurrence;
      if (per_occurrence && segment.field > 0) {
        occurrence_used = true;
        has_occurrence |= found != value::missing;
      }
    }
    // Advances past missing values too, which keeps later segments at their offsets.
    out += segment.width();
  }
  index.set_address_in(key.data(), ml_dma_of(record) & ~dma{1});

  // Tested first, so an absent occurrence gives none even if a required value is lacking as well.
  // The inequality below is then left with keys whose per-occurrence segments are all header
  // values: they are skipped.
  if (occurrence_used && !has_occurrence) return key_result::none;
  return lacks_value || wants_occurrence != has_occurrence ? key_result::skipped
                                                           : key_result::built;
}

uint16_t index_sig(index_handle handle) {
  const basecore::trace_scope trace(index_sig_id);
  if (!basecore::buf_valid(handle)) return 0;
  // The sum is kept in the handle, with 0 meaning not yet computed. A later change to the segments
  // would not be noticed.
  if (handle->significant_length == 0) {
    uint16_t length = 0;
    for (const key_segment& segment : descriptor_of(handle).key_segments())
      length += segment.width();
    handle->significant_length = length;
  }
  return handle->significant_length;
}

uint16_t index_sub(index_handle handle, const index_key& key) {
  const basecore::trace_scope trace(index_sub_id);
  if (!basecore::buf_valid(handle)) return 0;
  const size_t offset = sub_number_offset(descriptor_of(handle));
  // Reads back the two bytes that bldkey stored. 0 can mean occurrence 0, no sub-number or an
  // unusable handle.
  return offset < max_key_length ? load_le<uint16_t>(&key[offset]) : 0;
}

// Packs two numbers: the count of segments before the first with zero flags in the upper 32 bits,
// the sub-number's offset in the lower. Three segments with the sub-number at 32 give 3 << 32 |
// 32. An offset of 0 can also mean that there is none.
uint64_t is_subnum(const index_descriptor& index) {
  const size_t offset = sub_number_offset(index);
  const auto end = std::ranges::find(index.segments, 0, &key_segment::flags);
  const uint64_t count = end - index.segments.begin();
  return count << 32 | (offset < max_key_length ? offset : 0);
}

}  // namespace record
