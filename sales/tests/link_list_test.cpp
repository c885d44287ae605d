// Link lists in a number field: each link once, 0 entries dropped on every edit.
#include <gtest/gtest.h>

#include <vector>

#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "record/records.h"
#include "sales/link_list.h"

namespace {

// The next field number serves as the neighbour that edits must not touch.
constexpr int list_field = 12;

// A temporary record holding one list, freed with the struct.
struct scratch {
  explicit scratch(const std::vector<dma>& entries) : record(record::rctmp()) {
    // List entries count from 1. Zeros are written like links, so a test can start from a list
    // with holes.
    for (size_t k = 0; k < entries.size(); ++k) {
      field::fld_put_num(record.get(), list_field, static_cast<int>(k) + 1, entries[k]);
    }
  }
  std::vector<dma> entries() const {
    std::vector<dma> out;
    const int count = field::fld_count_num(record.get(), list_field);
    // A 0 ahead of a later entry is returned too, so a hole left behind by an edit fails the
    // comparison.
    for (int k = 1; k <= count; ++k) out.push_back(field::fld_num(record.get(), list_field, k));
    return out;
  }
  unique_buf record;
};

struct add_case {
  std::vector<dma> before;
  dma link;
  std::vector<dma> after;
  bool added;
  // Separate from `added`, because an edit can alter the list without adding: {0, 500, 0} with
  // link 500 becomes {500}, which is changed but not added.
  bool changed;
};

TEST(LinkList, AddLinkOnceKeepsEachLinkOnceAndDropsZeros) {
  const std::vector<add_case> cases = {
      {{}, 500, {500}, true, true},                         // empty list: first entry
      {{0, 0}, 500, {500}, true, true},                     // all zeros: first entry
      {{100, 200}, 500, {100, 200, 500}, true, true},       // appended after the last
      {{100, 0, 200, 0}, 500, {100, 200, 500}, true, true}, // holes dropped on the way
      {{100, 500, 200}, 500, {100, 500, 200}, false, false},  // listed: untouched
      {{0, 500, 0}, 500, {500}, false, true},               // listed, holes still dropped
      {{100, 200}, 0, {100, 200}, false, false},            // no link: nothing to add
      {{0, 100}, 0, {100}, false, true},
  };
  for (const add_case& c : cases) {
    // The edit works on the record itself, so each case starts from a new one.
    scratch s(c.before);
    const sales::link_edit edit = sales::add_link_once(s.record.get(), list_field, c.link);
    EXPECT_EQ(s.entries(), c.after) << "link " << c.link;
    EXPECT_EQ(edit.added, c.added) << "link " << c.link;
    EXPECT_EQ(edit.changed, c.changed) << "link " << c.link;
  }
}

TEST(LinkList, AddingTwiceListsOnce) {
  scratch s({300});
  EXPECT_TRUE(sales::add_link_once(s.record.get(), list_field, 700).added);
  EXPECT_FALSE(sales::add_link_once(s.record.get(), list_field, 700).added);
  EXPECT_EQ(s.entries(), (std::vector<dma>{300, 700}));
}

TEST(LinkList, LargeAddressesSurvive) {
  // Needs more than 32 bits: cut to 32 it would come back as 0x23456789. Its neighbour, one
  // higher, must count as a different link.
  const dma far = 0x1'2345'6789LL;
  scratch s({far});
  EXPECT_TRUE(sales::add_link_once(s.record.get(), list_field, far + 1).added);
  EXPECT_EQ(s.entries(), (std::vector<dma>{far, far + 1}));
  EXPECT_EQ(sales::remove_links(s.record.get(), list_field, far), 1);
  EXPECT_EQ(s.entries(), (std::vector<dma>{far + 1}));
}

struct remove_case {
  std::vector<dma> before;
  dma link;
  std::vector<dma> after;
  // Counts dropped zeros as well as copies of the link: {0, 100, 0, 500} without 500 gives 3, two
  // zeros and one link.
  int removed;
};

TEST(LinkList, RemoveLinksTakesEveryCopyAndEveryZero) {
  const std::vector<remove_case> cases = {
      {{100, 500, 200}, 500, {100, 200}, 1},
      {{500, 100, 500, 500}, 500, {100}, 3},  // a list damaged with copies
      {{0, 100, 0, 500}, 500, {100}, 3},
      {{500}, 500, {}, 1},
      {{100, 200}, 500, {100, 200}, 0},  // not listed: unchanged
      {{}, 500, {}, 0},
      {{0, 0}, 500, {}, 2},
  };
  for (const remove_case& c : cases) {
    scratch s(c.before);
    EXPECT_EQ(sales::remove_links(s.record.get(), list_field, c.link), c.removed);
    EXPECT_EQ(s.entries(), c.after);
  }
}

TEST(LinkList, OtherFieldsAreLeftAlone) {
  scratch s({100, 0});
  // The neighbour holds a 0 and the very link added below, the two values an edit of the wrong
  // field would disturb.
  field::fld_put_num(s.record.get(), list_field + 1, 1, 0);
  field::fld_put_num(s.record.get(), list_field + 1, 2, 500);
  sales::add_link_once(s.record.get(), list_field, 500);
  sales::remove_links(s.record.get(), list_field, 100);
  // Adding 500 dropped the 0 and gave {100, 500}; removing 100 leaves this.
  EXPECT_EQ(s.entries(), (std::vector<dma>{500}));
  EXPECT_EQ(field::fld_count_num(s.record.get(), list_field + 1), 2);
  EXPECT_EQ(field::fld_num(s.record.get(), list_field + 1, 2), 500);
}

// A null record is accepted and reported as no change, so callers need no check of their own.
TEST(LinkList, NullRecordIsNoEdit) {
  EXPECT_FALSE(sales::add_link_once(nullptr, list_field, 5).changed);
  EXPECT_EQ(sales::remove_links(nullptr, list_field, 5), 0);
}

}  // namespace
