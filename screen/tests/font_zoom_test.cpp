/*
 * Checks how `font_adjust` picks a font zoom at which a sample date fits the scaled screen, and
 * how it recovers when a device context stops giving measurements. The fixture forgets fonts and
 * empties the host log, so that `renewals` counts just the contexts a test has renewed.
 */
#include "screen/graphics/font_zoom.h"

#include <cstring>

#include "platform/keyentry/text_measure.h"
#include "screen/graphics/font_selection.h"
#include "screen/tests/graphics_fixture.h"
#include "screen/tests/screen_fixture.h"

namespace {

class FontZoom : public screen_test {
 protected:
  FontZoom() {
    graphics_test::forget_fonts();
    window(400, 300);
    host::take_log();
  }
  ~FontZoom() override {
    // A test may leave injected failures unused, and these would hit the next one.
    gfx::clear_faults();
    graphics_test::forget_fonts();
  }

  // Overwrites `task.font_zoom`, so a test that needs the fitted zoom must copy it first.
  int32_t sample_at(uint16_t zoom) {
    task.font_zoom = zoom;
    return keyentry::text_width_font(1, "00/00/0000", "ARIAL", 0, 16, 0);
  }
  static int renewals() {
    int count = 0;
    // Taking the log empties it: each count covers the time since the last one.
    for (const host::logged_call& call : host::take_log()) count += call.call == "renew_dc";
    return count;
  }
};

TEST_F(FontZoom, AtFullScaleTheZoomIsAHundred) {
  task.h_scale = task.v_scale = 100;
  screen::font_adjust();
  EXPECT_EQ(task.font_zoom, 100);
  const uint16_t sample = task.date_sample_width[0];
  EXPECT_GT(sample, 40);
  EXPECT_EQ(sample_at(100), sample);
  task.date_sample_width[0] = 999;  // measured once only
  task.font_zoom = 70;
  screen::font_adjust();
  EXPECT_EQ(task.font_zoom, 100);
  EXPECT_EQ(task.date_sample_width[0], 999);
  EXPECT_EQ(task.font_scale_h, 100);
  EXPECT_EQ(task.char_extra, 0);
}

TEST_F(FontZoom, HalfTheWidthGivesTheLargestZoomNarrowerThanHalfTheSample) {
  task.flag_word_3.set(0x20000000);
  task.h_scale = task.v_scale = 50;
  screen::font_adjust();
  const uint16_t zoom = task.font_zoom;
  EXPECT_TRUE(task.flag_word_3.has(0x20000000));
  // The zoom is bracketed: its sample is narrower than the target, and one step more reaches or
  // passes it.
  const int32_t target = task.date_sample_width[0] / 2;
  EXPECT_LT(zoom, 100);
  EXPECT_LT(sample_at(zoom), target);
  EXPECT_GE(sample_at(zoom + 1), target);

  task.h_scale = task.v_scale = 300;
  screen::font_adjust();
  const int32_t triple = task.date_sample_width[0] * 3;
  EXPECT_LT(sample_at(task.font_zoom), triple);
}

TEST_F(FontZoom, AMeasureOfNothingRenewsTheContext) {
  task.h_scale = task.v_scale = 50;
  screen::font_adjust();
  const uint16_t fitted = task.font_zoom;
  host::take_log();

  // One failed measurement costs one renewal, after which the fit ends at the same zoom.
  gfx::fail_next("GetTextExtentPoint32A", 1);
  screen::font_adjust();
  EXPECT_EQ(renewals(), 1);
  EXPECT_EQ(task.font_zoom, fitted);

  gfx::fail_next("GetTextExtentPoint32A", 100);  // the context stays lost: the fit gives up
  screen::font_adjust();
  EXPECT_EQ(renewals(), 3);
  EXPECT_EQ(task.font_zoom, 100);
}

TEST_F(FontZoom, TheZoomNeverGoesBelowOne) {
  // A hundredth of a width of 1 is less than 1, so the search must stop at its lower limit.
  task.date_sample_width[0] = 1;  // a target that no zoom reaches
  task.h_scale = task.v_scale = 1;
  screen::font_adjust();
  EXPECT_EQ(task.font_zoom, 1);
}

TEST_F(FontZoom, TheDeviceRuleRenewsAContextThatGivesNoResolution) {
  std::strcpy(task.font_names[0], "ARIAL");
  task.flag_word_4.set(0x200);
  const dc_handle before = task.draw_dc;
  // Only the old context reports 0, once; the renewed one answers 96, and 16 x 96 / 72 = 21.
  gfx::zero_next_caps(before, gfx::LOGPIXELSY, 1);
  EXPECT_EQ(screen::want_font(dc_handle::none, 0, 0, 0, 16, 0), 21);  // 16 points at 96 dpi
  EXPECT_NE(task.draw_dc, before);
  EXPECT_EQ(renewals(), 1);
  task.flag_word_4.clear(0x200);
}

}  // namespace
