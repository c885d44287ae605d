// Several stations at work in one database at the same time.
#include <filesystem>
#include <thread>
#include <set>
#include <atomic>

#include "platform/field/field.h"
#include "record/cache_writer.h"
#include "record/database_files.h"
#include "record/indexes.h"
#include "record/multi_list.h"
#include "record/page_cache.h"
#include "record/records.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace record;

// The parameter tells whether the stations share a cache journal.
struct Stations : database_test, testing::WithParamInterface<bool> {};

TEST_P(Stations, LoseNoRecordNoKeyAndNoUpdate) {
  constexpr int each = 400;
  define_names({"Long;0;1,8,120"});
  std::vector<dma> known;
  // The keys A0x, A13x, up to A377x lie among those the stations with the prefixes "A" and "A1"
  // add, so the index changes around them.
  for (int n = 0; n < 30; ++n) known.push_back(add(names, {join("A", 13 * n, "x")}));
  const dma counter = add(7, {"counter"});

  const std::string journal = GetParam() ? path_of("journal") : "";
  std::optional<record::cache_writer> cache;
  // The cache has to exist before the database is opened again, because stations on the same files
  // must agree on the journal.
  if (GetParam()) cache.emplace(journal);
  reopen();
  // One for each prefix below; the loop of this station runs until it reaches 0.
  std::atomic<int> working = 3;
  std::vector<std::jthread> drivers;
  for (const char* prefix : {"A", "A1", "B"}) {
    // `prefix` is captured by value since the loop variable changes while the thread runs; what is
    // captured by reference outlives the threads.
    drivers.emplace_back([&, prefix] {
      EXPECT_EQ(other_station(path, journal).ask("add_and_count", names, prefix, each, counter),
                "1");
      --working;
    });
  }
  // Meanwhile the records that were there all along can be found at every moment.
  for (size_t n = 0; working > 0 && !HasFailure(); n = (n + 1) % known.size()) {
    // The key is built anew in each turn because `ixstep` overwrites it with the key it lands on.
    index_key key = key_of(join("A", 13 * n, "x"));
    EXPECT_EQ(ixexac(db, name_index(1), key), known[n]);
    EXPECT_NE(ixstep(db, name_index(1), key, -1) + ixstep(db, name_index(1), key, 1), 0);
    EXPECT_EQ(text_of(counter), "counter");
  }
  // Destroying the threads joins them, so the counts below are taken when the other stations have
  // finished.
  drivers.clear();

  // A lost update would leave the counter below 3 * 400 = 1200. The index, and the count kept in
  // the database file, must come to 30 + 1200 = 1230.
  EXPECT_EQ(field::fld_num(unique_buf(rcredl(db, counter)).get(), 1, 1), 3 * each);
  EXPECT_EQ(ixcheck(db, name_index(1)).value().elements, known.size() + 3 * each);
  EXPECT_EQ(peek(3064 + 8 * names), std::ssize(known) + 3 * each);
  obxclose(db);
  // The journal is given up before `dbtool` starts without one; it would be refused while a
  // station still used the cache.
  cache.reset();
  EXPECT_EQ(run_program({"dbtool", "verify", path}).status, 0);
}

using SoleWriter = database_test;

TEST_F(SoleWriter, NeverMeetsAnotherStationsWriteHalfDone) {
  constexpr int theirs = 4000;  // enough for their turn to be ended several times
  define_names({"ID;0;1,8,20"});
  const dma counter = add(7, {"counter"});
  const record::cache_writer cache(path_of("journal"));
  reopen();
  std::atomic<bool> working = true;
  const std::jthread driver([&] {
    other_station other(path, path_of("journal"));
    EXPECT_EQ(other.ask("add_and_count", names, "A", theirs, counter), "1");
    working = false;
  });
  size_t ours = 0;
  while (working) {
    start_cache_batch();
    // The sum grows only for a record that was really added, and multiplying by 31 spreads the new
    // keys over the range.
    for (int i = 0; i < 20; ++i) ours += add(names, {join("A", ours * 31, "x")}) != 0;
    end_cache_batch();
  }
  // The records are counted along their chain and then in the index; a write of the other station
  // landing in the middle of a batch could upset either.
  size_t chained = 0;
  for (dma at = mlfirst(db, names); at != 0; at = mlget(db, at, 1)) ++chained;
  EXPECT_EQ(chained, ours + theirs);
  EXPECT_EQ(ixcheck(db, name_index(1)).value().elements, ours + theirs);
  EXPECT_THAT(shown(), Each(StartsWith("800006 Expand database")));
  obxclose(db);
}

using Journals = database_test;

// All stations on a set of files use the same cache journal, or none; the tools too. The second
// setting to come is refused, and the database is left as it was.
TEST_F(Journals, AStationWithAnotherSettingRefusesToOpen) {
  const std::string journal = path_of("journal");
  // The child process inherits the variable, and it is removed again at once so that later runs
  // start without a setting.
  const auto dbtool_with = [&](const std::string& setting) {
    setenv("OMBRIX_CACHE_JOURNAL", setting.c_str(), 1);
    const program_result result = run_program({"dbtool", "info", path});
    unsetenv("OMBRIX_CACHE_JOURNAL");
    return result;
  };
  const std::string before = read_whole_file(path);
  const program_result cached = dbtool_with(journal);  // while this station has no cache
  EXPECT_EQ(cached.status, 1);
  EXPECT_THAT(cached.output, HasSubstr(join("The stations at work on ", path,
                                            " use no cache journal: set no OMBRIX_CACHE_JOURNAL")));
  // EXPECT_TRUE keeps a failure from printing two whole database files.
  EXPECT_TRUE(read_whole_file(path) == before);

  // This station works without a cache, so it has to leave before one with a journal can open the
  // files.
  obxclose(db);
  const other_station bob(path, journal);
  const std::string named = std::filesystem::canonical(journal).string();
  for (const std::string& setting : {std::string(), path_of("another journal")}) {
    SCOPED_TRACE(setting);
    // An empty setting is run with the variable unset, which is not the same as setting it to an
    // empty text.
    const program_result refused =
        setting.empty() ? run_program({"dbtool", "info", path}) : dbtool_with(setting);
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.output, HasSubstr(join("use the cache journal ", named,
                                               ": set OMBRIX_CACHE_JOURNAL to it")));
  }
  EXPECT_EQ(dbtool_with(journal).status, 0);
}

INSTANTIATE_TEST_SUITE_P(, Stations, testing::Bool(), [](const auto& info) {
  return info.param ? "WithCache" : "WithoutCache";
});

// A reader steps through an index, through the mapping of the file or through `pread`, while
// another station adds, rewrites and deletes records in the same range.
struct SteppingStations : database_test, testing::WithParamInterface<bool> {
  SteppingStations() { use_mappings(GetParam()); }
  // The switch outlasts the fixture, so it is put back for the tests that follow.
  ~SteppingStations() override { use_mappings(true); }

  int64_t deleted_so_far(dma counter) const {
    return field::fld_num(unique_buf(rcred(db, counter)).get(), 1, 1);
  }
};

// The zeros make the order of the texts that of the numbers: 10 gives "K000010", before "K000100".
// Numbers may have at most six digits, as the subtraction would wrap below zero with more.
std::string key_text(int number) {
  const std::string digits = join(number);
  return join("K", std::string(6 - digits.size(), '0'), digits);
}

TEST_P(SteppingStations, NoRecordTwiceNoneMissedAndNoneAfterItsDeletion) {
  constexpr int stable_count = 300, churned = 1500;  // keys K0, K10, ... and K1, K3, ...
  define_names({"Name;0;1,8,30"});
  std::set<std::string> stable;
  for (int i = 0; i < stable_count; ++i) {
    stable.insert(key_text(10 * i));
    ASSERT_NE(add(names, {key_text(10 * i)}), 0);
  }
  const dma counter = add(7, {"0"});

  std::atomic<bool> working = true;
  std::jthread writer([&] {
    EXPECT_EQ(other_station(path).ask("churn", names, "-", churned, counter), "1");
    working = false;
  });
  int scans = 0;
  const auto scan_once = [&] {
    std::set<std::string> seen;
    size_t stable_seen = 0;
    index_key key{};
    for (;;) {
      // Read after the step, the counter could include a deletion made since and blame a record
      // that was rightly found. With 3 deletions counted, K1, K3 and K5 are gone, so meeting K5,
      // where (5 - 1) / 2 = 2, is a failure.
      const int64_t deleted = deleted_so_far(counter);  // before the step
      if (ixstep(db, name_index(1), key, 1) == 0) break;
      // A key's text is the K and six digits; what follows in the key is cut off.
      const std::string text = text_in(key).substr(0, 7);
      EXPECT_TRUE(seen.insert(text).second) << text << " came twice";
      const int number = std::stoi(text.substr(1));
      if (number % 2 == 1) {
        EXPECT_GE((number - 1) / 2, deleted) << text << " came after its deletion";
      }
      stable_seen += stable.contains(text);
    }
    // A fault could also end the loop early, so a step that finds nothing is not proof of the end
    // by itself.
    EXPECT_FALSE(task.index_fault);
    EXPECT_EQ(stable_seen, stable.size());
    return seen.size();
  };
  while (working && !HasFailure()) {
    scan_once();
    ++scans;
  }
  writer.join();
  EXPECT_GT(scans, 1);
  EXPECT_EQ(deleted_so_far(counter), churned);
  // With the writer finished its odd keys are all deleted, which leaves the 300 stable ones.
  EXPECT_EQ(scan_once(), stable.size());
}

TEST_P(SteppingStations, AFileThatGrowsUnderTheReaderIsReadToItsEnd) {
  constexpr int count = 3000, size = 2000;
  define_names({"Name;0;1,8,30"});
  ASSERT_EQ(text_of(add(names, {"F"})), "F");  // the file is mapped now
  const int64_t length = os::length(get_hdl_number(db));

  std::atomic<bool> working = true;
  std::jthread writer([&] {
    EXPECT_EQ(other_station(path).ask("add_many", names, "G", count, size), "1");
    working = false;
  });
  const auto read_all = [&] {
    size_t read = 0;
    index_key key = key_of("G");
    // `ixbest` starts at the first key from "G" on, which leaves out the record "F", and the walk
    // stops at the first key with another letter.
    for (dma at = ixbest(db, name_index(1), key); at != 0 && key[0] == 'G';
         at = ixstep(db, name_index(1), key, 1)) {
      const unique_buf record(rcred(db, at));
      EXPECT_EQ(field::fld_text(record.get(), 2, 1), std::string(size, 'g'));
      ++read;
    }
    return read;
  };
  while (working && !HasFailure()) read_all();
  writer.join();
  EXPECT_EQ(read_all(), count);
  // 3000 records with 2000 characters each add more than 6,000,000 bytes, far beyond the length at
  // which the file was first mapped.
  EXPECT_GT(os::length(get_hdl_number(db)), length + count * size);
}

INSTANTIATE_TEST_SUITE_P(, SteppingStations, testing::Bool(), [](const auto& info) {
  return info.param ? "ThroughTheMapping" : "ThroughPread";
});

}  // namespace
