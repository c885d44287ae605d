/*
 * Turns stored bitmaps of several header kinds and depths into top-down 32-bit images.
 * `read_layout` does all the header checking and reduces each kind to one `layout`; the size and
 * direction queries and `decode_dib` all start from it, so they agree on where the table and the
 * pixels lie. Decoding then walks the rows in visible order and turns each stored pixel into red,
 * green and blue through the colour table, the channel masks or the bytes themselves. Nothing is
 * kept between calls, but palette colours are looked up in `obxini` at the time of decoding.
 */
#include "platform/gfx/dib.h"

#include <bit>

#include "common/little_endian.h"
#include "platform/obxini/obxini.h"

namespace gfx {
namespace {

// The header fields read here, by their offsets in the stored header.
constexpr stored<uint32_t> header_size{0};
// The short header stores its sizes in 16 bits and the longer ones in 32, so the fields after the
// size lie at different offsets.
constexpr stored<uint16_t> core_width{4}, core_height{6}, core_planes{8}, core_bits{10};
constexpr stored<int32_t> info_width{4}, info_height{8};
constexpr stored<uint16_t> info_planes{12}, info_bits{14};
constexpr stored<uint32_t> info_compression{16}, info_colours_used{32};
static_assert(info_colours_used.end() <= sizeof(BITMAPINFOHEADER));

constexpr uint32_t core_header_size = 12;
constexpr uint32_t info_header_size = 40;
constexpr uint32_t masks_in_header_size = 52;  // headers that carry the masks themselves
constexpr size_t masks_offset = 40;
constexpr int32_t largest_side = 1 << 15;

struct layout {
  int32_t width = 0, height = 0;
  bool bottom_up = true;
  int bits = 0;
  bool bitfields = false;
  // Red, green, blue, in that order.
  uint32_t masks[3] = {};
  // An entry has 4 bytes after a long header, 3 after a core header and 2 when it is a palette
  // index.
  size_t table_entries = 0, entry_size = 4;
  size_t header_bytes = 0;  // header, masks and colour table
};

// Gives no value for a header that cannot be decoded. The size in the first four bytes decides how
// the rest is read.
std::optional<layout> read_layout(const uint8_t* at, uint32_t usage) {
  layout out;
  const uint32_t size = header_size.load(at);
  if (size == core_header_size) {
    out.width = core_width.load(at);
    out.height = core_height.load(at);
    if (core_planes.load(at) != 1) return std::nullopt;
    out.bits = core_bits.load(at);
    out.entry_size = 3;
  } else if (size >= info_header_size) {
    const auto height = info_height.load(at);
    out.width = info_width.load(at);
    // INT32_MIN cannot be made positive, so it is refused before `std::abs`.
    if (height == INT32_MIN || info_planes.load(at) != 1) return std::nullopt;
    out.height = std::abs(height);
    out.bottom_up = height > 0;
    out.bits = info_bits.load(at);
    const uint32_t compression = info_compression.load(at);
    out.bitfields = compression == BI_BITFIELDS;
    if (compression != BI_RGB && !(out.bitfields && (out.bits == 16 || out.bits == 32))) {
      return std::nullopt;
    }
    // Kept for deep bitmaps too: they do not use the table, but their pixels start after it.
    out.table_entries = info_colours_used.load(at);
  } else {
    return std::nullopt;
  }
  if (out.width <= 0 || out.height <= 0 || out.width > largest_side || out.height > largest_side) {
    return std::nullopt;
  }
  if (out.bits != 1 && out.bits != 4 && out.bits != 8 && out.bits != 16 && out.bits != 24 &&
      out.bits != 32) {
    return std::nullopt;
  }
  const size_t most = out.bits <= 8 ? size_t{1} << out.bits : 0;
  // A count of 0 means a full table, so 8 bits give 256 entries. A count above what the depth can
  // index is cut to the same number.
  if (out.bits <= 8 && (out.table_entries == 0 || out.table_entries > most)) {
    out.table_entries = most;
  }
  // A core header stores no count: its table is always full, and empty for 24 bits.
  if (size == core_header_size) out.table_entries = most;
  // Must follow the choice by header kind, because it replaces the 3 or 4 bytes set there.
  if (usage == DIB_PAL_COLORS && out.bits <= 8) out.entry_size = 2;
  size_t masks_bytes = 0;
  if (out.bitfields) {
    const uint8_t* masks = at + masks_offset;
    for (int i = 0; i < 3; ++i) out.masks[i] = load_le<uint32_t>(masks + 4 * i);
    // The masks are at offset 40 either way. A 40-byte header does not count them in its size, so
    // their 12 bytes are added; from 52 bytes on they are already included.
    if (size < masks_in_header_size) masks_bytes = 12;
  } else if (out.bits == 16) {
    // Five bits for each channel, with the top bit unused.
    out.masks[0] = 0x7C00, out.masks[1] = 0x03E0, out.masks[2] = 0x001F;
  } else if (out.bits == 32) {
    out.masks[0] = 0xFF0000, out.masks[1] = 0xFF00, out.masks[2] = 0xFF;
  }
  // For a 40-byte header with 8 bits and a full table this is 40 + 256 * 4 = 1064.
  out.header_bytes = size + masks_bytes + out.table_entries * out.entry_size;
  return out;
}

// A channel under `mask`, widened to 8 bits.
uint8_t channel(uint32_t value, uint32_t mask) {
  // Without this the division below would be by zero.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t most = mask >> shift;
  const uint32_t part = (value & mask) >> shift;
  // Scales with rounding, so a full channel becomes exactly 255. In a 5-bit channel 16 becomes (16
  // * 255 + 15) / 31 = 132.
  return static_cast<uint8_t>((part * 255 + most / 2) / most);
}

uint32_t table_entry(const uint8_t* table, const layout& form, size_t index) {
  // A table may be shorter than the depth allows, so pixels can point past its end; they become
  // black.
  if (index >= form.table_entries) return 0;
  const uint8_t* entry = table + index * form.entry_size;
  if (form.entry_size == 2) return to_pixel(obxini::palette_entry(load_le<uint16_t>(entry)));
  return entry[2] << 16 | entry[1] << 8 | entry[0];
}

}  // namespace

size_t dib_header_size(const BITMAPINFO* info, uint32_t usage) {
  if (!info) return 0;
  const auto form = read_layout(reinterpret_cast<const uint8_t*>(info), usage);
  return form ? form->header_bytes : 0;
}

// Decodes the whole bitmap to find out, so it costs as much as reading it. A length of 0 is
// refused first, because `decode_dib` takes 0 as not known.
bool dib_is_whole(const void* packed, size_t length, uint32_t usage) {
  return packed && length > 0 &&
         decode_dib(static_cast<const BITMAPINFO*>(packed), nullptr, usage, length);
}

size_t dib_pixels_offset(const void* packed, uint32_t usage) {
  return packed ? dib_header_size(static_cast<const BITMAPINFO*>(packed), usage) : 0;
}

bool dib_bottom_up(const BITMAPINFO* info) {
  const auto form = read_layout(reinterpret_cast<const uint8_t*>(info), DIB_RGB_COLORS);
  // The usage does not affect the direction. A header that cannot be read counts as bottom-up.
  return !form || form->bottom_up;
}

std::optional<image32> decode_dib(const BITMAPINFO* info, const void* bits, uint32_t usage,
                                  size_t limit) {
  if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return std::nullopt;
  const auto* header = reinterpret_cast<const uint8_t*>(info);
  if (limit && limit < core_header_size) return std::nullopt;
  const auto form = read_layout(header, usage);
  if (!form) return std::nullopt;
  const size_t row_bytes = (static_cast<size_t>(form->width) * form->bits + 31) / 32 * 4;
  const auto* pixels = bits ? static_cast<const uint8_t*>(bits) : header + form->header_bytes;
  if (limit) {
    const size_t pixels_at = static_cast<size_t>(pixels - header);
    // `pixels_at` is compared before it is subtracted, so the unsigned difference cannot wrap
    // round.
    if (form->header_bytes > limit || pixels_at > limit ||
        row_bytes * form->height > limit - pixels_at) {
      return std::nullopt;
    }
  }
  // The table is the last part of the header bytes, so counting back from their end skips any
  // masks: 1064 - 1024 = 40.
  const uint8_t* table = header + form->header_bytes - form->table_entries * form->entry_size;
  image32 out(form->width, form->height);
  for (int32_t y = 0; y < form->height; ++y) {
    // In a bottom-up bitmap of 3 rows, visible row 0 is stored row 2.
    const int32_t stored = form->bottom_up ? form->height - 1 - y : y;
    const uint8_t* row = pixels + row_bytes * stored;
    for (int32_t x = 0; x < form->width; ++x) {
      uint32_t pixel = 0;
      switch (form->bits) {
        case 1:
        case 4:
        case 8: {
          const size_t bit = static_cast<size_t>(x) * form->bits;
          // The leftmost pixel is in the highest bits of its byte. At 4 bits, x = 0 shifts by 4
          // and x = 1 by 0.
          const int shift = 8 - form->bits - static_cast<int>(bit % 8);
          const size_t index = (row[bit / 8] >> shift) & ((1u << form->bits) - 1);
          pixel = table_entry(table, *form, index);
          break;
        }
        case 16:
        case 32: {
          const uint32_t value =
              form->bits == 16 ? load_le<uint16_t>(row + 2 * x) : load_le<uint32_t>(row + 4 * x);
          pixel = channel(value, form->masks[0]) << 16 | channel(value, form->masks[1]) << 8 |
                  channel(value, form->masks[2]);
          break;
        }
        case 24: pixel = row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]; break;
      }
      out.at(x, y) = pixel;
    }
  }
  return out;
}

}  // namespace gfx
