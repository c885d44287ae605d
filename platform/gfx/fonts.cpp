// Fonts: fontconfig chooses the face file, FreeType reads its sizes and draws its characters.
// The sizes follow the Windows rules: a positive height is the cell (the face's Windows ascent
// plus descent), a negative one the em; a width is the average character width.
#include <fontconfig/fontconfig.h>
#include <freetype/ftsynth.h>
#include <freetype/tttables.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

#include "platform/gfx/font_face.h"

namespace gfx {
namespace {

// Turns a LOGFONTA into an open face with pixel sizes, then hands out the advances and bitmaps of
// its characters. `make_font` settles on a family, has `match_family` find a file for it, opens
// that through the engine and lets `work_out_sizes` fill in the metrics. `for_each_glyph` later
// draws with those metrics and keeps upright results in the font's own cache. Fonts resolved to
// the same file and index share one FT_Face, so its size and transform are set again under the
// engine's lock before drawing.
constexpr int32_t default_cell = 16;
constexpr int bold_weight = FW_SEMIBOLD;
constexpr double italic_slant = 0.2126;  // tan 12 degrees, the lean of a synthetic italic
// `lfEscapement` times this gives radians: 900 becomes pi / 2.
constexpr double tenths_of_degree = 3.14159265358979323846 / 1800;
// 1.0 in FreeType's 16.16 fixed point; a lean of 0.2126 becomes 13933.
constexpr FT_Fixed fixed_one = 0x10000;

// Faces that screens name, and the installed families that have their metrics.
struct metric_substitute {
  const char* face;
  const char* family;
};
// Read in both directions: `make_font` goes from face to family, while `installed_families` lists
// a face when its family is there.
constexpr metric_substitute substitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

std::string lower(std::string_view text) {
  std::string out(text);
  // The lambda takes an unsigned char because `std::tolower` is undefined for negative values,
  // which bytes from 0x80 up can be as plain char.
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Compares whole names without regard to case: "ARIAL" finds the first entry, "Arial Bold" finds
// none.
const metric_substitute* substitute_for(std::string_view face) {
  for (const metric_substitute& entry : substitutes) {
    if (lower(entry.face) == lower(face)) return &entry;
  }
  return nullptr;
}

// FreeType and fontconfig are used by one thread at a time; faces stay open for the process.
struct font_engine {
  std::mutex lock;
  FT_Library library = nullptr;
  // The index is part of the key because one font collection file holds several faces.
  std::map<std::pair<std::string, int>, FT_Face> faces;

  font_engine() {
    FcInit();
    FT_Init_FreeType(&library);
  }

  // Call with `lock` held. A file that fails to open is not recorded, so the next request tries it
  // again.
  FT_Face open(const std::string& file, int index) {
    const auto found = faces.find({file, index});
    if (found != faces.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0) return nullptr;
    faces.emplace(std::pair{file, index}, face);
    return face;
  }
};

font_engine& engine() {
  // Never deleted, so no destructor closes the faces at exit while font objects still point to
  // them.
  static font_engine* const the_engine = new font_engine;  // lives as long as the process
  return *the_engine;
}

// Describes the face that was found, which may be lighter or more upright than the one asked for.
struct face_match {
  std::string file, family;
  int index = 0;
  bool bold = false, italic = false;
};

// Whatever family fontconfig answers for `family`; with the engine's lock held.
std::optional<face_match> match_family(const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // `FcFontMatch` expects both substitutions first: the configuration's aliases and rules, then
  // defaults for whatever is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return std::nullopt;
  face_match out;
  FcChar8* text = nullptr;
  int number = 0;
  if (FcPatternGetString(found, FC_FILE, 0, &text) == FcResultMatch) {
    // The string belongs to `found`, so it is copied before that pattern is destroyed.
    out.file = reinterpret_cast<const char*>(text);
  }
  if (FcPatternGetString(found, FC_FAMILY, 0, &text) == FcResultMatch) {
    out.family = reinterpret_cast<const char*>(text);
  }
  if (FcPatternGetInteger(found, FC_INDEX, 0, &number) == FcResultMatch) out.index = number;
  // Fontconfig answers the nearest face, so its real weight and slant are read back; `make_font`
  // synthesises what is lacking.
  if (FcPatternGetInteger(found, FC_WEIGHT, 0, &number) == FcResultMatch) {
    out.bold = number >= FC_WEIGHT_DEMIBOLD;
  }
  if (FcPatternGetInteger(found, FC_SLANT, 0, &number) == FcResultMatch) {
    out.italic = number != FC_SLANT_ROMAN;
  }
  FcPatternDestroy(found);
  if (out.file.empty()) return std::nullopt;
  return out;
}

// Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
int32_t round_to_int(double value) { return static_cast<int32_t>(std::lround(value)); }

// The cell and the other sizes of `font`, whose face is open.
void work_out_sizes(font_object& font) {
  const FT_Face face = font.face;
  // Null for a face without an OS/2 table; the lines below then fall back on the face's general
  // metrics.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double units = face->units_per_EM;
  const double win_ascent = os2 && os2->usWinAscent ? os2->usWinAscent : face->ascender;
  // Tests the ascent, not the descent, so that both come from the same source. FreeType's
  // `descender` is negative below the baseline, hence the sign.
  const double win_descent = os2 && os2->usWinAscent ? os2->usWinDescent : -face->descender;
  // At least 1, since it is a divisor below.
  const double design_cell = std::max(1.0, win_ascent + win_descent);
  const int32_t height = font.logfont.lfHeight;
  double em;
  // With 2048 units per em, ascent 1854 and descent 434, the design cell is 2288. Height -11 gives
  // em 11 and cell 12 (12.29 rounded); height 16 gives cell 16 and em 14.32.
  if (height < 0) {
    em = -static_cast<double>(height);
    font.cell = std::max(1, round_to_int(em * design_cell / units));
  } else {
    font.cell = height > 0 ? height : default_cell;
    em = font.cell * units / design_cell;
  }
  const double pixel = em / units;  // pixels per font unit
  font.ascent = round_to_int(win_ascent * font.cell / design_cell);
  // Taken by subtraction so that the two add up to the cell exactly. For the cell of 16 above, the
  // ascent rounds from 12.97 to 13, leaving 3.
  font.descent = font.cell - font.ascent;
  font.internal_leading = std::max(0, font.cell - round_to_int(em));
  const double line_gap = face->height - (face->ascender - face->descender);
  // The face's line gap, less what the Windows cell already adds beyond ascender and descender,
  // and never negative. A gap of 67 units with equal cells gives 1 pixel at em 32.
  font.external_leading = std::max(
      0, round_to_int((line_gap - (design_cell - (face->ascender - face->descender))) * pixel));
  const double natural_width = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth * pixel : em / 2;
  double em_x = em;
  if (font.logfont.lfWidth > 0) {
    // Stretches only horizontally: a width of 12 where 6 is natural doubles `em_x` and leaves
    // `em_y` alone.
    em_x = em * font.logfont.lfWidth / natural_width;
    font.average_width = font.logfont.lfWidth;
  } else {
    font.average_width = std::max(1, round_to_int(natural_width));
  }
  // At least 1, because `FT_Set_Char_Size` takes a zero in one direction to mean the other
  // direction's size.
  font.em_x = std::max<FT_F26Dot6>(1, std::lround(em_x * 64));
  font.em_y = std::max<FT_F26Dot6>(1, std::lround(em * 64));
  font.max_width = round_to_int((face->bbox.xMax - face->bbox.xMin) * em_x / units);
  font.underline_rows = std::max(1, round_to_int(face->underline_thickness * pixel));
  // FreeType gives the middle of the stroke, negative below the baseline, so half the thickness is
  // taken off. The result stays between the baseline and the last row where the stroke fits; the
  // inner max keeps the upper bound from falling under the lower, as `std::clamp` requires.
  font.underline_top =
      std::clamp(font.ascent + std::max(1, round_to_int(-face->underline_position * pixel)) -
                     font.underline_rows / 2,
                 font.ascent, std::max(font.ascent, font.cell - font.underline_rows));
  if (os2) {
    font.strikeout_rows = std::max(1, round_to_int(os2->yStrikeoutSize * pixel));
    font.strikeout_top = font.ascent - round_to_int(os2->yStrikeoutPosition * pixel);
  } else {
    // Without the table the line sits a quarter em above the baseline and keeps its default of one
    // row.
    font.strikeout_top = font.ascent - round_to_int(em / 4);
  }
  font.strikeout_top = std::clamp(font.strikeout_top, 0, std::max(0, font.cell - 1));
  font.fixed_pitch = FT_IS_FIXED_WIDTH(face);
}

// Windows-1252 characters 0x80 to 0x9F; the rest of the set is Latin-1.
constexpr char32_t windows_1252[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

// Only 0x80 to 0x9F go through the table; any other byte is its own code point, so 0xE9 stays
// U+00E9.
char32_t code_point(unsigned char c) { return c >= 0x80 && c < 0xA0 ? windows_1252[c - 0x80] : c; }

FT_Matrix to_freetype(double xx, double xy, double yx, double yy) {
  const auto fixed = [](double v) { return static_cast<FT_Fixed>(std::lround(v * fixed_one)); };
  return {fixed(xx), fixed(xy), fixed(yx), fixed(yy)};
}

// Leaves the result in the face's single glyph slot, which the next load overwrites. The caller
// holds the engine's lock and has set the size.
bool load(const font_object& font, FT_UInt index, const FT_Matrix& matrix, bool render) {
  FT_Set_Transform(font.face, const_cast<FT_Matrix*>(&matrix), nullptr);
  // Embedded bitmaps are refused because the transform and the emboldening work on outlines.
  if (FT_Load_Glyph(font.face, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return false;
  // Must come before rendering, while the slot still holds an outline.
  if (font.synthetic_bold) FT_GlyphSlot_Embolden(font.face->glyph);
  return !render || FT_Render_Glyph(font.face->glyph, FT_RENDER_MODE_MONO) == 0;
}

}  // namespace

std::shared_ptr<font_object> make_font(const LOGFONTA& logfont) {
  auto font = std::make_shared<font_object>();
  font->logfont = logfont;
  // A name that fills all 32 bytes may lack its NUL, and the next line reads it as a C string.
  font->logfont.lfFaceName[LF_FACESIZE - 1] = 0;
  const std::string asked = font->logfont.lfFaceName;
  const bool bold = logfont.lfWeight >= bold_weight;
  const bool italic = logfont.lfItalic != 0;
  const metric_substitute* substitute = substitute_for(asked);
  std::string family = substitute ? substitute->family : asked;
  if (family.empty()) {
    // The low two bits hold the pitch; the family bits above them are not consulted.
    family = (logfont.lfPitchAndFamily & 3) == FIXED_PITCH ? "monospace" : "sans-serif";
  }
  font_engine& fonts = engine();
  const std::scoped_lock guard(fonts.lock);
  auto found = match_family(family, bold, italic);
  if (!found) found = match_family("sans-serif", bold, italic);
  if (!found) return nullptr;
  font->face = fonts.open(found->file, found->index);
  if (!font->face) return nullptr;
  font->file = found->file;
  font->index = found->index;
  font->family = found->family;
  // Fontconfig answers some family even for an unknown name, so the names are compared. "Arial"
  // resolved to Liberation Sans is reported as "Arial"; resolved to anything else, as that family.
  const bool present = !asked.empty() && (lower(found->family) == lower(asked) ||
                                          (substitute && found->family == substitute->family));
  font->name = present ? asked : found->family;
  font->synthetic_bold = bold && !found->bold;
  font->synthetic_italic = italic && !found->italic;
  work_out_sizes(*font);
  return font;
}

// Leaves the face name empty, so `make_font` chooses a generic family by pitch. Unlisted numbers
// get the fixed-pitch font.
LOGFONTA stock_font(int which) {
  LOGFONTA font{};
  font.lfWeight = FW_NORMAL;
  switch (which) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      font.lfHeight = default_cell;
      font.lfWeight = FW_BOLD;
      font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      break;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
      font.lfHeight = -11;
      font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      break;
    default:
      font.lfHeight = default_cell;
      font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      break;
  }
  return font;
}

// `visit` runs with a non-recursive mutex held, so it must not call anything here that takes the
// engine's lock. It must not keep `bits` either: for rotated text they lie in the slot that the
// next character overwrites.
void for_each_glyph(const font_object& font, std::string_view text, bool render,
                    const std::function<void(const glyph&)>& visit) {
  font_engine& fonts = engine();
  const std::scoped_lock guard(fonts.lock);
  FT_Set_Char_Size(font.face, font.em_x, font.em_y, 72, 72);  // 72 dots per inch: points are pixels
  const double lean = font.synthetic_italic ? italic_slant : 0;
  const FT_Matrix upright = to_freetype(1, lean, 0, 1);
  const double angle = font.logfont.lfEscapement * tenths_of_degree;
  const double c = std::cos(angle), s = std::sin(angle);
  // Whole turns count as upright and use the cache.
  const bool rotated = font.logfont.lfEscapement % 3600 != 0;
  // The rotation multiplied by the lean, so a glyph is slanted first and then turned.
  const FT_Matrix turned = to_freetype(c, c * lean - s, s, s * lean + c);
  for (const char byte : text) {
    // Measured and rendered entries are kept apart, since a measured one has no bitmap to offer.
    cached_glyph& kept = font.glyphs[render ? 1 : 0][static_cast<unsigned char>(byte)];
    if (!rotated && kept.known) {
      glyph out;
      // A glyph that failed to load earlier is visited as an empty one with advance 0, so there is
      // still one visit per byte.
      if (kept.loaded) {
        out = {kept.advance, kept.left, kept.top, kept.width, kept.rows, kept.pitch,
               kept.bits.empty() ? nullptr : kept.bits.data()};
      }
      visit(out);
      continue;
    }
    const FT_UInt index =
        FT_Get_Char_Index(font.face, code_point(static_cast<unsigned char>(byte)));
    glyph out;
    // Set before loading so that a failure is remembered and not tried again.
    if (!rotated) kept.known = true;
    // The upright load supplies the advance. Unrotated text is rendered in the same step; rotated
    // text is only measured here and loaded again with the turned matrix below.
    if (!load(font, index, upright, render && !rotated)) {
      visit(out);
      continue;
    }
    // From 1/64 pixels to the nearest whole pixel: 420 (6.56 pixels) gives 7.
    out.advance = static_cast<int32_t>((font.face->glyph->advance.x + 32) >> 6);
    if (render && (!rotated || load(font, index, turned, true))) {
      const FT_GlyphSlot slot = font.face->glyph;
      out.left = slot->bitmap_left;
      out.top = slot->bitmap_top;
      out.width = static_cast<int32_t>(slot->bitmap.width);
      out.rows = static_cast<int32_t>(slot->bitmap.rows);
      out.pitch = slot->bitmap.pitch;
      out.bits = slot->bitmap.buffer;
    }
    if (!rotated) {
      kept = {true, true, out.advance, out.left, out.top, out.width, out.rows, out.pitch, {}};
      if (out.bits) {
        // The pitch can be negative in FreeType, where its sign tells the row order, so the size
        // uses its magnitude.
        kept.bits.assign(out.bits, out.bits + static_cast<size_t>(std::abs(out.pitch)) * out.rows);
        // Points the visitor at the copy, the same bytes later calls get from the cache.
        out.bits = kept.bits.data();
      }
    }
    visit(out);
  }
}

// One entry per byte, in order, with index 0 where the face lacks the character. The lookup does
// not depend on size, so none is set.
std::vector<character_glyph> glyphs_of(const font_object& font, std::string_view text) {
  font_engine& fonts = engine();
  const std::scoped_lock guard(fonts.lock);
  std::vector<character_glyph> out;
  out.reserve(text.size());
  for (const char byte : text) {
    const char32_t code = code_point(static_cast<unsigned char>(byte));
    out.push_back({FT_Get_Char_Index(font.face, code), code});
  }
  return out;
}

std::vector<font_family> installed_families() {
  std::vector<font_family> out;
  font_engine& fonts = engine();
  const std::scoped_lock guard(fonts.lock);
  // An empty pattern matches every font; the object set limits the answer to the two fields read
  // below.
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, fields);
  FcObjectSetDestroy(fields);
  FcPatternDestroy(pattern);
  // Names differing only in case count as one family, and the first one seen decides the pitch.
  const auto add = [&](const std::string& name, bool fixed) {
    const bool known = std::ranges::any_of(
        out, [&](const font_family& family) { return lower(family.name) == lower(name); });
    if (!known) out.push_back({name, fixed});
  };
  for (int i = 0; set && i < set->nfont; ++i) {
    // Stays in force when a font states no spacing, as the lookup then leaves the variable alone.
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
    FcChar8* name = nullptr;
    // One font may carry several family names, for instance in different languages; each is
    // listed.
    for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n) {
      add(reinterpret_cast<const char*>(name), spacing >= FC_MONO);
    }
  }
  if (set) FcFontSetDestroy(set);
  for (const metric_substitute& entry : substitutes) {
    const auto target = std::ranges::find_if(
        out, [&](const font_family& family) { return family.name == entry.family; });
    // The pitch is passed by value, so it is read before `add` can grow the vector and invalidate
    // `target`.
    if (target != out.end()) add(entry.face, target->fixed_pitch);
  }
  std::ranges::sort(out, {}, [](const font_family& family) { return lower(family.name); });
  return out;
}

}  // namespace gfx
