#include "screen/graphics/picture_painting.h"

#include <mutex>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "common/pws.h"
#include "common/task_flags.h"
#include "platform/basecore/bitmap_blit.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/basecore/wait.h"
#include "platform/string/text.h"
#include "screen/graphics/picture_images.h"
#include "screen/graphics/picture_loading.h"
#include "screen/graphics/picture_names.h"
#include "screen/graphics/pictures.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/dc_lock_scope.h"

namespace screen {
namespace {

constexpr uint16_t display_bitmap_id = 356;
constexpr uint16_t paint_bitmap_id = 359;
constexpr size_t longest_name = 259;
constexpr int32_t largest_blit = 2000;
constexpr uint32_t no_file_pictures = 0x4000000;      // of `flag_word_9`
constexpr uint32_t no_paint_preparation = 0x1000000;  // of `flag_word_2`
constexpr uint32_t mirror_by_drawing = 0x40;          // of `flag_word_10`
constexpr uint32_t reveal_in_bands = 0x2000;          // of `flag_word_10`
constexpr uint32_t centre_in_prompt = 0x80000;        // of `flag_word_6`
constexpr uint32_t metafile_pass_through = 16414;     // played after every record, changes nothing
constexpr uint32_t metafile_pass_flags = 1;
constexpr int32_t band_rows = 4;
constexpr int drawing_tries = 3;
constexpr int64_t full_scale = 100;

int64_t percent(int64_t scale) { return scale == 0 ? full_scale : scale; }

// Runs `draw` until it succeeds, three times at most, 1 ms apart.
template <typename Draw>
bool with_retries(Draw draw) {
  for (int attempt = 0; attempt < drawing_tries; ++attempt) {
    if (attempt != 0) basecore::wait_ms(1);
    if (draw()) return true;
  }
  return false;
}

// Where a picture was painted, for mirroring it by a copy.
struct painted {
  int32_t x, y, width, height;
  bool own_size;  // drawn at its own size: copied only when wholly visible and not a magnifier
  std::string_view name;
};

// Whether the back buffer takes a copy of the window rather than the drawing again.
bool mirror_by_copy(const PWS& pws, const painted& place) {
  const auto& version = gbl().os_version;
  if (version[0] < 6 || version[1] == 0 || pws.flag_word_10.has(mirror_by_drawing)) return false;
  if (!place.own_size) return true;
  std::string upper = text::text_upper(place.name);
  return !upper.starts_with("MAGNIFY") && gfx::PtVisible(pws.draw_dc, place.x, place.y) &&
         gfx::PtVisible(pws.draw_dc, place.x + place.width - 1, place.y + place.height - 1);
}

// `draw` on `draw_dc`, and on the back buffer too when `draw_dc` is the window's context: drawn
// again, or with `place` copied from the window where the system version asks for it.
template <typename Draw>
bool draw_and_mirror(const PWS& pws, Draw draw, const painted* place = nullptr) {
  const bool drawn = with_retries([&] { return draw(pws.draw_dc); });
  if (!drawn || pws.draw_dc != pws.window_dc || pws.back_dc == dc_handle::none) return drawn;
  if (place && mirror_by_copy(pws, *place)) {
    with_retries([&] {
      return gfx::BitBlt(pws.back_dc, place->x, place->y, place->width, place->height, pws.draw_dc,
                         place->x, place->y, gfx::SRCCOPY) != 0;
    });
  } else {
    with_retries([&] { return draw(pws.back_dc); });
  }
  return drawn;
}

// Reveals a picture band by band: for each band of rows of the window, the back buffer is copied
// into it and the picture drawn over it, clipped to the band.
template <typename Draw>
bool reveal(const PWS& pws, Draw draw) {
  bool drawn = true;
  const int32_t width = gfx::GetDeviceCaps(pws.window_dc, gfx::HORZRES);
  const int32_t height = gfx::GetDeviceCaps(pws.window_dc, gfx::VERTRES);
  for (int32_t top = 0; top < height; top += band_rows) {
    const gdi_handle band = gfx::CreateRectRgn(0, top, width, top + band_rows);
    gfx::SelectClipRgn(pws.draw_dc, band);
    gfx::DeleteObject(band);
    if (pws.back_dc != dc_handle::none) {
      gfx::BitBlt(pws.draw_dc, 0, 0, width, height, pws.back_dc, 0, 0, gfx::SRCCOPY);
    }
    drawn = with_retries([&] { return draw(pws.draw_dc); }) && drawn;
  }
  gfx::SelectClipRgn(pws.draw_dc, gdi_handle::none);
  return drawn;
}

// Scales a compressed picture when its scaled image is missing or of another size.
void scaled_to(picture_record& picture, int32_t width, int32_t height) {
  if (picture.scaled_image == gdi_handle::none || picture.scaled_width != std::max(width, 1) ||
      picture.scaled_height != std::max(height, 1)) {
    scale_bitmap(&picture, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  }
}

// Number options that some names of the runtime's own pictures take.
uint16_t name_options(const std::string& upper, uint16_t& flags) {
  if (upper.starts_with("ARRW_") || upper.starts_with("RSCROL")) return 0x60;
  if (upper.starts_with("BIGVOID")) return 0x40;
  if (flags & paint_flag::natural_size) {
    flags &= ~paint_flag::natural_size;
    return picture_number::natural_size;
  }
  return 0;
}

// Draws the scaled image into a 24-bit image of its size and paints that with `key` transparent.
bool blit_keyed(dc_handle dc, const picture_record& picture, int32_t x, int32_t y, COLORREF key) {
  const int32_t w = picture.scaled_width, h = picture.scaled_height;
  const gdi_handle image = make_image(w, h, 24);
  if (image == gdi_handle::none) return false;  // the transparent drawing is skipped
  const dc_handle memory = gfx::CreateCompatibleDC(dc);
  const gdi_handle before = gfx::SelectObject(memory, image);
  bool painted = false;
  if (before != gdi_handle::none && draw_image(memory, 0, 0, w, h, picture.scaled_image, false)) {
    painted = basecore::bitmap_blit(dc, x, y, w, h,
                                    static_cast<const uint8_t*>(image_shape(image).bmBits), key);
  }
  if (before != gdi_handle::none) gfx::SelectObject(memory, before);
  gfx::DeleteDC(memory);
  gfx::DeleteObject(image);
  return painted;
}

bool play_metafile(dc_handle dc, const picture_record& picture, int32_t x, int32_t y,
                   int32_t width, int32_t height) {
  const rectangle area{x, y, x + width, y + height};
  return gfx::PlayEnhMetaFile(dc, picture.metafile, &area) != 0;
}

// The picture's size on the screen when the prompt does not give one: its natural size times its
// own scale and the screen's.
int32_t shown_side(int32_t wanted, uint16_t screen_scale, int32_t own, int32_t natural) {
  if (wanted != 0) return wanted;
  return static_cast<int32_t>(percent(screen_scale) * percent(own) * natural /
                              (full_scale * full_scale));
}

}  // namespace

int paint_bitmap_callback(uint32_t type, uint32_t flags, uint32_t size, const uint8_t* data,
                          void* player) {
  gfx::play_metafile_record(player, type, flags, size, data);
  gfx::play_metafile_record(player, metafile_pass_through, metafile_pass_flags, 0, nullptr);
  return 1;
}

uint16_t paint_bitmap(const char* name, int16_t x, int16_t y, int32_t width, int32_t height,
                      uint16_t flags) {
  const basecore::trace_scope trace(paint_bitmap_id);
  PWS* const pws = find_pws();
  if (!pws || !name || !*name) return 0;
  const std::string upper = text::text_upper(std::string_view(name).substr(0, longest_name));
  if (pws->flag_word_9.has(no_file_pictures) && upper.find_first_of(".\\/") != std::string::npos) {
    return 0;
  }
  const dc_lock_scope lock(*pws);
  const std::scoped_lock guard(gbl().bitmap_lock);
  // Files are named as given: only the checks of the name are made in capitals.
  const std::string given_text(std::string_view(name).substr(0, longest_name));
  const picture_name given = read_picture_name(given_text);
  const int16_t kind = given.kind.value_or(0);
  const uint16_t number = given.number.value_or(1);
  const bool device_rule = (flags & ~paint_flag::natural_size & paint_flag::device_rule) ==
                           paint_flag::device_rule;

  // The printer takes the picture straight from the resolution, stretched with HALFTONE.
  if (pws->draw_dc != dc_handle::none && pws->draw_dc == pws->printer_dc && !given.key) {
    const int before = gfx::SetStretchBltMode(pws->draw_dc, gfx::HALFTONE);
    const uint16_t options = (flags & paint_flag::natural_size) ? picture_number::natural_size : 0;
    picture_record* const picture = resolve_picture(
        *pws, given_text, kind, static_cast<uint16_t>(number | options), x, y, width, height,
        static_cast<uint8_t>(picture_mode::paint_now | (device_rule ? picture_mode::device_size : 0)));
    gfx::SetStretchBltMode(pws->draw_dc, before);
    return picture ? static_cast<uint16_t>(picture->display_width) : 0;
  }

  // Centred in the current prompt's value area, at the screen's and the picture's own scale.
  const prompt_item* const current = item_of(*pws, pws->cur_prompt);
  if (pws->flag_word_6.has(centre_in_prompt) && current) {
    uint16_t natural_width = 0, natural_height = 0;
    bitmap_wd(given_text, kind, number, &natural_width, &natural_height);
    const int64_t h_own = (flags & paint_flag::scale_percents) ? percent(width) : full_scale;
    const int64_t v_own = (flags & paint_flag::scale_percents) ? percent(height) : full_scale;
    width = static_cast<int32_t>(percent(pws->h_scale) * h_own * natural_width /
                                 (full_scale * full_scale));
    height = static_cast<int32_t>(percent(pws->v_scale) * v_own * natural_height /
                                  (full_scale * full_scale));
    const display_area& area = current->value_area;
    x = static_cast<int16_t>(area.x + area.width / 2 - width / 2);
    y = static_cast<int16_t>(area.y + area.height / 2 - height / 2);
  }
  const uint16_t options = name_options(text::text_upper(given.base), flags);
  const uint8_t mode = device_rule ? picture_mode::device_size : 0;
  picture_record* const picture = resolve_picture(
      *pws, given_text, kind, static_cast<uint16_t>(number | options), 0, 0, width, height, mode);
  if (!picture) return 0;
  if (given.opacity) picture->opacity = *given.opacity;
  if (picture->display_width != 0) width = picture->display_width;
  if (picture->display_height != 0) height = picture->display_height;
  if (pws->flag_word_2.has(no_paint_preparation) || width <= 0 || height <= 0) {
    return static_cast<uint16_t>(width);
  }
  const uint8_t picture_kind = picture->kind & picture_kind_mask;
  if (picture_kind == picture_compressed) {
    scaled_to(*picture, width, height);
    const bool blend = picture->opacity != 0 && pws->draw_dc != pws->printer_dc;
    if (given.key && (picture->kind & picture_own_context) == 0) {
      draw_and_mirror(*pws, [&](dc_handle dc) { return blit_keyed(dc, *picture, x, y, *given.key); });
      return static_cast<uint16_t>(width);
    }
    const painted place{x,          y,         picture->scaled_width, picture->scaled_height,
                        !given.key, given.base};
    draw_and_mirror(
        *pws,
        [&](dc_handle dc) {
          return draw_image(dc, x, y, picture->scaled_width, picture->scaled_height,
                            picture->scaled_image, blend);
        },
        (picture->kind & picture_own_context) ? nullptr : &place);
  } else if (picture_kind == picture_metafile && picture->metafile != gdi_handle::none) {
    with_retries([&] { return play_metafile(pws->draw_dc, *picture, x, y, width, height); });
    if (pws->window_dc != dc_handle::none) {
      const rectangle area{x, y, x + width, y + height};
      gfx::enumerate_metafile(pws->window_dc, picture->metafile, &area, paint_bitmap_callback);
    }
  } else if (picture_kind == picture_bitmap && picture->data && width < largest_blit &&
             height < largest_blit) {
    draw_and_mirror(*pws, [&](dc_handle dc) {
      return basecore::bitmap_blit(dc, x, y, picture->display_width, picture->display_height,
                                   picture->data->data, picture->key_colour);
    });
  }
  return static_cast<uint16_t>(width);
}

void display_bitmap(uint16_t prompt, uint16_t slot) {
  const basecore::trace_scope trace(display_bitmap_id);
  PWS* const pws = find_pws();
  if (!pws || gbl().run_state != run_state_running || has_flag(*pws, screen_ending)) return;
  const prompt_item* const item = item_of(*pws, prompt);
  if (!item) return;
  const dc_lock_scope lock(*pws);
  const std::scoped_lock guard(gbl().bitmap_lock);
  size_t wanted = std::clamp<size_t>(slot & picture_slot::mask, 1, item->picture_handles.size());
  picture_record* picture = nullptr;
  for (size_t n = wanted; n >= 1 && !picture; --n) picture = item->picture_handles[n - 1];
  if (!picture) return;
  const uint8_t kind = picture->kind & picture_kind_mask;
  if (kind == picture_bitmap &&
      (!picture->data || !basecore::buf_valid(picture->data) || !picture->data->in_use)) {
    picture->data = nullptr;
    return;
  }
  const int32_t more = (slot & picture_slot::one_more) ? 1 : 0;
  const display_area& area = item->label_area;
  const int32_t x = area.x + area.e3 + picture->x_offset + item->picture_x + more;
  const int32_t y = area.y + area.e1 + picture->y_offset + item->picture_y + more;

  if (kind == picture_compressed) {
    const int32_t width = shown_side(item->item_word24, pws->h_scale, picture->h_percent,
                                     picture->natural_width);
    const int32_t height = shown_side(item->item_word26, pws->v_scale, picture->v_percent,
                                      picture->natural_height);
    const bool own_context =
        gbl().bitmap_dc == dc_handle::none || (picture->kind & picture_own_context) != 0;
    const auto paint = [&] {
      scaled_to(*picture, width, height);
      const bool blend = picture->opacity != 0 && pws->draw_dc != pws->printer_dc;
      const auto draw = [&](dc_handle dc) {
        return draw_image(dc, x, y, picture->scaled_width, picture->scaled_height,
                          picture->scaled_image, blend);
      };
      if (own_context && pws->flag_word_10.has(reveal_in_bands)) return reveal(*pws, draw);
      const painted place{
          x, y, picture->scaled_width, picture->scaled_height, !own_context, picture->name};
      return draw_and_mirror(*pws, draw, &place);
    };
    // A picture that cannot be drawn is read again once, into the same entry, and painted again:
    // the handles of other tasks on it stay valid.
    if (!paint() && reload_stored_image(*pws, *picture)) paint();
    return;
  }
  if (kind == picture_metafile) {
    if (picture->metafile == gdi_handle::none) return;
    with_retries([&] {
      return play_metafile(pws->draw_dc, *picture, x, y, picture->display_width,
                           picture->display_height);
    });
    return;
  }
  if (kind == picture_bitmap && (picture->state & picture_loaded)) {
    draw_and_mirror(*pws, [&](dc_handle dc) {
      return basecore::bitmap_blit(dc, x, y, picture->display_width, picture->display_height,
                                   picture->data->data, picture->key_colour);
    });
  }
}

}  // namespace screen
