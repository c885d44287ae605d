/*
 * Checks `want_font`, which turns a face selector, style flags, a size and the task's scales into
 * a font, and the calls that save, restore and describe the current font. Fonts live in a list
 * shared by the tasks, of which 63 slots are filled at most; a task remembers its slot and a
 * serial. The tests read the key of the current record to see what was made, and the GDI contexts
 * to see what was selected. Later tests fill the list, from one task, from another and from
 * several threads, to check that an evicted font is made again.
 */
#include <cstring>

#include "printers/printer_state.h"
#include "screen/graphics/font_objects.h"
#include "screen/graphics/font_selection.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/tests/graphics_fixture.h"

namespace {

using screen::want_font;
namespace selector = screen::font_selector;

class Fonts : public graphics_test {
 protected:
  Fonts() {
    std::strcpy(task.font_names[0], "ARIAL");
    // Entry 1 stays empty on purpose: a later test selects it to see it filled from entry 0.
    std::strcpy(task.font_names[2], "COURIER NEW");
  }

  // Needs a font made before the call, since the slot's record is dereferenced without a check.
  const font_record& current() const { return *gbl().font_list[task.cur_font_slot]; }
  // Height, width and weight class of the current font's key.
  std::array<int, 3> made() const {
    const font_key& key = current().key;
    return {key.height, key.width, key.weight_class};
  }
};

struct screen_case {
  uint16_t size, zoom, offset, h, v;
  uint32_t flags;
  std::array<int, 3> made;
};

TEST_F(Fonts, TheScreenRuleFollowsZoomAndScale) {
  const screen_case cases[]{
      {20, 100, 0, 100, 100, 0, {20, 8, 0}},
      {0, 100, 0, 100, 100, 0, {0, 0, 0}},  // the natural size
      {20, 100, 0, 100, 0, 0, {4, 8, 0}},   // no vertical scale
      {20, 150, 0, 100, 100, 0, {30, 12, 0}},
      {20, 150, 0, 100, 100, 0x20000, {20, 8, 0}},  // as at 100 for this call
      {20, 0, 4, 100, 100, 0, {16, 6, 0}},          // zoom 0 takes the offset off the size
      {3, 0, 4, 100, 100, 0, {0, 0, 0}},            // never below nothing
      {20, 100, 0, 50, 100, 0, {20, 4, 0}},
      {20, 100, 0, 100, 200, 0, {80, 8, 0}},  // the vertical scale counts twice
      {20, 100, 0, 100, 50, 0, {5, 8, 0}},
  };
  for (const screen_case& c : cases) {
    task.font_zoom = c.zoom;
    task.size_offset = c.offset;
    task.font_scale_h = c.h;
    task.font_scale_v = c.v;
    const uint16_t height = want_font(dc_handle::none, 0, 0, c.flags, c.size, 0);
    EXPECT_EQ(made(), c.made) << c.size << " at " << c.zoom << ", " << c.h << "/" << c.v;
    EXPECT_EQ(height, c.made[0]);
    // The zoom is put back even in the case with 0x20000, and the size argument is kept as it was
    // asked for, before scaling.
    EXPECT_EQ(task.font_zoom, c.zoom);
    EXPECT_EQ(task.font_size_arg, c.size);
  }
  // A horizontal scale of 0 marks all three values as unset, so the zoom of 37 is discarded too.
  task.font_scale_h = 0;  // not set up yet: all three become 100
  task.font_zoom = 37;
  want_font(dc_handle::none, 0, 0, 0, 20, 0);
  EXPECT_EQ(made(), (std::array<int, 3>{20, 8, 0}));
  EXPECT_EQ(task.font_zoom, 100);
  EXPECT_EQ(task.font_scale_v, 100);
}

TEST_F(Fonts, ContextFlagsTakeTheWidthOrTheHeight) {
  // This flag drops the width and leaves it to the font mapper; the height stays as asked.
  task.flag_word_10.set(0x800000);
  want_font(dc_handle::none, 0, 0, 0, 20, 0);
  EXPECT_EQ(made(), (std::array<int, 3>{20, 0, 0}));
  want_font(dc_handle::none, 0, 0, 0, 0, 0);
  EXPECT_EQ(made(), (std::array<int, 3>{0, 0, 0}));
  task.flag_word_10.clear(0x800000);
  // This flag quarters the height, 20 to 5, but the width still comes from the full size. A size
  // of 2 would give 0, which GDI reads as a default height, so 1 is the least.
  task.flag_word_10.set(0x8000000);
  want_font(dc_handle::none, 0, 0, 0, 20, 0);
  EXPECT_EQ(made(), (std::array<int, 3>{5, 8, 0}));
  want_font(dc_handle::none, 0, 0, 0, 2, 0);
  EXPECT_EQ(made()[0], 1);
}

struct device_case {
  uint32_t mode;
  uint16_t lines, chars, h, v;
  uint16_t width_class, weight_class;
  uint16_t size;
  std::array<int, 3> made;
};

TEST_F(Fonts, TheDeviceRuleSizesByTheResolutionOfThePage) {
  // The page has 600 dots to the inch, the base of the expected numbers: 10 points are 10 x 600 /
  // 72 = 83 dots.
  task.printer_dc = task.draw_dc = gfx::create_page_dc(100, 100, 600, 600);
  auto* const classes = [&] {
    // The printers' state is set up before the pointer to it is taken.
    printers::ini_G_printers();
    return printers::state_of(task);
  }();
  const device_case cases[]{
      {0x1000, 0, 0, 0, 0, 0, 0, 10, {100, 0, 0}},  // a sixth of an inch
      {0x10, 0, 0, 0, 0, 0, 0, 12, {100, 60, 0}},   // pitch fonts
      {0x10 | 0x200 | 0x20, 0, 0, 0, 0, 0, 0, 12, {75, 50, 0}},
      {0x10 | 0x400 | 0x40, 0, 0, 0, 0, 0, 0, 12, {60, 40, 0}},
      {0x10 | 0x80, 8, 0, 0, 0, 0, 0, 12, {75, 35, 0}},
      {0x10, 0, 12, 0, 0, 0, 0, 12, {100, 50, 0}},
      {0, 0, 0, 0, 0, 0, 0, 10, {83, 33, 5}},  // points: width at most 40 % of the height
      {0, 8, 12, 0, 0, 0, 0, 10, {62, 24, 5}},
      {0x200, 0, 0, 100, 0, 0, 0, 10, {62, 60, 5}},
      {0x400 | 0x20, 0, 0, 100, 0, 0, 0, 10, {49, 50, 5}},
      {0, 0, 0, 50, 200, 0, 0, 10, {41, 120, 5}},
      {0, 0, 0, 100, 100, 1, 3, 10, {83, 24, 3}},  // width classes
      {0, 0, 0, 100, 100, 2, 5, 10, {83, 33, 5}},
      {0, 0, 0, 100, 100, 3, 5, 10, {83, 42, 5}},
      {0, 0, 0, 100, 100, 4, 5, 10, {83, 51, 5}},
      {0, 0, 0, 100, 100, 5, 5, 10, {83, 60, 5}},
      {0, 0, 0, 100, 100, 6, 5, 10, {83, 75, 5}},
      {0, 0, 0, 100, 100, 7, 7, 10, {83, 90, 7}},
      {0, 0, 0, 100, 100, 8, 5, 10, {83, 105, 5}},
      {0, 0, 0, 100, 100, 9, 9, 10, {83, 120, 9}},
  };
  for (const device_case& c : cases) {
    task.print_pitch = {c.mode, c.lines, c.chars, c.h, c.v};
    classes->font_width = c.width_class;
    classes->font_weight = c.weight_class;
    want_font(dc_handle::none, 0, 0, 0, c.size, 0);
    EXPECT_EQ(made(), c.made) << std::hex << c.mode << std::dec << " " << c.width_class;
  }
  EXPECT_EQ(classes->font_weight, 9);
  // The unset width also resets the weight, which still holds 9 from the last case.
  classes->font_width = 0;  // not set: both become normal
  want_font(dc_handle::none, 0, 0, 0, 10, 0);
  EXPECT_EQ(classes->font_width, 5);
  EXPECT_EQ(classes->font_weight, 5);

  // On the printer the style comes from the pitch mode, although the call passes no flags. The
  // metrics show that the device font really is bold and italic.
  task.print_pitch = {0x1 | 0x4, 0, 0, 0, 0};
  want_font(dc_handle::none, 0, 0, 0, 10, 0);
  EXPECT_EQ(current().key.style, 0x5u);
  gfx::TEXTMETRICA metrics{};
  gfx::GetTextMetricsA(task.printer_dc, &metrics);
  EXPECT_EQ(metrics.tmWeight, gfx::FW_BOLD);
  EXPECT_EQ(metrics.tmItalic, 1);

  // The call's flag is added to the style from the pitch mode: 0x8000 | 0x5 = 0x8005.
  want_font(dc_handle::none, 0, 0, 0x8000, 10, 0);  // fixed pitch on the printer
  char face[40];
  gfx::GetTextFaceA(task.printer_dc, sizeof face, face);
  EXPECT_EQ(current().key.style, 0x8005u);
  task.draw_dc = task.window_dc;
}

TEST_F(Fonts, SelectorsChooseTheFace) {
  want_font(dc_handle::none, 0, 0, 0, 16, 0);
  const uint16_t first = task.cur_font_slot;
  EXPECT_STREQ(current().key.face, "ARIAL");
  EXPECT_EQ(first, 0);  // the first font of the process

  want_font(dc_handle::none, 0, 1, 0x1, 20, 0);  // an empty entry takes entry 0's face
  EXPECT_STREQ(task.font_names[1], "ARIAL");
  EXPECT_EQ(current().key.style, 0x1u);
  // 0x10002 & 0x800F leaves 0x2, so the high bit does not reach the key.
  want_font(dc_handle::none, 0, 2, 0x10002, 20, 0);  // only 0x800F of the flags is style
  EXPECT_STREQ(current().key.face, "COURIER NEW");
  EXPECT_EQ(current().key.style, 0x2u);
  const uint16_t courier = task.cur_font_slot;

  // Keeps the face alone; the size and the style come from this call.
  want_font(dc_handle::none, 0, selector::current_face, 0, 30, 0);
  EXPECT_STREQ(current().key.face, "COURIER NEW");
  EXPECT_EQ(current().key.height, 30);
  want_font(dc_handle::none, 0, selector::current, 0x4, 50, 0);  // unchanged, no search
  EXPECT_EQ(current().key.height, 30);
  EXPECT_EQ(current().key.style, 0u);

  // Moves away from slot 0, so that the next call has to bring it back.
  task.cur_font_slot = courier;
  want_font(dc_handle::none, 0, selector::process_default, 0, 0, 0);
  EXPECT_EQ(task.cur_font_slot, 0);
  // With a flag given, the default font is built again from the face and height of slot 0. The
  // size argument of 0 plays no part.
  want_font(dc_handle::none, 0, selector::process_default, 0x1, 0, 0);
  EXPECT_STREQ(current().key.face, "ARIAL");
  EXPECT_EQ(current().key.height, 16);  // slot 0's height
  EXPECT_EQ(current().key.style, 0u);   // the flags are no style here

  std::strcpy(task.font_names[3], "times new roman");  // a caller's text is not changed
  const char* const literal = task.font_names[3];
  // The key holds the face in capitals, while the entry the caller filled keeps its small letters.
  want_font(dc_handle::none, 0, 3, 0, 18, 0);
  EXPECT_STREQ(current().key.face, "TIMES NEW ROMAN");
  EXPECT_STREQ(literal, "times new roman");
}

TEST_F(Fonts, ASavedFontComesBack) {
  const uint16_t height = want_font(dc_handle::none, 0x0000FF, 2, 0x1, 20, 0);
  screen::save_font();
  EXPECT_EQ(task.saved_font.size, 20);
  EXPECT_EQ(task.saved_font.style, 0x1);
  EXPECT_EQ(task.saved_font.colour, 0x0000FFu);
  // Changes face, style, size and colour, so that each of them has to come back from the saved
  // copy.
  want_font(dc_handle::none, 0xFF0000, 0, 0, 30, 0);
  EXPECT_EQ(screen::restore_font(), height);
  EXPECT_STREQ(current().key.face, "COURIER NEW");
  EXPECT_EQ(current().key.style, 0x1u);
  EXPECT_EQ(task.cur_text_colour, 0x0000FFu);

  char face[41];
  // 99 is not the slot in use, so the check below fails if the call leaves it unwritten.
  uint16_t slot = 99, size = 0;
  uint32_t style = 0;
  COLORREF colour = 0;
  screen::get_font_info(face, &slot, &style, &size, &colour);
  EXPECT_STREQ(face, "COURIER NEW");
  EXPECT_EQ(slot, task.cur_font_slot);
  EXPECT_EQ(style, 0x1u);
  EXPECT_EQ(size, 20);
  EXPECT_EQ(colour, 0x0000FFu);
}

TEST_F(Fonts, SavingWithoutAFontMakesTheDefaultOne) {
  // The serial tells whether the remembered slot still holds the task's font. Since it does not
  // match, saving first makes the default font and then stores that one.
  task.cur_font_serial = 12345;  // a record that is gone
  screen::save_font();
  EXPECT_STREQ(current().key.face, "ARIAL");
  EXPECT_EQ(task.saved_font.size, gbl().default_font_size[0]);
}

TEST_F(Fonts, ThePenBrushAndFontAreSavedAndPutBack) {
  const gdi_handle pen = screen::want_pen(0x112233, 1);
  const gdi_handle brush = screen::want_brush(0x445566);
  want_font(dc_handle::none, 0x0000FF, 0, 0, 20, 7);
  const gdi_handle font = task.screen_font_handle;
  // The argument 0 saves the pen, brush and font, and 1 puts them back and returns the height of
  // the font.
  screen::save_current_pen(0);

  screen::want_pen(0x778899, 1);
  screen::want_brush(0xAABBCC);
  want_font(dc_handle::none, 0x00FF00, 2, 0, 30, 8);
  EXPECT_EQ(screen::save_current_pen(1), 20);
  EXPECT_EQ(task.current_pen[0], pen);
  EXPECT_EQ(task.current_brush[0], brush);
  EXPECT_EQ(gfx::GetCurrentObject(task.window_dc, gfx::OBJ_FONT), font);
  EXPECT_EQ(gfx::GetCurrentObject(task.back_dc, gfx::OBJ_PEN), pen);
  EXPECT_EQ(task.cur_text_colour, 0x0000FFu);
  EXPECT_EQ(task.metric_key, 7);

  // Forgets what is selected but does not delete the font, so the next request for the same key
  // finds the same handle and selects it again.
  screen::zap_current_pen();
  EXPECT_EQ(task.screen_font_handle, gdi_handle::none);
  EXPECT_EQ(task.cur_text_colour, 1u);
  want_font(dc_handle::none, 0, 0, 0, 20, 0);
  EXPECT_EQ(task.screen_font_handle, font);  // selected again
  EXPECT_EQ(screen::set_outtrm_font(), font);
  EXPECT_EQ(gbl().outtrm_font, font);
}

TEST_F(Fonts, TheSixtyFourthFontEvictsTheLeastRecentlyUsed) {
  // Sizes 10 to 72 fill slots 0 to 62, so size 11 sits in slot 1 and size 12 in slot 2.
  for (uint16_t size = 10; size < 10 + 63; ++size) want_font(dc_handle::none, 0, 0, 0, size, 0);
  GBL& global = gbl();
  EXPECT_EQ(global.font_count, 63);
  const font_record* const kept = global.font_list[0];
  want_font(dc_handle::none, 0, 0, 0, 11, 0);  // slot 1 is used again: slot 2 is now the oldest
  const gdi_handle oldest = global.font_list[2]->font;

  EXPECT_EQ(want_font(dc_handle::none, 0, 0, 0, 100, 0), 100);
  EXPECT_EQ(global.font_count, 63);
  // Slot 0 has gone unused the longest, yet it stays: the first font is exempt from eviction
  // because it is the process default.
  EXPECT_EQ(global.font_list[0], kept);
  EXPECT_EQ(global.font_list[1]->key.size, 11);
  EXPECT_EQ(task.cur_font_slot, 2);
  EXPECT_EQ(global.font_list[2]->key.size, 100);
  // `GetObjectA` returns 0 for a handle that no longer exists. The slot is reused in place, so the
  // other fonts keep their slot numbers.
  EXPECT_EQ(gfx::GetObjectA(oldest, 0, nullptr), 0);  // deleted
  EXPECT_EQ(gfx::GetCurrentObject(task.window_dc, gfx::OBJ_FONT), global.font_list[2]->font);
}

TEST_F(Fonts, AFontThatAnotherTaskEvictedIsMadeAgain) {
  want_font(dc_handle::none, 0, 0, 0, 16, 0);  // slot 0, which stays
  want_font(dc_handle::none, 0x0000FF, 2, 0x1, 40, 0);
  screen::save_font();
  const uint16_t slot = task.cur_font_slot;
  // The other task has its own state and needs its own context. Its 70 sizes are more than the
  // list holds, so the bold Courier font, unused in the meantime, is pushed out.
  as_other_task([] {
    PWS& other = *find_pws();
    const gdi_handle bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, 8, 8);
    other.window_dc = other.draw_dc = gfx::create_surface_dc(bitmap);
    std::strcpy(other.font_names[0], "ARIAL");
    for (uint16_t size = 10; size < 10 + 70; ++size) want_font(dc_handle::none, 0, 0, 0, size, 0);
    // The context is deleted before the bitmap selected into it, and the handles are cleared so
    // that the task does not keep dead ones.
    gfx::DeleteDC(std::exchange(other.window_dc, dc_handle::none));
    other.draw_dc = dc_handle::none;
    gfx::DeleteObject(bitmap);
  });
  const font_record* const there = gbl().font_list[slot];
  // The slot may be empty or may hold another task's font by now; both mean that the old one is
  // gone.
  EXPECT_TRUE(!there || std::strcmp(there->key.face, "COURIER NEW") != 0);  // it went

  // A size and flags of 0 give nothing to rebuild from, so face, style and height must come from
  // what the task itself remembers.
  EXPECT_EQ(want_font(dc_handle::none, 0x0000FF, selector::current, 0, 0, 0), 40);
  EXPECT_STREQ(current().key.face, "COURIER NEW");
  EXPECT_EQ(current().key.style, 0x1u);
  EXPECT_EQ(gfx::GetCurrentObject(task.window_dc, gfx::OBJ_FONT), current().font);
  want_font(dc_handle::none, 0, 0, 0, 12, 0);
  // Restoring also works from remembered values and not from the slot, so it survives the
  // eviction.
  EXPECT_EQ(screen::restore_font(), 40);
  EXPECT_STREQ(current().key.face, "COURIER NEW");
}

TEST_F(Fonts, AMissingFaceIsLookedUpOnce) {
  std::strcpy(task.font_names[4], "NOSUCHFACE");
  // The count is taken relative to this value, since earlier lookups may already be included.
  const int before = screen::face_lookups();
  want_font(dc_handle::none, 0, 4, 0, 20, 0);
  EXPECT_EQ(screen::face_lookups(), before + 1);
  EXPECT_THAT(screen::missing_faces(), HasSubstr(" NOSUCHFACE"));
  // Another font comes in between, so the second request for the missing face is a real change of
  // font.
  want_font(dc_handle::none, 0, 0, 0, 20, 0);
  want_font(dc_handle::none, 0, 4, 0, 20, 0);
  EXPECT_EQ(screen::face_lookups(), before + 1);
  EXPECT_EQ(gfx::GetCurrentObject(task.window_dc, gfx::OBJ_FONT), current().font);

  want_font(dc_handle::none, 0, 2, 0, 20, 0);  // a face the device reports is not looked up
  EXPECT_EQ(screen::face_lookups(), before + 1);
}

TEST_F(Fonts, MetricsAreReadForANewKey) {
  want_font(dc_handle::none, 0, 0, 0, 20, 0);
  gfx::TEXTMETRICA metrics{};
  gfx::GetTextMetricsA(task.window_dc, &metrics);
  const int offset = metrics.tmAscent - metrics.tmInternalLeading - metrics.tmExternalLeading + 2;
  EXPECT_EQ(task.text_top_offset, offset);
  EXPECT_EQ(task.font_height, 20);

  // The size doubles but the metric key stays 0, so the text offset still belongs to the 20 high
  // font. A new key of 3 makes it follow the larger one.
  want_font(dc_handle::none, 0, 0, 0, 40, 0);  // no new key: kept
  EXPECT_EQ(task.text_top_offset, offset);
  want_font(dc_handle::none, 0, 0, 0, 40, 3);
  EXPECT_EQ(task.metric_key, 3);
  EXPECT_GT(task.text_top_offset, offset);
  // While this flag is set, a new key is ignored: 4 is asked for and 3 remains.
  task.flag_word_3.set(0x8000);
  want_font(dc_handle::none, 0, 0, 0, 20, 4);
  EXPECT_EQ(task.metric_key, 3);
}

TEST_F(Fonts, TheTextColourMayBeForced) {
  want_font(dc_handle::none, 0x0000FF, 0, 0, 20, 0);
  // `SetTextColor` returns the colour it replaces, which is how the test reads it. It also sets
  // both contexts to 0, so the next call has to set the colour afresh.
  EXPECT_EQ(gfx::SetTextColor(task.window_dc, 0), 0x0000FFu);
  EXPECT_EQ(gfx::SetTextColor(task.back_dc, 0), 0x0000FFu);
  task.forced_text_colour = 0x00FF00;
  want_font(dc_handle::none, 0x0000FF, 0, 0, 20, 0);
  EXPECT_EQ(task.cur_text_colour, 0x00FF00u);
  EXPECT_EQ(gfx::SetTextColor(task.window_dc, 0), 0x00FF00u);
  // 0 stands for no forced colour, so black cannot be forced.
  task.forced_text_colour = 0;
}

TEST_F(Fonts, NoContextNoFont) {
  task.draw_dc = dc_handle::none;
  // With the scales left at 0 the zoom would be reset to 100, which would hide whether 150
  // survives the early return.
  task.font_scale_h = task.font_scale_v = 100;
  task.font_zoom = 150;
  EXPECT_EQ(want_font(dc_handle::none, 0, 0, 0x20000, 20, 0), 0);
  EXPECT_EQ(task.font_zoom, 150);
  EXPECT_EQ(gbl().font_count, 0);
  task.draw_dc = task.window_dc;
}

TEST_F(Fonts, ThreadsShareTheListWhileItEvicts) {
  constexpr int threads = 3, rounds = 120;
  std::array<int, threads> wrong{};
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t) {
    running.emplace_back([t, &wrong] {
      PWS& own = *find_pws();
      const gdi_handle bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, 8, 8);
      own.window_dc = own.draw_dc = gfx::create_surface_dc(bitmap);
      std::strcpy(own.font_names[0], "ARIAL");
      for (int n = 0; n < rounds; ++n) {
        // 7 and 90 share no factor, so 90 rounds in a row ask for 90 different sizes, 8 to 97.
        // That is more than the list holds, so threads evict each other's fonts.
        const uint16_t size = static_cast<uint16_t>(8 + (n * 7 + t * 13) % 90);
        const uint16_t height = want_font(dc_handle::none, 0, 0, 0, size, 0);
        // Another thread may evict the font between the two calls; the second must still answer
        // with the same height.
        const uint16_t again =
            want_font(dc_handle::none, 0, screen::font_selector::current, 0, 0, 0);
        // Each thread writes its own element, and the array is read after the joins, so no lock is
        // needed.
        if (height != size || again != size) ++wrong[t];
      }
      gfx::DeleteDC(std::exchange(own.window_dc, dc_handle::none));
      own.draw_dc = dc_handle::none;
      gfx::DeleteObject(bitmap);
    });
  }
  for (std::thread& thread : running) thread.join();
  EXPECT_THAT(wrong, Each(0));
  EXPECT_LE(gbl().font_count, 63);
}

}  // namespace
