// Copies between contexts, from DIBs, with alpha and with a transparent colour.
#include <algorithm>

#include "platform/gfx/dib.h"
#include "platform/gfx/page_record.h"

namespace gfx {
namespace {

constexpr uint32_t opaque = 0xFF000000;
constexpr uint32_t colour_bits = 0xFFFFFF;

void mirror(image32& image, bool across, bool down) {
  if (across) {
    for (int32_t y = 0; y < image.height; ++y) {
      std::reverse(image.data.begin() + y * image.width,
                   image.data.begin() + (y + 1) * image.width);
    }
  }
  if (down) {
    for (int32_t y = 0; y < image.height / 2; ++y) {
      std::swap_ranges(image.data.begin() + y * image.width,
                       image.data.begin() + (y + 1) * image.width,
                       image.data.begin() + (image.height - 1 - y) * image.width);
    }
  }
}

// A destination and a source rectangle, either of which may be given with negative sides: the
// picture is then mirrored in that direction. A negative side counts back from the pixel at its
// position: x 3 and width -2 are the columns 2 and 3.
struct stretch_request {
  int32_t x, y, width, height;
  int32_t source_x, source_y, source_width, source_height;

  bool mirrored_across() const { return (width < 0) != (source_width < 0); }
  bool mirrored_down() const { return (height < 0) != (source_height < 0); }
  static std::pair<int32_t, int32_t> span(int32_t at, int32_t length) {
    return length < 0 ? std::pair{at + length + 1, at + 1} : std::pair{at, at + length};
  }
  static rectangle box(int32_t at_x, int32_t at_y, int32_t w, int32_t h) {
    const auto [left, right] = span(at_x, w);
    const auto [top, bottom] = span(at_y, h);
    return {left, top, right, bottom};
  }
  rectangle target() const { return box(x, y, width, height); }
  rectangle from() const { return box(source_x, source_y, source_width, source_height); }
  bool empty() const { return !width || !height || !source_width || !source_height; }
};

// The source as it lands on the destination: scaled, mirrored, at the target's size.
image32 staged(const image32& source, const stretch_request& request, int mode) {
  const rectangle target = request.target();
  image32 out =
      stretch(source, request.from(), target.right - target.left, target.bottom - target.top, mode);
  mirror(out, request.mirrored_across(), request.mirrored_down());
  return out;
}

// Draws from the source context's pixels through `draw`, both contexts and buffers locked; a page
// that is the source has its pixels made.
template <typename Draw>
BOOL from_context(std::string_view call, dc_handle dc, dc_handle source, Draw draw) {
  const auto target = find_context(dc);
  const auto from = find_context(source);
  if (!target || !from || fault_here(call, dc)) return 0;
  const lock_pair contexts(target->lock, &from->lock);
  const lock_pair buffers(target->pixels().pixels, &from->pixels().pixels);
  make_pixels(from->pixels());
  return draw(*target, *from);
}

// Lays `picked`, the part `request.from()` of a source, as the request asks. A page keeps a copy
// as the picture at its own size, placed and mirrored as asked, and paints from that copy when its
// pixels are made; any other operation is kept as the pixels it leaves.
void lay_blit(context& target, image32 picked, const stretch_request& request, uint32_t rop) {
  const rectangle part = request.from();
  const rectangle box = request.target();
  stretch_request local = request;
  local.source_x -= part.left, local.source_y -= part.top;
  const auto paint = [local, box, rop](context& on, const image32& source) {
    image32 landed = staged(source, local, on.stretch_mode);
    const auto brush = selected_pattern(on);
    raster_op(on, on.drawable(box), rop, brush ? &*brush : nullptr, &landed, {box.left, box.top});
  };
  page_record* page = record_of(target);
  if (!page) return paint(target, picked);
  if (rop != SRCCOPY) {
    return paint_from_pixels(target, target.drawable(box), [&](context& on) { paint(on, picked); });
  }
  page_picture picture = picture_of(picked, false, box);
  picture.flip_x = request.mirrored_across();
  picture.flip_y = request.mirrored_down();
  picture.smooth = target.stretch_mode == HALFTONE;
  const std::shared_ptr<const page_image> kept = picture.image;
  keep_item(*page, target.drawable(), std::move(picture));
  paint_or_keep(target, [kept, paint](context& on) { paint(on, image32_of(*kept)); });
}

bool within(const rectangle& part, const surface& pixels) {
  return part.left >= 0 && part.top >= 0 && part.right <= pixels.width &&
         part.bottom <= pixels.height;
}

}  // namespace

BOOL BitBlt(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height, dc_handle source,
            int32_t source_x, int32_t source_y, uint32_t rop) {
  return StretchBlt(dc, x, y, width, height, source, source_x, source_y, width, height, rop);
}

BOOL StretchBlt(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height, dc_handle source,
                int32_t source_x, int32_t source_y, int32_t source_width, int32_t source_height,
                uint32_t rop) {
  if (!uses_source(rop)) return PatBlt(dc, x, y, width, height, rop);
  const stretch_request request{x,        y,        width,        height,
                                source_x, source_y, source_width, source_height};
  return from_context("StretchBlt", dc, source, [&](context& target, context& from) {
    if (request.empty()) return 1;
    lay_blit(target, read_pixels(from.pixels(), request.from()), request, rop);
    return 1;
  });
}

int StretchDIBits(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                  int32_t source_x, int32_t source_y, int32_t source_width, int32_t source_height,
                  const void* bits, const BITMAPINFO* info, uint32_t usage, uint32_t rop) {
  const auto target = find_context(dc);
  if (!target || !bits || fault_here("StretchDIBits", dc)) return 0;
  const auto picture = decode_dib(info, bits, usage);
  if (!picture) return 0;
  stretch_request request{x, y, width, height, source_x, source_y, source_width, source_height};
  // A bottom-up bitmap counts its rows from the bottom.
  if (dib_bottom_up(info)) {
    request.source_y = picture->height - source_y - source_height;
  }
  const std::scoped_lock guard(target->lock);
  const std::scoped_lock pixels_guard(target->pixels().pixels);
  if (request.empty()) return std::abs(source_height);
  const rectangle part = request.from();
  lay_blit(*target, stretch(*picture, part, part.right - part.left, part.bottom - part.top, 0),
           request, rop);
  return std::abs(source_height);
}

namespace {

// Lays a source over the destination, as `AlphaBlend` and `TransparentBlt` do: the source must lie
// inside its bitmap and no side may be negative. `prepare` turns the source's pixels, scaled to
// the destination, into premultiplied ones; they are laid with `constant_alpha`.
template <typename Prepare>
BOOL lay_over(std::string_view call, dc_handle dc, dc_handle source, const stretch_request& request,
              bool with_alpha, uint8_t constant_alpha, Prepare prepare) {
  if (request.width < 0 || request.height < 0 || request.source_width < 0 ||
      request.source_height < 0) {
    return 0;
  }
  return from_context(call, dc, source, [&](context& target, context& from) {
    const rectangle part = request.from();
    if (!within(part, from.pixels())) return 0;
    if (request.empty()) return 1;
    stretch_request local = request;
    local.source_x = local.source_y = 0;
    const bool alpha = with_alpha && from.pixels().bits == 32;
    // Each pixel is prepared before it is scaled: the nearest pixel is taken, so it is the same.
    image32 picked = read_pixels(from.pixels(), part, alpha);
    for (uint32_t& pixel : picked.data) pixel = prepare(pixel, alpha);
    const rectangle box = request.target();
    const auto paint = [local, box, constant_alpha](context& on, const image32& source) {
      image32 landed = staged(source, local, COLORONCOLOR);
      blend_image(on, on.drawable(box), landed, {box.left, box.top}, constant_alpha);
    };
    page_record* page = record_of(target);
    if (!page) {
      paint(target, picked);
      return 1;
    }
    page_picture picture = picture_of(picked, true, box);
    picture.opacity = constant_alpha;
    const std::shared_ptr<const page_image> kept = picture.image;
    keep_item(*page, target.drawable(), std::move(picture));
    paint_or_keep(target, [kept, paint](context& on) { paint(on, image32_of(*kept)); });
    return 1;
  });
}

}  // namespace

BOOL AlphaBlend(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height, dc_handle source,
                int32_t source_x, int32_t source_y, int32_t source_width, int32_t source_height,
                BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER) return 0;
  return lay_over("AlphaBlend", dc, source,
                  {x, y, width, height, source_x, source_y, source_width, source_height},
                  blend.AlphaFormat & AC_SRC_ALPHA, blend.SourceConstantAlpha,
                  [](uint32_t pixel, bool alpha) { return alpha ? pixel : pixel | opaque; });
}

BOOL TransparentBlt(dc_handle dc, int32_t x, int32_t y, int32_t width, int32_t height,
                    dc_handle source, int32_t source_x, int32_t source_y, int32_t source_width,
                    int32_t source_height, COLORREF transparent) {
  const uint32_t key = to_pixel(transparent);
  return lay_over("TransparentBlt", dc, source,
                  {x, y, width, height, source_x, source_y, source_width, source_height}, false,
                  0xFF, [key](uint32_t pixel, bool) {
                    pixel &= colour_bits;
                    return pixel == key ? 0 : pixel | opaque;
                  });
}

}  // namespace gfx
