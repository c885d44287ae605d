/*
 * Paints a prompt's areas from two process-wide bitmaps, loading each from its open BMP file when
 * needed. display_wallpaper takes the lock, picks set and area by its flags and calls ready, which
 * runs load if the bitmap is missing or stale; only after that does paint copy it to the window.
 * The sets travel in pairs because a load hands the other set's palette flag to the palette
 * builder. The helpers take no lock themselves and count on the caller holding bitmap_lock.
 */
#include "screen/graphics/wallpaper.h"

#include <algorithm>
#include <mutex>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/little_endian.h"
#include "common/prompt_item.h"
#include "common/pws.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/gfx/gfx.h"
#include "platform/obxini/obxini.h"
#include "record/plain_files.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t display_wallpaper_id = 364;
constexpr int64_t file_header_size = 14;
constexpr size_t read_piece = 65024;
constexpr uint32_t core_header_size = 12;
constexpr int palette_bits = 8;
constexpr int seek_start = 0;

// Reads the wallpaper's file into its bitmap; false when nothing can be painted.
bool load(wallpaper_set& set, const wallpaper_set& other, dc_handle like) {
  if (set.data_length <= 0) return false;
  if (record::lseek_file(set.file, file_header_size, seek_start) != file_header_size) return false;
  const unique_buf block(basecore::buf_alloc(static_cast<size_t>(set.data_length)));
  if (!block) return false;
  const size_t length = static_cast<size_t>(set.data_length);
  // Reads at most 65024 bytes at a time: 150000 bytes come as 65024, 65024 and 19952. A piece that
  // comes back short fails the load before anything in `set` has changed.
  for (size_t done = 0; done < length;) {
    const size_t piece = std::min(read_piece, length - done);
    if (record::read_file(set.file, block->data + done, piece) != piece) return false;
    done += piece;
  }
  // The header, its colour table and every row must lie within the data read.
  const uint8_t* const dib = block->data;
  if (!gfx::dib_is_whole(dib, length, gfx::DIB_RGB_COLORS)) return false;
  // A 12-byte core header has unsigned 16-bit sizes at 4 and 6 and the bit count at 10. The longer
  // headers have signed 32-bit sizes at 4 and 8, where a negative height marks rows stored top
  // down, and the bit count at 14.
  const bool core = load_le<uint32_t>(dib) == core_header_size;
  const int32_t width = core ? load_le<uint16_t>(dib + 4) : load_le<int32_t>(dib + 4);
  const int32_t signed_height = core ? load_le<uint16_t>(dib + 6) : load_le<int32_t>(dib + 8);
  const int32_t height = signed_height < 0 ? -signed_height : signed_height;
  const uint16_t bits = core ? load_le<uint16_t>(dib + 10) : load_le<uint16_t>(dib + 14);
  const size_t pixels_at = gfx::dib_pixels_offset(dib, gfx::DIB_RGB_COLORS);
  if (bits == palette_bits && set.palette_flag == 0 && !core) {
    const uint32_t header_size = load_le<uint32_t>(dib);
    // The colour table lies between the header and the pixels, four bytes an entry: a 40-byte
    // header with pixels at 1064 gives 256 entries.
    const int entries = static_cast<int>((pixels_at - header_size) / 4);
    set.palette_flag = static_cast<uint8_t>(
        obxini::palette_from_bitmap(dib + header_size, entries, other.palette_flag));
    gbl().palette_in_use = 1;
  } else if (bits == 24) {
    obxini::palette_reset();
  }
  if (set.bitmap == gdi_handle::none) {
    set.bitmap = gfx::CreateCompatibleBitmap(like, width, height);
    if (set.bitmap == gdi_handle::none) return false;
  }
  set.bits = static_cast<uint8_t>(bits);
  set.width = static_cast<uint16_t>(width);
  set.height = static_cast<uint16_t>(height);
  const dc_handle dc = gfx::CreateCompatibleDC(like);
  const gdi_handle before = gfx::SelectObject(dc, set.bitmap);
  gfx::StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, dib + pixels_at,
                     reinterpret_cast<const gfx::BITMAPINFO*>(dib), gfx::DIB_RGB_COLORS,
                     gfx::SRCCOPY);
  // The bitmap has to leave this context, because paint selects it into another one and GDI lets a
  // bitmap be in only one at a time.
  gfx::SelectObject(dc, before);
  gfx::DeleteDC(dc);
  return true;
}

bool ready(wallpaper_set& set, const wallpaper_set& other, dc_handle like, bool reload) {
  if (set.file == 0) return false;
  // An 8-bit bitmap depends on the palette, so it is loaded again when palette_in_use is back at
  // 0.
  const bool stale = set.bitmap == gdi_handle::none || reload ||
                     (set.bits == palette_bits && gbl().palette_in_use == 0);
  return !stale || load(set, other, like);
}

struct target {
  int32_t x, y, width, height;
};

target inside(const display_area& area, bool whole) {
  if (whole) return {area.x, area.y, area.width, area.height};
  // Insets of 2 and 3 on an area 100 wide leave 95, starting 2 further right. Insets that use up
  // the area give a size of 0 or less, which paint turns away.
  return {area.x + area.e3, area.y + area.e1, area.width - area.e3 - area.e4,
          area.height - area.e1 - area.e2};
}

// Tiles the wallpaper over the rectangle, each piece taken from where the window's origin puts it.
void paint(const PWS& pws, const wallpaper_set& set, const target& r) {
  // Zero sizes must stop here, as the tiling below takes remainders by the wallpaper's width and
  // height.
  if (r.width <= 0 || r.height <= 0 || set.width == 0 || set.height == 0) return;
  gbl().wallpaper_prompt_shown = 1;
  const dc_handle source = gfx::CreateCompatibleDC(pws.draw_dc);
  const gdi_handle before = gfx::SelectObject(source, set.bitmap);
  if (r.x + r.width <= set.width && r.y + r.height <= set.height) {
    gfx::BitBlt(pws.draw_dc, r.x, r.y, r.width, r.height, source, r.x, r.y, gfx::SRCCOPY);
  } else {
    // With a wallpaper 64 wide and a rectangle from 100 to 150, the first piece is taken from 100
    // % 64 = 36 and is 28 wide; the second is taken from 0 and is 22 wide. Pieces after the first
    // begin on a tile edge.
    for (int32_t row = r.y; row < r.y + r.height;) {
      const int32_t from_y = row % set.height;
      const int32_t high = std::min(set.height - from_y, r.y + r.height - row);
      for (int32_t column = r.x; column < r.x + r.width;) {
        const int32_t from_x = column % set.width;
        const int32_t wide = std::min(set.width - from_x, r.x + r.width - column);
        gfx::BitBlt(pws.draw_dc, column, row, wide, high, source, from_x, from_y, gfx::SRCCOPY);
        column += wide;
      }
      row += high;
    }
  }
  gfx::SelectObject(source, before);
  gfx::DeleteDC(source);
}

}  // namespace

void display_wallpaper(uint16_t prompt, uint16_t flags) {
  const basecore::trace_scope trace(display_wallpaper_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  const prompt_item* const item = item_of(*pws, prompt);
  if (!item) return;
  GBL& global = gbl();
  // The wallpapers are the process's: one task loads or paints from them at a time.
  const std::scoped_lock guard(global.bitmap_lock);
  wallpaper_set& label = global.wallpapers[label_wallpaper];
  wallpaper_set& value = global.wallpapers[value_wallpaper];
  const bool reload = (flags & wallpaper_flag::reload) != 0;
  if (flags & wallpaper_flag::load_only) {
    ready(label, value, pws->draw_dc, reload);
    ready(value, label, pws->draw_dc, reload);
    return;
  }
  if (flags & wallpaper_flag::whole) {
    if (!ready(value, label, pws->draw_dc, reload)) return;
    paint(*pws, value, inside(item->label_area, true));
    paint(*pws, value, inside(item->value_area, true));
    return;
  }
  const bool value_first = (flags & wallpaper_flag::value) != 0;
  wallpaper_set& first = value_first ? value : label;
  wallpaper_set& second = value_first ? label : value;
  const display_area& first_area = value_first ? item->value_area : item->label_area;
  const display_area& second_area = value_first ? item->label_area : item->value_area;
  // The choice hangs on whether the first set has a file, not on whether it loads: if loading
  // fails, nothing is painted and the other wallpaper is not tried.
  if (first.file != 0) {
    if (ready(first, second, pws->draw_dc, reload)) paint(*pws, first, inside(first_area, false));
  } else if (ready(second, first, pws->draw_dc, reload)) {
    paint(*pws, second, inside(second_area, false));
  }
}

}  // namespace screen
