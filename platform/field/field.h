// The fields of a record.
//
// Behind the 24-byte record header (common/record_layout.h) lie, in this order:
//
// Header values, up to the header length H. Value -N of width w is the w bytes at H - N, so the
//   area grows towards the front and a narrower read at the same N gives the low bytes.
//
// Text fields, from H on: field 1, field 2, ..., each ended by a NUL, its occurrences separated by
//   0xFF. There is always at least one NUL. Empty fields and occurrences at the end are not stored.
//
// Number fields, from the second offset on, which is 0 when there are none: for field 1, field 2,
//   ... a 4-byte count and that many 8-byte values, little-endian. A NUL follows the last.
//
// A stored record may have one more NUL, to make its size even.
//
// Fields and occurrences count from 1. Occurrence 0 of a text field is the whole field, of a number
// field its first value. What a record does not have reads as empty or 0, and writing it fills the
// gap with empty texts or zeros. A change that is refused shows a message and changes nothing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/export.h"
#include "common/record_layout.h"

namespace field {

inline constexpr int max_field = 32'767;
inline constexpr int screen_data = 0;  // the record selector of the current screen's data record
inline constexpr int max_occurrence = 65'535;

// The buffer that a selector names; null when there is none.
OMBRIX_EXPORT buf_block* fld_record(record_selector record);

OMBRIX_EXPORT std::string fld_text(record_selector record, int field, int occurrence);

// The text where it lies, valid until the record is changed; nothing past the last field or the
// field's last occurrence.
OMBRIX_EXPORT std::optional<std::string_view> fld_text_end(record_selector record, int field,
                                                           int occurrence);

OMBRIX_EXPORT int fld_count(record_selector record, int field);

// Takes the first item off a list whose items end in 0xFF or NUL.
OMBRIX_EXPORT std::string_view fld_next_item(std::string_view& list);

// A text may hold no NUL, and 0xFF only when it is a whole field. On the current screen (selector
// 0) every change but `fld_store` also marks the prompt for repainting.
OMBRIX_EXPORT bool fld_put(record_selector record, int field, int occurrence,
                           std::string_view text);
OMBRIX_EXPORT bool fld_store(record_selector record, int field, int occurrence,
                             std::string_view text);
OMBRIX_EXPORT bool fld_ins(record_selector record, int field, int occurrence,
                           std::string_view text);
OMBRIX_EXPORT bool fld_ins_after(record_selector record, int field, int occurrence,
                                 std::string_view text);
OMBRIX_EXPORT bool fld_del(record_selector record, int field, int occurrence);

// With a negative field these three address a header value, and `occurrence` is its width: 1, 2, 4
// or 8. Values of 1 and 2 bytes read as unsigned, those of 4 as signed.
OMBRIX_EXPORT int64_t fld_num(record_selector record, int field, int occurrence);
OMBRIX_EXPORT std::optional<int64_t> fld_num_end(record_selector record, int field, int occurrence);
OMBRIX_EXPORT bool fld_put_num(record_selector record, int field, int occurrence, int64_t value);

// The record link at an occurrence; nothing past the last.
OMBRIX_EXPORT std::optional<dma> fld_next_link(record_selector record, int field, int occurrence);

OMBRIX_EXPORT int fld_count_num(record_selector record, int field);
OMBRIX_EXPORT int fld_num_fields(record_selector record);  // the last number field that is stored

OMBRIX_EXPORT bool fld_ins_num(record_selector record, int field, int occurrence, int64_t value);
OMBRIX_EXPORT bool fld_ins_num_after(record_selector record, int field, int occurrence,
                                     int64_t value);
OMBRIX_EXPORT bool fld_del_num(record_selector record, int field, int occurrence);  // 0: all

// Binary data in a text field (a stored picture's pixels): the bytes as they are, NUL and 0xFF
// included, then one 0xFF (so that NULs at their end are never taken for empty fields and trimmed)
// and the NUL that ends the text area. Their length is kept elsewhere, in
// a header value, since the bytes cannot tell it. Such a field is the record's last text field:
// `fld_put_bytes` puts the bytes at the field's start (empty fields before it as needed) and drops
// whatever stood from there to the end of the text area. `fld_bytes` answers exactly `length`
// bytes from the field's start, where they lie, and none when the record holds fewer, so that
// nothing past the record is ever read. Texts of the fields before it are changed as usual.
OMBRIX_EXPORT bool fld_put_bytes(record_selector record, int field, std::span<const uint8_t> bytes);
OMBRIX_EXPORT std::optional<std::span<const uint8_t>> fld_bytes(record_selector record, int field,
                                                                size_t length);

// Up to `width` bytes of a header value where they lie; none when the record does not have it.
OMBRIX_EXPORT std::span<const uint8_t> fld_header_bytes(record_selector record, int field,
                                                        size_t width);

}  // namespace field
