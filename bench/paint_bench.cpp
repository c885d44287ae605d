// One screen painted into a 1280 x 800 buffer: 100 prompt areas, each a vertical gradient, a
// one-pixel frame, a raised 3-D edge, a label and a value text; ten of them papered; one stored
// 200 x 150 JPEG through `display_bitmap`, scaled once. Beside the whole screen, each part alone,
// and `std::fill` of a buffer of the same size, the limit any painting of every pixel meets.
// Then the window host on SDL's offscreen driver: presenting a whole window and presenting one
// keystroke's line, beside the plain copy of the whole buffer.
// Run by hand: make bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "bench/fresh_database.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/pws.h"
#include "host/sample_screen.h"
#include "host/window/window_display.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "platform/host/window_host.h"
#include "platform/os/directory.h"
#include "record/plain_files.h"
#include "screen/graphics/picture_record.h"
#include "screen/graphics/stored_pictures.h"
#include "tools/mkcompany/photograph.h"

namespace {

constexpr int wallpaper_side = 64;

// A 64 x 64 24-bit BMP of diagonal stripes as the label wallpaper.
void paper_the_labels(const std::string& directory) {
  const int row = static_cast<int>(screen::dib_row_bytes(wallpaper_side));
  std::string dib(40 + static_cast<size_t>(row) * wallpaper_side, '\0');
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, wallpaper_side);
  put32(8, wallpaper_side);
  dib[12] = 1;
  dib[14] = 24;
  for (int y = 0; y < wallpaper_side; ++y) {
    for (int x = 0; x < wallpaper_side; ++x) {
      const bool stripe = (x + y) / 8 % 2 == 0;
      const size_t at = 40 + static_cast<size_t>(y) * row + 3 * x;
      dib[at] = static_cast<char>(stripe ? 200 : 235);
      dib[at + 1] = static_cast<char>(stripe ? 225 : 240);
      dib[at + 2] = static_cast<char>(stripe ? 210 : 230);
    }
  }
  const std::string path = directory + "/paper.bmp";
  std::string file = "BM" + std::string(12, '\0') + dib;
  const uint32_t size = static_cast<uint32_t>(file.size());
  for (int i = 0; i < 4; ++i) file[2 + i] = static_cast<char>(size >> (8 * i));
  std::ofstream(path, std::ios::binary) << file;
  wallpaper_set& label = gbl().wallpapers[0];
  label.file = record::open_file(path, record::open_mode::read_only);
  label.data_length = static_cast<int32_t>(dib.size());
}

struct bench_screen {
  PWS& pws = *find_pws();
  gdi_handle bitmap = gfx::CreateCompatibleBitmap(dc_handle::none, host::sample_screen_width,
                                                  host::sample_screen_height);
  dc_handle dc = gfx::create_surface_dc(bitmap);
  std::unique_ptr<host::sample_screen> screen;

  bench_screen() {
    const int db = open_fresh_database();
    pws.dataset = static_cast<uint16_t>(db);
    pws.h_scale = pws.v_scale = 100;
    screen::write_stored_picture(
        db, {.name = "PHOTO",
             .kind = screen::picture_compressed,
             .data = mkcompany::harvest_photograph(host::sample_picture_width,
                                              host::sample_picture_height)});
    int error = 0;
    paper_the_labels(os::make_private_directory(os::temp_directory(), error));
    pws.window_dc = pws.draw_dc = dc;
    screen = std::make_unique<host::sample_screen>(pws, "PHOTO");
    screen->paint();  // loads the wallpaper and scales the picture once
  }
};

bench_screen& shown() {
  static bench_screen screen;
  return screen;
}

void paint_parts(benchmark::State& state, unsigned parts) {
  bench_screen& screen = shown();
  for (auto _ : state) screen.screen->paint(parts);
  state.counters["screens/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

void BM_Screen(benchmark::State& state) { paint_parts(state, host::sample_part::all); }
void BM_Fills(benchmark::State& state) { paint_parts(state, host::sample_part::fills); }
void BM_Frames(benchmark::State& state) { paint_parts(state, host::sample_part::frames); }
void BM_Text(benchmark::State& state) { paint_parts(state, host::sample_part::text); }
void BM_Pictures(benchmark::State& state) { paint_parts(state, host::sample_part::pictures); }
void BM_Wallpaper(benchmark::State& state) { paint_parts(state, host::sample_part::wallpaper); }

void BM_FillLimit(benchmark::State& state) {
  std::vector<uint32_t> buffer(static_cast<size_t>(host::sample_screen_width) *
                               host::sample_screen_height);
  uint32_t colour = 0;
  for (auto _ : state) {
    std::fill(buffer.begin(), buffer.end(), ++colour);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
}

// A task with an 800 x 600 window on the offscreen display.
struct shown_window {
  window::display display;
  PWS& task = *find_pws();
  rectangle whole{};

  shown_window() {
    if (!display.ready()) return;
    host::set_window_host(&display);
    host::host_send_command(gbl().host_windows[frame_window], &task, host::WM_COMMAND,
                            host::show_window, &task);
    display.pump();
    host::GetClientRect(task.host_window, &whole);
  }
};

shown_window& offscreen() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  static shown_window shown;
  return shown;
}

void present(benchmark::State& state, const rectangle* area) {
  shown_window& shown = offscreen();
  if (!shown.display.ready()) {
    state.SkipWithError("SDL's offscreen video did not start");
    return;
  }
  for (auto _ : state) {
    host::mark_window(shown.task, area);
    host::present_window(shown.task);
    shown.display.pump();
  }
  state.counters["presents/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_PresentWindow(benchmark::State& state) { present(state, nullptr); }

// One keystroke's redraw: a value line of 300 x 20 pixels.
void BM_PresentKeystroke(benchmark::State& state) {
  constexpr rectangle line{100, 200, 400, 220};
  present(state, &line);
}

void BM_CopyWindowBuffer(benchmark::State& state) {
  shown_window& shown = offscreen();
  const size_t pixels = static_cast<size_t>(shown.whole.right) * shown.whole.bottom;
  std::vector<uint32_t> from(pixels, 0xC0C0C0), to(pixels);
  for (auto _ : state) {
    std::copy(from.begin(), from.end(), to.begin());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Screen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fills)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pictures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wallpaper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyWindowBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
