// Screens through the worker pool: each start is modal, so it returns once its screen has ended on
// a worker. One thread after another, and eight threads at once.
#include <benchmark/benchmark.h>

#include "bench/fresh_database.h"
#include "common/find_pws.h"
#include "platform/gfx/gfx.h"
#include "screen/task/screen_start.h"
#include "screen/task/screen_worker.h"
#include "tools/screen_text/screen_library.h"

namespace {

// A company of one screen, which ends at once: without input its prompt gets Esc.
void set_up() {
  static const bool ready = [] {
    const int db = open_fresh_database();
    const screen_text::screen_file files[] = {
        {"ONE.screen", "screen \"ONE\" 1\nprompt \"A\"\n  value \"X(10)\" 10 10 100 20\n"}};
    std::string fault;
    if (!screen_text::write_screens(db, files, fault)) std::fprintf(stderr, "%s\n", fault.c_str());
    gbl().default_dc = gfx::CreateCompatibleDC(dc_handle{});
    gbl().host_windows[8] = window_handle{9008};
    return true;
  }();
  (void)ready;
}

void screens_through_the_pool(benchmark::State& state) {
  set_up();
  PWS* const own = find_pws();
  own->dataset = 1;
  for (auto _ : state) {
    screen::screen(screen::start_flag::by_name | screen::start_flag::modal, 1, 0, "ONE");
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(screens_through_the_pool)->UseRealTime();
BENCHMARK(screens_through_the_pool)->Threads(8)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  screen::end_workers(5000);
  benchmark::Shutdown();
  return 0;
}
