// The name look-up among 100,000 names: an exact ID, a unique start, a start that lists about 100
// names, and a text that is widened and shortened to nothing.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/fresh_database.h"
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/name_lookup.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "record/database_files.h"
#include "record/records.h"

namespace {

constexpr int name_count = 100'000;

// Letters for a number, `places` of them.
std::string letters(int n, int places) {
  std::string text(places, 'A');
  for (int place = places - 1; place >= 0; --place, n /= 26)
    text[place] = static_cast<char>('A' + n % 26);
  return text;
}

// Five letters: three from the last three digits, so that three letters start about 100 names.
std::string sort_text_of(int n) { return letters(n % 1000, 3) + letters(n / 1000, 2); }

int company() {
  static const int db = [] {
    const int opened = open_fresh_database();
    const int names = dbselect::define_file(
        opened, "NAME", 5,
        std::vector<std::string>{"ID;0;1,8,20,U", "Sort text, roles;0;3,8,12,UO;-2,2,2;0,12,2",
                                 "Words of the name;0;2,8,12,UK"});
    for (int n = 0; n < name_count; ++n) {
      unique_buf name(record::rcalc(opened, names));
      field::fld_put(name.get(), 1, 1, "N" + std::to_string(100'000 + n));
      field::fld_put(name.get(), 2, 1, "Name " + sort_text_of(n));
      field::fld_put(name.get(), 3, 1, sort_text_of(n));
      record::rcwrt(opened, name.get());
    }
    set_flag(*find_pws(), no_add_offer);
    return opened;
  }();
  return db;
}

void look_up(benchmark::State& state, const char* typed, bool lists) {
  company();
  PWS& pws = *find_pws();
  for (auto _ : state) {
    std::strcpy(pws.input_text, typed);
    pws.exit_code = 1;
    pws.last_key = 0;
    if (lists) dbselect::script_pick({dbselect::pick_kind::none});
    benchmark::DoNotOptimize(
        get::getnam(get::name_flags::no_box | get::name_flags::no_write_back, 0));
    dbselect::take_pick_lists();
    error::take_transcript();
  }
}

void exact_id(benchmark::State& state) { look_up(state, "N150000", false); }
void unique_start(benchmark::State& state) { look_up(state, sort_text_of(12'345).c_str(), false); }
void listing_start(benchmark::State& state) {
  look_up(state, sort_text_of(345).substr(0, 3).c_str(), true);
}
void widened_to_nothing(benchmark::State& state) { look_up(state, "QQQQQQQQ", true); }

BENCHMARK(exact_id);
BENCHMARK(unique_start);
BENCHMARK(listing_start);
BENCHMARK(widened_to_nothing);

}  // namespace

BENCHMARK_MAIN();
