// Resolving picture names to cached entries at their display size, and releasing them with the
// work space.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"
#include "screen/graphics/picture_record.h"

struct PWS;
struct buf_block;

namespace screen {

// Bits of the number argument of `resolve_picture` beside the picture number (bits 0-4).
namespace picture_number {
inline constexpr uint16_t mask = 0x1F;
inline constexpr uint16_t natural_size = 0x20;  // its own scale percents, not the screen's
}  // namespace picture_number

// The mode of `resolve_picture`.
namespace picture_mode {
inline constexpr uint8_t paint_now = 0x1;    // paint at (x, y) on `draw_dc`, keep no screen copy
inline constexpr uint8_t header_only = 0x2;  // the size only
inline constexpr uint8_t device_size = 0x4;  // the wanted size is in ten-thousandths of an inch
}  // namespace picture_mode

// Resolves a picture name (a file, or a stored picture) to an entry of the caches, sized for the
// request: `kind` 0 takes the stored kind; `number` is the picture number (0 for 1) with the bits
// of `picture_number`; `want_width` and `want_height` 0 for the natural size. None when there is
// no such picture or it cannot be read.
OMBRIX_EXPORT picture_record* resolve_picture(PWS& pws, std::string_view name, int16_t kind,
                                              uint16_t number, int16_t x, int16_t y,
                                              int32_t want_width, int32_t want_height,
                                              uint8_t mode);

// The entry (header only) and its natural size; 0 and 0 when there is none.
OMBRIX_EXPORT picture_record* bitmap_wd(std::string_view name, int16_t kind, uint16_t number,
                                        uint16_t* width, uint16_t* height);

// Resolves the pictures that the prompts name (screen field 89) into their items' handles.
OMBRIX_EXPORT int setup_bitmaps(buf_block* screen_record);
// The current prompt's picture offsets from the screen record; answers the new y offset.
OMBRIX_EXPORT int16_t pokebitmaparrays(buf_block* screen_record);

// Frees the task's pictures: the items' handles are cleared and every data block is freed once.
OMBRIX_EXPORT int release_bitmaps();
OMBRIX_EXPORT void release_bitmaps(PWS& pws);  // of a work space being destroyed

// Frees a whole `picture_cache` and clears every prompt item's handles.
void flush_picture_cache(PWS& pws);

// Frees an entry's image objects, metafile and owned data block, then the entry.
OMBRIX_EXPORT void free_picture(picture_record* entry);

}  // namespace screen
