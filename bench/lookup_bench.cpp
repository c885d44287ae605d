// The name look-up among 100,000 names: an exact ID, a unique start, a start that lists about 100
// names, and a text that is widened and shortened to nothing. The item pick list among 100,000
// items with one to three lots each: a start that lists about 1,000 items, "*" closed after 200
// rows, and a key that finds nothing and is shortened to its first character.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/fresh_database.h"
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/inventory.h"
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

constexpr int item_count = 100'000;

// Items "100000" to "199999", each with one to three lots in its stock rows.
int inventory() {
  static const int db = [] {
    const int opened = open_fresh_database();
    const int items = dbselect::define_file(
        opened, "INVENTORY", 8,
        std::vector<std::string>{"Item number;0;1,8,20,U", "Description;0;2,8,20,UE",
                                 "Part number;0;3,8,20,UE", "Words;0;2,8,12,UK",
                                 "Category;0;26,8,20,UE"});
    const int lots = dbselect::define_file(
        opened, "INVENTORYAUX", 9,
        std::vector<std::string>{
            "Number, item, kind;0;1,8,20,U;2,11,8;-2,1,1", "Description;0;2,8,20,UE",
            "Serial number;0;3,8,20,UE",
            "Item, number, kind, quantity;0;2,11,8;1,8,20,U;-2,2,2;-6,3,4;90,3,4;-6,3,4"});
    for (int n = 0; n < item_count; ++n) {
      const std::string number = std::to_string(100'000 + n);
      unique_buf item(record::rcalc(opened, items));
      field::fld_put(item.get(), 1, 1, number);
      field::fld_put(item.get(), 2, 1, "Item " + number);
      const dma address = record::rcwrt(opened, item.get());
      const int rows = 1 + n % 3;
      for (int row = 1; row <= rows; ++row) {
        unique_buf lot(record::rcalc(opened, lots));
        field::fld_put(lot.get(), 1, 1, "L" + number + "-" + std::to_string(row));
        field::fld_put_num(lot.get(), 2, 1, static_cast<int64_t>(address));
        field::fld_put_num(lot.get(), -2, 2, 0x4);
        field::fld_put_num(lot.get(), -6, 4, 10'000 * row);
        field::fld_put(item.get(), 8, row, std::to_string(10'000 * row));
        field::fld_put_num(item.get(), 8, row, static_cast<int64_t>(record::rcwrt(opened, lot.get())));
      }
      record::rcwrt(opened, item.get());
    }
    return opened;
  }();
  return db;
}

void pick_items(benchmark::State& state, const char* typed, dbselect::scripted_pick pick) {
  const int db = inventory();
  dbselect::select_database(db);
  PWS& pws = *find_pws();
  size_t rows = 0;
  for (auto _ : state) {
    dbselect::clear_picks();  // an empty list leaves its pick for the next one
    dbselect::script_pick(pick);
    benchmark::DoNotOptimize(get::item_pick_list(pws, db, 0, typed));
    for (const auto& list : dbselect::take_pick_lists()) rows += list.rows.size();
    error::take_transcript();
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

void items_of_a_start(benchmark::State& state) {
  pick_items(state, "123", {dbselect::pick_kind::none});
}
void all_items_closed_early(benchmark::State& state) {
  pick_items(state, "*", {dbselect::pick_kind::close_after, 200});
}
void items_shortened_to_nothing(benchmark::State& state) {
  pick_items(state, "Z12345", {dbselect::pick_kind::none});
}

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
  dbselect::select_database(company());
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
BENCHMARK(items_of_a_start);
BENCHMARK(all_items_closed_early);
BENCHMARK(items_shortened_to_nothing);

}  // namespace

BENCHMARK_MAIN();
