// The record engine, with and without its page cache, beside SQLite on the same work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "bench/name_store.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"

namespace {

constexpr size_t record_count = 100'000;
constexpr size_t vocabulary = 5'000;
constexpr size_t words_per_note = 3;

std::vector<name_row> make_rows() {
  std::mt19937_64 random(1);
  std::vector<name_row> rows(record_count);
  for (name_row& row : rows) {
    for (size_t left = 12 + random() % 19; left > 0; --left) row.name += 'A' + random() % 26;
    row.link = 4096 + 2 * (random() % 1'000'000);
    for (size_t i = 0; i < words_per_note; ++i) {
      row.note += text::join(i > 0 ? " " : "", "WORD", i, "X", random() % vocabulary);
    }
  }
  return rows;
}

// The phases of one store run in order, each once, on what the ones before left.
struct trial {
  const std::vector<name_row>& rows;
  std::unique_ptr<name_store> store = {};
  std::vector<int64_t> ids = {};
  std::mt19937_64 random{2};

  size_t insert() {
    for (const name_row& row : rows) ids.push_back(store->insert(row));
    return ids.size();
  }
  size_t look_up() {
    size_t found = 0;
    for (size_t i = 0; i < record_count; ++i)
      found += store->look_up(rows[random() % record_count].name);
    return found;
  }
  size_t full_scan() { return store->scan(""); }
  size_t prefix_scan() {
    size_t found = 0;
    for (char a = 'A'; a <= 'Z'; ++a) {
      for (char b = 'A'; b <= 'Z'; ++b) found += store->scan({a, b});
    }
    return found;
  }
  size_t rewrite() {
    for (size_t i = 0; i < record_count; ++i)
      store->set_link(ids[random() % record_count], 4096 + 2 * i);
    return record_count;
  }
};

constexpr std::pair<const char*, size_t (trial::*)()> phases[] = {
    {"insert", &trial::insert},       {"look-up", &trial::look_up},
    {"full scan", &trial::full_scan}, {"prefix scan", &trial::prefix_scan},
    {"rewrite", &trial::rewrite},
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  if (directory.empty()) return std::fputs("No temporary directory.\n", stderr), 1;

  const std::pair<std::string, std::function<std::unique_ptr<name_store>()>> stores[] = {
      {"engine", [&] { return make_engine_store(directory + "/plain.db", false); }},
      {"cached", [&] { return make_engine_store(directory + "/cached.db", true); }},
      {"sqlite", [&] { return make_sqlite_store(directory + "/sqlite.db"); }},
  };
  const std::vector<name_row> rows = make_rows();
  std::map<std::string, std::map<std::string, double>> rates;  // by phase and store

  std::optional<trial> current;
  for (const auto& store : stores) {
    for (const auto& phase : phases) {
      const auto measure = [&](benchmark::State& state) {
        if (&phase == phases) {  // one store is open at a time: the page cache is process-wide
          current.reset();
          current.emplace(rows, store.second());
        }
        if (!current) return state.SkipWithError("it needs the insert phase");
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        for (auto _ : state) {
          if ((*current.*phase.second)() != record_count)
            state.SkipWithError("records are missing");
        }
        const std::chrono::duration<double> taken = clock::now() - start;
        rates[phase.first][store.first] = record_count / taken.count();
        state.SetItemsProcessed(record_count);
      };
      benchmark::RegisterBenchmark(text::join(store.first, "/", phase.first).c_str(), measure)
          ->Iterations(1)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  current.reset();
  std::filesystem::remove_all(directory);

  std::printf("\n%-12s %12s %12s %12s %15s %15s\n", "records/s", "engine", "cached", "SQLite",
              "engine/SQLite", "cached/SQLite");
  for (const auto& phase : phases) {
    auto& rate = rates[phase.first];
    std::printf("%-12s %12.0f %12.0f %12.0f %15.2f %15.2f\n", phase.first, rate["engine"],
                rate["cached"], rate["sqlite"], rate["engine"] / rate["sqlite"],
                rate["cached"] / rate["sqlite"]);
  }
}
