// Reading device-independent bitmaps into 32-bit images.
#pragma once

#include <optional>

#include "platform/gfx/objects.h"

namespace gfx {

// The bytes of the header and its colour table or masks, where the pixels of a packed DIB begin;
// 0 for a header this library does not read.
size_t dib_header_size(const BITMAPINFO* info, uint32_t usage);

// The whole bitmap, top row first, as 0x00RRGGBB. Headers of 12 bytes (core) and of 40 bytes and
// more; 1, 4, 8, 16, 24 and 32 bits; BI_RGB, and BI_BITFIELDS for 16 and 32 bits. With usage
// DIB_PAL_COLORS the colour table holds 16-bit entries of the `obxini` palette. `limit` is the
// number of bytes that may be read from `info` on (a packed DIB), 0 when it is not known.
std::optional<image32> decode_dib(const BITMAPINFO* info, const void* bits, uint32_t usage,
                                  size_t limit = 0);

// True when the header is bottom-up (a core header always is).
bool dib_bottom_up(const BITMAPINFO* info);

}  // namespace gfx
