// Finding and loading a screen among 2,000 of 100 prompts each, by name and by number.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/fresh_database.h"
#include "common/find_pws.h"
#include "screen/task/screen_start.h"
#include "tools/screen_text/screen_library.h"

namespace {

// Writes 2,000 generated screens into a fresh database and then starts them one after another,
// once looking them up by name and once by number. Both benchmarks call company() before their
// loops; the database is built in the initializer of a static there, so the first call does the
// work, outside the timing, and later calls reuse it.
constexpr int screens = 2'000, prompts = 100;

std::string screen_text_of(int number) {
  std::string text = "screen \"S" + std::to_string(number) + "\" " + std::to_string(number) + "\n";
  for (int p = 1; p <= prompts; ++p) {
    text += "prompt \"P" + std::to_string(p) + "\"\n  label \"Label\" " + std::to_string(p) +
            " 10 80 20\n  value \"X(20)\" " + std::to_string(p) + " 100 200 20\n";
  }
  return text;
}

int company() {
  static const int db = [] {
    const int opened = open_fresh_database();
    std::vector<screen_text::screen_file> files;
    for (int n = 1; n <= screens; ++n) {
      files.push_back({"S" + std::to_string(n) + ".screen", screen_text_of(n)});
    }
    std::string fault;
    if (!screen_text::write_screens(opened, files, fault)) std::fprintf(stderr, "%s\n", fault.c_str());
    return opened;
  }();
  return db;
}

void by_name(benchmark::State& state) {
  company();
  int n = 0;
  for (auto _ : state) {
    // 7919 shares no factor with 2,000, so the first 2,000 passes start each screen once, in
    // scattered order: S1, then S1920, then S1839.
    screen::screen(screen::start_flag::by_name | screen::start_flag::lists_only, 1, 0,
                   "S" + std::to_string(1 + (n++ * 7919) % screens));
  }
  state.SetItemsProcessed(state.iterations());
}

void by_number(benchmark::State& state) {
  company();
  int n = 0;
  for (auto _ : state) {
    // Follows the same sequence as by_name, so the two figures compare lookups of the same
    // screens. The highest number, 2,000, fits a uint16_t.
    screen::screen(screen::start_flag::by_number | screen::start_flag::lists_only, 1,
                   static_cast<uint16_t>(1 + (n++ * 7919) % screens), "");
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(by_name)->Unit(benchmark::kMicrosecond);
BENCHMARK(by_number)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
