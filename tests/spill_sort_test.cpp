// The sort that lets `dbtool verify` hold a file of any size in a few megabytes.
#include "tools/dbtool/spill_sort.h"

#include <algorithm>
#include <random>

#include "tests/support/fixtures.h"

namespace {

using dbtool::spill_sort;

// Rewinds first, so it can be called again on the same sort. Items are copied into strings before
// next moves on; an empty optional ends the loop.
std::vector<std::string> read_all(spill_sort& sort) {
  std::vector<std::string> items;
  EXPECT_TRUE(sort.rewind());
  for (auto item = sort.current(); item; sort.next(), item = sort.current()) {
    items.emplace_back(*item);
  }
  return items;
}

// A fixed seed repeats the same items on every run. Lengths run from 0 to the longest allowed, and
// about a quarter of the bytes are forced to 0xFF, which a signed comparison would put before 'a'.
std::vector<std::string> random_items(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> items(count);
  for (std::string& item : items) {
    item.resize(random() % (spill_sort::most_item_bytes + 1));
    for (char& byte : item) byte = static_cast<char>(random() % 4 == 0 ? 0xFF : random());
  }
  return items;
}

TEST(SpillSort, GivesItsItemsInTheOrderOfTheirBytesTakenAsUnsigned) {
  const struct {
    size_t count, memory;
    bool spills;
  } cases[] = {
      {0, 1 << 20, false},      {1, 1 << 20, false},
      {500, 1 << 20, false},    {500, 16 << 10, true},  // a few runs
      {40'000, 64 << 10, true},  // more runs than are merged at once, merged in steps
  };
  for (const auto& [count, memory, spills] : cases) {
    SCOPED_TRACE(join(count, " items in ", memory, " bytes"));
    std::vector<std::string> items = random_items(count, count);
    // This comes before front() is used, since the case of 0 items would otherwise have no first
    // element; it ends up with two empty items.
    items.push_back("");
    items.push_back(items.front());  // repeats stay
    spill_sort sort(memory);
    for (const std::string& item : items) ASSERT_TRUE(sort.add(item));
    EXPECT_EQ(sort.runs() != 0, spills);
    std::ranges::sort(items, [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                          [](char x, char y) { return uint8_t(x) < uint8_t(y); });
    });
    EXPECT_EQ(read_all(sort), items);
    EXPECT_EQ(read_all(sort), items) << "once more";
  }
}

TEST(SpillSort, AnItemTooLongFailsTheSort) {
  spill_sort sort;
  EXPECT_TRUE(sort.add("a"));
  EXPECT_FALSE(sort.add(std::string(spill_sort::most_item_bytes + 1, 'x')));
  EXPECT_TRUE(sort.failed());
  // "b" is short enough by itself; it is refused because the failure lasts.
  EXPECT_FALSE(sort.add("b"));
  EXPECT_FALSE(sort.rewind());
  EXPECT_EQ(sort.current(), std::nullopt);
}

TEST(SpillSort, NumbersInItemsSortByValue) {
  std::string small, large;
  // The low bytes, FF and 00, would give the wrong order if they came first; high byte first, 01
  // sorts before 02.
  dbtool::append_ordered(small, 0x01FF);
  dbtool::append_ordered(large, 0x0200);
  EXPECT_LT(small, large);
  EXPECT_EQ(dbtool::ordered_at(large, 0), 0x0200u);
}

}  // namespace
