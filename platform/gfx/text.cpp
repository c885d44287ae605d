// Text: fonts made from a LOGFONT, their metrics, and characters drawn without anti-aliasing.
// `TextOutA` puts the top-left of the text's cell at (x, y); its ink stays inside the cell.
#include <strings.h>
#include <cmath>
#include <cstring>

#include "platform/gfx/font_face.h"
#include "platform/gfx/page_record.h"

namespace gfx {
namespace {

constexpr uint8_t tmpf_variable_pitch = 0x1;  // set for a face that is NOT fixed-pitch
constexpr uint8_t tmpf_truetype = 0x4;
// 1800 tenths of a degree are half a turn, or pi radians, so an escapement of 900 becomes pi / 2.
constexpr double tenths_of_degree = 3.14159265358979323846 / 1800;
constexpr double italic_slant = 0.2126;  // as the font engine leans a synthetic italic
constexpr double em_units = 64;          // FreeType's 26.6 sizes
constexpr char32_t replacement_character = 0xFFFD;

// Runs `read` with the context and its selected font while holding the context's lock, and passes
// its answer on. An unknown context or an empty font gives 0 without calling `read`, so 0 has to
// mean failure to the callers.
template <typename Read>
BOOL with_font(dc_handle dc, Read read) {
  const auto target = find_context(dc);
  if (!target) return 0;
  const std::scoped_lock guard(target->lock);
  const auto& font = std::get<std::shared_ptr<font_object>>(target->font.object->value);
  if (!font) return 0;
  return read(*target, *font);
}

// The view refers to the caller's bytes and copies nothing. Testing the count first keeps a
// negative one from turning into a huge size.
std::string_view text_of(const char* text, int count) {
  return text && count > 0 ? std::string_view(text, count) : std::string_view();
}

// Sums each glyph's advance plus the extra, the last glyph included: advances of 6, 6 and 6 with
// an extra of 5 give 33. A negative extra can bring the sum to 0 or below, which keep_text allows
// for.
int32_t text_width(const font_object& font, std::string_view text, int extra) {
  int32_t width = 0;
  for_each_glyph(font, text, false, [&](const glyph& one) { width += one.advance + extra; });
  return width;
}

// The rows of a monochrome glyph bitmap as boxes, its top-left at (x, y).
void add_ink(std::vector<pixman_box32_t>& boxes, const glyph& one, int32_t x, int32_t y) {
  for (int32_t row = 0; row < one.rows; ++row) {
    const uint8_t* bits = one.bits + static_cast<ptrdiff_t>(row) * one.pitch;
    for (int32_t column = 0; column < one.width;) {
      // The leftmost pixel is the highest bit of its byte. Neighbouring inked pixels become one
      // box: the row 01100100 at x = 10, y = 5 gives {11, 5, 13, 6} and {15, 5, 16, 6}.
      const auto inked = [&](int32_t c) { return bits[c / 8] >> (7 - c % 8) & 1; };
      if (!inked(column)) {
        ++column;
        continue;
      }
      const int32_t start = column;
      while (column < one.width && inked(column)) ++column;
      boxes.push_back({x + start, y + row, x + column, y + row + 1});
    }
  }
}

// A full turn is 3600 tenths of a degree, so 0, 3600 and -3600 are upright but 1800 is not. Only
// upright text is limited to its cell and gets a background, an underline or a strike-out.
bool upright(const font_object& font) { return font.logfont.lfEscapement % 3600 == 0; }

// Where each character's origin on the baseline lies, the top-left of the text's cell at (x, y):
// along the escapement, `pen` dots on.
POINT origin_of(const font_object& font, int32_t x, int32_t y, int32_t pen) {
  // The pen moves along the baseline and the ascent leads from the cell's top down to it; both are
  // turned together. As y grows downwards, the sine is subtracted there. With (x, y) = (20, 100),
  // an ascent of 14 and a pen of 10, an escapement of 0 gives (30, 114) and one of 900 gives (34,
  // 90).
  const double angle = font.logfont.lfEscapement * tenths_of_degree;
  const double c = std::cos(angle), s = std::sin(angle);
  const double along = pen, down = font.ascent;
  // Each origin is rounded from the unrounded turn of the whole pen distance, so rounding errors
  // do not add up along the text.
  return {x + static_cast<int32_t>(std::lround(along * c + down * s)),
          y + static_cast<int32_t>(std::lround(down * c - along * s))};
}

// The boxes of the ink of the text's characters.
std::vector<pixman_box32_t> glyph_ink(const font_object& font, int32_t x, int32_t y,
                                      std::string_view characters, int extra) {
  std::vector<pixman_box32_t> boxes;
  int32_t pen = 0;
  for_each_glyph(font, characters, true, [&](const glyph& one) {
    const POINT origin = origin_of(font, x, y, pen);
    // `top` counts upwards from the baseline, hence the subtraction. A glyph without a bitmap adds
    // no boxes but still moves the pen below.
    if (one.bits) add_ink(boxes, one, origin.x + one.left, origin.y - one.top);
    pen += one.advance + extra;
  });
  return boxes;
}

// The underline and the strike-out of upright text `width` wide, as the font has them.
std::vector<pixman_box32_t> text_lines(const font_object& font, int32_t x, int32_t y,
                                       int32_t width) {
  std::vector<pixman_box32_t> lines;
  // The lines are level boxes, which cannot follow a turned baseline.
  if (!upright(font)) return lines;
  if (font.logfont.lfUnderline) {
    lines.push_back(
        {x, y + font.underline_top, x + width, y + font.underline_top + font.underline_rows});
  }
  if (font.logfont.lfStrikeOut) {
    lines.push_back(
        {x, y + font.strikeout_top, x + width, y + font.strikeout_top + font.strikeout_rows});
  }
  return lines;
}

// The pixels of `TextOutA`, with the state the context has.
void paint_text(context& target, int32_t x, int32_t y, std::string_view characters) {
  const font_object& font = target.font_value();
  const int extra = target.char_extra;
  const int32_t width = text_width(font, characters, extra);
  const rectangle cell{x, y, x + width, y + font.cell};
  // This region is what keeps upright ink inside its cell, since the glyph boxes themselves may
  // reach beyond it. Turned text leaves the level cell, so it gets the drawable region without
  // that limit.
  region_value ink = upright(font) ? target.drawable(cell) : target.drawable();
  // The background has to be filled before the ink, or it would cover the characters.
  if (upright(font) && target.bk_mode == OPAQUE) {
    fill_region(target, ink, to_pixel(target.bk_colour));
  }
  std::vector<pixman_box32_t> boxes = glyph_ink(font, x, y, characters, extra);
  for (const pixman_box32_t& line : text_lines(font, x, y, width)) boxes.push_back(line);
  // Characters and lines are joined into one region first, so a pixel where they overlap is filled
  // only once, and then cut to what may be drawn.
  region_value drawn;
  drawn.set_boxes(boxes.data(), static_cast<int>(boxes.size()));
  drawn.intersect(ink);
  fill_region(target, drawn, to_pixel(target.text_colour));
}

// Writes one to three bytes, so the code has to be below 0x10000. For example 0xE9 becomes C3 A9,
// and 0x20AC becomes E2 82 AC.
void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The run as a page keeps it: each glyph at the origin that the pixels give it.
page_text text_run(const std::shared_ptr<font_object>& font, const context& target, int32_t x,
                   int32_t y, std::string_view characters) {
  page_text run;
  run.face_file = font->file;
  run.face_index = font->index;
  // Sizes in 26.6 form count 64ths, so 1280 becomes 20.
  run.em_x = font->em_x / em_units;
  run.em_y = font->em_y / em_units;
  run.synthetic_bold = font->synthetic_bold;
  run.slant = font->synthetic_italic ? italic_slant : 0;
  run.angle = font->logfont.lfEscapement * tenths_of_degree;
  run.colour = to_pixel(target.text_colour);
  // The font, bytes, position and extra are what text_run_picture needs to work out the same ink
  // again.
  run.font = font;
  run.bytes = characters;
  run.x = x;
  run.y = y;
  run.extra = target.char_extra;
  // Has to hold an entry for each glyph visited below, in the same order, because `at` indexes it
  // without a check.
  const std::vector<character_glyph> glyphs = glyphs_of(*font, characters);
  size_t at = 0;
  int32_t pen = 0;
  for_each_glyph(*font, characters, false, [&](const glyph& one) {
    const character_glyph& character = glyphs[at++];
    const POINT origin = origin_of(*font, x, y, pen);
    run.glyphs.push_back({character.index, double(origin.x), double(origin.y)});
    const size_t before = run.utf8.size();
    // Control characters have no meaning as text.
    const bool control = character.code < 0x20 || (character.code >= 0x7F && character.code < 0xA0);
    append_utf8(run.utf8, control ? replacement_character : character.code);
    // Records how many bytes of `utf8` belong to this glyph: 1 for "A", 3 for a control character,
    // whose replacement takes three bytes.
    run.cluster_bytes.push_back(static_cast<int>(run.utf8.size() - before));
    pen += one.advance + run.extra;
  });
  return run;
}

// What a page keeps of `TextOutA`: the background, the run, the underline and strike-out.
void keep_text(page_record& page, const context& target, int32_t x, int32_t y,
               std::string_view characters) {
  const auto& font = std::get<std::shared_ptr<font_object>>(target.font.object->value);
  const int32_t width = text_width(*font, characters, target.char_extra);
  const rectangle cell{x, y, x + width, y + font->cell};
  // The same choice of region as in paint_text, so that the page and the pixels are limited alike.
  const region_value within = upright(*font) ? target.drawable(cell) : target.drawable();
  const uint32_t ink = to_pixel(target.text_colour) | opaque_pixel;
  // Unlike paint_text, this checks the width too, so no background item is kept for a cell without
  // area.
  if (upright(*font) && target.bk_mode == OPAQUE && width > 0) {
    keep_item(page, within, fill_of({cell}, to_pixel(target.bk_colour) | opaque_pixel));
  }
  // The run does not depend on the width: with a negative extra the characters can have ink
  // although their advances sum to 0 or less. Only the lines after it need a positive width.
  if (!characters.empty()) keep_item(page, within, text_run(font, target, x, y, characters));
  if (width <= 0) return;
  for (const pixman_box32_t& line : text_lines(*font, x, y, width)) {
    keep_item(page, within, fill_of({{line.x1, line.y1, line.x2, line.y2}}, ink));
  }
}

}  // namespace

gdi_handle CreateFontIndirectA(const LOGFONTA* logfont) {
  if (!logfont || fault_here("CreateFontIndirectA", dc_handle::none)) return gdi_handle::none;
  auto font = make_font(*logfont);
  // When make_font yields no font, no object is added and the caller gets the none handle.
  return font ? add_object({std::move(font)}) : gdi_handle::none;
}

int GetTextFaceA(dc_handle dc, int size, char* face) {
  return with_font(dc, [&](context&, const font_object& font) -> int {
    // Asking without a buffer counts the terminator, while a copy does not: for "ARIAL" the
    // answers are 6 and 5.
    if (!face) return static_cast<int>(font.name.size()) + 1;
    if (size <= 0) return 0;
    // The size is at least 1 here, so the subtraction cannot wrap around, and one byte stays free
    // for the terminator. "ARIAL" in a buffer of 4 becomes "ARI" and the answer is 3.
    const size_t length = std::min(font.name.size(), static_cast<size_t>(size - 1));
    std::memcpy(face, font.name.data(), length);
    face[length] = 0;
    return static_cast<int>(length);
  });
}

BOOL GetTextMetricsA(dc_handle dc, TEXTMETRICA* metrics) {
  if (!metrics || fault_here("GetTextMetricsA", dc)) return 0;
  return with_font(dc, [&](context&, const font_object& font) {
    const LOGFONTA& asked = font.logfont;
    *metrics = {};
    metrics->tmHeight = font.cell;
    metrics->tmAscent = font.ascent;
    metrics->tmDescent = font.descent;
    metrics->tmInternalLeading = font.internal_leading;
    metrics->tmExternalLeading = font.external_leading;
    metrics->tmAveCharWidth = font.average_width;
    metrics->tmMaxCharWidth = font.max_width;
    // A weight of 0 in the LOGFONT leaves the choice open, so the normal weight is reported.
    metrics->tmWeight = asked.lfWeight ? asked.lfWeight : FW_NORMAL;
    metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = screen_resolution;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = 0x20;
    metrics->tmItalic = asked.lfItalic;
    metrics->tmUnderlined = asked.lfUnderline;
    metrics->tmStruckOut = asked.lfStrikeOut;
    // The pitch bit comes from the face in use, but the family in the upper four bits is repeated
    // from what the caller asked for.
    metrics->tmPitchAndFamily =
        static_cast<uint8_t>((font.fixed_pitch ? 0 : tmpf_variable_pitch) | tmpf_truetype |
                             (asked.lfPitchAndFamily & 0xF0));
    metrics->tmCharSet = asked.lfCharSet;
    return 1;
  });
}

// Measures with the same text_width and cell height that paint_text uses, so the size equals the
// cell of upright text. Empty text gives a width of 0 but still the full cell height.
BOOL GetTextExtentPoint32A(dc_handle dc, const char* text, int count, SIZE* size) {
  if (!size || fault_here("GetTextExtentPoint32A", dc)) return 0;
  return with_font(dc, [&](context& target, const font_object& font) {
    *size = {text_width(font, text_of(text, count), target.char_extra), font.cell};
    return 1;
  });
}

BOOL TextOutA(dc_handle dc, int32_t x, int32_t y, const char* text, int count) {
  if (fault_here("TextOutA", dc)) return 0;
  return with_font(dc, [&](context& target, const font_object&) {
    const std::string_view characters = text_of(text, count);
    // Taken after the context's lock, which with_font already holds; both stay held until the text
    // is painted or kept.
    const std::scoped_lock pixels_guard(target.pixels().pixels);
    page_record* page = record_of(target);
    if (!page) {
      paint_text(target, x, y, characters);
      return 1;
    }
    keep_text(*page, target, x, y, characters);
    // The closure owns a copy of the characters, as the view would dangle once the caller's buffer
    // is gone. Colours, font and mode are not captured: paint_text reads them from the context it
    // is handed.
    paint_or_keep(target, [x, y, kept = std::string(characters)](context& on) {
      paint_text(on, x, y, kept);
    });
    return 1;
  });
}

// Redraws a kept run as a picture just large enough for its ink. Only the characters are included,
// because keep_text stores the underline and strike-out as items of their own. A run without a
// font or without ink, such as one of spaces, gives no picture.
std::optional<page_picture> text_run_picture(const page_text& run) {
  if (!run.font) return std::nullopt;
  const std::vector<pixman_box32_t> boxes =
      glyph_ink(*run.font, run.x, run.y, run.bytes, run.extra);
  if (boxes.empty()) return std::nullopt;
  region_value ink;
  ink.set_boxes(boxes.data(), static_cast<int>(boxes.size()));
  const rectangle box = bounds(ink);
  // Starts fully transparent, and only inked pixels are set below.
  image32 picture(box.right - box.left, box.bottom - box.top, 0);
  // Whatever the top byte of the run's colour holds is dropped and replaced by full opacity.
  const uint32_t colour = (run.colour & 0xFFFFFF) | opaque_pixel;
  int count = 0;
  const pixman_box32_t* parts = pixman_region32_rectangles(ink.get(), &count);
  for (int i = 0; i < count; ++i) {
    for (int32_t row = parts[i].y1; row < parts[i].y2; ++row) {
      for (int32_t column = parts[i].x1; column < parts[i].x2; ++column) {
        // The boxes are in page coordinates and the picture starts at its own corner: with bounds
        // from (30, 40), the pixel at (33, 41) goes to (3, 1).
        picture.at(column - box.left, row - box.top) = colour;
      }
    }
  }
  return picture_of(picture, true, box);
}

// Calls back once for each matching family until the callback answers 0. The result is the
// callback's last answer, or 1 if no family matched, so 1 alone does not prove that a face exists.
int EnumFontFamiliesA(dc_handle dc, const char* family, FONTENUMPROCA callback, intptr_t data) {
  if (!callback || !find_context(dc)) return 0;
  int answer = 1;
  for (const font_family& installed : installed_families()) {
    // A null or empty family name lets all installed families through; otherwise the whole name
    // must match, ignoring case.
    if (family && *family && strcasecmp(family, installed.name.c_str()) != 0) continue;
    LOGFONTA logfont{};
    logfont.lfHeight = 16;
    logfont.lfWeight = FW_NORMAL;
    logfont.lfPitchAndFamily =
        installed.fixed_pitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    std::strncpy(logfont.lfFaceName, installed.name.c_str(), LF_FACESIZE - 1);
    // No font is made here, so just the height, weight and pitch are filled in and the other
    // metrics stay 0.
    TEXTMETRICA metrics{};
    metrics.tmHeight = logfont.lfHeight;
    metrics.tmWeight = FW_NORMAL;
    metrics.tmPitchAndFamily =
        static_cast<uint8_t>((installed.fixed_pitch ? 0 : tmpf_variable_pitch) | tmpf_truetype);
    answer = callback(&logfont, &metrics, TRUETYPE_FONTTYPE, data);
    if (answer == 0) break;
  }
  return answer;
}

}  // namespace gfx
