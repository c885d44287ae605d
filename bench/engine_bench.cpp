// The record engine, with and without its page cache, beside SQLite on the same work.
//
// Each round runs every store once, in turn (engine, cached, SQLite, engine, ...), each on a new
// file and through all phases in order. The table gives the median of the rounds and their range,
// the ratios of the medians to SQLite, and each store's peak memory above what it started with.
// `--rounds=N` sets the number of rounds (5 unless told) and `--records=N` the number of records
// (100,000 unless told, fewer for a quick look); the other arguments are google benchmark's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "bench/name_store.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"
#include "record/database_files.h"

namespace {

size_t record_count = 100'000;
constexpr size_t vocabulary = 5'000;
constexpr size_t words_per_note = 3;
constexpr int default_rounds = 5;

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
  // The full scan again, with every read of the engine's files made by `pread`.
  size_t scan_by_pread() {
    record::use_mappings(false);
    const size_t found = store->scan("");
    record::use_mappings(true);
    return found;
  }
};

struct phase {
  const char* name;
  size_t (trial::*run)();
  bool engine_only = false;
};

constexpr phase phases[] = {
    {"insert", &trial::insert},
    {"look-up", &trial::look_up},
    {"full scan", &trial::full_scan},
    {"prefix scan", &trial::prefix_scan},
    {"rewrite", &trial::rewrite},
    {"scan, pread", &trial::scan_by_pread, true},
};

// Kilobytes, from the kernel's account of this process.
int64_t status_value(const char* name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(name)) return std::atoll(line.c_str() + std::strlen(name) + 1);
  }
  return 0;
}

// Starts the peak anew at what the process holds now.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

int take_own_arguments(int& argc, char** argv) {
  int rounds = default_rounds;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
      rounds = std::max(1, std::atoi(argv[i] + 9));
    } else if (std::strncmp(argv[i], "--records=", 10) == 0) {
      record_count = std::max(1000, std::atoi(argv[i] + 10));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return rounds;
}

struct spread {
  double median, low, high;
};

spread spread_of(std::vector<double> values) {
  if (values.empty()) return {0, 0, 0};
  std::ranges::sort(values);
  const size_t n = values.size();
  const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = take_own_arguments(argc, argv);
  benchmark::Initialize(&argc, argv);
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  if (directory.empty()) return std::fputs("No temporary directory.\n", stderr), 1;

  const std::pair<std::string, std::function<std::unique_ptr<name_store>(int)>> stores[] = {
      {"engine",
       [&](int round) {
         return make_engine_store(text::join(directory, "/plain", round, ".db"), false);
       }},
      {"cached",
       [&](int round) {
         return make_engine_store(text::join(directory, "/cached", round, ".db"), true);
       }},
      {"sqlite",
       [&](int round) { return make_sqlite_store(text::join(directory, "/sqlite", round, ".db")); }},
  };
  const std::vector<name_row> rows = make_rows();
  std::map<std::string, std::map<std::string, std::vector<double>>> rates;  // by phase and store
  // MB above the store's start, by store and round: all it touched, mapped files included, and
  // its heap alone.
  std::map<std::string, std::vector<double>> peaks, heaps;
  int64_t rss_at_start = 0, heap_at_start = 0;

  std::optional<trial> current;
  for (int round = 1; round <= rounds; ++round) {
    for (const auto& store : stores) {
      for (const phase& each : phases) {
        if (each.engine_only && store.first == "sqlite") continue;
        const auto measure = [&, round](benchmark::State& state) {
          if (&each == phases) {  // one store is open at a time: the page cache is process-wide
            current.reset();
            reset_peak();
            rss_at_start = status_value("VmRSS:");
            heap_at_start = status_value("RssAnon:");
            peaks[store.first].push_back(0);
            heaps[store.first].push_back(0);
            current.emplace(rows, store.second(round));
          }
          if (!current) return state.SkipWithError("it needs the insert phase");
          using clock = std::chrono::steady_clock;
          const auto start = clock::now();
          for (auto _ : state) {
            if ((*current.*each.run)() != record_count) state.SkipWithError("records are missing");
          }
          const std::chrono::duration<double> taken = clock::now() - start;
          rates[each.name][store.first].push_back(record_count / taken.count());
          state.SetItemsProcessed(record_count);
          double& peak = peaks[store.first].back();
          double& heap = heaps[store.first].back();
          peak = std::max(peak, (status_value("VmHWM:") - rss_at_start) / 1024.0);
          heap = std::max(heap, (status_value("RssAnon:") - heap_at_start) / 1024.0);
        };
        benchmark::RegisterBenchmark(
            text::join("round", round, "/", store.first, "/", each.name).c_str(), measure)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  current.reset();
  std::filesystem::remove_all(directory);

  std::printf("\nrecords/s, median of %d [range]\n", rounds);
  std::printf("%-12s %26s %26s %26s %8s %8s\n", "phase", "engine", "cached", "SQLite", "eng/SQL",
              "cch/SQL");
  const auto cell = [](const spread& s) {
    return text::join(static_cast<int64_t>(s.median), " [", static_cast<int64_t>(s.low), "-",
                      static_cast<int64_t>(s.high), "]");
  };
  for (const phase& each : phases) {
    auto& rate = rates[each.name];
    const spread engine = spread_of(rate["engine"]), cached = spread_of(rate["cached"]),
                 sqlite = spread_of(rate["sqlite"]);
    std::printf("%-12s %26s %26s %26s", each.name, cell(engine).c_str(), cell(cached).c_str(),
                each.engine_only ? "-" : cell(sqlite).c_str());
    if (each.engine_only) {
      std::printf(" %8s %8s\n", "-", "-");
    } else {
      std::printf(" %8.2f %8.2f\n", engine.median / sqlite.median, cached.median / sqlite.median);
    }
  }
  std::printf(
      "\nMB above the store's start, the largest of the rounds (a later round reuses what an "
      "earlier one freed): the peak of all it touched, mapped files included, and the largest "
      "heap at a phase's end\n");
  for (const char* name : {"engine", "cached", "sqlite"}) {
    std::printf("%-8s peak %6.1f   heap %6.1f\n", name, spread_of(peaks[name]).high,
                spread_of(heaps[name]).high);
  }
}
