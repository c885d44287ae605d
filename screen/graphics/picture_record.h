// A picture resolved from its name: where its pixels are and at which size it is shown. Entries
// live in the work space's `picture_cache` or, for stored compressed pictures, in the process's
// `shared_pictures`; prompt items point at them through their `picture_handles`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/display_types.h"

struct buf_block;

namespace screen {

// `state`
inline constexpr uint8_t picture_loaded = 0x1;
inline constexpr uint8_t picture_photographic = 0x2;  // a ".JPG" or "OCEAN" source

// The low two bits of `kind`.
inline constexpr uint8_t picture_kind_mask = 0x3;
inline constexpr uint8_t picture_bitmap = 0;      // a device-independent bitmap
inline constexpr uint8_t picture_compressed = 1;  // an image object
inline constexpr uint8_t picture_metafile = 3;
inline constexpr uint8_t picture_own_context = 0x10;  // drawn without the process bitmap context

inline constexpr uint16_t picture_owned_block = 0x800;  // the entry owns its data block

// `picture_flags` of GBL.
namespace picture_flag {
inline constexpr uint32_t releasing = 0x40000;
inline constexpr uint32_t keep_data = 0x80000;
}  // namespace picture_flag

inline constexpr uint8_t picture_options_no_ocean = 0x1;  // of GBL's `picture_options`

inline constexpr size_t picture_name_size = 40;

}  // namespace screen

// An entry of the picture caches (`PWS::picture_cache`, `GBL::shared_pictures`).
struct picture_record {
  char name[screen::picture_name_size];  // the base name, without directory and extension
  uint8_t number;                        // 1 to 31
  uint8_t state;
  uint8_t kind;
  uint8_t opacity;  // percent; 0 is opaque
  int32_t x_offset, y_offset;
  int32_t natural_width, natural_height;
  int32_t display_width, display_height;
  int32_t h_percent, v_percent;  // the picture's own scale
  int32_t scaled_width, scaled_height;
  COLORREF key_colour;  // painted transparent
  // A bitmap's pixels at the display size: 24-bit rows, bottom-up, padded to 4 bytes.
  buf_block* data;
  gdi_handle metafile;
  gdi_handle scaled_image;  // made by the painter at the display size
  gdi_handle source_image;  // a compressed picture's pixels, 32-bit
};

namespace screen {

// Bytes of one 24-bit row padded to 4 bytes.
constexpr size_t dib_row_bytes(int32_t width) {
  return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
}

}  // namespace screen
