/*
 * Checks, through two opens of one file, that ranges of one open file stay separate locks and that
 * the kernel keeps the other open out.
 */
#include "platform/os/range_lock.h"
#include "tests/support/fixtures.h"

namespace {

using enum os::lock_result;
using os::lock_range;
using os::unlock_range;

struct RangeLocks : task_test {
  os::handle open() const {
    return os::open(path_of("file"), {.write = true, .create = os::creation::if_missing}).file;
  }
  // Two separate opens, so their locks exclude each other although both belong to this process.
  const os::unique_handle ours{open()}, theirs{open()};
};

TEST_F(RangeLocks, StayApartOnOneOpenFileAndSurviveOtherCloses) {
  ASSERT_EQ(lock_range(ours.get(), 100, 1), taken);
  EXPECT_EQ(lock_range(ours.get(), 50, 100), held_elsewhere);
  EXPECT_FALSE(unlock_range(ours.get(), 50, 100));
  // Closing any descriptor of the file would drop classic process-owned locks; these must survive
  // it.
  os::close(open());
  EXPECT_EQ(lock_range(theirs.get(), 100, 1), held_elsewhere);
  EXPECT_TRUE(unlock_range(ours.get(), 100, 1));
  EXPECT_FALSE(unlock_range(ours.get(), 100, 1));
  EXPECT_EQ(lock_range(theirs.get(), 100, 1), taken);
}

TEST_F(RangeLocks, UnlockingOneSharedRangeLeavesAnOverlappingOne) {
  ASSERT_EQ(lock_range(ours.get(), 0, 30, false), taken);
  ASSERT_EQ(lock_range(ours.get(), 10, 10, false), taken);
  ASSERT_TRUE(unlock_range(ours.get(), 0, 30));
  EXPECT_EQ(lock_range(theirs.get(), 0, 10), taken);
  // Byte 19 is the last of the remaining range 10..20; its neighbours on both sides are free
  // again.
  EXPECT_EQ(lock_range(theirs.get(), 19, 1), held_elsewhere);
  EXPECT_EQ(lock_range(theirs.get(), 20, 10), taken);
}

}  // namespace
