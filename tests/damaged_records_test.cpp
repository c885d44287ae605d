// Damaged records are reported and kept, so that the tools can name them and nothing is lost.
#include "platform/field/field.h"
#include "record/records.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace record;
using testing::Each;
using testing::HasSubstr;
using testing::SizeIs;

using DamagedRecords = database_test;

TEST_F(DamagedRecords, AOneOfAKindRecordOfInvalidSizeIsKeptReportedAndNamedByVerify) {
  constexpr int profiles = 11;
  buf_block* const made = rconel(db, profiles);
  ASSERT_NE(made, nullptr);
  field::fld_put(made, 1, 1, "every printer profile");
  ASSERT_NE(rcwrtd(db, made), 0);
  // The header's table at 2048 has eight bytes for each one-of-a-kind number, so number 11 has its
  // record's address at 2048 + 88 = 2136.
  const dma address = peek(2048 + 8 * profiles);
  ASSERT_NE(address, 0);

  // One size is just over the limit, one is too small and one is negative. The order matters: -2
  // stays in the file after the loop, and that is the size verify must name.
  for (const int32_t size : {max_record_size + 2, 8, -2}) {
    poke<int32_t>(address, size);
    // Taken after the poke, so the comparison also shows that the bad size itself is left in
    // place.
    const std::string before = peek_bytes(address, 64);
    EXPECT_EQ(rcone(db, profiles), nullptr);
    EXPECT_THAT(shown(), AllOf(SizeIs(11), Each("2800000 Record size invalid, mldma: 11 db=1")));
    EXPECT_EQ(peek(2048 + 8 * profiles), address) << "no new record took its place";
    EXPECT_EQ(peek_bytes(address, 64), before);
  }
  obxclose(db);
  const program_result verified = run_program({"dbtool", "verify", path});
  EXPECT_NE(verified.status, 0);
  EXPECT_THAT(verified.output,
              HasSubstr(join("One-of-a-kind record 11 at ", address, " has an invalid size, -2")));
}

}  // namespace
