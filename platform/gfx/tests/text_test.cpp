/*
 * Checks fonts and text by drawing on small canvases and measuring where the ink fell, since exact
 * glyph shapes depend on the installed fonts. A lettering ties a canvas to one selected font, and
 * ink_of scans its pixels for everything that is not background. The tests then compare that ink
 * with the extents and metrics reported for the same font, or with a second canvas drawn slightly
 * differently.
 */
#include <strings.h>

#include <cstring>

#include "platform/gfx/tests/pictures.h"

namespace gfx::testing {
namespace {

using ::testing::Contains;
using ::testing::Not;

// Where a colour other than `background` lies, and which colours those are.
struct ink {
  int count = 0;
  // Starts inside out, so that the first pixel found sets all four edges. The box means something
  // only when the count is above 0.
  rectangle box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  std::set<COLORREF> colours;
};

ink ink_of(const canvas& paper, int32_t width, int32_t height, COLORREF background = white) {
  ink out;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const COLORREF pixel = GetPixel(paper.dc(), x, y);
      if (pixel == background) continue;
      ++out.count;
      out.colours.insert(pixel);
      // Right and bottom are exclusive: a single pixel at (4, 2) gives the box {4, 2, 5, 3}.
      out.box = {std::min(out.box.left, x), std::min(out.box.top, y),
                 std::max(out.box.right, x + 1), std::max(out.box.bottom, y + 1)};
    }
  }
  return out;
}

// A canvas with a font selected, in transparent mode.
struct lettering {
  lettering(const LOGFONTA& font, int32_t width = 120, int32_t height = 60)
      : paper(width, height), width(width), height(height), font(CreateFontIndirectA(&font)) {
    // `this->font` is the new handle, while plain `font` would be the constructor's parameter.
    old = SelectObject(paper.dc(), this->font);
    SetBkMode(paper.dc(), TRANSPARENT);
  }
  // This body runs before the member `paper` is destroyed, so the context still exists when the
  // old font goes back into it.
  ~lettering() {
    SelectObject(paper.dc(), old);
    DeleteObject(font);
  }
  SIZE extent(const char* text) const {
    SIZE size{};
    GetTextExtentPoint32A(paper.dc(), text, static_cast<int>(std::strlen(text)), &size);
    return size;
  }
  void write(int32_t x, int32_t y, const char* text) const {
    TextOutA(paper.dc(), x, y, text, static_cast<int>(std::strlen(text)));
  }
  std::string face() const {
    char name[40] = {};
    GetTextFaceA(paper.dc(), sizeof name, name);
    return name;
  }
  TEXTMETRICA metrics() const {
    TEXTMETRICA out{};
    GetTextMetricsA(paper.dc(), &out);
    return out;
  }
  ink drawn() const { return ink_of(paper, width, height); }

  canvas paper;
  int32_t width, height;
  gdi_handle font, old;
};

TEST(Text, InkStaysInsideTheCellAndHasOnlyTheTextColour) {
  for (const char* face : {"ARIAL", "TIMES NEW ROMAN", "COURIER NEW"}) {
    for (const int32_t height : {12, 20, -24}) {
      for (const bool italic : {false, true}) {
        LOGFONTA asked = font_of(face, height);
        asked.lfItalic = italic;
        const lettering text(asked);
        // With red as the only permitted colour, any blend of red and white at a glyph's edge
        // would fail the test.
        SetTextColor(text.paper.dc(), red);
        text.write(7, 5, "Hgjy|W");
        const SIZE size = text.extent("Hgjy|W");
        const ink seen = text.drawn();
        // Names the face and height in a failure message, as all the combinations share the same
        // checks.
        const std::string which = std::string(face) + " " + std::to_string(height);
        EXPECT_GT(seen.count, 10) << which;
        EXPECT_EQ(seen.colours, std::set<COLORREF>{red}) << which;
        EXPECT_GE(seen.box.left, 7) << which;
        EXPECT_GE(seen.box.top, 5) << which;
        EXPECT_LE(seen.box.right, 7 + size.cx) << which;
        EXPECT_LE(seen.box.bottom, 5 + size.cy) << which;
        EXPECT_EQ(size.cy, text.metrics().tmHeight) << which;
      }
    }
  }
}

TEST(Text, MetricsAgreeWithTheCellHeight) {
  const lettering cell(font_of("ARIAL", 20));
  const TEXTMETRICA by_cell = cell.metrics();
  EXPECT_EQ(by_cell.tmHeight, 20);
  EXPECT_EQ(by_cell.tmAscent + by_cell.tmDescent, 20);
  EXPECT_GT(by_cell.tmInternalLeading, 0);
  const lettering em(font_of("ARIAL", -20));
  const TEXTMETRICA by_em = em.metrics();
  // The cell is the em plus the internal leading, so taking the leading away must give back the 20
  // asked for.
  EXPECT_EQ(by_em.tmHeight - by_em.tmInternalLeading, 20) << "a negative height is the em";
  EXPECT_EQ(by_em.tmAscent + by_em.tmDescent, by_em.tmHeight);
  LOGFONTA narrow = font_of("ARIAL", 20);
  narrow.lfWidth = 4;
  const lettering squeezed(narrow);
  EXPECT_EQ(squeezed.metrics().tmAveCharWidth, 4);
  // Both fonts are 20 high, so only the requested average width can make this one narrower.
  EXPECT_LT(squeezed.extent("MMMM").cx, cell.extent("MMMM").cx);
}

// Draws the same word with and without underlining and compares the two canvases pixel by pixel.
// Rows that differ can only come from the underline. The text starts at y = 2, so its baseline
// lies at 2 + ascent and its cell ends before 2 + size.cy.
TEST(Text, UnderliningAddsWholeRowsBelowTheBaseline) {
  LOGFONTA asked = font_of("ARIAL", 24);
  const lettering plain(asked);
  asked.lfUnderline = 1;
  const lettering underlined(asked);
  plain.write(3, 2, "ace");
  underlined.write(3, 2, "ace");
  const SIZE size = plain.extent("ace");
  const int32_t ascent = plain.metrics().tmAscent;
  std::vector<int32_t> added_rows;
  for (int32_t y = 0; y < 60; ++y) {
    int added = 0;
    for (int32_t x = 0; x < 120; ++x) {
      added += GetPixel(plain.paper.dc(), x, y) != GetPixel(underlined.paper.dc(), x, y);
    }
    if (added == 0) continue;
    added_rows.push_back(y);
    // A letter reaching into the row would hide part of the line from the comparison, so the full
    // width of the text is read from the underlined canvas itself.
    const bool whole = [&] {
      for (int32_t x = 3; x < 3 + size.cx; ++x) {
        if (GetPixel(underlined.paper.dc(), x, y) != black) return false;
      }
      return true;
    }();
    EXPECT_TRUE(whole) << "row " << y;
  }
  // Must stop the test here, as front() and back() need at least one element.
  ASSERT_FALSE(added_rows.empty());
  EXPECT_GE(added_rows.front(), 2 + ascent);
  EXPECT_LT(added_rows.back(), 2 + size.cy);
}

TEST(Text, OpaqueModeFillsTheCellFirst) {
  const lettering text(font_of("COURIER NEW", 16));
  SetBkMode(text.paper.dc(), OPAQUE);
  SetBkColor(text.paper.dc(), blue);
  text.write(4, 3, "Ab");
  const SIZE size = text.extent("Ab");
  const ink seen = text.drawn();
  EXPECT_EQ(seen.box.left, 4);
  EXPECT_EQ(seen.box.top, 3);
  EXPECT_EQ(seen.box.right, 4 + size.cx);
  EXPECT_EQ(seen.box.bottom, 3 + size.cy);
  // Blue background and black ink both differ from the white canvas, so each pixel of the cell
  // counts once and a gap would lower the total.
  EXPECT_EQ(seen.count, size.cx * size.cy);
  EXPECT_EQ(seen.colours, (std::set<COLORREF>{black, blue}));
}

TEST(Text, CharacterExtraWidensEachCharacter) {
  const lettering text(font_of("ARIAL", 20));
  const SIZE tight = text.extent("III");
  EXPECT_EQ(SetTextCharacterExtra(text.paper.dc(), 5), 0);
  const SIZE loose = text.extent("III");
  // The extra is added after each character, the last one included: 3 * 5 = 15.
  EXPECT_EQ(loose.cx, tight.cx + 15);
  text.write(0, 0, "II");
  SetTextCharacterExtra(text.paper.dc(), 0);
  const lettering single(font_of("ARIAL", 20));
  single.write(0, 0, "I");
  // The three equal letters measured before make a third of their width one advance. The second
  // letter therefore belongs at that advance plus the extra 5.
  single.write(tight.cx / 3 + 5, 0, "I");
  EXPECT_EQ(text.paper.picture(), single.paper.picture()) << "the second I moved by 5";
}

TEST(Text, BoldHasMoreInk) {
  const lettering regular(font_of("TIMES NEW ROMAN", 20));
  const lettering bold(font_of("TIMES NEW ROMAN", 20, FW_BOLD));
  regular.write(0, 0, "Bold");
  bold.write(0, 0, "Bold");
  EXPECT_GT(bold.drawn().count, regular.drawn().count);
  EXPECT_EQ(bold.metrics().tmWeight, FW_BOLD);
}

TEST(Text, EscapementTurnsTheText) {
  LOGFONTA asked = font_of("ARIAL", 16);
  // Escapement counts in tenths of a degree, so 900 is a quarter turn. The text starts near the
  // bottom of a tall canvas to have room to climb.
  asked.lfEscapement = 900;  // upwards
  const lettering text(asked, 60, 120);
  text.write(10, 110, "LLLLLL");
  const ink seen = text.drawn();
  EXPECT_GT(seen.box.bottom - seen.box.top, 3 * (seen.box.right - seen.box.left));
  // The box's bottom is exclusive, so 111 means that no ink lies below row 110, where the text
  // starts.
  EXPECT_LE(seen.box.bottom, 111);
}

// Receives the address of the test's vector through `data` and appends each name to it. Returning
// 1 lets the enumeration go on and is also what it finally answers.
int collect(const LOGFONTA* font, const TEXTMETRICA*, uint32_t type, intptr_t data) {
  EXPECT_EQ(type, TRUETYPE_FONTTYPE);
  reinterpret_cast<std::vector<std::string>*>(data)->push_back(font->lfFaceName);
  return 1;
}

TEST(Text, FacesArePresentSubstitutedOrMissing) {
  struct face_case {
    const char* asked;
    const char* reported;
  };
  const face_case cases[] = {
      {"ARIAL", "ARIAL"},
      {"TIMES NEW ROMAN", "TIMES NEW ROMAN"},
      {"COURIER NEW", "COURIER NEW"},
      {"Liberation Sans", "Liberation Sans"},
      {"DejaVu Sans Mono", "DejaVu Sans Mono"},
  };
  for (const face_case& c : cases) {
    EXPECT_EQ(lettering(font_of(c.asked, 16)).face(), c.reported);
  }
  // The temporary lettering is gone after this statement, but face() returns a string of its own.
  const std::string missing = lettering(font_of("NOSUCHFACE", 16)).face();
  EXPECT_NE(strcasecmp(missing.c_str(), "NOSUCHFACE"), 0) << "the family drawn instead";
  EXPECT_FALSE(missing.empty());

  const canvas paper(1, 1);
  std::vector<std::string> families;
  EXPECT_EQ(EnumFontFamiliesA(paper.dc(), nullptr, collect, reinterpret_cast<intptr_t>(&families)),
            1);
  // The face that replaced the missing one must itself be among the installed families.
  for (const char* face :
       {"Arial", "Times New Roman", "Courier New", "DejaVu Sans", missing.c_str()}) {
    EXPECT_THAT(families, Contains(face));
  }
  EXPECT_THAT(families, Not(Contains("NOSUCHFACE")));
  families.clear();
  // Asked for in lower case, to show that the filter ignores case while the callback gets the
  // installed spelling.
  EnumFontFamiliesA(paper.dc(), "courier new", collect, reinterpret_cast<intptr_t>(&families));
  EXPECT_EQ(families, std::vector<std::string>{"Courier New"});
}

TEST(Text, FixedPitchWithoutAFaceGivesTheMonospaceFace) {
  LOGFONTA asked = font_of("", 16);
  asked.lfPitchAndFamily = FIXED_PITCH;
  const lettering mono(asked);
  // Narrow and wide letters taking the same room is what makes the face monospaced. The
  // proportional font below shows that these strings can tell the difference.
  EXPECT_EQ(mono.extent("iiii").cx, mono.extent("MMMM").cx);
  EXPECT_EQ(mono.metrics().tmPitchAndFamily & 1, 0) << "the bit is clear for fixed pitch";
  const lettering proportional(font_of("ARIAL", 16));
  EXPECT_LT(proportional.extent("iiii").cx, proportional.extent("MMMM").cx);
}

TEST(Text, ANewContextDrawsWithTheSystemFont) {
  const canvas paper(80, 30);
  EXPECT_TRUE(TextOutA(paper.dc(), 2, 2, "System", 6));
  EXPECT_GT(ink_of(paper, 80, 30).count, 20);
  // The call is the same as the one that succeeded above, so only the armed fault can make it
  // fail.
  fail_next("TextOutA", 1, paper.dc());
  EXPECT_FALSE(TextOutA(paper.dc(), 2, 2, "System", 6));
}

}  // namespace
}  // namespace gfx::testing
