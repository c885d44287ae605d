// The common read of a record without a lock, `rcred`: small and large records, through the mapping
// and by `pread`. Run by hand (`make bench-record-reads`); prints the median time of a read over
// a few rounds, with nobody else writing the file.
//
//   record_read_bench [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/fresh_database.h"
#include "platform/field/field.h"
#include "record/database_files.h"
#include "record/records.h"

namespace {

constexpr int file = 5;

struct case_of_reads {
  const char* name;
  size_t text_bytes;
  int records;
  int reads;
};

std::vector<dma> add_records(int db, size_t text_bytes, int count) {
  std::vector<dma> added;
  for (int i = 0; i < count; ++i) {
    buf_block* const buffer = record::rcalc(db, file);
    field::fld_put(buffer, 1, 1, "R" + std::to_string(i));
    field::fld_put(buffer, 2, 1, std::string(text_bytes, 'x'));
    added.push_back(record::rcwrtd(db, buffer));
  }
  return added;
}

// Nanoseconds per read, over `reads` reads of records chosen at random.
double time_reads(int db, const std::vector<dma>& records, int reads) {
  std::mt19937 random(7);
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < reads; ++i) {
    const unique_buf read(record::rcred(db, records[random() % records.size()]));
    bytes += read ? 1 : 0;
  }
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  if (bytes != static_cast<size_t>(reads)) std::printf("  (some reads failed)\n");
  return spent.count() / reads;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int db = open_fresh_database();
  const case_of_reads cases[] = {
      {"small record (60 bytes)", 20, 1'000, 200'000},
      {"record of 4 pages (16 KB)", 16'000, 200, 50'000},
      {"record of 60 pages (240 KB)", 240'000, 20, 5'000},
  };
  std::printf("%-30s %16s %16s\n", "rcred, nobody writing", "mapped ns/read", "pread ns/read");
  for (const case_of_reads& each : cases) {
    const std::vector<dma> records = add_records(db, each.text_bytes, each.records);
    double medians[2] = {};
    for (const bool mapped : {true, false}) {
      record::use_mappings(mapped);
      std::vector<double> times;
      for (int round = 0; round < rounds; ++round) times.push_back(time_reads(db, records, each.reads));
      std::ranges::sort(times);
      medians[mapped ? 0 : 1] = times[times.size() / 2];
    }
    record::use_mappings(true);
    std::printf("%-30s %16.0f %16.0f\n", each.name, medians[0], medians[1]);
  }
  record::obxclose(db);
  return 0;
}
