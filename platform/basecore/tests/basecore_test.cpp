/*
 * Checks 64-bit arithmetic and text conversion, trace scopes, the object table and the notices.
 * The tests run on a fixture whose task owns the blocks they allocate, and compare the messages
 * shown with those expected. Tests that fill the table or set an observer undo this before they
 * end, since both are shared by the whole process.
 */
#include <limits>

#include "platform/basecore/int64.h"
#include "platform/basecore/notices.h"
#include "tests/support/fixtures.h"

namespace {

using namespace basecore;
using Basecore = task_test;

constexpr int64_t lowest = std::numeric_limits<int64_t>::min();
constexpr int64_t highest = std::numeric_limits<int64_t>::max();

TEST_F(Basecore, DivisionRoundsHalvesAwayFromZero) {
  // Each row is value, divisor and quotient. The highest value is odd, so its half rounds up; the
  // lowest divided by -1 would be 2^63, which does not fit, and gives the highest instead.
  const int64_t cases[][3] = {
      {5, 2, 3},
      {-5, 2, -3},
      {5, -2, -3},
      {-5, -2, 3},
      {4, 3, 1},
      {-4, 3, -1},
      {5, 3, 2},
      {-5, 3, -2},
      {14999, 10000, 1},
      {-14999, 10000, -1},
      {15000, 10000, 2},
      {-15000, 10000, -2},
      {-4999, 10000, 0},
      {0, 7, 0},
      {7, 0, 0},
      {highest, 2, highest / 2 + 1},
      {lowest, 1, lowest},
      {lowest, -1, highest},
      {highest, lowest, -1},
  };
  for (const auto& [value, divisor, quotient] : cases) {
    // int64_div both returns the quotient and stores it in its first argument, so both are
    // compared.
    int64_t in_place = value;
    EXPECT_EQ(int64_div(in_place, divisor), quotient) << value << " / " << divisor;
    EXPECT_EQ(in_place, quotient);
  }
}

TEST_F(Basecore, NumbersAndTexts) {
  // Reading stops at the first character that is no digit. The last text is 2^64 - 1, which wraps
  // to -1.
  const std::pair<const char*, int64_t> cases[] = {{"", 0},
                                                   {"  42", 42},
                                                   {"-17x", -17},
                                                   {"+8", 8},
                                                   {"x1", 0},
                                                   {"-9223372036854775808", lowest},
                                                   {"18446744073709551615", -1}};
  for (const auto& [text, value] : cases) EXPECT_EQ(text_to_int64(text), value) << text;

  // The lowest value takes 20 characters, a sign and 19 digits, and the terminator makes 21. Five
  // digits do not fit a width of 4, which gives asterisks.
  char buffer[21];
  EXPECT_STREQ(int64_to_text(lowest, buffer, 20), "-9223372036854775808");
  EXPECT_STREQ(int64_to_text(12345, buffer, 4), "****");
}

TEST_F(Basecore, TraceIsRestoredOnEveryWayOut) {
  trace_scope outer(7);
  outer.step(5);
  trace_cell& cell = outer.cell();
  const int depth = cell.depth;
  // Opens one scope per level and throws from the innermost, so nest(150) has 151 scopes to
  // unwind.
  const std::function<void(int)> nest = [&](int levels) {
    const trace_scope inner(9);
    if (levels == 0) throw std::runtime_error("fault");
    nest(levels - 1);
  };
  EXPECT_THROW(nest(150), std::runtime_error);  // deeper than the stack records
  // The record outlives the unwinding: routine 9, entered while the outer scope stood at step 5.
  EXPECT_EQ(cell.stack[depth / 2].routine_id, 9);
  EXPECT_EQ(cell.stack[depth / 2].caller_step, 5);
  EXPECT_EQ(record::rcone(1, 200), nullptr);  // an early return of the engine
  EXPECT_THAT(shown(), SizeIs(1));
  EXPECT_EQ(cell.depth, depth);
  EXPECT_EQ(cell.step, 5);
}

TEST_F(Basecore, BlocksKeepTheirContentsAndShowAnOverrun) {
  buf_block* const block = buf_alloc(4);
  EXPECT_EQ(block->owner, &task);
  std::copy_n("abcd", 4, block->data);
  ASSERT_TRUE(buf_grow(block, 100'000));
  EXPECT_EQ(std::string(block->data, block->data + 4), "abcd");
  EXPECT_TRUE(buf_intact(block));
  // Flips a bit in the first byte behind the data, which belongs to the guard word.
  block->data[block->capacity] ^= 1;
  EXPECT_FALSE(buf_intact(block));

  const size_t in_use = buf_count();
  buf_free(block);
  // The second call must do nothing, so the count falls by one and not by two.
  buf_free(block);
  EXPECT_FALSE(buf_valid(block));
  EXPECT_FALSE(buf_valid(nullptr));
  EXPECT_EQ(buf_count(), in_use - 1);
}

TEST_F(Basecore, TheObjectTableHoldsTenThousandBlocks) {
  std::vector<unique_buf> blocks;
  while (buf_block* block = object_op(make_area, nullptr, 1, 2, 3, 4)) blocks.emplace_back(block);
  EXPECT_EQ(buf_count(), 10'000u);
  EXPECT_EQ(record::rctmp(), nullptr);
  EXPECT_THAT(shown(), ElementsAre("800004 Insufficient memory"));
  // release() makes the vector's last element null, so the block is not freed twice; the one free
  // entry then serves the next allocation.
  object_op(release_entry, blocks.back().release());
  EXPECT_NE(unique_buf(buf_alloc(1)), nullptr);
}

TEST_F(Basecore, NoticesCanBeObserved) {
  texts notices;
  observe_notices([&](const std::string& notice) { notices.push_back(notice); });
  rt_misc_45(0, 1);
  screen_list_update(0, "ZB");
  // The observer holds a reference to the local list, so it has to be removed before the list goes
  // out of scope.
  observe_notices({});
  EXPECT_THAT(notices, ElementsAre("rt_misc_45(0, 1)", "screen_list_update(0, ZB)"));
}

}  // namespace
