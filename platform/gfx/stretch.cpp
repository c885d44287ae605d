// Scaling a source to the size it is drawn at.
#include "platform/gfx/paint.h"

namespace gfx {
namespace {

// Gives the filter 16 sampling phases per axis, 2 to the power 4.
constexpr int subsample_bits = 4;

// The result has the size of `from` even where that reaches past the source; pixels out there are
// not written and keep the value a new image32 starts with.
image32 crop(const image32& source, const rectangle& from) {
  image32 out(from.right - from.left, from.bottom - from.top);
  for (int32_t y = 0; y < out.height; ++y) {
    const int32_t at_y = from.top + y;
    if (at_y < 0 || at_y >= source.height) continue;
    for (int32_t x = 0; x < out.width; ++x) {
      const int32_t at_x = from.left + x;
      if (at_x >= 0 && at_x < source.width) out.at(x, y) = source.at(at_x, at_y);
    }
  }
  return out;
}

// Pixel i of the target samples the source pixel under its centre.
image32 nearest(const image32& source, int32_t width, int32_t height) {
  image32 out(width, height);
  for (int32_t y = 0; y < height; ++y) {
    // Doubling keeps the half-pixel centre in integers, and 64 bits keep the product from
    // overflowing. From 2 rows to 4, rows 0 to 3 read 0, 0, 1, 1; from 4 to 1, row 0 reads 2. The
    // quotient stays below source.height.
    const auto from_y = static_cast<int32_t>((2 * int64_t{y} + 1) * source.height / (2 * height));
    for (int32_t x = 0; x < width; ++x) {
      const auto from_x = static_cast<int32_t>((2 * int64_t{x} + 1) * source.width / (2 * width));
      out.at(x, y) = source.at(from_x, from_y);
    }
  }
  return out;
}

// Each target pixel averages the source pixels it covers when shrinking, and interpolates between
// its neighbours when growing; the edges are repeated outward, so that they keep their colour.
image32 halftone(image32& source, int32_t width, int32_t height) {
  image32 out(width, height);
  const double scale_x = static_cast<double>(source.width) / width;
  const double scale_y = static_cast<double>(source.height) / height;
  // Chosen per axis, as one may shrink while the other grows. A scale is source pixels per target
  // pixel, so above 1 means shrinking.
  const auto reconstruct = [](double scale) {
    return scale > 1 ? PIXMAN_KERNEL_IMPULSE : PIXMAN_KERNEL_LINEAR;
  };
  const auto sample = [](double scale) {
    return scale > 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE;
  };
  int count = 0;
  pixman_fixed_t* parameters = pixman_filter_create_separable_convolution(
      &count, pixman_double_to_fixed(scale_x), pixman_double_to_fixed(scale_y),
      reconstruct(scale_x), reconstruct(scale_y), sample(scale_x), sample(scale_y), subsample_bits,
      subsample_bits);
  const image_ptr from = source.wrap();
  const image_ptr to = out.wrap();
  pixman_transform_t transform;
  // pixman's transform maps target positions to source positions, so it takes source over target,
  // not the inverse.
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(scale_x),
                              pixman_double_to_fixed(scale_y));
  pixman_image_set_transform(from.get(), &transform);
  pixman_image_set_repeat(from.get(), PIXMAN_REPEAT_PAD);
  pixman_image_set_filter(from.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, parameters, count);
  // Setting the filter copies the parameters, so they can be freed before the composite runs.
  free(parameters);
  pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0, width,
                           height);
  return out;
}

}  // namespace

image32 stretch(const image32& source, const rectangle& from, int32_t width, int32_t height,
                int mode) {
  // Cropping first makes the halftone filter repeat the edge of `from` and keeps source pixels
  // outside it from bleeding in.
  image32 part = crop(source, from);
  if (part.width == width && part.height == height) return part;
  // An empty part has no pixel to sample, so the target-sized image is returned as constructed.
  if (part.width <= 0 || part.height <= 0) return image32(width, height);
  return mode == HALFTONE ? halftone(part, width, height) : nearest(part, width, height);
}

}  // namespace gfx
