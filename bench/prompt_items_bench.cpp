// Building the prompt items of a full screen: 510 prompts with every field the builder reads.
#include <benchmark/benchmark.h>

#include "common/find_pws.h"
#include "platform/field/field.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace {

constexpr int prompts = screen::max_record_prompts;
constexpr int fields[] = {8,  9,  10, 13, 14, 15, 33, 34, 35, 36, 37, 38, 39, 48, 49, 50, 51, 52,
                          53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70,
                          71, 72, 73, 74, 75, 95, 96, 100, 101, 102};

// Builds each field as one string, its 510 values parted by 0xFF, and stores it in a single put at
// position 0, rather than growing the record value by value.
buf_block* full_screen() {
  buf_block* const record = record::rctmp();
  field::fld_put(record, screen::screen_field::name, 1, "FULL");
  for (const int field : fields) {
    std::string whole;
    for (int n = 1; n <= prompts; ++n) {
      if (n > 1) whole += '\xFF';
      if (field == 54 || field == 66) {
        whole += "ARIAL";
      } else if (field == 33 || field == 100) {
        // These two fields run through 0 to 6; the numeric ones below run through 1 to 90, as n =
        // 89 gives 90 and n = 90 gives 1 again.
        whole += std::to_string(n % 7);
      } else {
        whole += std::to_string(n % 90 + 1);
      }
    }
    field::fld_put(record, field, 0, whole);
  }
  return record;
}

void build_items(benchmark::State& state, bool scaled) {
  PWS& task = *find_pws();
  buf_block* const record = full_screen();
  if (scaled) {
    host::host_send_command(window_handle::none, &task, host::WM_COMMAND, host::show_window,
                            nullptr);
    // 1200 by 900 is one and a half times 800 by 600, the 150 percent of the benchmark's name.
    host::set_resize_size({1200, 900});
  }
  for (auto _ : state) {
    screen::nullscreenarrays(record);
    // Prompts count from 1, so this index is the last item.
    benchmark::DoNotOptimize(task.prompt_items[prompts]);
  }
  state.SetItemsProcessed(state.iterations() * prompts);
  // The library may call this function several times while it settles the iteration count, so each
  // call closes its window.
  host::host_send_command(window_handle::none, &task, host::WM_COMMAND, host::close_window,
                          nullptr);
}

BENCHMARK_CAPTURE(build_items, at_design_size, false);
BENCHMARK_CAPTURE(build_items, scaled_to_150_percent, true);

}  // namespace

BENCHMARK_MAIN();
