// A task with a screen record built field by field, its data record, and a window of a chosen
// size.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/prompt_item.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"
#include "tests/support/fixtures.h"
#include "tools/screen_text/screen_text.h"

// The text of the paint screen of tests/screens: labels, values, a list of four linked columns, a
// scroll bar, a drop-down list.
inline std::string paint_screen_text() {
  std::ifstream file(std::string(SOURCE_DIR) + "/tests/screens/PAINTDEMO.screen");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

struct screen_test : task_test {
  screen_test() {
    task.screen_record = record::rctmp();
    task.data_record = record::rctmp();
    field::fld_put(task.screen_record, screen::screen_field::name, 1, "TEST");
    host::set_resize_size({0, 0});
  }
  ~screen_test() override {
    host::set_resize_size({0, 0});
    basecore::buf_free(std::exchange(task.screen_record, nullptr));
    basecore::buf_free(std::exchange(task.data_record, nullptr));
  }

  buf_block* record() const { return task.screen_record; }

  // The screen record from its text, as the screen files write it; the items are not built.
  void use_screen_text(std::string_view text) {
    screen_text::parsed_screen parsed = screen_text::parse(text, "test.screen");
    ASSERT_TRUE(parsed.record) << parsed.fault;
    basecore::buf_free(task.screen_record);
    task.screen_record = parsed.record.release();
    std::snprintf(task.screen_name, sizeof task.screen_name, "TEST");
    task.prompt_count = 0;
  }

  // Field `field` of prompt n.
  screen_test& put(int field, int n, std::string_view text) {
    EXPECT_TRUE(field::fld_put(record(), field, n, text)) << field << "," << n;
    return *this;
  }
  screen_test& header(int16_t flags) {
    field::fld_put_num(record(), screen::screen_header::flags, screen::screen_header::width, flags);
    return *this;
  }
  // Prompts 1 to `count` with a label each.
  screen_test& prompts(int count) {
    for (int n = 1; n <= count; ++n) put(screen::screen_field::label_text, n, join("P", n));
    return *this;
  }
  screen_test& name(std::string_view name) { return put(screen::screen_field::name, 1, name); }

  void window(uint32_t width, uint32_t height) {
    host::host_send_command(window_handle::none, &task, host::WM_COMMAND, host::show_window,
                            nullptr);
    host::set_resize_size({width, height});
  }

  void build() { screen::nullscreenarrays(record()); }
  prompt_item& item(size_t n) const { return *task.prompt_items.at(n); }
  std::string value(int n, int line = 0) const { return field::fld_text(0, n, line); }

  // The window's pixels.
  COLORREF at(int x, int y) const { return gfx::GetPixel(task.window_dc, x, y); }
  std::vector<COLORREF> pixels(const display_area& a) const {
    std::vector<COLORREF> all;
    for (int y = a.y; y < a.y + a.height; ++y) {
      for (int x = a.x; x < a.x + a.width; ++x) all.push_back(at(x, y));
    }
    return all;
  }
  bool window_is_back_buffer(const display_area& a) const {
    for (int y = a.y; y < a.y + a.height; ++y) {
      for (int x = a.x; x < a.x + a.width; ++x) {
        if (at(x, y) != gfx::GetPixel(task.back_dc, x, y)) return false;
      }
    }
    return true;
  }
};
