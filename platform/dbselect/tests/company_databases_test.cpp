/*
 * Tests a task's use of other companies' databases: a relative path is resolved beside the task's
 * own database, tasks that name the same file share one slot, and the slot closes when its last
 * user lets go. The fixture makes BRANCH.DB and selects `db` as the task's database, and its
 * destructor closes what a failed test left open.
 */
#include "common/find_pws.h"
#include "record/database_files.h"
#include "tests/support/fixtures.h"

namespace {

class CompanyDatabases : public database_test {
 protected:
  CompanyDatabases() {
    record::create_database(path_of("BRANCH.DB"));
    dbselect::select_database(db);
  }
  ~CompanyDatabases() override { dbselect::close_company_databases(); }

  static bool is_open(int slot) { return slot > 0 && gbl().slots[slot].is_open(); }
};

TEST_F(CompanyDatabases, ARelativePathLiesBesideTheTasksDatabaseAndStaysOpenWhileUsed) {
  const int branch = dbselect::open_company_database("BRANCH", "BRANCH.DB");
  ASSERT_NE(branch, 0);
  EXPECT_NE(branch, db);
  EXPECT_EQ(task.dataset, db);  // the task keeps its database
  EXPECT_EQ(dbselect::open_company_database("BRANCH", path_of("BRANCH.DB")), branch);
  EXPECT_EQ(dbselect::open_company_database("SAME", "./sub/../BRANCH.DB"), branch);
  // Another task uses it too: the first one's end leaves it open for the other.
  int other_slot = 0;
  // `opened` is set after `other_slot` is written, so the plain int can be read without a race
  // once the flag is seen.
  std::atomic<bool> opened{false}, closed{false};
  std::thread other([&] {
    find_pws()->dataset = static_cast<uint16_t>(db);
    other_slot = dbselect::open_company_database("BRANCH", "BRANCH.DB");
    opened = true;
    while (!closed) std::this_thread::yield();
    // Called on the other thread, since closing lets go only of the calling task's use.
    dbselect::close_company_databases();
  });
  while (!opened) std::this_thread::yield();
  EXPECT_EQ(other_slot, branch);
  dbselect::close_company_databases();
  EXPECT_TRUE(is_open(branch));
  closed = true;
  other.join();
  EXPECT_FALSE(is_open(branch));
  EXPECT_TRUE(is_open(db));
}

TEST_F(CompanyDatabases, ADatabaseOpenedOtherwiseIsUsedButNeverClosed) {
  // `path` is the database that the fixture already has open, so its slot comes back and the close
  // below must leave it.
  EXPECT_EQ(dbselect::open_company_database("OWN", path), db);
  dbselect::close_company_databases();
  EXPECT_TRUE(is_open(db));
}

TEST_F(CompanyDatabases, AMissingDatabaseIsNamed) {
  EXPECT_EQ(dbselect::open_company_database("GONE", "GONE.DB"), 0);
  EXPECT_EQ(dbselect::open_company_database("NONE", ""), 0);
  EXPECT_THAT(shown(), ElementsAre("4 The database of company GONE (GONE.DB) cannot be opened: "
                                   "no such file",
                                   "4 The database of company NONE () cannot be opened: no such "
                                   "file"));
}

}  // namespace
