// The full paint of a 1280 x 800 screen of 100 prompts with a list of four columns of 10 rows and a
// scroll bar and one keystroke at a value prompt, beside a plain copy of the window's buffer.
#include <benchmark/benchmark.h>

#include <string>

#include "common/find_pws.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "record/records.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_items.h"
#include "tools/screen_text/screen_text.h"

namespace {

// Generates a screen definition as text, parses it into the task's screen record, fills the
// prompts and paints, so that the benchmarks work on a fully set up screen. That setup is the
// constructor of painted_screen. Each benchmark keeps its own static one, built on its first call
// and before its timing loop, because the library may call a benchmark function several times
// while it settles the iteration count. The drawing goes to the task's window_dc, which
// window_copy also uses as its source.
constexpr uint32_t width = 1280, height = 800;

std::string screen_of_100() {
  std::string text = "screen \"PAINTBENCH\" 1 flags 0x10\n";
  for (int n = 0; n < 100; ++n) {
    // Four columns of 25 rows. For n = 57 the column is 2 and the row 7, so the label is at y 220,
    // x 510 and its value at x 605. The last column's values end at 760 + 95 + 140 = 995, left of
    // the list at 1010.
    const int column = n / 25, row = n % 25;
    const int y = 10 + row * 30, x = 10 + column * 250;
    text += "prompt \"P" + std::to_string(n) + "\"\n  label \"Prompt " + std::to_string(n) +
            "\" " + std::to_string(y) + " " + std::to_string(x) + " 90 20\n  value \"X(20)\" " +
            std::to_string(y) + " " + std::to_string(x + 95) + " 140 20\n";
  }
  // The columns are 60 apart and 58 wide, which leaves a gap of 2; the fourth ends at 1248, just
  // before the scroll bar at 1250. Ten rows in a height of 200 give 20 to a row. The shared group
  // L0 ties the four together.
  for (int c = 0; c < 4; ++c) {
    text += "prompt \"L" + std::to_string(c) + "\"\n  label \"Column " + std::to_string(c) +
            "\" 10 " + std::to_string(1010 + c * 60) + " 58 20\n  value \"X(8)\" 32 " +
            std::to_string(1010 + c * 60) + " 58 200\n  rows 10  group L0\n";
  }
  text += "prompt \"SB\"\n  label \" \" 32 1250 16 200\n  value \"X\" 48 1250 16 20\n"
          "  attr 0x280000000\n  field 50 \"16\"  field 51 \"16\"\n";
  return text;
}

struct painted_screen {
  painted_screen() : task(*find_pws()) {
    screen::color_scheme();
    // Both sizes are set, to the same values, before the screen is parsed and painted.
    gbl().design_size = {width, height};
    host::set_resize_size({width, height});
    screen_text::parsed_screen parsed = screen_text::parse(screen_of_100(), "bench.screen");
    // Ownership passes to the task, since `parsed` ends with the constructor and the benchmarks go
    // on painting from the record.
    task.screen_record = parsed.record.release();
    task.data_record = record::rctmp();
    std::snprintf(task.screen_name, sizeof task.screen_name, "PAINTBENCH");
    // Prompts count from 1 in the order of the text, so "P0" is prompt 1 and the list columns are
    // 101 to 104. The scroll bar, 105, is given no value.
    for (int n = 1; n <= 100; ++n) field::fld_put(0, n, 1, "Value " + std::to_string(n));
    for (int c = 101; c <= 104; ++c) {
      for (int line = 1; line <= 10; ++line) field::fld_put(0, c, line, "L" + std::to_string(line));
    }
    screen::nullscreenarrays(task.screen_record);
    // A first paint here keeps one-time work out of the timed loops.
    screen::scrndspl(7);
  }
  PWS& task;
};

void full_paint(benchmark::State& state) {
  static painted_screen screen;
  for (auto _ : state) {
    screen::scrndspl(7);
    // Inside the loop, so taking the log is part of the time reported for a paint.
    screen::take_display_log(screen.task);
  }
  // Counting prompts as items makes the report show prompts painted per second.
  state.SetItemsProcessed(state.iterations() * screen.task.prompt_count);
}

void window_copy(benchmark::State& state) {
  static painted_screen screen;
  const dc_handle copy = gfx::CreateCompatibleDC(screen.task.window_dc);
  const gdi_handle bitmap = gfx::CreateCompatibleBitmap(screen.task.window_dc, width, height);
  // As in GDI, a new memory DC has no useful surface until a bitmap is selected into it.
  gfx::SelectObject(copy, bitmap);
  for (auto _ : state) {
    gfx::BitBlt(copy, 0, 0, width, height, screen.task.window_dc, 0, 0, gfx::SRCCOPY);
  }
  // The DC goes first, because in GDI a bitmap should not be deleted while it is still selected
  // into a DC.
  gfx::DeleteDC(copy);
  gfx::DeleteObject(bitmap);
}

// One keystroke at the first value prompt: the engine draws the line on entry and again, with the
// caret, after the key, in the window and the back buffer; Enter ends the edit.
void keystroke(benchmark::State& state) {
  static painted_screen screen;
  PWS& task = screen.task;
  const prompt_item& item = *task.prompt_items[1];
  // A reference to the task's own request, not a copy. What is set here holds for all passes; the
  // loop renews only the text, its capacity and the caret.
  field_request& request = task.input_block;
  request.mask = "X(20)";
  request.area = &item.value_area;
  request.style = task.style_value_hot.data();
  request.rows = 1;
  request.line = 1;
  request.draw_flags = draw_flag::draw;
  for (auto _ : state) {
    // The edit changes this buffer, so without the refill each pass would begin with the x typed
    // in the pass before.
    std::snprintf(task.input_text, sizeof task.input_text, "Value 1");
    request.text = task.input_text;
    request.capacity = sizeof task.input_text;
    request.caret = 0;
    // Both keys are queued before get_key is called, so it finds its input waiting and the Enter
    // lets it return.
    keyentry::press_key(task, 'x');
    keyentry::press_key(task, keyentry::key_code::enter);
    keyentry::get_key(request);
  }
}

BENCHMARK(full_paint)->Unit(benchmark::kMillisecond);
BENCHMARK(keystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(window_copy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
