// The paint screen of tests/screens, painted once, with the hit test and the scroll-bar action
// replaced by the test's own: each event is sent with the hit it is to find.
#pragma once

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/mouse/hit_test.h"
#include "screen/mouse/mouse_events.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/paint/area_painter.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/tests/screen_fixture.h"

// Prompts of the paint screen.
namespace paint_prompt {
inline constexpr uint16_t customer = 2, terms = 4, item_column = 5, quantity = 6, bar = 9,
                          delivery = 12;
}

struct hit {
  uint16_t target;
  int16_t line;
  uint16_t zone;
};

struct mouse_test : screen_test {
  mouse_test() {
    screen::color_scheme();
    std::ifstream file(std::string(SOURCE_DIR) + "/tests/screens/PAINTDEMO.screen");
    std::stringstream text;
    text << file.rdbuf();
    use_screen_text(text.str());
    build();
    screen::scrndspl(screen::display_flag::whole);
    screen::take_display_log(task);
    screen::take_painted_pictures(task);
    host::take_log();
    screen::set_mouse_hooks({
        [this](uint16_t* zone) {
          if (zone) *zone = under.zone;
          return uint32_t{under.target} | uint32_t{static_cast<uint16_t>(under.line)} << 16;
        },
        [this](uint16_t prompt, uint16_t zone) { scrolled.emplace_back(prompt, zone); },
        [this] { return left_down; },
    });
  }
  ~mouse_test() override {
    screen::set_mouse_hooks({});
    gfx::clear_faults();
  }

  // Sends one event at (x, y) over `h`; the target and line come back in `target`, `line`.
  int send(uint16_t event, hit h, int16_t x = 0, int16_t y = 0) {
    under = h;
    task.mouse_event = event;
    task.mouse_x = x;
    task.mouse_y = y;
    target = line = 0;
    return screen::standard_mouse(&target, &line);
  }

  COLORREF at(int x, int y) const { return gfx::GetPixel(task.window_dc, x, y); }
  std::vector<COLORREF> pixels(const rectangle& r) const {
    std::vector<COLORREF> all;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) all.push_back(at(x, y));
    }
    return all;
  }
  // The display calls since the last time, as "call flags prompt".
  std::vector<std::string> displayed() {
    std::vector<std::string> calls;
    for (const screen::display_call& c : screen::take_display_log(task)) {
      calls.push_back(join(c.call, " ", c.flags, " ", c.prompt));
    }
    return calls;
  }

  hit under{};
  bool left_down = false;
  std::vector<std::pair<uint16_t, uint16_t>> scrolled;
  uint16_t target = 0, line = 0;
};
