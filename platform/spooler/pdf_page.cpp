/*
 * Replays a recorded page drawing onto a cairo context. play_page sets the scale, offset and
 * clips, then std::visit hands each item to the play overload for its type. Tiles and pictures
 * become cairo images in image_of, which names them through the caller's picture table so that
 * equal ones are shared between pages. Text goes out as glyphs tied to their characters, or as a
 * one-colour stencil when no font can be made. Errors gather in the context, whose status
 * play_page reads once at the end.
 */
#include "platform/spooler/pdf_page.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/spooler/pdf_fonts.h"

namespace spooler {
namespace {

constexpr double channel = 255.0, wide_channel = 65535.0;
constexpr uint64_t fnv_basis = 0xcbf29ce484222325, fnv_prime = 0x100000001b3;

// Drops one reference only. cairo holds its own on whatever is set as a source or font, so these
// pointers may go out of scope while the context still uses the object.
struct surface_unref {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using surface_ptr = std::unique_ptr<cairo_surface_t, surface_unref>;

struct pattern_unref {
  void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using pattern_ptr = std::unique_ptr<cairo_pattern_t, pattern_unref>;

struct scaled_font_unref {
  void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};

// Splits 0xAARRGGBB into fractions of 1: 0x80FF0000 is full red at 128/255, about half opaque.
// Strokes and text force the top byte to 0xFF before calling this; fills pass their alpha on.
void set_colour(cairo_t* cr, uint32_t argb) {
  cairo_set_source_rgba(cr, (argb >> 16 & 0xFF) / channel, (argb >> 8 & 0xFF) / channel,
                        (argb & 0xFF) / channel, (argb >> 24 & 0xFF) / channel);
}

// FNV-1a over the size, the alpha flag and the pixels. With the size mixed in, a 2 by 8 and a 4 by
// 4 picture of the same pixels start from different input.
uint64_t hash_of(const gfx::page_image& image) {
  uint64_t hash = fnv_basis;
  const auto mix = [&hash](const void* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i)
      hash = (hash ^ static_cast<const uint8_t*>(bytes)[i]) * fnv_prime;
  };
  mix(&image.width, sizeof image.width);
  mix(&image.height, sizeof image.height);
  mix(&image.alpha, sizeof image.alpha);
  mix(image.pixels.data(), image.pixels.size() * sizeof(uint32_t));
  return hash;
}

bool same(const gfx::page_image& a, const gfx::page_image& b) {
  return a.width == b.width && a.height == b.height && a.alpha == b.alpha && a.pixels == b.pixels;
}

// The name of the picture in the document: the same for the same pixels, another for other
// pixels, even of the same hash.
std::string name_of(const std::shared_ptr<const gfx::page_image>& image, picture_names& names) {
  const uint64_t hash = hash_of(*image);
  // Pictures with this hash, in order of arrival. The first gets index 0, and a different one that
  // happens to share the hash gets 1. Entries must stay in place, since the index is part of the
  // name.
  auto& alike = names.seen[hash];
  size_t index = 0;
  while (index < alike.size() && !same(*alike[index], *image)) ++index;
  if (index == alike.size()) alike.push_back(image);
  // The name is raw bytes and may hold zeros, so it has to travel with its length.
  std::string name(sizeof hash + sizeof index, '\0');
  std::memcpy(name.data(), &hash, sizeof hash);
  std::memcpy(name.data() + sizeof hash, &index, sizeof index);
  return name;
}

// The pixels as cairo's image; with `names`, named by what they hold, so that a picture drawn on
// many pages is written into the file once.
surface_ptr image_of(const std::shared_ptr<const gfx::page_image>& picture, picture_names* names) {
  const gfx::page_image& image = *picture;
  surface_ptr made(cairo_image_surface_create(
      image.alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, image.width, image.height));
  // A failed surface is returned as it is; using it as a source puts the context into error, which
  // makes play_page answer false.
  if (cairo_surface_status(made.get()) != CAIRO_STATUS_SUCCESS) return made;
  cairo_surface_flush(made.get());
  uint8_t* rows = cairo_image_surface_get_data(made.get());
  const int stride = cairo_image_surface_get_stride(made.get());
  const size_t row_bytes = static_cast<size_t>(image.width) * sizeof(uint32_t);
  // Rows are packed in the picture but lie a stride apart in cairo's memory, so they are copied
  // one by one. Nothing is converted: with alpha, the pixels must already be premultiplied, as
  // ARGB32 expects.
  for (int32_t y = 0; y < image.height; ++y) {
    std::memcpy(rows + static_cast<size_t>(y) * stride,
                image.pixels.data() + static_cast<size_t>(y) * image.width, row_bytes);
  }
  cairo_surface_mark_dirty(made.get());
  if (!names) return made;
  auto* name = new std::string(name_of(picture, *names));
  if (cairo_surface_set_mime_data(
          made.get(), CAIRO_MIME_TYPE_UNIQUE_ID,
          reinterpret_cast<const unsigned char*>(name->data()), name->size(),
          [](void* data) { delete static_cast<std::string*>(data); },
          name) != CAIRO_STATUS_SUCCESS) {
    // Once the call succeeds cairo owns the name and frees it through the callback; after a
    // failure the callback will not run, so it is freed here.
    delete name;
  }
  return made;
}

// What the items are played onto.
struct player {
  cairo_t* cr;
  picture_names* names;
};

void add_boxes(cairo_t* cr, const std::vector<rectangle>& boxes) {
  for (const rectangle& box : boxes) {
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  }
}

// Paints all the boxes as one path in a single fill, so a half-transparent colour is laid once
// even where boxes overlap. A tile paint without a picture draws nothing.
void play(const player& on, const gfx::page_fill& fill) {
  cairo_t* cr = on.cr;
  const gfx::page_paint& paint = fill.paint;
  pattern_ptr source;
  surface_ptr tile;
  switch (paint.type) {
    case gfx::page_paint::kind::colour: set_colour(cr, paint.argb); break;
    case gfx::page_paint::kind::tile:
      if (!paint.tile) return;
      tile = image_of(paint.tile, on.names);
      source.reset(cairo_pattern_create_for_surface(tile.get()));
      // The pattern repeats from the drawing's origin, not from the box, so neighbouring fills
      // with the same tile line up.
      cairo_pattern_set_extend(source.get(), CAIRO_EXTEND_REPEAT);
      cairo_pattern_set_filter(source.get(), CAIRO_FILTER_NEAREST);
      cairo_set_source(cr, source.get());
      break;
    case gfx::page_paint::kind::gradient:
      source.reset(cairo_pattern_create_linear(paint.x0, paint.y0, paint.x1, paint.y1));
      cairo_pattern_add_color_stop_rgb(source.get(), 0, paint.from[0] / wide_channel,
                                       paint.from[1] / wide_channel, paint.from[2] / wide_channel);
      cairo_pattern_add_color_stop_rgb(source.get(), 1, paint.to[0] / wide_channel,
                                       paint.to[1] / wide_channel, paint.to[2] / wide_channel);
      // Beyond its two end points the gradient goes on in the end colours.
      cairo_pattern_set_extend(source.get(), CAIRO_EXTEND_PAD);
      cairo_set_source(cr, source.get());
      break;
  }
  add_boxes(cr, fill.boxes);
  cairo_fill(cr);
}

void play(const player& on, const gfx::page_stroke& stroke) {
  cairo_t* cr = on.cr;
  if (stroke.points.empty()) return;
  cairo_move_to(cr, stroke.points.front().x, stroke.points.front().y);
  for (size_t i = 1; i < stroke.points.size(); ++i) {
    cairo_line_to(cr, stroke.points[i].x, stroke.points[i].y);
  }
  // Closing joins the last corner with a mitre; an open line instead ends in square caps, each
  // reaching half the width past its end point.
  if (stroke.closed) cairo_close_path(cr);
  cairo_set_line_width(cr, stroke.width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  set_colour(cr, 0xFF000000 | stroke.colour);
  cairo_stroke(cr);
}

void play(const player& on, const gfx::page_picture& picture) {
  cairo_t* cr = on.cr;
  if (!picture.image || picture.image->width <= 0 || picture.image->height <= 0) return;
  const gfx::page_image& image = *picture.image;
  const int32_t width = picture.to.right - picture.to.left;
  const int32_t height = picture.to.bottom - picture.to.top;
  // Empty targets and, above, empty images are dropped before they can give a zero scale, which
  // cairo treats as an error.
  if (width <= 0 || height <= 0) return;
  const surface_ptr pixels = image_of(picture.image, on.names);
  cairo_save(cr);
  cairo_translate(cr, picture.to.left, picture.to.top);
  cairo_rectangle(cr, 0, 0, width, height);
  // The clip is set in page dots before scaling, so smoothing cannot bleed past the target
  // rectangle.
  cairo_clip(cr);
  // From here one unit is one image pixel: 100 pixels across 200 dots give a scale of 2.
  cairo_scale(cr, static_cast<double>(width) / image.width,
              static_cast<double>(height) / image.height);
  if (picture.flip_x) {
    // Moves to the far edge, then mirrors, still in image pixels: with a width of 100, x = 0 lands
    // at 100 and x = 100 at 0. The vertical flip works likewise.
    cairo_translate(cr, image.width, 0);
    cairo_scale(cr, -1, 1);
  }
  if (picture.flip_y) {
    cairo_translate(cr, 0, image.height);
    cairo_scale(cr, 1, -1);
  }
  // cairo fixes a source to the transform in force when it is set, so this must follow the scaling
  // and flips.
  cairo_set_source_surface(cr, pixels.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr),
                           picture.smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  if (picture.opacity == 0xFF) {
    cairo_paint(cr);
  } else {
    cairo_paint_with_alpha(cr, picture.opacity / channel);
  }
  cairo_restore(cr);
}

// cairo's A1 pixels are the bits of 32-bit words in the machine's order: the first pixel is the
// lowest bit on a little-endian machine.
uint32_t a1_bit(int32_t x) {
  constexpr int word_bits = 32;
  const int bit = x % word_bits;
  return std::endian::native == std::endian::little ? 1u << bit : 1u << (word_bits - 1 - bit);
}

// The ink of a picture (where its alpha is not 0) as a stencil of one colour.
void play_ink(cairo_t* cr, const gfx::page_picture& picture, uint32_t colour) {
  if (!picture.image) return;
  const gfx::page_image& image = *picture.image;
  const surface_ptr stencil(cairo_image_surface_create(CAIRO_FORMAT_A1, image.width, image.height));
  if (cairo_surface_status(stencil.get()) != CAIRO_STATUS_SUCCESS) return;
  cairo_surface_flush(stencil.get());
  uint8_t* rows = cairo_image_surface_get_data(stencil.get());
  const int stride = cairo_image_surface_get_stride(stencil.get());
  std::memset(rows, 0, static_cast<size_t>(stride) * image.height);
  for (int32_t y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * stride);
    for (int32_t x = 0; x < image.width; ++x) {
      // Any alpha above 0 sets the bit, so soft edges become solid. Pixel 33 goes into the second
      // word of its row.
      if (image.pixels[static_cast<size_t>(y) * image.width + x] >> 24) row[x / 32] |= a1_bit(x);
    }
  }
  cairo_surface_mark_dirty(stencil.get());
  set_colour(cr, 0xFF000000 | colour);
  // The stencil is not scaled: one pixel covers one dot, and only the left and top of the target
  // are used.
  cairo_mask_surface(cr, stencil.get(), picture.to.left, picture.to.top);
}

// The size, lean and turn of the run's face, as a font matrix in the page's dots.
cairo_matrix_t font_matrix(const gfx::page_text& run) {
  cairo_matrix_t shape, turn, both;
  // y runs downwards, so the minus sign leans the tops to the right: with a slant of 0.2 and em_y
  // of 100, a point one em above the baseline moves 20 dots.
  cairo_matrix_init(&shape, run.em_x, 0, -run.slant * run.em_y, run.em_y, 0, 0);
  // cairo's positive angles turn clockwise on a page whose y runs down; the negation makes a
  // positive run.angle turn the other way, in radians.
  cairo_matrix_init_rotate(&turn, -run.angle);
  // The first matrix applies first: the letters are sized and slanted along their own baseline,
  // then turned.
  cairo_matrix_multiply(&both, &shape, &turn);
  return both;
}

void play(const player& on, const gfx::page_text& run) {
  cairo_t* cr = on.cr;
  // The face belongs to the cache behind pdf_face and must not be destroyed here. If it is null,
  // font stays empty and the fallback below draws the run.
  cairo_font_face_t* face = pdf_face(run.face_file, run.face_index, run.synthetic_bold);
  const cairo_matrix_t matrix = font_matrix(run);
  std::unique_ptr<cairo_scaled_font_t, scaled_font_unref> font;
  if (face) {
    cairo_matrix_t device;
    // A scaled font is made for one transform and has to match the context's, so the current one
    // is read here, with the page scale in it.
    cairo_get_matrix(cr, &device);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting is off for shapes and metrics, so glyphs keep their outlines at any size and are not
    // fitted to a pixel grid.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    font.reset(cairo_scaled_font_create(face, &matrix, &device, options));
    cairo_font_options_destroy(options);
  }
  if (!font || cairo_scaled_font_status(font.get()) != CAIRO_STATUS_SUCCESS) {
    // Never a missing line: the run as the pixels have it.
    if (const auto picture = gfx::text_run_picture(run)) play_ink(cr, *picture, run.colour);
    return;
  }
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  glyphs.reserve(run.glyphs.size());
  size_t bytes = 0;
  for (size_t i = 0; i < run.glyphs.size(); ++i) {
    glyphs.push_back({run.glyphs[i].index, run.glyphs[i].x, run.glyphs[i].y});
    // One cluster is made for each glyph. A missing length counts as 0, which keeps the two lists
    // equally long; the check below then chooses plain glyphs.
    const int length = i < run.cluster_bytes.size() ? run.cluster_bytes[i] : 0;
    clusters.push_back({length, 1});
    bytes += static_cast<size_t>(std::max(0, length));
  }
  cairo_set_scaled_font(cr, font.get());
  set_colour(cr, 0xFF000000 | run.colour);
  // Each glyph says which characters it shows, so that the text can be read back; a run whose
  // characters do not match its glyphs is written as glyphs alone rather than failing the page.
  if (bytes != run.utf8.size() || run.cluster_bytes.size() != run.glyphs.size()) {
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    return;
  }
  cairo_show_text_glyphs(cr, run.utf8.data(), static_cast<int>(run.utf8.size()), glyphs.data(),
                         static_cast<int>(glyphs.size()), clusters.data(),
                         static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

// Lets such a clip count as none. An empty list is not the whole page: it clips everything away.
bool whole_page(const std::vector<rectangle>& clip, const gfx::page_drawing& drawing) {
  return clip.size() == 1 && clip[0].left <= 0 && clip[0].top <= 0 &&
         clip[0].right >= drawing.width && clip[0].bottom >= drawing.height;
}

}  // namespace

bool play_page(cairo_t* cr, const gfx::page_drawing& drawing, const printer_page& page,
               picture_names* names) {
  const player on{cr, names};
  cairo_save(cr);
  const double scale = points_per_inch / page.resolution;
  cairo_scale(cr, scale, scale);
  // Follows the scale, so the offsets are in dots, as are all the coordinates the items use.
  cairo_translate(cr, page.offset_x, page.offset_y);
  cairo_rectangle(cr, 0, 0, drawing.width, drawing.height);
  cairo_clip(cr);
  // Items that share a clip are drawn inside one.
  const std::vector<rectangle>* clipped = nullptr;
  for (const gfx::page_item& item : drawing.items) {
    const std::vector<rectangle>* clip =
        item.clip && !whole_page(*item.clip, drawing) ? item.clip.get() : nullptr;
    // Clips are compared by address, so items share one only if they point to the same list. cairo
    // can only narrow a clip, so the old one is undone before the next is set.
    if (clip != clipped) {
      if (clipped) cairo_restore(cr);
      clipped = clip;
      if (clip) {
        cairo_save(cr);
        add_boxes(cr, *clip);
        cairo_clip(cr);
      }
    }
    // Each play must leave the path empty and the transform as it found it, or the next item would
    // be drawn wrongly.
    std::visit([&on](const auto& what) { play(on, what); }, item.what);
  }
  if (clipped) cairo_restore(cr);
  cairo_restore(cr);
  // A context keeps its first error and ignores later drawing, so this one check covers the items
  // before it.
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace spooler
