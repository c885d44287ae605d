/*
 * Checks how the colour scheme fills the styles and how a colour given to a named screen element
 * spreads to the style fields that depend on it. The fixture marks every listed style with a value
 * the scheme does not use, then runs `color_scheme`, so untouched fields stay recognisable. Later
 * tests call `put_color` with a record of elements and texts, or without one to read the colour
 * screen itself. Style arrays are indexed from 0, while the remarks beside the expectations number
 * the fields from 1.
 */
#include "screen/graphics/colour_scheme.h"

#include "screen/graphics/colour_text.h"
#include "screen/tests/screen_fixture.h"

namespace {

using screen::put_color;

// Entries count from 1 and the table from 0.
COLORREF named(colour_entry entry) { return standard_named_colours[entry - 1]; }

constexpr COLORREF keep = 0xFFFFFFFF;  // a field the scheme leaves alone
// `S` and `W` are what the default scheme puts in fields 11 and 12 of the styles where it sets
// them; `pale` is 220 in each channel.
constexpr COLORREF S = 0xD9D9D9, W = 0xA5A5A5, pale = 0xDCDCDC;

class ColourScheme : public screen_test {
 protected:
  ColourScheme() {
    GBL& global = gbl();
    saved_ = {global.colour_tables,    global.style_bang_label,   global.style_bang_value,
              global.style_flag_label, global.style_scroll_label, global.style_caret_label};
    // The marking must come before `color_scheme`, or a field it skips would hold an older colour.
    // The task's label style is cleared as well, because the scheme changes nothing for a task
    // that already has colours.
    for (display_style* style : all_styles()) style->fill(keep);
    task.style_label.fill(0);
    screen::color_scheme();
  }
  ~ColourScheme() override {
    GBL& global = gbl();
    global.colour_tables = saved_.tables;
    global.palette_display = 0;
  }

  // The order is tied to the rows of `expected` in the default scheme test, which pairs them by
  // index. A style added here needs its row at the same position there.
  static std::vector<display_style*> all_styles() {
    GBL& g = gbl();
    return {&g.colour_tables[0],  &g.colour_tables[1], &g.colour_tables[2], &g.colour_tables[3],
            &g.style_line_hot,    &g.style_aux,        &g.style_bang_label, &g.style_bang_value,
            &g.style_flag_label,  &g.style_mark_label, &g.style_hot_spot,   &g.style_scroll_label,
            &g.style_caret_label, &g.style_veneer_mask};
  }

  // A record of elements (field 1) and colour texts (field 2).
  unique_buf elements(const std::vector<std::pair<std::string, std::string>>& rows) {
    // The caller owns the record. In `put_color(1, elements(...).get())` the temporary lives until
    // the full call ends, so the pointer stays valid throughout.
    unique_buf record(record::rctmp());
    // Values of a field count from 1, and the same number in fields 1 and 2 ties an element to its
    // colour.
    for (size_t n = 0; n < rows.size(); ++n) {
      field::fld_put(record.get(), 1, n + 1, rows[n].first);
      field::fld_put(record.get(), 2, n + 1, rows[n].second);
    }
    return record;
  }

  struct {
    std::array<display_style, 4> tables;
    display_style bang_label, bang_value, flag_label, scroll_label, caret_label;
  } saved_;
};

display_style row(std::initializer_list<COLORREF> cells) {
  display_style filled;
  // A short row therefore also asserts that the scheme leaves the remaining fields alone: a row of
  // ten cells expects `keep` in fields 11 to 16.
  filled.fill(keep);
  std::copy(cells.begin(), cells.end(), filled.begin());
  return filled;
}

TEST_F(ColourScheme, TheDefaultSchemeFillsEveryStyle) {
  const COLORREF LG = named(lt_gray), DG = named(dk_gray), WH = named(white), BK = named(black),
                 RD = named(red), IM = named(i_magenta), IR = named(i_red), BL = named(blue),
                 PU = named(purple), IG = named(i_green);
  const std::vector<display_style> expected{
      row({LG, DG, WH, BK, RD, WH, DG, DG, BK, IM, S, W}),
      row({LG, DG, WH, BK, RD, WH, DG, IR, BK, IM, S, W}),
      row({LG, DG, WH, BL, PU, WH, DG, DG, BK, pale, S, W, WH, LG, WH, LG}),
      row({LG, WH, IG, RD, PU, WH, DG, IR, BK, pale, S, W}),
      row({LG, pale, pale, BL, PU, WH, DG, DG, BK, pale, S, W, pale, pale}),
      row({BK, 0xE1FFFF, WH, BK, IR, WH, DG, DG, BK, WH, S, W}),
      row({LG, WH, DG, BK, RD, WH, DG, DG, BK, IM, S, W}),
      row({LG, LG, LG, BK, RD, WH, DG, DG, BK, IM, S, W}),
      row({LG, LG, LG, BK, RD, WH, DG, DG, BK, IM, S, W}),
      row({LG, LG, LG, BK, BL, WH, DG, DG, BK, IM}),
      row({LG, 0xEED2C1, LG, BK, BL, WH, DG, BL, BK, IM}),
      row({DG, LG, LG, keep, keep, WH, DG, DG, BK, keep, S, W}),
      row({pale, pale, pale, BK, DG, WH, DG, DG, BK, keep, S, W}),
      row({pale, pale, pale, keep, DG, WH, DG, DG, BK, keep, S, W}),
  };
  const auto styles = all_styles();
  for (size_t n = 0; n < styles.size(); ++n) {
    // Compares all 16 fields, including those expected to be untouched.
    EXPECT_THAT(*styles[n], testing::ElementsAreArray(expected[n])) << "style " << n;
  }
  EXPECT_EQ(task.style_value, gbl().colour_tables[2]);  // the task paints with it at once
}

TEST_F(ColourScheme, TheSchemeIsLeftAloneOnceTheTaskHasColours) {
  // A colour the scheme would replace with light gray if it ran a second time.
  gbl().colour_tables[0][0] = 0x123456;
  screen::color_scheme();
  EXPECT_EQ(gbl().colour_tables[0][0], 0x123456u);
}

TEST_F(ColourScheme, AnElementStoresItsColourAndDerivesItsShades) {
  // The text is accepted without its closing parenthesis. Red 100, green 150 and blue 200 are
  // 0x64, 0x96 and 0xC8, stored with blue highest and a high byte of 2, which gives 0x02C89664.
  // The shades lose that byte: for +40, red is 100 + 0.4 x 155 = 162, or 0xA2.
  put_color(1, elements({{"Display mask", "rgb(100,150,200"}}).get());
  const display_style& value = task.style_value;
  EXPECT_EQ(value[1], 0x02C89664u);
  EXPECT_EQ(value[12], 0x02C89664u);
  EXPECT_EQ(value[5], 0xDEC0A2u);   // 6: +40
  EXPECT_EQ(value[6], 0x785A3Cu);   // 7: -40
  EXPECT_EQ(value[7], 0xD8B592u);   // 8: +30
  EXPECT_EQ(value[8], 0x8C6946u);   // 9: -30
  EXPECT_EQ(value[10], 0xD3AB83u);  // 11: +20
  EXPECT_EQ(value[11], 0xA07850u);  // 12: -20
  EXPECT_EQ(value[13], 0xA07850u);  // 14: -20, when applied
  EXPECT_EQ(gbl().colour_tables[2], value);

  // One element can feed two styles: the colour lands in both, and the shades are checked in the
  // first.
  put_color(1, elements({{"Background border top", "RED"}}).get());
  EXPECT_EQ(gbl().style_bang_label[2], named(red));
  EXPECT_EQ(gbl().style_aux[0], named(red));
  EXPECT_EQ(gbl().style_bang_label[5], screen::rgb_adjust(named(red), 40));
  EXPECT_EQ(gbl().style_bang_label[10], screen::rgb_adjust(named(red), 20));

  put_color(1, elements({{"Prompt mask text", "rgb(0,0,100"}}).get());
  EXPECT_EQ(task.style_value_hot[3], 0x02640000u);
  // Blue is 100 + 0.25 x 155 = 138.75, cut to 138 or 0x8A; red and green go from 0 to 63, or 0x3F.
  EXPECT_EQ(task.style_value_hot[4], 0x8A3F3Fu);  // 5: +25

  put_color(1, elements({{"Multiline separator", "BLUE"}}).get());
  EXPECT_EQ(task.style_value[9], named(blue));
  EXPECT_EQ(task.style_value_hot[9], named(blue));
}

TEST_F(ColourScheme, ButtonShadesComeFromTheAverageOfTopAndBottom) {
  // A first argument of 0 applies all rows of the record, where 1 applies row 1. Top and bottom
  // keep their own colours in separate fields; only the shades come from the mean.
  put_color(0,
            elements({{"Button top", "RGB(100,100,100"}, {"Button bottom", "RGB(201,0,50"}}).get());
  const display_style& button = gbl().style_flag_label;
  EXPECT_EQ(button[2], 0x02646464u);
  EXPECT_EQ(button[0], 0x023200C9u);
  EXPECT_EQ(button[1], 0x023200C9u);
  const COLORREF mean = 0x4B3296;  // (100 + 201) / 2, 50, 75
  EXPECT_EQ(button[5], screen::rgb_adjust(mean, 40));
  EXPECT_EQ(button[6], screen::rgb_adjust(mean, -40));
  EXPECT_EQ(button[11], screen::rgb_adjust(mean, -20));

  // Bottom is given before top this time, and the mean still uses both: (255 + 0) / 2 is 127, or
  // 0x7F.
  put_color(
      0, elements({{"Scrollbar button bottom", "WHITE"}, {"Scrollbar button top", "BLACK"}}).get());
  const display_style& scroll = gbl().style_scroll_label;
  EXPECT_EQ(scroll[8], screen::rgb_adjust(0x7F7F7F, -30));
}

TEST_F(ColourScheme, AllElementsStopAtTheFirstEmptyColour) {
  put_color(0,
            elements({{"Veneer text", "RED"}, {"Veneer top", ""}, {"Button text", "BLUE"}}).get());
  // Only the first row takes effect. The empty second one leaves the default `pale` and ends the
  // pass, so the button text in the third stays black.
  EXPECT_EQ(gbl().style_caret_label[3], named(red));
  EXPECT_EQ(gbl().style_caret_label[2], pale);
  EXPECT_EQ(gbl().style_flag_label[3], named(black));
}

TEST_F(ColourScheme, TheColourScreenShowsTheCurrentColours) {
  const char* const shown[]{"Display mask", "Scrollbar track", "Multiline separator"};
  for (int n = 1; n <= 3; ++n) {
    // Record 0 stands for the screen's own record, which `value` reads back.
    field::fld_put(0, screen::colour_screen_field::element_name, n, shown[n - 1]);
  }
  // Red is the lowest byte: 0x56, 0x34 and 0x12 read as 86, 52 and 18.
  task.style_value[1] = 0x123456;
  // Loading does more than show: it also rebuilds the shades of the style from its current colour.
  screen::load_current_colors();
  EXPECT_EQ(value(screen::colour_screen_field::colour_text, 1), "rgb(86,52,18)");
  EXPECT_EQ(value(screen::colour_screen_field::swatch, 1), "{{c=rgb(86,52,18),hl40,15}}");
  EXPECT_EQ(task.style_value[5], screen::rgb_adjust(0x123456, 40));
  EXPECT_EQ(task.style_value[13], named(lt_gray));  // field 14 only when a colour is applied
  EXPECT_EQ(value(screen::colour_screen_field::colour_text, 2), "DkGray");  // the track
  EXPECT_EQ(value(screen::colour_screen_field::colour_text, 3), "rgb(220,220,220)");
  EXPECT_EQ(value(screen::colour_screen_field::swatch, 3), "{{c=rgb(220,220,220),hl40,15}}");
}

TEST_F(ColourScheme, TheColourScreenAppliesAndRepaints) {
  field::fld_put(0, screen::colour_screen_field::element_name, 1, "Display patch text");
  // The lower-case name works here, although `trans_color` by itself knows only capitals.
  field::fld_put(0, screen::colour_screen_field::colour_text, 1, "ired");
  window(40, 30);
  // The back buffer is filled with green that the window lacks, so green in the window's last
  // corner pixel proves the copy reached the far edge.
  task.back_dc = gfx::CreateCompatibleDC(task.window_dc);
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(task.window_dc, 40, 30);
  const gdi_handle old = gfx::SelectObject(task.back_dc, bitmap);
  const rectangle all{0, 0, 40, 30};
  const gdi_handle brush = gfx::CreateSolidBrush(0x00FF00);
  gfx::FillRect(task.back_dc, &all, brush);

  put_color(1);
  EXPECT_EQ(task.style_label[3], named(i_red));
  EXPECT_EQ(gfx::GetPixel(task.window_dc, 39, 29), 0x00FF00u);  // the back buffer was copied
  // The drawing target, the two flags and the busy mark are changed only for the length of the
  // call and must be back afterwards.
  EXPECT_EQ(task.draw_dc, task.window_dc);
  EXPECT_FALSE(task.flag_word_2.has(0x8000000));
  EXPECT_FALSE(task.flag_word_10.has(0x2000000));
  EXPECT_EQ(task.colour_apply_busy, 0);
  EXPECT_EQ(task.style_label[3], named(i_red));  // the scheme did not start again meanwhile

  // The bitmap has to leave the context before it can be deleted. The exchange clears the task's
  // handle, so nothing later uses the deleted context.
  gfx::SelectObject(task.back_dc, old);
  gfx::DeleteDC(std::exchange(task.back_dc, dc_handle::none));
  gfx::DeleteObject(bitmap);
  gfx::DeleteObject(brush);
}

TEST_F(ColourScheme, StartingTheColoursMakesTheGradientsAndBrushes) {
  EXPECT_EQ(screen::set_system_colors("", 0), 0);
  const auto& gradients = screen::gradient_vertices();
  // Gradient channels have 16 bits with the colour's byte on top: 0x80 becomes 0x8000 and 0xDC
  // becomes 0xDC00. The second index picks the end of the gradient.
  EXPECT_EQ(gradients[0][0], (std::array<uint16_t, 3>{0xFF00, 0xFF00, 0xFF00}));  // White top
  EXPECT_EQ(gradients[0][1], (std::array<uint16_t, 3>{0x8000, 0x8000, 0x8000}));  // DkGray
  EXPECT_EQ(gradients[2][0], (std::array<uint16_t, 3>{0x8000, 0x8000, 0x8000}));
  EXPECT_EQ(gradients[5][1], (std::array<uint16_t, 3>{0xDC00, 0xDC00, 0xDC00}));
  EXPECT_NE(gbl().centre_brush, gdi_handle::none);
  EXPECT_NE(gbl().border_brush, gdi_handle::none);
}

}  // namespace
