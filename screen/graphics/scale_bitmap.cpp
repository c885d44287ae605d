// Scaling a compressed picture once to its display size: an area-averaging scaler of its own for
// shrinking, the HALFTONE stretch for enlarging, photographs and translucent pictures.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/pws.h"
#include "platform/basecore/trace.h"
#include "screen/graphics/picture_images.h"
#include "screen/graphics/picture_painting.h"

namespace screen {
namespace {

// Makes `scaled_image` from `source_image` in one of two ways. `scale_bitmap` replaces the old
// image, then uses the system's stretch for photographs, translucent pictures and enlarging, and
// `shrink_pixels` for the rest. The shrinker spreads each source pixel over the target pixels it
// touches, with overlaps from `land` as weights, and adds to what is there, so its target must
// start at zero.
constexpr uint16_t scale_bitmap_id = 671;
constexpr int64_t unit = 8192;  // 13-bit fixed point: one target pixel
constexpr int64_t half_unit = unit / 2;
// Compared with the factors of `shrink_pixels`: below 500 of 8192 a side shrinks more than 16
// times. Both sides must, for `bias` to be added to each weight.
constexpr int64_t bias_below = 500;
constexpr int64_t bias = 12;
// Above 255 to make up for rounding down. Shrinking 3 x 3 white 24-bit pixels to one gives each a
// weight of 909: with 259 each adds 29, in all 261, capped at 255; with 255 each would add 28 and
// the white would end at 252.
constexpr int white_as_32 = 258, white_as_24 = 259;
constexpr int full_percent = 100;

// Where source column (or row) i lands: the target index under its start, its overlap there and
// on the next one (0 when it does not cross or is the last).
struct span {
  int64_t at, first, second;
};

// With 4 columns going to 3, the factor is 6144. Column 1 covers 6144 to 12288 and crosses 8192,
// so it gives 2048 to target 0 and 4096 to target 1. The factor must not exceed `unit`, or a
// column could touch more than two targets.
span land(int64_t i, int64_t factor, int64_t count) {
  const int64_t start = i * factor, end = start + factor;
  const int64_t at = start / unit, boundary = (at + 1) * unit;
  if (end > boundary && i + 1 < count) return {at, boundary - start, end - boundary};
  return {at, factor, 0};
}

}  // namespace

// The source sides must be above 0, as they divide, and the target must not be larger than the
// source either way. `scale_bitmap` checks both before the call.
void shrink_pixels(const uint8_t* source, int32_t source_width, int32_t source_height,
                   int32_t source_pitch, uint8_t* target, int32_t width, int32_t height,
                   int32_t target_pitch, int bytes_per_pixel) {
  const int64_t fx = int64_t{width} * unit / source_width;
  const int64_t fy = int64_t{height} * unit / source_height;
  const int64_t added = fx < bias_below && fy < bias_below ? bias : 0;
  const int white = bytes_per_pixel == 4 ? white_as_32 : white_as_24;
  for (int32_t j = 0; j < source_height; ++j) {
    const span row = land(j, fy, source_height);
    const uint8_t* const in = source + static_cast<size_t>(j) * source_pitch;
    for (int32_t i = 0; i < source_width; ++i) {
      const span column = land(i, fx, source_width);
      const uint8_t* const pixel = in + static_cast<size_t>(i) * bytes_per_pixel;
      // In 32-bit pixels the fourth byte must be 255 too.
      const bool all_white =
          std::all_of(pixel, pixel + bytes_per_pixel, [](uint8_t c) { return c == 255; });
      const auto add = [&](int64_t tx, int64_t ty, int64_t ox, int64_t oy) {
        // Drops the neighbours that a pixel does not reach, and those past the right or bottom
        // edge, which would be written outside the target.
        if (ox == 0 || oy == 0 || tx >= width || ty >= height) return;
        // Halving both sides gives 4096 * 4096 / 8192 = 2048, a quarter of a pixel. With factors
        // up to `unit` the quotient is at most 8192, so the mask changes nothing.
        const int64_t weight = ((ox * oy / unit) & 0xFFFF) + added;
        uint8_t* const out = target + static_cast<size_t>(ty) * target_pitch +
                             static_cast<size_t>(tx) * bytes_per_pixel;
        for (int c = 0; c < bytes_per_pixel; ++c) {
          const int64_t value = all_white ? white : pixel[c];
          // Each share is rounded by itself, and the sum is capped so that a bright pixel does not
          // wrap round to dark.
          out[c] = static_cast<uint8_t>(
              std::min<int64_t>(255, out[c] + (value * weight + half_unit) / unit));
        }
      };
      add(column.at, row.at, column.first, row.first);
      add(column.at + 1, row.at, column.second, row.first);
      add(column.at, row.at + 1, column.first, row.second);
      add(column.at + 1, row.at + 1, column.second, row.second);
    }
  }
}

void scale_bitmap(picture_record* picture, uint32_t width, uint32_t height) {
  const basecore::trace_scope trace(scale_bitmap_id);
  if (!picture) return;
  PWS* const pws = find_pws();
  const std::scoped_lock guard(gbl().bitmap_lock);  // taken again by a painter that holds it
  if (picture->scaled_image != gdi_handle::none) {
    gfx::DeleteObject(std::exchange(picture->scaled_image, gdi_handle::none));
  }
  // A size of 0 becomes 1, so an image can be made.
  const int32_t w = std::max<int32_t>(static_cast<int32_t>(width), 1);
  const int32_t h = std::max<int32_t>(static_cast<int32_t>(height), 1);
  const gfx::BITMAP source = image_shape(picture->source_image);
  if (picture->opacity != 0) picture->state |= picture_photographic;
  // Translucency needs a fourth byte for alpha, whatever the source's depth.
  const uint16_t depth = source.bmBitsPixel == 32 || picture->opacity != 0 ? 32 : 24;
  picture->scaled_image = make_image(w, h, depth);
  // Noted before the check below, so a failed attempt also records the size it was for.
  picture->scaled_width = w;
  picture->scaled_height = h;
  if (picture->scaled_image == gdi_handle::none || source.bmWidth <= 0) return;
  const gfx::BITMAP target = image_shape(picture->scaled_image);
  const int bytes = depth / 8;
  // Larger in one direction is enough: the shrinker cannot spread a source pixel over more than
  // two targets a side.
  const bool enlarging = w > source.bmWidth || h > source.bmHeight;
  if ((picture->state & picture_photographic) || enlarging) {
    const dc_handle dc = gfx::CreateCompatibleDC(dc_handle::none);
    const gdi_handle before = gfx::SelectObject(dc, picture->scaled_image);
    draw_image(dc, 0, 0, w, h, picture->source_image, false, gfx::HALFTONE);
    gfx::SelectObject(dc, before);
    gfx::DeleteDC(dc);
    if (picture->opacity != 0 && target.bmBits) {
      const bool printer =
          pws && pws->draw_dc != dc_handle::none && pws->draw_dc == pws->printer_dc;
      const int p = picture->opacity;
      auto* const rows = static_cast<uint8_t*>(target.bmBits);
      for (int32_t y = 0; y < h; ++y) {
        uint8_t* const row = rows + static_cast<size_t>(y) * target.bmWidthBytes;
        for (int32_t x = 0; x < w; ++x) {
          // Four bytes a pixel hold here because an opacity other than 0 forced a depth of 32.
          uint8_t* const pixel = row + static_cast<size_t>(x) * 4;
          // The printer gets the picture already mixed with white, and opaque: at 40 percent a
          // value of 100 becomes 100 + 155 * 60 / 100 = 193.
          if (printer) {
            for (int c = 0; c < 3; ++c)
              pixel[c] = static_cast<uint8_t>(pixel[c] +
                                              (255 - pixel[c]) * (full_percent - p) / full_percent);
            pixel[3] = 255;
          } else {
            // Premultiplied, as the blend of the painters takes it.
            const int alpha = p * 255 / full_percent;
            for (int c = 0; c < 3; ++c)
              pixel[c] = static_cast<uint8_t>((pixel[c] * alpha + 127) / 255);
            pixel[3] = static_cast<uint8_t>(alpha);
          }
        }
      }
    }
    return;
  }
  // The shrinker reads raw rows, so both images must have their bits at hand, the same depth and
  // rows long enough. Otherwise the new image stays as it was made.
  const bool usable = source.bmBits && target.bmBits && source.bmBitsPixel == depth &&
                      source.bmWidthBytes >= source.bmWidth * bytes &&
                      target.bmWidthBytes >= w * bytes;
  if (!usable) return;
  shrink_pixels(static_cast<const uint8_t*>(source.bmBits), source.bmWidth, source.bmHeight,
                source.bmWidthBytes, static_cast<uint8_t*>(target.bmBits), w, h,
                target.bmWidthBytes, bytes);
}

}  // namespace screen
