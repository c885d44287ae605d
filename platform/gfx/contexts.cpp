// Making contexts, and the state a context keeps besides its selections.
#include <utility>

#include "platform/gfx/page_record.h"

namespace gfx {
namespace {

// Tenths of a millimetre keep the sizes in whole numbers; `GetDeviceCaps` divides by 10 at the
// end.
constexpr int millimetres_per_inch_x10 = 254;

// Runs `change` with the context locked and returns its result, or `failed` for an unknown handle.
// The setters below pass `std::exchange`, which stores the new value and hands back the old one in
// a single step under the lock.
template <typename Value, typename Change>
Value change_state(dc_handle dc, Value failed, Change change) {
  const auto target = find_context(dc);
  if (!target) return failed;
  const std::scoped_lock guard(target->lock);
  return change(*target);
}

}  // namespace

dc_handle CreateCompatibleDC(dc_handle like) {
  if (fault_here("CreateCompatibleDC", like)) return dc_handle::none;
  auto made = std::make_shared<context>();
  // Only the resolution is taken from the model, not its selections, colours or modes. The model
  // stays locked while the pair is read, so both numbers belong together.
  if (like != dc_handle::none) {
    const auto model = find_context(like);
    if (!model) return dc_handle::none;
    const std::scoped_lock guard(model->lock);
    made->dots_per_inch_x = model->dots_per_inch_x;
    made->dots_per_inch_y = model->dots_per_inch_y;
  }
  return add_context(std::move(made));
}

dc_handle create_surface_dc(gdi_handle bitmap) {
  auto made = std::make_shared<context>();
  made->kind = context_kind::surface;
  // The selection has to succeed before the object is looked at. A handle of another kind is also
  // refused here, before the context gets a handle of its own.
  if (!select_into(made->bitmap, bitmap) ||
      !std::holds_alternative<bitmap_object>(made->bitmap.object->value)) {
    return dc_handle::none;
  }
  return add_context(std::move(made));
}

// Returns the bitmap that was selected before, or none on failure. Only contexts made by
// `create_surface_dc` are accepted, and choosing the current bitmap again changes nothing.
gdi_handle set_surface_bitmap(dc_handle dc, gdi_handle bitmap) {
  const auto target = find_context(dc);
  const auto object = find_object(bitmap);
  if (!target || target->kind != context_kind::surface || !object ||
      !std::holds_alternative<bitmap_object>(object->value)) {
    return gdi_handle::none;
  }
  const std::scoped_lock guard(target->lock);
  const gdi_handle previous = target->bitmap.handle;
  if (previous == bitmap) return previous;
  return select_into(target->bitmap, bitmap) ? previous : gdi_handle::none;
}

dc_handle create_page_dc(int32_t width, int32_t height, int32_t dots_per_inch_x,
                         int32_t dots_per_inch_y) {
  // `GetDeviceCaps` divides by both values, so neither may be 0.
  if (dots_per_inch_x <= 0 || dots_per_inch_y <= 0) return dc_handle::none;
  // White until drawn on; its pixels are made when something reads them.
  auto pixels = make_surface(width, height, 32, false, false);
  if (!pixels) return dc_handle::none;
  // The record is attached before the surface is moved into the object table. Its presence makes
  // drawing calls keep their items as well as paint.
  pixels->record = std::make_shared<page_record>();
  const gdi_handle page = add_object({std::move(pixels)});
  auto made = std::make_shared<context>();
  made->kind = context_kind::page;
  made->dots_per_inch_x = dots_per_inch_x;
  made->dots_per_inch_y = dots_per_inch_y;
  made->owned_bitmap = page;
  select_into(made->bitmap, page);
  return add_context(std::move(made));
}

// Lends the page's pixels to `work` while the context and the buffer are locked. The locks end
// when `work` returns, so the pointer must not be kept.
bool with_page_pixels(dc_handle dc, page_work work, void* user) {
  const auto target = find_context(dc);
  if (!target || target->kind != context_kind::page || !work) return false;
  const std::scoped_lock guard(target->lock);
  surface& pixels = target->pixels();
  const std::scoped_lock drawing(pixels.pixels);
  // A page starts without memory, so this must come before `top` is read.
  make_pixels(pixels);
  work(user, pixels.top, pixels.width, pixels.height, pixels.stride);
  return true;
}

bool with_bitmap_pixels(gdi_handle bitmap, page_work work, void* user) {
  const auto object = find_object(bitmap);
  const auto* buffer = object ? std::get_if<bitmap_object>(&object->value) : nullptr;
  // `work` is told the size and stride but not the depth, so only 32-bit bitmaps are lent. The
  // stride is negative for a bottom-up one, and `top` is still its first visible row.
  if (!buffer || !*buffer || (*buffer)->bits != 32 || !work) return false;
  surface& pixels = **buffer;
  const std::scoped_lock drawing(pixels.pixels);
  make_pixels(pixels);
  work(user, pixels.top, pixels.width, pixels.height, pixels.stride);
  return true;
}

int GetDeviceCaps(dc_handle dc, int index) {
  const auto target = find_context(dc);
  // An armed fault is used up by this check, even for an index that would read 0 anyway.
  if (!target || caps_zeroed(dc, index)) return 0;
  const std::scoped_lock guard(target->lock);
  const surface& pixels = target->pixels();
  const bool page = target->kind == context_kind::page;
  switch (index) {
    case TECHNOLOGY: return page ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES:
    case PHYSICALWIDTH: return pixels.width;
    case VERTRES:
    case PHYSICALHEIGHT: return pixels.height;
    // Multiplying first keeps the precision: 2480 pixels at 300 dots per inch give 629920 / 300 =
    // 2099 tenths, so 209 millimetres. The result is rounded down.
    case HORZSIZE: return pixels.width * millimetres_per_inch_x10 / target->dots_per_inch_x / 10;
    case VERTSIZE: return pixels.height * millimetres_per_inch_x10 / target->dots_per_inch_y / 10;
    // Reported for every context, even when a 24-bit section is selected.
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case SIZEPALETTE: return 0;
    case LOGPIXELSX: return target->dots_per_inch_x;
    case LOGPIXELSY: return target->dots_per_inch_y;
    default: return 0;
  }
}

int SetBkMode(dc_handle dc, int mode) {
  // Neither mode is 0, so a result of 0 can only mean failure.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return change_state(dc, 0, [&](context& c) { return std::exchange(c.bk_mode, mode); });
}

COLORREF SetBkColor(dc_handle dc, COLORREF colour) {
  return change_state(dc, CLR_INVALID,
                      [&](context& c) { return std::exchange(c.bk_colour, colour); });
}

COLORREF SetTextColor(dc_handle dc, COLORREF colour) {
  return change_state(dc, CLR_INVALID,
                      [&](context& c) { return std::exchange(c.text_colour, colour); });
}

int SetTextCharacterExtra(dc_handle dc, int extra) {
  // 0 and small negative numbers are valid spacings, so failure needs a value far outside them.
  return change_state(dc, 0x80000000,
                      [&](context& c) { return std::exchange(c.char_extra, extra); });
}

int SetStretchBltMode(dc_handle dc, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return change_state(dc, 0, [&](context& c) { return std::exchange(c.stretch_mode, mode); });
}

BOOL MoveToEx(dc_handle dc, int32_t x, int32_t y, POINT* previous) {
  return change_state(dc, 0, [&](context& c) {
    // The old position is handed out before it is overwritten; `previous` may be null.
    if (previous) *previous = c.position;
    c.position = {x, y};
    return 1;
  });
}

}  // namespace gfx
