// The prompt loop and navigation on a full screen: 510 prompts, five of them the columns of a
// list of 500 lines.
#include <benchmark/benchmark.h>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/keyentry/get_key.h"
#include "record/records.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/navigation.h"
#include "screen/prompt/prompt_loop.h"
#include "screen/prompt/screen_record.h"

namespace {

namespace f = screen::screen_field;
constexpr int prompts = screen::max_record_prompts;
// The list's columns are prompts 2 to 6.
constexpr int first_column = 2, columns = 5, lines = 500;

// An empty value still gets its 0xFF, so the values after it keep their prompt numbers.
void put_all(buf_block* record, int field, auto value_of) {
  std::string whole;
  for (int n = 1; n <= prompts; ++n) {
    if (n > 1) whole += '\xFF';
    whole += value_of(n);
  }
  field::fld_put(record, field, 0, whole);
}

// The screen in the task, with the list's lines filled.
void load_screen(PWS& task) {
  buf_block* const record = record::rctmp();
  field::fld_put(record, f::name, 1, "BENCH");
  field::fld_put_num(record, screen::screen_header::flags, screen::screen_header::width, 0x10);
  put_all(record, f::mask, [](int) { return std::string("X(10)"); });
  // Lays the prompts out in columns of 45. Prompt 44 is at y 538, x 10, and prompt 45 starts the
  // next column at y 10, x 80. A width of 60 in steps of 70 keeps the columns apart.
  put_all(record, f::value_y, [](int n) { return std::to_string(10 + 12 * (n % 45)); });
  put_all(record, f::value_x, [](int n) { return std::to_string(10 + 70 * (n / 45)); });
  put_all(record, f::value_width, [](int) { return std::string("60"); });
  put_all(record, f::value_width + 1, [](int) { return std::string("10"); });
  const auto in_list = [](int n) { return n >= first_column && n < first_column + columns; };
  // The list's prompts, the first included, name prompt 2 as their leader; the others leave it
  // empty.
  put_all(record, f::link_leader,
          [&](int n) { return in_list(n) ? std::to_string(first_column) : std::string(); });
  put_all(record, f::rows, [&](int n) { return std::string(in_list(n) ? "10" : "1"); });
  // Each benchmark call loads the screen again, so the records of the call before are freed before
  // their pointers are replaced.
  basecore::buf_free(task.screen_record);
  basecore::buf_free(task.data_record);
  task.screen_record = record;
  task.data_record = record::rctmp();
  for (int column = first_column; column < first_column + columns; ++column) {
    std::string values;
    for (int line = 1; line <= lines; ++line) values += std::string(line > 1 ? "\xFF" : "") + "v";
    field::fld_put(0, column, 0, values);
  }
  task.prompt_count = 0;
  screen::loadscrfuncs(task.screen_record);
}

void keys_through_the_loop(benchmark::State& state) {
  PWS& task = *find_pws();
  load_screen(task);
  int64_t keys = 0;
  for (auto _ : state) {
    int left = 10'000;
    // Hands out 10,000 Enter keys and then no event, which lets `scrnexec` return.
    keyentry::set_input_source([&](PWS&) -> std::optional<keyentry::input_event> {
      if (left == 0) return std::nullopt;
      --left;
      return keyentry::input_event{keyentry::input_kind::key, 13};
    });
    screen::scrnexec();
    // The flags are cleared after each run, so one that ended a run cannot cut the next one short.
    clear_flag(task, close_screen);
    clear_flag(task, stop_lists);
    keys += 10'000;
  }
  // The source refers to `left`, which is gone once the loop ends, so it must not stay installed.
  keyentry::set_input_source({});
  state.SetItemsProcessed(keys);
}

void moves(benchmark::State& state) {
  PWS& task = *find_pws();
  load_screen(task);
  const auto exit_code = static_cast<uint16_t>(state.range(0));
  for (auto _ : state) {
    task.cur_prompt = first_column + 2;
    task.cur_line = lines / 2;
    task.exit_code = exit_code;
    screen::choose_next_prompt(task);
    benchmark::DoNotOptimize(task.cur_prompt);
  }
  state.SetItemsProcessed(state.iterations());
}

// One iteration is 10,000 keys, hence milliseconds here; the key rate comes from the items
// processed.
BENCHMARK(keys_through_the_loop)->Unit(benchmark::kMillisecond);
// Next, down, back, Tab, home, page up, page down, end, up, down, right, left.
BENCHMARK(moves)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->Arg(7)
    ->Arg(8)
    ->Arg(9)
    ->Arg(10)
    ->Arg(17)
    ->Arg(18)
    ->Arg(19)
    ->Arg(20);

}  // namespace

BENCHMARK_MAIN();
