// Function lists: matching a list of 20 entries against an event, and calling a handler that does
// nothing through the dispatcher.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "common/find_pws.h"
#include "platform/basecore/dispatcher.h"
#include "screen/prompt/function_lists.h"

namespace {

// Registers a module whose one function does nothing, so the times show the cost of the machinery
// around a handler. One benchmark has `pmtfunc` go through a prepared function list; the other
// skips the list and sends the call straight to the dispatcher.
constexpr int16_t bench_module = 91;
constexpr int entries = 20;

void no_op() {}

const module_handler handlers[] = {{1, "no_op", no_op}};
const module_handler_table table{std::size(handlers), handlers};

struct twenty_entries {
  std::string modules, functions, numargs, textargs, whens;

  // The first 19 wait for other events and keys; the last runs on event 1.
  twenty_entries() {
    for (int i = 0; i < entries; ++i) {
      // Values are parted by the byte FF, with none after the last, so 19 separators make 20
      // values. `textargs` holds separators alone: 20 empty values.
      const char* separator = i + 1 < entries ? "\xFF" : "";
      modules += std::to_string(bench_module) + separator;
      functions += std::string("1") + separator;
      numargs += std::to_string(i) + separator;
      textargs += separator;
      // The shifted number runs from 10 to 28, so it stays below bit 30 and the signed text is
      // never negative.
      const uint32_t when = i + 1 < entries ? (0x2000u | (uint32_t(i + 10) << 25) | 0x2) : 0x1;
      whens += std::to_string(static_cast<int32_t>(when)) + separator;
    }
  }
};

PWS& bench_task() {
  // A static initializer runs once, so the module is registered a single time though both
  // benchmarks call this.
  static PWS* const pws = [] {
    basecore::register_builtin_module(bench_module, "bench", &table);
    return find_pws();
  }();
  return *pws;
}

void MatchTwentyEntries(benchmark::State& state) {
  PWS& pws = bench_task();
  const twenty_entries list;
  int16_t out = 0;
  for (auto _ : state) {
    // Set again in each iteration, so every match starts from the same state.
    pws.exit_code = 1;
    pws.list_event = 1;
    benchmark::DoNotOptimize(screen::pmtfunc(list.modules.c_str(), list.functions.c_str(),
                                             list.numargs.c_str(), list.textargs.c_str(),
                                             list.whens.c_str(), 0, &out));
  }
}
BENCHMARK(MatchTwentyEntries);

void DispatchNoOpHandler(benchmark::State& state) {
  PWS& pws = bench_task();
  for (auto _ : state) {
    // Claimed anew before every call, together with the module and function to run.
    basecore::claim_call_busy(pws);
    pws.call_module = bench_module;
    pws.call_function = 1;
    benchmark::DoNotOptimize(basecore::run_prompt_handler(&pws));
  }
}
BENCHMARK(DispatchNoOpHandler);

}  // namespace

BENCHMARK_MAIN();
