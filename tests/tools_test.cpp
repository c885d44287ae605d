// The programs for people, run as people run them.
#include <cstdlib>
#include <random>
#include <set>

#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/multi_list.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace record;
using field::fld_num;
using field::fld_text;

struct Dbtool : database_test {
  program_result dbtool(const char* command) const {
    return run_program({"dbtool", command, path});
  }
  void expect_damaged(const char* fault) const {
    const program_result result = dbtool("verify");
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.output, HasSubstr(fault));
  }
};

TEST_F(Dbtool, MakesAndShowsADatabaseWithoutChangingIt) {
  EXPECT_EQ(dbtool("new").status, 1) << "it exists";
  define_names({"ID;0;1,8,20"});
  add(names, {"a"});
  add(names, {"b"});
  EXPECT_THAT(dbtool("info").output, testing::ContainsRegex("5  NAME +2 +1 "));

  path = path_of("made.db");
  EXPECT_EQ(dbtool("info").status, 1);
  ASSERT_EQ(dbtool("new").status, 0);
  const std::string before = read_whole_file(path);
  const program_result info = dbtool("info");
  EXPECT_EQ(info.status, 0);
  EXPECT_THAT(info.output, AllOf(HasSubstr("1.0(A)"), HasSubstr("High-water mark  4096")));
  EXPECT_EQ(dbtool("verify").status, 0);
  EXPECT_EQ(read_whole_file(path), before);
}

TEST_F(Dbtool, VerifyFindsDamageAndReindexMendsAnIndex) {
  define_names({"ID;0;1,8,20"});
  const dma address = add(names, {"a text long enough for a chain"});
  rewrite(address, 1, "moved");
  EXPECT_EQ(dbtool("verify").status, 0);

  poke<uint16_t>(descriptor_of(name_index(1)).root, 7);
  expect_damaged("Index 1 of file 5 is damaged");
  EXPECT_EQ(dbtool("reindex").status, 0);
  EXPECT_EQ(dbtool("verify").status, 0);

  poke(address + 8, 0);
  expect_damaged("The chain of file 5 is broken");
  poke(24, address);
  expect_damaged("Invalid free record marker");
  os::set_length(get_hdl_number(db), 5000);
  expect_damaged("before its high-water mark");
  write_whole_file(path, std::string(9000, 'x'));
  expect_damaged("is not a usable database");
}

struct DemoCompany : task_test {
  DemoCompany() {
    setenv("OMBRIX_SUPERVISOR_PASSWORD", "harvest moon", 1);
    EXPECT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0);
    db = dbselect::open_database("COMPANY.DB");
  }

  unique_buf find(file_kind kind, int index, std::string_view text) const {
    index_key key = key_of(text);
    return unique_buf(rcred(db, ixexac(db, gbl().file_tables[db].of(kind).index(index), key)));
  }

  const std::string path = path_of("COMPANY.DB");
  int db;
};

TEST_F(DemoCompany, EveryIndexOfEveryFileLeadsToItsRecords) {
  for (const std::string_view name : standard_file_names) {
    const int file = dadfil(db, name);
    std::set<dma> all;
    for (dma at = mlfirst(db, file); at != 0; at = mlget(db, at, 1)) all.insert(at);
    for (int number = 1; const unique_buf index{indexes::index_open(db, file, number)}; ++number) {
      SCOPED_TRACE(join(name, " index ", number));
      std::set<dma> found;
      for (index_key key{}; const dma address = ixstep(db, index.get(), key, 1);) {
        EXPECT_NE(unique_buf(rcredf(db, address, file)), nullptr);
        found.insert(address);
      }
      EXPECT_THAT(found, Not(IsEmpty()));
      EXPECT_TRUE(number > 1 || found == all);
    }
  }
  EXPECT_EQ(fld_text(find(file_kind::name, 3, "DAIRY").get(), 1, 1), "C200");
  const unique_buf corn = find(file_kind::inventory, 1, "CORN-101");
  EXPECT_EQ(fld_text(unique_buf(rcred(db, fld_num(corn.get(), 8, 2))).get(), 1, 1), "L2402");
}

TEST_F(DemoCompany, TheLedgerBalancesAndCarriesTheStock) {
  int64_t total = 0;
  for (dma at = mlfirst(db, dadfil(db, "gl")); at != 0; at = mlget(db, at, 1)) {
    total += fld_num(unique_buf(rcred(db, at)).get(), -8, 8);
  }
  EXPECT_EQ(total, 0);
  EXPECT_EQ(fld_num(find(file_kind::ledger, 1, "1300").get(), -8, 8),
            100 * (120 * 180 + 80 * 185 + 300 * 44 + 40 * 61 + 3150));
}

TEST_F(DemoCompany, ThePasswordIsStoredOnlyAsASaltedHash) {
  const std::string stored = fld_text(unique_buf(rcone(db, 10)).get(), 2, 44);
  EXPECT_TRUE(acctutil::password_matches("harvest moon", stored));
  EXPECT_FALSE(acctutil::password_matches("harvest", stored));
  EXPECT_NE(acctutil::hash_password("harvest moon"), stored);
  EXPECT_EQ(read_whole_file(path).find("harvest"), std::string::npos);
}

TEST_F(DemoCompany, IsNeverReplaced) {
  const std::string before = read_whole_file(path);
  EXPECT_EQ(run_program({"mkcompany", directory}).status, 1);
  EXPECT_EQ(read_whole_file(path), before);
  EXPECT_EQ(run_program({"mkcompany", path_of("plain")}).status, 0);
  EXPECT_THAT(run_program({"dbtool", "info", path_of("plain/COMPANY.DB")}).output,
              AllOf(testing::ContainsRegex("One-of-a-kind +10 11\n"),
                    testing::ContainsRegex("NAME +0 +3")));
}

TEST_F(DemoCompany, RandomDamageNeverCrashesTheTool) {
  const std::string sound = read_whole_file(path).substr(0, 140'000);
  std::vector<size_t> significant;
  for (size_t at = 0; at < sound.size(); ++at) {
    if (sound[at] != '\0') significant.push_back(at);
  }
  std::mt19937 random(3);
  for (int round = 0; round < 40; ++round) {
    std::string damaged = sound;
    for (int i = 0; i < 1 + round; ++i) {
      damaged[significant[random() % significant.size()] + random() % 4] = random();
    }
    write_whole_file(path_of("damaged.db"), damaged);
    for (const char* command : {"info", "verify", "reindex"}) {
      const program_result result = run_program({"dbtool", command, path_of("damaged.db")});
      ASSERT_THAT(result.status, testing::AnyOf(0, 1)) << command << " in round " << round;
      ASSERT_THAT(result.output, Not(testing::ContainsRegex("Sanitizer|runtime error")));
    }
  }
}

}  // namespace
