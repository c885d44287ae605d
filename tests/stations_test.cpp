// Several stations at work in one database at the same time.
#include <filesystem>

#include "platform/host/cache_writer.h"
#include "record/multi_list.h"
#include "record/page_cache.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace record;

struct Stations : database_test, testing::WithParamInterface<bool> {};

TEST_P(Stations, LoseNoRecordNoKeyAndNoUpdate) {
  constexpr int each = 400;
  define_names({"Long;0;1,8,120"});
  std::vector<dma> known;
  for (int n = 0; n < 30; ++n) known.push_back(add(names, {join("A", 13 * n, "x")}));
  const dma counter = add(7, {"counter"});

  const std::string journal = GetParam() ? path_of("journal") : "";
  std::optional<host::cache_writer> cache;
  if (GetParam()) cache.emplace(journal);
  reopen();
  std::atomic<int> working = 3;
  std::vector<std::jthread> drivers;
  for (const char* prefix : {"A", "A1", "B"}) {
    drivers.emplace_back([&, prefix] {
      EXPECT_EQ(other_station(path, journal).ask("add_and_count", names, prefix, each, counter),
                "1");
      --working;
    });
  }
  // Meanwhile the records that were there all along can be found at every moment.
  for (size_t n = 0; working > 0 && !HasFailure(); n = (n + 1) % known.size()) {
    index_key key = key_of(join("A", 13 * n, "x"));
    EXPECT_EQ(ixexac(db, name_index(1), key), known[n]);
    EXPECT_NE(ixstep(db, name_index(1), key, -1) + ixstep(db, name_index(1), key, 1), 0);
    EXPECT_EQ(text_of(counter), "counter");
  }
  drivers.clear();

  EXPECT_EQ(field::fld_num(unique_buf(rcredl(db, counter)).get(), 1, 1), 3 * each);
  EXPECT_EQ(ixcheck(db, name_index(1)).value().elements, known.size() + 3 * each);
  EXPECT_EQ(peek(3064 + 8 * names), std::ssize(known) + 3 * each);
  obxclose(db);
  cache.reset();
  EXPECT_EQ(run_program({"dbtool", "verify", path}).status, 0);
}

using SoleWriter = database_test;

TEST_F(SoleWriter, NeverMeetsAnotherStationsWriteHalfDone) {
  constexpr int theirs = 4000;  // enough for their turn to be ended several times
  define_names({"ID;0;1,8,20"});
  const dma counter = add(7, {"counter"});
  const host::cache_writer cache(path_of("journal"));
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
    for (int i = 0; i < 20; ++i) ours += add(names, {join("A", ours * 31, "x")}) != 0;
    end_cache_batch();
  }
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
  EXPECT_TRUE(read_whole_file(path) == before);

  obxclose(db);
  const other_station bob(path, journal);
  const std::string named = std::filesystem::canonical(journal).string();
  for (const std::string& setting : {std::string(), path_of("another journal")}) {
    SCOPED_TRACE(setting);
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

}  // namespace
