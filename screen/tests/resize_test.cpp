#include "common/shared_block.h"
#include "platform/gfx/gfx.h"
#include "platform/host/window_buffer.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/keyentry.h"
#include "platform/keyentry/text_measure.h"
#include "platform/printout/preview.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/paint/resize_repaint.h"
#include "screen/prompt/page_switch.h"
#include "screen/task/work_space.h"
#include "screen/tests/screen_fixture.h"

namespace {

using namespace screen;
using testing::ElementsAre;

constexpr task_flag step_nine_bits{&PWS::flag_word_8, 0x400};
constexpr uint32_t step_nine_word5 = 0xC000000;

// A dozen prompts on two pages, prompt 2 the one that may be enlarged, painted in a window of the
// design size, 800 x 600.
struct Resize : screen_test {
  Resize() {
    color_scheme();
    use_screen_text(R"text(screen "RESIZE" 1 flags 0x10
prompt "A"
  label "Name" 10 10 100 20
  value "X(20)" 10 120 300 20
prompt "B"
  label "Notes" 40 10 100 20
  value "X(40)" 40 120 200 20
prompt "C"
  label "C" 70 10 100 20
  value "X(8)" 70 120 100 20
prompt "D"
  label "D" 100 10 100 20
  value "X(8)" 100 120 100 20
prompt "E"
  label "E" 130 10 100 20
  value "X(8)" 130 120 100 20
prompt "F"
  label "F" 160 10 100 20
  value "X(8)" 160 120 100 20
prompt "G"
  label "G" 10 10 100 20
  value "X(8)" 10 120 100 20
  page "2"
prompt "H"
  label "H" 40 10 100 20
  value "X(8)" 40 120 100 20
  page "2"
prompt "I"
  label "I" 70 10 100 20
  value "X(8)" 70 120 100 20
  page "2"
prompt "J"
  label "J" 100 10 100 20
  value "X(8)" 100 120 100 20
  page "2"
prompt "K"
  label "K" 130 10 100 20
  value "X(8)" 130 120 100 20
  page "2"
prompt "L"
  label "L" 400 600 100 20
  value "X(8)" 430 600 180 20
)text");
    window(800, 600);
    build();
    task.cur_prompt = 1;
    task.cur_line = 1;
    scrndspl(display_flag::whole);
    take_display_log(task);
  }
  ~Resize() override {
    keyentry::flush_keys();
    task.lib_slots[lib_slot::shared_block] = nullptr;
  }

  void resize_to(uint32_t width, uint32_t height) {
    ASSERT_TRUE(host::resize_window_buffer(task, {width, height}));
    task.window_resized = 1;
    resize_repaint(0);
  }
  // The keys queued for the task, taken as its input step takes them.
  std::vector<uint16_t> queued_keys() {
    std::vector<uint16_t> keys;
    task.input_block = {task.input_text, sizeof task.input_text, 1, 0, 0, 0, 0, 0};
    for (int n = 0; n < 4; ++n) {
      keyentry::get_key(task.input_block);
      if (task.last_key == keyentry::key_code::esc) break;  // no input: the queue is empty
      keys.push_back(task.last_key);
    }
    clear_flag(task, close_screen);
    clear_flag(task, stop_function_list);
    return keys;
  }
  extent back_size() const {
    gfx::BITMAP shape{};
    gfx::GetObjectA(task.back_bitmap, sizeof shape, &shape);
    return {static_cast<uint32_t>(shape.bmWidth), static_cast<uint32_t>(shape.bmHeight)};
  }
  bool back_is_window() const {
    const extent size = back_size();
    for (uint32_t y = 0; y < size.height; y += 3) {
      for (uint32_t x = 0; x < size.width; ++x) {
        if (gfx::GetPixel(task.window_dc, x, y) != gfx::GetPixel(task.back_dc, x, y)) return false;
      }
    }
    return true;
  }
};

TEST_F(Resize, TheGuardsGoStraightToTheirEndAndClearItsBits) {
  const task_flag guards[] = {stop_function_list, full_paint_running};
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round == 0) task.repaint_busy = 1;
    if (round > 0) set_flag(task, guards[round - 1]);
    task.flag_word_5.set(step_nine_word5);
    set_flag(task, step_nine_bits);
    ASSERT_TRUE(host::resize_window_buffer(task, {400, 600}));
    task.window_resized = 1;
    resize_repaint(0);
    EXPECT_EQ(task.h_scale, 100) << "nothing rebuilt";
    EXPECT_EQ(task.window_resized, 1) << "left for the next call";
    EXPECT_FALSE(task.flag_word_5.has(step_nine_word5));
    EXPECT_FALSE(has_flag(task, step_nine_bits));
    EXPECT_THAT(queued_keys(), testing::IsEmpty());
    task.repaint_busy = 0;
    if (round > 0) clear_flag(task, guards[round - 1]);
  }
  for (const int16_t painted : {int16_t(-1), int16_t(0)}) {
    task.screen_painted = painted;
    resize_repaint(0);
    EXPECT_EQ(task.h_scale, 100) << painted;
    EXPECT_THAT(queued_keys(), testing::IsEmpty()) << "never painted, or not within 100 waits";
  }
  task.screen_painted = 1;
  // A lock the caller holds is used and left held.
  ASSERT_EQ(lock_DC(&task), dc_lock_result::taken);
  resize_repaint(0);
  EXPECT_EQ(lock_DC(&task), dc_lock_result::already_own);
  unlock_DC(&task);
  EXPECT_EQ(lock_DC(&task), dc_lock_result::taken) << "and one it took is released";
  unlock_DC(&task);
}

TEST_F(Resize, HalfTheWidthRebuildsTheLayoutBufferAndZoom) {
  task.big_prompt = 2;
  item(2).value_area.width = 500;
  task.text_top_offset = 7;
  resize_to(400, 600);
  EXPECT_EQ(task.big_prompt, 0) << "shrunk first";
  EXPECT_EQ(task.h_scale, 50);
  EXPECT_EQ(task.v_scale, 100);
  EXPECT_EQ(item(1).value_area.x, 60);
  EXPECT_EQ(item(1).value_area.width, 150);
  EXPECT_EQ(item(2).value_area.width, 100) << "as designed, at the new scale";
  EXPECT_EQ(back_size().width, 400u);
  EXPECT_EQ(back_size().height, 600u);
  EXPECT_TRUE(back_is_window());
  EXPECT_EQ(task.window_resized, 0);
  EXPECT_EQ(task.text_top_offset, 8) << "cleared, then measured again by the current prompt";
  EXPECT_TRUE(has_flag(task, screen_shown)) << "repainted";
  EXPECT_EQ(task.repaint_busy, 0);

  // The largest zoom whose sample is narrower than half its width at 100 %.
  const int32_t target = 50 * task.date_sample_width[0] / 100;
  const auto sample = [] { return keyentry::text_width_font(1, "00/00/0000", "ARIAL", 0, 16, 0); };
  EXPECT_LT(sample(), target) << task.font_zoom;
  ++task.font_zoom;
  EXPECT_GE(sample(), target);
  --task.font_zoom;

  bool current_repainted = false;
  for (const display_call& call : take_display_log(task)) {
    current_repainted |= call.call == "display_prompt" && call.prompt == 1;
  }
  EXPECT_TRUE(current_repainted);
  EXPECT_THAT(queued_keys(), ElementsAre(key_resized));
  EXPECT_EQ(printout::take_preview_refreshes(), 0);
}

TEST_F(Resize, APreviewOnItsSecondPageIsRefreshedAndToldBy481) {
  shared_block shared{};
  shared.preview_words = {1, 2, 3};
  task.lib_slots[lib_slot::shared_block] = &shared;
  screen_page(2);
  printout::take_preview_refreshes();
  resize_to(400, 300);
  EXPECT_THAT(queued_keys(), ElementsAre(key_preview_resized, key_resized));
  EXPECT_EQ(printout::take_preview_refreshes(), 1);
  EXPECT_EQ(shared.use_count, 0);

  shared.preview_words[1] = 0;
  resize_to(500, 300);
  EXPECT_THAT(queued_keys(), ElementsAre(key_resized));
  EXPECT_EQ(printout::take_preview_refreshes(), 0);
}

TEST_F(Resize, AnUnscaledScreenAndADrawingAwayFromTheWindow) {
  set_flag(task, {&PWS::flag_word_6, 0x200000});
  resize_to(400, 600);
  EXPECT_EQ(task.h_scale, 100);
  EXPECT_EQ(item(1).value_area.x, 120) << "as designed";
  EXPECT_EQ(back_size().width, 400u);
  clear_flag(task, {&PWS::flag_word_6, 0x200000});
  queued_keys();
  take_display_log(task);

  const dc_handle window = task.draw_dc;
  task.draw_dc = task.back_dc;
  task.window_resized = 0;
  resize_repaint(0);
  task.draw_dc = window;
  EXPECT_THAT(take_display_log(task), testing::IsEmpty()) << "no rebuild, no repaint";
  EXPECT_THAT(queued_keys(), ElementsAre(key_resized));
}

}  // namespace
