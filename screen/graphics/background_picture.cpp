// Pictures painted into the host's frame and as the background of the task's window.
#include <algorithm>
#include <cstring>
#include <utility>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/pws.h"
#include "platform/basecore/bitmap_blit.h"
#include "platform/basecore/trace.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "screen/graphics/picture_images.h"
#include "screen/graphics/picture_names.h"
#include "screen/graphics/picture_painting.h"
#include "screen/graphics/pictures.h"
#include "screen/task/dc_lock_scope.h"

namespace screen {
namespace {

constexpr uint16_t paint_background_bitmap_id = 358;
constexpr uint16_t paint_frame_bitmap_id = 357;
constexpr size_t frame_dc = 0;
constexpr uint32_t frame_painting = 0x200000;  // of `flag_word_4`: sizes as wanted
constexpr size_t frame_bitmap_dc = 1, pair_first = 2, pair_second = 3;

// Puts the frame's bitmap context and pair in place for the length of a scope.
class frame_contexts {
 public:
  // Saves the two global contexts it replaces. The second slot of the pair takes the value of the
  // first, so both name the same context during the scope.
  explicit frame_contexts(PWS& pws) : pws_(pws) {
    GBL& global = gbl();
    bitmap_dc_ = std::exchange(global.bitmap_dc, global.frame_dcs[frame_bitmap_dc]);
    second_ = std::exchange(global.frame_dcs[pair_second], global.frame_dcs[pair_first]);
    pws.flag_word_4.set(frame_painting);
  }
  // Puts the saved contexts back on every way out, early returns included. The flag is cleared
  // whatever it was before, so an inner scope would end it for an outer one.
  ~frame_contexts() {
    GBL& global = gbl();
    global.bitmap_dc = bitmap_dc_;
    global.frame_dcs[pair_second] = second_;
    pws_.flag_word_4.clear(frame_painting);
  }
  // A copy would restore the globals a second time.
  frame_contexts(const frame_contexts&) = delete;
  frame_contexts& operator=(const frame_contexts&) = delete;

 private:
  PWS& pws_;
  dc_handle bitmap_dc_, second_;
};

// Copies the picture's rows into the section's, each with its own padding, top rows aligned.
void copy_rows(const picture_record& picture, uint8_t* bits, int32_t width, int32_t height) {
  // Rows of a 24-bit image are padded to four bytes: a width of 3 has 9 bytes of pixels in a row
  // of 12. The steps therefore come from the two widths, while only the shared pixels are copied.
  const size_t from_row = dib_row_bytes(picture.display_width), to_row = dib_row_bytes(width);
  const size_t bytes = static_cast<size_t>(std::min(picture.display_width, width)) * 3;
  const int32_t rows = std::min(picture.display_height, height);
  for (int32_t k = 0; k < rows; ++k) {
    // Rows are stored bottom first, so the top row is the last one. With a picture of 10 rows and
    // a section of 12, k = 0 copies row 9 to row 11, and the section's rows 0 and 1 are not
    // written.
    const uint8_t* const from = picture.data->data + (picture.display_height - 1 - k) * from_row;
    std::memcpy(bits + (height - 1 - k) * to_row, from, bytes);
  }
}

}  // namespace

// Returns the width once the picture is resolved, even when it is no bitmap and nothing is drawn
// here; 0 means no task, no name or no picture.
uint16_t paint_frame_bitmap(const char* name, int16_t x, int16_t y, int32_t width, int32_t height) {
  const basecore::trace_scope trace(paint_frame_bitmap_id);
  PWS* const pws = find_pws();
  if (!pws || !name) return 0;
  const dc_lock_scope lock(*pws);
  // Drawing goes to the frame's context until the end of the function, where the task's own is put
  // back.
  const dc_handle draw_dc = std::exchange(pws->draw_dc, gbl().frame_dcs[frame_dc]);
  uint16_t result = 0;
  {
    const frame_contexts frame(*pws);
    const picture_name given = read_picture_name(name);
    // A name that gives no kind or number falls back to kind 0 and number 1.
    picture_record* const picture = resolve_picture(
        *pws, name, given.kind.value_or(0), given.number.value_or(1), 0, 0, width, height, 0);
    if (picture) {
      result = static_cast<uint16_t>(width);
      if ((picture->kind & picture_kind_mask) == picture_bitmap && picture->data) {
        basecore::bitmap_blit(pws->draw_dc, x, y, picture->display_width, picture->display_height,
                              picture->data->data, picture->key_colour);
      }
    }
  }
  pws->draw_dc = draw_dc;
  return result;
}

// Unlike the frame's version, this draws into the task's current context and returns width + 1
// even without a usable bitmap. 0 means no task, no name, or that the context or section could not
// be made.
uint16_t paint_background_bitmap(const char* name, int16_t x, int16_t y, int32_t width,
                                 int32_t height) {
  const basecore::trace_scope trace(paint_background_bitmap_id);
  PWS* const pws = find_pws();
  if (!pws || !name) return 0;
  const dc_lock_scope lock(*pws);
  // Selecting no region removes the clipping, so the background is not cut to an earlier region.
  gfx::SelectClipRgn(pws->draw_dc, gdi_handle::none);
  host::host_prepare_dc(pws->draw_dc);
  const frame_contexts frame(*pws);
  const picture_name given = read_picture_name(name);
  picture_record* const picture = resolve_picture(
      *pws, name, given.kind.value_or(0), given.number.value_or(1), 0, 0, width + 1, height + 1, 0);
  if (!picture || !picture->data || (picture->kind & picture_kind_mask) != picture_bitmap) {
    return static_cast<uint16_t>(width + 1);
  }
  const int32_t w = width + 1, h = height + 1;
  const dc_handle dc = gfx::CreateCompatibleDC(pws->draw_dc);
  const gdi_handle section = dc != dc_handle::none ? make_image(w, h, 24) : gdi_handle::none;
  void* const bits = image_shape(section).bmBits;
  uint16_t result = 0;
  if (section != gdi_handle::none && bits) {
    copy_rows(*picture, static_cast<uint8_t*>(bits), w, h);
    const gdi_handle before = gfx::SelectObject(dc, section);
    gfx::BitBlt(pws->draw_dc, x, y, width, h, dc, 0, 1, gfx::SRCCOPY);
    // Deselects the section so that it can be deleted below.
    gfx::SelectObject(dc, before);
    result = static_cast<uint16_t>(w);
  }
  if (section != gdi_handle::none) gfx::DeleteObject(section);
  if (dc != dc_handle::none) gfx::DeleteDC(dc);
  return result;
}

}  // namespace screen
