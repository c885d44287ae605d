// Resolving a picture name to an entry of the task's picture cache, at the size it is shown.
#include "screen/graphics/pictures.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/little_endian.h"
#include "common/prompt_item.h"
#include "common/pws.h"
#include "platform/basecore/bitmap_blit.h"
#include "platform/basecore/trace.h"
#include "platform/gfx/gfx.h"
#include "platform/string/text.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/picture_files.h"
#include "screen/graphics/picture_images.h"
#include "screen/graphics/picture_loading.h"
#include "screen/graphics/picture_names.h"
#include "screen/task/dc_lock_scope.h"

namespace screen {
namespace {

// Turns a picture name into a cache entry sized for the request. `resolve_picture` reads the name,
// looks for a cached entry and, failing that, loads one, sizes it, prepares it by kind and enters
// it in a list. Bitmaps hold pixels at one display size and are made again when that size changes,
// while compressed pictures and metafiles just take new size fields. Stored compressed pictures go
// to the process's shared list, guarded by the bitmap lock; the rest go to the task's own cache.
// `bitmap_wd` runs the same path for the size alone.
constexpr uint16_t resolve_picture_id = 362;
constexpr uint16_t bitmap_wd_id = 361;
constexpr int64_t full_scale = 100;
constexpr int64_t inch_parts =
    10000;  // wanted sizes for a device are in ten-thousandths of an inch
constexpr int largest_own_scale = 200;
constexpr uint32_t frame_painting = 0x200000;  // of `flag_word_4`: sizes as wanted, in pixels
constexpr uint32_t renew_bitmaps = 0x8000;     // of `flag_word_9`: cached bitmaps are made again
constexpr uint32_t no_paint_preparation = 0x1000000;  // of `flag_word_2`

// A scale of 0 counts as 100, so an unset screen scale leaves sizes and positions as they are.
int64_t percent(uint16_t scale) { return scale == 0 ? full_scale : scale; }

// A value above 200 falls back to 100 and is not capped: 200 stays 200, 250 gives 100.
int32_t own_scale(int64_t value) {
  return value == 0 || value > largest_own_scale ? static_cast<int32_t>(full_scale)
                                                 : static_cast<int32_t>(value);
}

// Masking matters because `kind` also carries `picture_own_context`: 0x11 is still a compressed
// picture.
bool is_kind(const picture_record& entry, uint8_t kind) {
  return (entry.kind & picture_kind_mask) == kind;
}

// The test for none comes first so that an unset `draw_dc` does not match an unset printer
// context.
bool on_printer(const PWS& pws) {
  return pws.draw_dc != dc_handle::none &&
         (pws.draw_dc == pws.printer_dc || pws.draw_dc == pws.printer_mem_dc);
}

// Case is ignored and the directory and extension play no part, since `name` holds the base name
// alone.
bool same_name(const picture_record& entry, std::string_view base, uint8_t number) {
  return entry.number == number && text::text_upper(entry.name) == text::text_upper(base);
}

struct size2 {
  int32_t width, height;
  bool operator==(const size2&) const = default;
};

// The size at which an entry is shown for this request.
size2 display_size(const PWS& pws, const picture_record& entry, int32_t want_width,
                   int32_t want_height, uint16_t number, uint8_t mode) {
  // 64-bit throughout, so that products such as width times natural height do not overflow before
  // the division.
  const int64_t nw = entry.natural_width, nh = entry.natural_height;
  // Frame sizes are taken as given, with no scale applied; a missing side becomes 1 pixel.
  if (pws.flag_word_4.has(frame_painting)) {
    return {std::max(want_width, 1), std::max(want_height, 1)};
  }
  const bool device = on_printer(pws) || (mode & picture_mode::device_size) != 0;
  // On the screen a wanted size is in pixels; for a device in ten-thousandths of an inch.
  const auto in_pixels = [&](int32_t wanted, int cap) -> int64_t {
    if (!device) return wanted;
    const int64_t resolution = gfx::GetDeviceCaps(pws.draw_dc, cap);
    // For example, 25000 wanted at 600 dots per inch gives 25000 * 600 / 10000 = 1500 pixels. A
    // context that reports no resolution is taken at the screen's.
    return wanted * (resolution > 0 ? resolution : gfx::screen_resolution) / inch_parts;
  };
  int64_t width = nw, height = nh;
  const bool wanted = want_width != 0 || want_height != 0;
  if (want_width != 0 && want_height != 0) {
    width = in_pixels(want_width, gfx::LOGPIXELSX);
    height = in_pixels(want_height, gfx::LOGPIXELSY);
  } else if (want_width != 0) {
    width = in_pixels(want_width, gfx::LOGPIXELSX);
    // One wanted side keeps the natural proportions: 400 x 300 with a wanted width of 200 gives
    // 150. A natural side of 0 gives 0 here, which the end of the function raises to 1.
    height = nw != 0 ? width * nh / nw : 0;
  } else if (want_height != 0) {
    height = in_pixels(want_height, gfx::LOGPIXELSY);
    width = nh != 0 ? height * nw / nh : 0;
  }
  // The picture's own percents apply when no size was asked for, or when the caller set
  // `natural_size` even beside a wanted size.
  if (!wanted || (number & picture_number::natural_size) != 0) {
    width = width * own_scale(entry.h_percent) / full_scale;
    height = height * own_scale(entry.v_percent) / full_scale;
  }
  // On the screen this comes on top of the step above: a natural width of 200 at 50 percent is
  // 100, and a screen scale of 150 makes it 150. With `natural_size` it stays 100.
  if (!device && (number & picture_number::natural_size) == 0) {
    width = width * percent(pws.h_scale) / full_scale;
    height = height * percent(pws.v_scale) / full_scale;
  }
  // Neither side is ever below 1, so the image and stretch calls that use the result get no empty
  // size.
  return {static_cast<int32_t>(std::max<int64_t>(width, 1)),
          static_cast<int32_t>(std::max<int64_t>(height, 1))};
}

// Draws the packed DIB at the entry's display size into a new owned block of 24-bit rows.
bool make_display_pixels(const PWS& pws, picture_record& entry, const uint8_t* packed) {
  gfx::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = entry.display_width;
  // A positive height makes the section bottom-up, the row order that `picture_record::data`
  // promises.
  info.bmiHeader.biHeight = entry.display_height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  // A context of this call's own: the process bitmap context may be in use on another thread.
  const dc_handle dc = gfx::CreateCompatibleDC(pws.draw_dc);
  const gdi_handle section =
      gfx::CreateDIBSection(dc, &info, gfx::DIB_RGB_COLORS, &bits, nullptr, 0);
  bool made = false;
  if (dc != dc_handle::none && section != gdi_handle::none && bits) {
    const gdi_handle before = gfx::SelectObject(dc, section);
    // The packed block is header, colour table and pixels in one; the stretch needs the pixels'
    // own address.
    const size_t offset = gfx::dib_pixels_offset(packed, gfx::DIB_RGB_COLORS);
    gfx::SetStretchBltMode(dc, gfx::COLORONCOLOR);
    made = gfx::StretchDIBits(dc, 0, 0, entry.display_width, entry.display_height, 0, 0,
                              entry.natural_width, entry.natural_height, packed + offset,
                              reinterpret_cast<const gfx::BITMAPINFO*>(packed), gfx::DIB_RGB_COLORS,
                              gfx::SRCCOPY) != 0;
    // Sections pad rows to 4 bytes as `dib_row_bytes` does, so one copy takes all rows: 5 x 2
    // pixels are 2 rows of 16 bytes, 32 in all.
    const size_t bytes = dib_row_bytes(entry.display_width) * entry.display_height;
    buf_block* const block = made ? basecore::buf_alloc(bytes) : nullptr;
    if (block) {
      // The section owns `bits`, so the copy must be made before the section is deleted below.
      std::memcpy(block->data, bits, bytes);
      block->flags = picture_owned_block;
      entry.data = block;
    }
    made = block != nullptr;
    // A bitmap cannot be deleted properly while selected, so the old one goes back in first.
    gfx::SelectObject(dc, before);
  }
  if (section != gdi_handle::none) gfx::DeleteObject(section);
  if (dc != dc_handle::none) gfx::DeleteDC(dc);
  return made;
}

// Draws a compressed picture at once at (x, y) of `draw_dc`, at the display size: on the printer
// through a 24-bit image and `bitmap_blit` with the key colour; on the screen through a white
// 24-bit image copied over, or, when that fails, stretched straight from the source.
void paint_image_now(const PWS& pws, const picture_record& entry, int32_t x, int32_t y) {
  const int32_t w = entry.display_width, h = entry.display_height;
  // Narrower than `on_printer`: the printer's memory context takes the screen path here.
  const bool printer = pws.draw_dc == pws.printer_dc;
  const gdi_handle image = make_image(w, h, 24);
  const dc_handle dc = image != gdi_handle::none ? gfx::CreateCompatibleDC(pws.draw_dc)
                                                 : dc_handle::none;
  const gdi_handle before = dc != dc_handle::none ? gfx::SelectObject(dc, image) : gdi_handle::none;
  bool painted = false;
  if (before != gdi_handle::none) {
    // The new image is whitened first, so that what the source leaves uncovered or translucent
    // shows on white.
    gfx::PatBlt(dc, 0, 0, w, h, gfx::WHITENESS);
    if (draw_image(dc, 0, 0, w, h, entry.source_image, false, gfx::HALFTONE)) {
      painted = printer ? basecore::bitmap_blit(pws.draw_dc, x, y, w, h,
                                                static_cast<const uint8_t*>(image_shape(image).bmBits),
                                                entry.key_colour)
                        : gfx::BitBlt(pws.draw_dc, x, y, w, h, dc, 0, 0, gfx::SRCCOPY) != 0;
    }
    gfx::SelectObject(dc, before);
  }
  if (dc != dc_handle::none) gfx::DeleteDC(dc);
  if (image != gdi_handle::none) gfx::DeleteObject(image);
  // The fallback serves the screen path alone. A failure is not reported, and `resolve_picture`
  // answers the entry either way.
  if (!painted && !printer) {
    draw_image(pws.draw_dc, x, y, w, h, entry.source_image, false, gfx::HALFTONE);
  }
}

// Keeps a metafile over a block of the entry's own: the bits are copied into an owned block and
// the metafile that the loader made gives way to one made from that block.
bool own_metafile(picture_record& entry) {
  // Called with no buffer, this answers the size needed, and 0 on failure. The early return leaves
  // the loader's metafile in the entry, for the caller to free with it.
  const uint32_t size = gfx::GetEnhMetaFileBits(entry.metafile, 0, nullptr);
  buf_block* const block = size != 0 ? basecore::buf_alloc(size) : nullptr;
  if (!block) return false;
  gfx::GetEnhMetaFileBits(entry.metafile, size, block->data);
  block->flags = picture_owned_block;
  // The handle is cleared as it is deleted, so that if the new metafile cannot be made,
  // `free_picture` finds none and does not delete the old one twice.
  gfx::DeleteEnhMetaFile(std::exchange(entry.metafile, gdi_handle::none));
  entry.data = block;
  entry.metafile = gfx::SetEnhMetaFileBits(size, block->data);
  return entry.metafile != gdi_handle::none;
}

// Stored names try the shared list first and then the task's cache, where stored bitmaps and
// metafiles are kept. File names search the task's cache alone.
picture_record* find_cached(PWS& pws, std::string_view base, uint8_t number, bool stored) {
  if (stored) {
    GBL& global = gbl();
    const std::scoped_lock guard(global.bitmap_lock);
    for (size_t n = 0; n < global.shared_picture_count; ++n) {
      picture_record* const entry = global.shared_pictures[n];
      if (entry && same_name(*entry, base, number)) return entry;
    }
  }
  for (size_t n = 0; n < pws.picture_count; ++n) {
    picture_record* const entry = pws.picture_cache[n];
    if (entry && same_name(*entry, base, number)) return entry;
  }
  return nullptr;
}

// Removes an entry of the task's cache and frees it. A shared entry is not found here and stays
// alive, which matters as other tasks may be using it.
void drop_from_cache(PWS& pws, picture_record* entry) {
  auto* const end = pws.picture_cache.begin() + pws.picture_count;
  auto* const at = std::find(pws.picture_cache.begin(), end, entry);
  if (at == end) return;
  // Closing the gap keeps the filled places contiguous from 0, which the searches up to
  // `picture_count` rely on.
  std::copy(at + 1, end, at);
  pws.picture_cache[--pws.picture_count] = nullptr;
  // Handles are cleared before the entry is freed, so that no prompt item keeps a pointer to freed
  // memory.
  for (prompt_item* item : pws.prompt_items) {
    if (!item) continue;
    for (picture_record*& handle : item->picture_handles) {
      if (handle == entry) handle = nullptr;
    }
  }
  free_picture(entry);
}

// Takes a place in the cache for a new entry, flushing the whole cache when it is full.
void make_room(PWS& pws) {
  // The count is not raised here but when the entry is stored. A flush frees the cached entries,
  // so pointers to them must not be used afterwards.
  if (size_t{pws.picture_count} + 1 > max_cached_pictures) flush_picture_cache(pws);
}

// The text may stand anywhere in the name and in any case, so "sea.jpg" and "MyOcean2" both count.
bool photographic(std::string_view name) {
  const std::string upper = text::text_upper(name);
  return upper.find(".JPG") != std::string::npos || upper.find("OCEAN") != std::string::npos;
}

// Enters a stored compressed picture into the process's list; when another task entered the same
// picture meanwhile, that one is kept and this one freed. None when the list is full.
picture_record* share(picture_record* entry) {
  // Takes over the entry: the caller must go on with the answer, since its own pointer may be
  // freed here. Duplicates are looked for before the limit is checked, so a full list still
  // answers a picture it holds.
  GBL& global = gbl();
  const std::scoped_lock guard(global.bitmap_lock);
  for (size_t n = 0; n < global.shared_picture_count; ++n) {
    picture_record* const other = global.shared_pictures[n];
    if (other && same_name(*other, entry->name, entry->number)) {
      free_picture(entry);
      return other;
    }
  }
  if (global.shared_picture_count >= max_shared_pictures) {
    free_picture(entry);
    return nullptr;
  }
  global.shared_pictures[global.shared_picture_count++] = entry;
  return entry;
}

}  // namespace

// Does not unlink the entry from a list or from handles; that has to be done before. Null is
// ignored.
void free_picture(picture_record* entry) {
  if (!entry) return;
  for (gdi_handle* image : {&entry->scaled_image, &entry->source_image, &entry->metafile}) {
    if (*image != gdi_handle::none) gfx::DeleteObject(std::exchange(*image, gdi_handle::none));
  }
  if (entry->data && basecore::buf_valid(entry->data)) basecore::buf_free(entry->data);
  delete entry;
}

// The answer belongs to the cache and must not be freed by the caller. An entry of the task's
// cache can go with a later call, when the same bitmap is wanted at another size or a full cache
// is flushed.
picture_record* resolve_picture(PWS& pws, std::string_view name, int16_t kind, uint16_t number,
                                int16_t x, int16_t y, int32_t want_width, int32_t want_height,
                                uint8_t mode) {
  const basecore::trace_scope trace(resolve_picture_id);
  if ((gbl().picture_options & picture_options_no_ocean) != 0 &&
      text::text_upper(text::text_trim(name)) == "OCEAN") {
    return nullptr;
  }
  const dc_lock_scope lock(pws);
  const bool printer = on_printer(pws);
  int32_t at_x = x, at_y = y;
  // Positions follow the screen scale as sizes do: x 40 at 150 percent is 60. For the printer they
  // are device positions already.
  if (!printer) {
    at_x = static_cast<int32_t>(x * percent(pws.h_scale) / full_scale);
    at_y = static_cast<int32_t>(y * percent(pws.v_scale) / full_scale);
  }
  const picture_name given = read_picture_name(name);
  uint8_t wanted_number = static_cast<uint8_t>(number & picture_number::mask);
  // A number in the name wins over the argument, and 0 means 1. An argument of 0x23 is picture 3
  // with `natural_size`.
  if (given.number) wanted_number = *given.number;
  if (wanted_number == 0) wanted_number = 1;
  // The other way round from the number: the argument wins, and the name's kind counts when it is
  // 0.
  const int16_t wanted_kind = kind != 0 ? kind : given.kind.value_or(0);
  const bool header_only = (mode & picture_mode::header_only) != 0;
  const bool paint_now = (mode & picture_mode::paint_now) != 0;
  // A stored picture may be one that all tasks share, and its image is read through the runtime's
  // one memory stream: both only under the bitmap lock.
  std::unique_lock<reentrant_spin_lock> shared_guard(gbl().bitmap_lock, std::defer_lock);
  // Held to the end of the call. The lock is reentrant, so `find_cached` and `share` can take it
  // again inside.
  if (!given.is_file) shared_guard.lock();

  picture_record* entry = find_cached(pws, given.base, wanted_number, !given.is_file);
  if (entry && is_kind(*entry, picture_bitmap)) {
    const size2 now = display_size(pws, *entry, want_width, want_height, number, mode);
    // An entry made header-only or painted at once has no data, so it is read again here when its
    // pixels are needed.
    if (pws.flag_word_9.has(renew_bitmaps) || !entry->data ||
        now != size2{entry->display_width, entry->display_height}) {
      drop_from_cache(pws, entry);
      entry = nullptr;
    }
  }
  if (entry) {
    // Kinds other than bitmaps are not bound to a size, so a hit just takes the new one. A shared
    // entry thus carries the size of the latest request.
    const size2 now = display_size(pws, *entry, want_width, want_height, number, mode);
    entry->display_width = now.width;
    entry->display_height = now.height;
    if (!paint_now) return entry;
    if (is_kind(*entry, picture_compressed) && entry->source_image != gdi_handle::none) {
      paint_image_now(pws, *entry, at_x, at_y);
      return entry;
    }
    drop_from_cache(pws, entry);  // anything else painted at once is read again
    entry = nullptr;
  }

  // Without a key colour in the name, the default is white on the printer and light gray on the
  // screen.
  const COLORREF default_key = given.key ? *given.key : named_colour(printer ? white : lt_gray);
  if (given.is_file) {
    make_room(pws);
    entry = load_picture_file(given, wanted_number, header_only);
    if (entry) entry->key_colour = default_key;
  } else {
    entry = load_stored_picture(pws, given, wanted_kind, wanted_number, header_only, default_key);
  }
  if (!entry) return nullptr;
  // Known only once the picture is loaded, as the kind may come from the store.
  const bool shared = !given.is_file && is_kind(*entry, picture_compressed);
  if (shared) {
    const std::scoped_lock guard(gbl().bitmap_lock);
    // A full shared list ends the request before anything is painted; unlike the task's cache it
    // is not flushed.
    if (gbl().shared_picture_count >= max_shared_pictures) {
      free_picture(entry);
      return nullptr;
    }
  } else if (!given.is_file) {
    // The new entry is not in the cache yet, so a flush here cannot free it.
    make_room(pws);
  }
  if (given.opacity) entry->opacity = *given.opacity;
  const size2 shown = display_size(pws, *entry, want_width, want_height, number, mode);
  entry->display_width = shown.width;
  entry->display_height = shown.height;

  if (!header_only && !pws.flag_word_2.has(no_paint_preparation)) {
    bool ready = true;
    if (is_kind(*entry, picture_bitmap)) {
      // The loader's packed block leaves the entry and is freed at the end of this branch. The
      // entry gets display pixels from `make_display_pixels`, or stays without data when painted
      // at once.
      unique_buf source(std::exchange(entry->data, nullptr));
      if (paint_now) {
        const uint8_t* const packed = source->data;
        gfx::StretchDIBits(
            pws.draw_dc, at_x, at_y, shown.width, shown.height, 0, 0, entry->natural_width,
            entry->natural_height, packed + gfx::dib_pixels_offset(packed, gfx::DIB_RGB_COLORS),
            reinterpret_cast<const gfx::BITMAPINFO*>(packed), gfx::DIB_RGB_COLORS, gfx::SRCCOPY);
      } else {
        ready = make_display_pixels(pws, *entry, source->data);
      }
    } else if (is_kind(*entry, picture_compressed)) {
      // `scale_bitmap` reads the photographic bit to choose its way of scaling.
      entry->state |= picture_loaded | (photographic(given.name) ? picture_photographic : 0);
      if (paint_now) paint_image_now(pws, *entry, at_x, at_y);
    } else if (is_kind(*entry, picture_metafile)) {
      ready = own_metafile(*entry);
    }
    if (!ready) {
      // In no list yet, so freeing it is enough.
      free_picture(entry);
      return nullptr;
    }
  } else if (header_only && is_kind(*entry, picture_bitmap) && entry->data) {
    // The sizes are kept and the pixels let go; having no data marks the entry to be read again.
    basecore::buf_free(std::exchange(entry->data, nullptr));
  }
  // `share` may have freed this entry in favour of another, so its answer is what counts.
  if (shared) return share(entry);
  pws.picture_cache[pws.picture_count++] = entry;
  return entry;
}

// Asks with no wanted size, so a bitmap cached at a different size is dropped and entered again
// without pixels.
picture_record* bitmap_wd(std::string_view name, int16_t kind, uint16_t number, uint16_t* width,
                          uint16_t* height) {
  const basecore::trace_scope trace(bitmap_wd_id);
  PWS* const pws = find_pws();
  picture_record* const entry = pws ? resolve_picture(*pws, name, kind, number == 0 ? 1 : number, 0,
                                                      0, 0, 0, picture_mode::header_only)
                                    : nullptr;
  // Sizes are cut to 16 bits: a width of 70000 would be answered as 4464.
  if (width) *width = entry ? static_cast<uint16_t>(entry->natural_width) : 0;
  if (height) *height = entry ? static_cast<uint16_t>(entry->natural_height) : 0;
  return entry;
}

}  // namespace screen
