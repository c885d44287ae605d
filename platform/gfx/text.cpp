// Text: fonts made from a LOGFONT, their metrics, and characters drawn without anti-aliasing.
// `TextOutA` puts the top-left of the text's cell at (x, y); its ink stays inside the cell.
#include <strings.h>
#include <cmath>
#include <cstring>

#include "platform/gfx/font_face.h"
#include "platform/gfx/paint.h"

namespace gfx {
namespace {

constexpr uint8_t tmpf_variable_pitch = 0x1;  // set for a face that is NOT fixed-pitch
constexpr uint8_t tmpf_truetype = 0x4;
constexpr double tenths_of_degree = 3.14159265358979323846 / 1800;

template <typename Read>
BOOL with_font(dc_handle dc, Read read) {
  const auto target = find_context(dc);
  if (!target) return 0;
  const std::scoped_lock guard(target->lock);
  const auto& font = std::get<std::shared_ptr<font_object>>(target->font.object->value);
  if (!font) return 0;
  return read(*target, *font);
}

std::string_view text_of(const char* text, int count) {
  return text && count > 0 ? std::string_view(text, count) : std::string_view();
}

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

}  // namespace

gdi_handle CreateFontIndirectA(const LOGFONTA* logfont) {
  if (!logfont || fault_here("CreateFontIndirectA", dc_handle::none)) return gdi_handle::none;
  auto font = make_font(*logfont);
  return font ? add_object({std::move(font)}) : gdi_handle::none;
}

int GetTextFaceA(dc_handle dc, int size, char* face) {
  return with_font(dc, [&](context&, const font_object& font) -> int {
    if (!face) return static_cast<int>(font.name.size()) + 1;
    if (size <= 0) return 0;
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
    metrics->tmWeight = asked.lfWeight ? asked.lfWeight : FW_NORMAL;
    metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = screen_resolution;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = 0x20;
    metrics->tmItalic = asked.lfItalic;
    metrics->tmUnderlined = asked.lfUnderline;
    metrics->tmStruckOut = asked.lfStrikeOut;
    metrics->tmPitchAndFamily =
        static_cast<uint8_t>((font.fixed_pitch ? 0 : tmpf_variable_pitch) | tmpf_truetype |
                             (asked.lfPitchAndFamily & 0xF0));
    metrics->tmCharSet = asked.lfCharSet;
    return 1;
  });
}

BOOL GetTextExtentPoint32A(dc_handle dc, const char* text, int count, SIZE* size) {
  if (!size || fault_here("GetTextExtentPoint32A", dc)) return 0;
  return with_font(dc, [&](context& target, const font_object& font) {
    *size = {text_width(font, text_of(text, count), target.char_extra), font.cell};
    return 1;
  });
}

BOOL TextOutA(dc_handle dc, int32_t x, int32_t y, const char* text, int count) {
  if (fault_here("TextOutA", dc)) return 0;
  return with_font(dc, [&](context& target, const font_object& font) {
    const std::string_view characters = text_of(text, count);
    const std::scoped_lock pixels_guard(target.pixels().pixels);
    const int extra = target.char_extra;
    const int32_t width = text_width(font, characters, extra);
    const bool upright = font.logfont.lfEscapement % 3600 == 0;
    const rectangle cell{x, y, x + width, y + font.cell};
    region_value ink = upright ? target.drawable(cell) : target.drawable();
    if (upright && target.bk_mode == OPAQUE) {
      fill_region(target, ink, to_pixel(target.bk_colour));
    }
    const double angle = font.logfont.lfEscapement * tenths_of_degree;
    const double c = std::cos(angle), s = std::sin(angle);
    std::vector<pixman_box32_t> boxes;
    int32_t pen = 0;
    for_each_glyph(font, characters, true, [&](const glyph& one) {
      // The origin of the character on the baseline, turned with the escapement.
      const double along = pen, down = font.ascent;
      const int32_t origin_x = x + static_cast<int32_t>(std::lround(along * c + down * s));
      const int32_t origin_y = y + static_cast<int32_t>(std::lround(down * c - along * s));
      if (one.bits) add_ink(boxes, one, origin_x + one.left, origin_y - one.top);
      pen += one.advance + extra;
    });
    if (upright && font.logfont.lfUnderline) {
      boxes.push_back(
          {x, y + font.underline_top, x + width, y + font.underline_top + font.underline_rows});
    }
    if (upright && font.logfont.lfStrikeOut) {
      boxes.push_back(
          {x, y + font.strikeout_top, x + width, y + font.strikeout_top + font.strikeout_rows});
    }
    region_value drawn;
    drawn.set_boxes(boxes.data(), static_cast<int>(boxes.size()));
    drawn.intersect(ink);
    fill_region(target, drawn, to_pixel(target.text_colour));
    return 1;
  });
}

int EnumFontFamiliesA(dc_handle dc, const char* family, FONTENUMPROCA callback, intptr_t data) {
  if (!callback || !find_context(dc)) return 0;
  int answer = 1;
  for (const font_family& installed : installed_families()) {
    if (family && *family && strcasecmp(family, installed.name.c_str()) != 0) continue;
    LOGFONTA logfont{};
    logfont.lfHeight = 16;
    logfont.lfWeight = FW_NORMAL;
    logfont.lfPitchAndFamily =
        installed.fixed_pitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    std::strncpy(logfont.lfFaceName, installed.name.c_str(), LF_FACESIZE - 1);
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
