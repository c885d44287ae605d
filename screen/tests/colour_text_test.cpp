/*
 * Checks the translation of colour text into `COLORREF` values, the shading of colours, the way
 * back from a colour to a name, and the outline markup built on the same texts. The fixture gives
 * every field of seven styles its own value, so a keyword's result shows exactly which field it
 * read. It resets the palette afterwards, because one numeric form writes to it.
 */
#include "screen/graphics/colour_text.h"

#include "platform/obxini/obxini.h"
#include "screen/graphics/outline_option.h"
#include "tests/support/fixtures.h"

namespace {

using screen::colour_name;
using screen::rgb_adjust;
using screen::trans_color;

// Every style field that a keyword reads holds a value of its own: style s (1 to 10), field f.
COLORREF marked(int style, int field) { return 0xA00000 + style * 0x100 + field; }

class ColourText : public task_test {
 protected:
  ColourText() {
    GBL& global = gbl();
    // The position in this array is the style number in the keyword cases: `style_bang_label` is 1
    // and `task.style_label` is 7. Reordering it would change what those cases expect.
    display_style* styles[]{&global.style_bang_label,  &global.style_bang_value,
                            &global.style_flag_label,  &global.style_caret_label,
                            &global.style_veneer_mask, &task.style_value,
                            &task.style_label};
    for (int s = 0; s < 7; ++s) {
      for (int f = 0; f < 16; ++f) (*styles[s])[f] = marked(s + 1, f + 1);
    }
  }
  ~ColourText() override {
    gbl().palette_display = 0;
    obxini::palette_reset();
  }
};

// Takes expectations from the standard table, not from the copy in `gbl()`, which a test below
// alters.
COLORREF named(colour_entry entry) { return standard_named_colours[entry - 1]; }

struct keyword_case {
  const char* text;
  COLORREF colour;
};

TEST_F(ColourText, KeywordsAreKnownByTheirLeadingLettersAndFixedPositions) {
  // Matching is by prefix, so REDDISH is red, and one leading underscore is skipped. Capitals are
  // required: "red" falls through to black, as do an empty text and an unknown first letter. An
  // unknown ending after DK or GR gives 0 instead, and after BG it selects the mask's field.
  const keyword_case cases[]{
      {"BANG_PATCH", marked(1, 4)},
      {"BANG_MASK", marked(2, 4)},
      {"BANG_FRAME", marked(1, 1)},
      {"BANG_CENTER", marked(2, 2)},
      {"BACKDROP", marked(1, 4)},
      {"BGC", marked(1, 4)},
      {"BGX", marked(2, 4)},
      {"BUTTON_PATCH", marked(3, 2)},
      {"BUTTON_MASK", marked(3, 2)},
      {"BUTTON_FRAME", marked(3, 1)},
      {"BUTTON", marked(3, 4)},
      {"VENEER_PATCH", marked(4, 2)},
      {"VENEER_MASK", marked(5, 2)},
      {"VENEER_FRAME", marked(4, 1)},
      {"VENEER", marked(4, 5)},
      {"MASK", marked(6, 4)},
      {"MAGENTA", named(magenta)},
      {"PALEGRAY", 0xDCDCDC},
      {"PATCH", marked(7, 4)},
      {"PROMPT", marked(7, 5)},
      {"BLACK", named(black)},
      {"BLUEGRAY", named(slate_entry)},
      {"BLUE", named(blue)},
      {"DKBLUE", named(dk_blue)},
      {"DKRED", named(dk_red)},
      {"DKCOPPER", named(dk_copper)},
      {"DKGOLD", named(dk_gold)},
      {"DKGRAY", named(dk_gray)},
      {"DKX", 0},
      {"GREEN", named(green)},
      {"GRAY", named(gray)},
      {"GRX", 0},
      {"LTYELLOW", named(lt_yellow)},
      {"LTGRAY", named(lt_gray)},
      {"YELLOWGREEN", named(yellow_green)},
      {"YELLOW", named(yellow)},
      {"BROWN", named(brown)},
      {"COPPER", named(copper)},
      {"CRYSTAL", named(crystal)},
      {"CYAN", named(cyan)},
      {"GOLD", named(gold)},
      {"IBLUE", named(i_blue)},
      {"ICYAN", named(i_cyan)},
      {"IGREEN", named(i_green)},
      {"IMAGENTA", named(i_magenta)},
      {"IRED", named(i_red)},
      {"IWHITE", named(white)},
      {"IYELLOW", named(lt_yellow)},
      {"OLIVE", named(olive_entry)},
      {"ORANGE", named(orange)},
      {"PURPLE", named(purple)},
      {"RED", named(red)},
      {"RUBY", named(ruby)},
      {"VIOLET", named(violet)},
      {"WHITE", named(white)},
      {"ZEBRA", named(black)},
      {"_RED", named(red)},
      {"REDDISH", named(red)},
      {"red", named(black)},
      {"", named(black)},
      {"B", named(black)},
  };
  for (const keyword_case& c : cases) EXPECT_EQ(trans_color(c.text), c.colour) << c.text;
}

TEST_F(ColourText, NumericFormsGivePaletteIndexesAndExactColours) {
  // The high byte tells the forms apart: 1 marks a palette index, 2 an RGB value, and 0 a plain
  // colour. Without a palette display, an index followed by channels gives the plain colour.
  EXPECT_EQ(trans_color("PAL(7"), 0x01000007u);
  EXPECT_EQ(trans_color("PAL(7)"), 0x01000007u);
  EXPECT_EQ(trans_color("PAL(7,1,2,3"), 0x030201u);
  // Read after the first call with channels, to show that it left entry 7 alone. With
  // `palette_display` set, the same text writes the entry and returns its index.
  const COLORREF before = obxini::palette_entry(7);
  EXPECT_NE(before, 0x030201u);
  gbl().palette_display = 1;
  EXPECT_EQ(trans_color("PAL(7,1,2,3"), 0x01000007u);
  EXPECT_EQ(obxini::palette_entry(7), 0x030201u);
  EXPECT_EQ(trans_color("RGB(1,2,3"), 0x02030201u);
  EXPECT_EQ(trans_color("_RGB(1,2,3)"), 0x02030201u);
  EXPECT_EQ(trans_color("RGB(1x,2,3"), 0x02030201u);  // the digits at the start count
  // A channel without leading digits counts as 0, and so does a missing one in the next case.
  EXPECT_EQ(trans_color("RGB(a,2,3"), 0x02030200u);
  EXPECT_EQ(trans_color("RGB(1,2"), 0x02000201u);
}

TEST(ColourShades, ChannelsMoveTowardsWhiteOrBlack) {
  // A positive percentage moves each channel that far towards 255, a negative one towards 0, and
  // fractions are dropped: 128 + 0.4 x 127 is 178.8, giving 0xB2, and 128 x 0.6 is 76.8, giving
  // 0x4C.
  EXPECT_EQ(rgb_adjust(0x808080, 40), 0xB2B2B2u);
  EXPECT_EQ(rgb_adjust(0x808080, -40), 0x4C4C4Cu);
  EXPECT_EQ(rgb_adjust(0x02808080, 40), 0xB2B2B2u);  // the high byte goes
  EXPECT_EQ(rgb_adjust(0x01FF0064, 25), 0xFF3F8Au);
  EXPECT_EQ(rgb_adjust(0x00FF0064, -25), 0xBF004Bu);
  EXPECT_EQ(rgb_adjust(0x123456, 0), 0x123456u);
  EXPECT_EQ(rgb_adjust(0x123456, -100), 0u);
  EXPECT_EQ(rgb_adjust(0x123456, 100), 0xFFFFFFu);
}

TEST_F(ColourText, ColourNamesAreTheFirstEqualEntryOrTheChannels) {
  EXPECT_STREQ(colour_name(named(white)), "White");
  EXPECT_STREQ(colour_name(named(dk_copper)), "DkCopper");
  EXPECT_STREQ(colour_name(0x123456), "rgb(86,52,18)");
  EXPECT_STREQ(colour_name(named(olive_entry)), "rgb(128,128,0)");  // entry 31 has no name
  // A reference to the shared table, so the copy must be put back before other tests use it. With
  // two equal entries the lower one, gray, supplies the name.
  auto& colours = gbl().named_colours;
  const auto kept = colours;
  colours[ruby - 1] = colours[gray - 1] = 0x010203;
  EXPECT_STREQ(colour_name(0x010203), "Gray");
  colours = kept;
}

TEST_F(ColourText, EachThreadNamesItsOwnUnnamedColour) {
  const char* const mine = colour_name(0x010203);
  std::string other_name;
  const char* other = nullptr;
  as_other_task([&] {
    other = colour_name(0x040506);
    // Copied while the other thread is still running, because the text belongs to that thread.
    // Afterwards only the pointer's value is compared.
    other_name = other;
  });
  EXPECT_NE(mine, other);
  // Read after the other thread's call, so a buffer shared by both would show its colour here.
  EXPECT_STREQ(mine, "rgb(3,2,1)");
  EXPECT_EQ(other_name, "rgb(6,5,4)");
}

}  // namespace

namespace {

struct outline_case {
  const char* markup;
  COLORREF colour;
  uint16_t width;
};

TEST_F(ColourText, OutlineMarkupSetsTheColourAndWidth) {
  // The width may be written with or without the equals sign, and the commas inside rgb(1,2,3) do
  // not split the option. Colour names in lower case are accepted here.
  const outline_case cases[]{
      {"{{co,c=red,t=3}}Total", named(red), 3},
      {"{{co,c=_blue,t3}}Total", named(blue), 3},
      {"{{co,t=12}}", 0x999999, 12},  // no colour: the colour stays
      {"{{co,c=rgb(1,2,3)}}", 0x02030201, 0},
  };
  for (const outline_case& c : cases) {
    // Reset for each case, so a colour of 0x999999 or a width of 0 means that the markup left it
    // unchanged.
    task.outline_colour = 0x999999;
    task.outline_width = 0;
    screen::parse_outline_option(c.markup, task);
    EXPECT_EQ(task.outline_colour, c.colour) << c.markup;
    EXPECT_EQ(task.outline_width, c.width) << c.markup;
  }
}

}  // namespace
