#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/paint/screen_paint.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;

constexpr COLORREF band_colour = gfx::RGB(200, 0, 0);
constexpr COLORREF window_grey = gfx::RGB(192, 192, 192);
constexpr COLORREF white = gfx::RGB(255, 255, 255);

// The screen of tests/screens, its items built, not yet painted; its window is made by the first
// paint. The label patch (and so the frame bands) is red, to tell the bands from the window.
struct Painted : screen_test {
  Painted() {
    color_scheme();
    use_screen_text(paint_screen_text());
    build();
    task.style_label[0] = band_colour;
  }
  ~Painted() override { set_paint_hook({}); }

  COLORREF back_at(int x, int y) const { return gfx::GetPixel(task.back_dc, x, y); }
  // Where the window differs from its back buffer, as "x,y"; empty when nowhere.
  std::string first_difference() const {
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        if (at(x, y) != back_at(x, y)) return join(x, ",", y);
      }
    }
    return "";
  }
  int ink(const display_area& a, COLORREF colour) const {
    int count = 0;
    for (const COLORREF pixel : pixels(a)) count += pixel == colour;
    return count;
  }
};

TEST_F(Painted, TheBandsFrameTheWindowAndTheBackBufferIsItsTwin) {
  host::take_log();
  scrndspl(display_flag::whole);
  const auto commands = [] {
    std::vector<uint32_t> codes;
    for (const host::logged_call& call : host::take_log()) {
      if (call.call == "command" && call.value != host::force_display) codes.push_back(call.value);
    }
    return codes;
  };
  EXPECT_THAT(commands(), testing::ElementsAre(host::show_window));
  const dc_handle back = task.back_dc;
  scrndspl(display_flag::whole);
  EXPECT_THAT(commands(), testing::ElementsAre(host::activate_window));
  EXPECT_EQ(task.back_dc, back) << "made once";
  ASSERT_NE(task.window_dc, dc_handle::none);
  ASSERT_NE(task.back_dc, dc_handle::none);
  EXPECT_EQ(at(0, 0), window_grey) << "there is no left band";
  EXPECT_EQ(at(0, 1), window_grey);
  for (const auto& [x, y] : {std::pair{1, 0}, {799, 1}, {798, 300}, {799, 599}, {0, 598}}) {
    EXPECT_EQ(at(x, y), band_colour) << x << "," << y;
  }
  EXPECT_EQ(at(3, 3), window_grey);
  EXPECT_EQ(first_difference(), "");
  EXPECT_EQ(task.screen_painted, 1);
  EXPECT_TRUE(has_flag(task, full_paint_ended));
  EXPECT_FALSE(has_flag(task, painting));
  EXPECT_EQ(gbl().screen_redrawn, 1);
}

TEST_F(Painted, PagesDecideWhichPromptsArePainted) {
  scrndspl(display_flag::whole);
  EXPECT_EQ(item(10).page_state, page_state_hidden) << "page 2";
  EXPECT_EQ(at(445, 45), window_grey) << "its label is not painted";
  EXPECT_EQ(item(11).page_state, page_state_shown) << "pages 1 and 3";
  EXPECT_EQ(at(355, 335), white) << "its value box";
  EXPECT_EQ(task.max_page, 2);

  for (const auto& [page, p2, p3] :
       {std::tuple{3, page_state_hidden, page_state_shown},
        {2, page_state_shown, page_state_hidden}}) {
    task.cur_page = static_cast<uint8_t>(page);
    scrndspl(display_flag::whole);
    EXPECT_EQ(item(10).page_state, p2) << "page " << page;
    EXPECT_EQ(item(11).page_state, p3) << "page " << page;
  }
}

TEST_F(Painted, DefaultsFillEmptyValuesWhileTheLineIsOne) {
  field::fld_put(0, 4, 1, "Net 60");
  scrndspl(display_flag::whole);
  EXPECT_EQ(value(2, 1), "Green Valley Farm Supply");
  EXPECT_EQ(value(4, 1), "Net 60") << "a value is kept";
  EXPECT_EQ(value(5, 0), "SEED-CORN\xFF" "FERT-10-10\xFFLIME") << "0xFE separates lines";
  EXPECT_EQ(value(12, 1), "") << "a drop-down list takes no default";
  // White box, blue ink of the value style.
  EXPECT_GT(ink(item(2).value_area, task.style_value[3]), 20);
}

TEST_F(Painted, AListMoveOffLineOneStopsTheDefaultsOfTheFollowingPrompts) {
  task.cur_prompt = 5;
  task.cur_line = 3;
  scrndspl(display_flag::whole);
  EXPECT_EQ(value(5, 1), "SEED-CORN");
  EXPECT_EQ(value(6, 1), "") << "the list stood on line 3 of its group";
  EXPECT_EQ(value(13, 1), "");
  EXPECT_EQ(task.cur_prompt, 5);
  EXPECT_EQ(task.cur_line, 3);
}

TEST_F(Painted, TheDesignViewShowsNumbersOrCodesAndStoresNothing) {
  scrndspl(0x23);
  const display_area box = item(2).value_area;
  const std::vector<COLORREF> numbers = pixels(box);
  EXPECT_GT(ink(box, task.style_value[3]), 20);
  scrndspl(0x223);
  EXPECT_NE(pixels(box), numbers) << "\"NA\" in place of \"2\"";
  EXPECT_EQ(value(2, 1), "");
}

TEST_F(Painted, APaintRectThatMeetsNoPromptPaintsOnlyTheBands) {
  task.paint_rect = {700, 500, 790, 590};
  scrndspl(display_flag::whole);
  task.paint_rect = {};
  EXPECT_EQ(at(799, 300), band_colour);
  EXPECT_EQ(at(50, 50), window_grey) << "Customer's label";
  EXPECT_EQ(at(200, 50), window_grey) << "its value";
  EXPECT_EQ(first_difference(), "");
}

TEST_F(Painted, ANestedPaintOrAnEndingRunPaintsNothing) {
  scrndspl(display_flag::whole);
  const std::vector<COLORREF> before = pixels(item(2).value_area);
  field::fld_put(0, 2, 1, "Another name");
  {
    const flag_scope nested(task, painting);
    EXPECT_EQ(scr_disply(display_flag::whole), task.prompt_count);
  }
  EXPECT_EQ(pixels(item(2).value_area), before);
  {
    const flag_scope ending(task, screen_ending);
    EXPECT_EQ(scr_disply(display_flag::whole), 0);
  }
  gbl().run_state = run_state_shutdown;
  EXPECT_EQ(scr_disply(display_flag::whole), 0);
  gbl().run_state = run_state_running;
  EXPECT_EQ(pixels(item(2).value_area), before);
  EXPECT_EQ(scr_disply(display_flag::whole), task.prompt_count);
  EXPECT_NE(pixels(item(2).value_area), before);
}

TEST_F(Painted, APauseClearedInTimeEndsThePassOtherwiseItGoesOn) {
  for (const bool cleared : {true, false}) {
    SCOPED_TRACE(cleared);
    std::set<int> painted;
    set_paint_hook([&](PWS& pws, int prompt, int round) {
      if (round == 0) painted.insert(prompt);
      if (round == 0 && prompt == 3) set_flag(pws, paint_pause);
      if (cleared && round == 9) clear_flag(pws, paint_pause);
    });
    const uint16_t count = scr_disply(display_flag::whole);
    EXPECT_EQ(painted.contains(4), !cleared) << "the prompts after the pause";
    EXPECT_FALSE(has_flag(task, paint_pause));
    EXPECT_EQ(task.screen_painted, 1);
    EXPECT_EQ(count, task.prompt_count);
    if (cleared) {
      EXPECT_EQ(task.cur_prompt, task.prompt_count) << "the pass ended there";
    }
  }
}

// The first paint waits for the window and then while windows are being resized; both waits end
// when the run ends.
TEST_F(Painted, TheWaitForTheWindowEndsWithTheRun) {
  gbl().resize_busy = 1;
  std::thread ending([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gbl().run_state = run_state_shutdown;
  });
  EXPECT_EQ(scr_disply(display_flag::whole), 0);
  ending.join();
  gbl().run_state = run_state_running;
  gbl().resize_busy = 0;
  EXPECT_NE(task.host_window, window_handle::none) << "the host made it";
  EXPECT_EQ(task.back_dc, dc_handle::none) << "nothing painted";
  EXPECT_FALSE(has_flag(task, full_paint_running));
}

TEST(PaintedPrompts, AScreenOf600PromptsPaints1To512) {
  struct many : screen_test {
    void TestBody() override {}
  } fixture;
  fixture.prompts(600).build();
  std::set<int> painted;
  set_paint_hook([&](PWS&, int prompt, int round) {
    if (round == 0) painted.insert(prompt);
  });
  EXPECT_EQ(scr_disply(display_flag::whole), 512);
  set_paint_hook({});
  EXPECT_EQ(painted.size(), 512u);
  EXPECT_EQ(*painted.rbegin(), 512);
}

TEST(WindowTitles, FromTheFirstMenuEntryWhoseActionNamesTheScreen) {
  struct menu : task_test {
    void TestBody() override {}
  } fixture;
  const std::pair<const char*, bool> actions[] = {
      {"SCREEN  INVOICE", true},    {"SCREEN  INVOICE/2", true},  {"SCREEN  INVOICE,1", true},
      {"SCREEN  INVOICE /P", true}, {"SCREEN  ) INVOICE", true},  {"SCREEN  )INVOICE", true},
      {"SCREEN  INVOICES", false},  {"SCREEN  INVOIC", false},    {"SCREEN  invoice", false},
      {"INVOICE", false},           {"SCREEN  INVOICE ,", false},
  };
  for (const auto& [action, matches] : actions) {
    buf_block* const record = record::rctmp();
    field::fld_put(record, 8, 1, "Other");
    field::fld_put(record, 23, 1, "REPORT  OTHER");
    field::fld_put(record, 8, 2, "Invoices");
    field::fld_put(record, 23, 2, action);
    field::fld_put(record, 8, 3, "Later");
    field::fld_put(record, 23, 3, "SCREEN  INVOICE");
    EXPECT_EQ(window_title_for(record, "INVOICE"), matches ? "Invoices" : "Later") << action;
    EXPECT_EQ(window_title_for(record, "  INVOICE  "), matches ? "Invoices" : "Later")
        << "the trimmed name: " << action;
    EXPECT_EQ(window_title_for(record, "ORDERS"), "");
    basecore::buf_free(record);
  }
}

}  // namespace
