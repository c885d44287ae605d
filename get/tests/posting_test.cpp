/*
 * Posts receipts and issues through invmod against a small item file and an auxiliary file, then
 * reads the records back and compares them with numbers worked out by hand. The builders keep a
 * new record's address under its number, and the posting and reading helpers look it up there, so
 * a serial, lot or location has to be built before a row or a posting names it. Positive
 * quantities receive and negative ones issue. Result 0 means that nothing was posted, and the
 * tests of refusals and previews also check that the stored data stayed as it was.
 */
#include <array>
#include <cstring>
#include <latch>

#include "get/frame.h"
#include "get/inventory_fields.h"
#include "get/invmod.h"
#include "get/routine_marks.h"
#include "get/task_block.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "screen/task/work_space.h"
#include "tests/support/fixtures.h"

namespace {

using namespace get;

// Quantities and costs are integers with four decimals, so 2.5000 is 25'000. In the row texts the
// same scale is written as digits: "20000" is a cost of 2.00.
constexpr int64_t unit = 10'000;

// One stock row as a test writes it. The three links are numbers given earlier to aux(), and an
// empty one is stored as address 0, meaning no link.
struct row {
  const char* cost;
  const char* quantity;
  const char* serial = "";
  const char* lot = "";
  const char* location = "";
};

class Posting : public database_test {
 protected:
  Posting() {
    // The settings are emptied on disk before the cached ones are dropped, so the next read can't
    // bring back a value from an earlier test. The destructor drops them again for the same
    // reason.
    write_whole_file(path_of("SETTINGS.TXT"), "");
    get::forget_settings();
    items = dbselect::define_file(db, "INVENTORY", 8,
                                  texts{"Item number;0;1,8,20,U", "Description;0;2,8,20,UE"});
    auxes = dbselect::define_file(db, "INVENTORYAUX", 9,
                                  texts{"Number, item, kind;0;1,8,20,U;2,11,8;-2,1,1"});
    get::ini_G_get();
  }
  ~Posting() override { get::forget_settings(); }

  // Builds the header with fixed fields, whose negative numbers grow by the width in bytes: -2
  // with width 2, then -10 with width 8, then -14 with width 4. A wrong width would therefore
  // reach into a neighbour. The tests read or set -10 as the item cost, -26 as the units in a
  // purchase unit and -50 as a word of option bits.
  dma item(const char* number, const std::vector<row>& rows, int64_t cost = 0,
           uint16_t flags = 0) {
    unique_buf record(record::rcalc(db, items));
    field::fld_put(record.get(), 1, 1, number);
    field::fld_put_num(record.get(), -2, 2, flags);
    field::fld_put_num(record.get(), -10, 8, cost);
    field::fld_put_num(record.get(), -14, 4, 0);
    field::fld_put_num(record.get(), -18, 4, 0);
    field::fld_put_num(record.get(), -26, 4, 0);
    field::fld_put_num(record.get(), -34, 8, 0);
    field::fld_put_num(record.get(), -42, 8, 0);
    field::fld_put_num(record.get(), -50, 4, 0);
    // The address must be in ids before set_rows runs, because set_rows finds the record through
    // it and writes it a second time.
    const dma address = ids[number] = record::rcwrt(db, record.get());
    set_rows(number, rows);
    return address;
  }
  // Kind is a word of bits: the tests use 0x2 for a serial, 0x4 for a lot and 0x8 for a location,
  // and 0x1 turns up as the dormant mark. The quantity has four bytes, which sets the limit that
  // the test of the refused quantity runs into.
  dma aux(const char* number, uint16_t kind, int64_t quantity) {
    unique_buf record(record::rcalc(db, auxes));
    field::fld_put(record.get(), 1, 1, number);
    field::fld_put_num(record.get(), -2, 2, kind);
    field::fld_put_num(record.get(), -6, 4, quantity);
    return ids[number] = record::rcwrt(db, record.get());
  }
  // Writes from row 1 upward and removes nothing, so a list shorter than the stored one would
  // leave the later rows in place. Here it runs on newly built items.
  void set_rows(const char* number, const std::vector<row>& rows) {
    unique_buf record(record::rcredl(db, ids.at(number)));
    int r = 0;
    for (const row& each : rows) {
      ++r;
      field::fld_put(record.get(), 7, r, each.cost);
      field::fld_put(record.get(), 8, r, each.quantity);
      // Fields 7 and 8 carry a text and a number in the same occurrence: cost and quantity as
      // text, the serial's and the lot's address as number. Writing one leaves the other alone. A
      // link that was never built makes ids.at throw.
      field::fld_put_num(record.get(), 7, r, *each.serial ? ids.at(each.serial) : 0);
      field::fld_put_num(record.get(), 8, r, *each.lot ? ids.at(each.lot) : 0);
      field::fld_put_num(record.get(), 9, r, *each.location ? ids.at(each.location) : 0);
      field::fld_put_num(record.get(), 10, r, 0);
    }
    record::rcwrt(db, record.get());
  }
  // Changes one fixed field of a stored record. Like the other helpers that write a record back,
  // it reads with rcredl; the helpers that just look use rcred.
  void set_header(const char* number, int field_number, int width, int64_t value) {
    unique_buf record(record::rcredl(db, ids.at(number)));
    field::fld_put_num(record.get(), field_number, width, value);
    record::rcwrt(db, record.get());
  }
  void set_text(const char* number, int field_number, int occurrence, const char* value) {
    unique_buf record(record::rcredl(db, ids.at(number)));
    field::fld_put(record.get(), field_number, occurrence, value);
    record::rcwrt(db, record.get());
  }

  // The stock rows of an item as "QUANTITY@COST" texts, with the links' numbers after "/".
  texts rows_of(const char* number) {
    const unique_buf record(record::rcred(db, ids.at(number)));
    texts out;
    // The quantity field decides how many rows there are, so an item without rows gives an empty
    // list.
    for (int r = 1; r <= field::fld_count(record.get(), 8); ++r) {
      std::string text = field::fld_text(record.get(), 8, r) + "@" + field::fld_text(record.get(), 7, r);
      // Links follow in the order serial, lot, location, and an address of 0 adds nothing. A row
      // with one link shows its number but not which of the three it is: "40000@10000/LOTF".
      for (const int link : {7, 8, 9})
        if (const int64_t address = field::fld_num(record.get(), link, r))
          text += "/" + field::fld_text(unique_buf(record::rcred(db, address)).get(), 1, 1);
      out.push_back(text);
    }
    return out;
  }
  // The value comes back signed: a location that has issued 3 more than it held reads as -30'000
  // from its four bytes.
  int64_t header(const char* number, int field_number, int width) {
    return field::fld_num(unique_buf(record::rcred(db, ids.at(number))).get(), field_number, width);
  }

  // What invmod answered, with the cost and quantity as it left them in the caller's variables.
  struct posted {
    int64_t result, cost, quantity;
  };
  // Quantity and cost go in by pointer and may be changed by invmod, so both are returned. The
  // addresses are passed as local copies and whatever happens to them is dropped. A factor of 0 is
  // passed as a null pointer, so this helper can't post with a factor of zero.
  posted post(uint32_t flags, const char* number, int64_t quantity, int64_t cost,
              const char* serial = "", const char* lot = "", const char* location = "",
              int64_t factor = 0) {
    int64_t item_address = ids.at(number);
    int64_t s = *serial ? ids.at(serial) : 0, l = *lot ? ids.at(lot) : 0,
            c = *location ? ids.at(location) : 0;
    posted out{0, cost, quantity};
    out.result = invmod(flags, &item_address, &s, &l, &c, &out.quantity, nullptr, nullptr,
                        &out.cost, nullptr, factor ? &factor : nullptr, 0, 0);
    return out;
  }

  int items = 0, auxes = 0;
  std::map<std::string, dma> ids;
};

TEST(Amounts, ProductsAreDividedWithTheRoundingOfInt64Div) {
  // Halves round away from zero: 5 / 2 gives 3 and -5 / 2 gives -3, while 7 / 3 gives 2. A divisor
  // of 0 gives 0 and still counts as success. INT64_MAX * 2 / 2 shows that the product may pass 64
  // bits as long as the quotient fits.
  const std::tuple<int64_t, int64_t, int64_t, int64_t> cases[] = {
      {5, 1, 2, 3},         {-5, 1, 2, -3},       {5, -1, 2, -3},     {-5, -1, 2, 3},
      {7, 1, 3, 2},         {-7, 1, 3, -2},       {90'000, 10'000, 70'000, 12'857},
      {1, 1, 0, 0},         {INT64_MAX, 2, 2, INT64_MAX},
      {INT64_MIN, 1, 1, INT64_MIN}, {3'000'000'000'000, 4'000'000'000'000, 1'000'000'000'000, 12'000'000'000'000},
  };
  for (const auto& [a, b, c, expected] : cases) {
    int64_t got = -1;
    EXPECT_TRUE(basecore::int64_muldiv(a, b, c, got)) << a << " " << b << " " << c;
    EXPECT_EQ(got, expected) << a << " " << b << " " << c;
    // With b at 1 the quotient is simply a / c, so int64_div must agree. The zero divisor and
    // INT64_MIN are left out of this comparison.
    if (b == 1 && c != 0 && a != INT64_MIN) {
      int64_t plain = a;
      EXPECT_EQ(basecore::int64_div(plain, c), expected);
    }
  }
  // Both quotients are too big for 64 bits; INT64_MIN * -1 is one more than INT64_MAX. The call
  // answers false and the variable keeps its 42.
  int64_t kept = 42;
  EXPECT_FALSE(basecore::int64_muldiv(INT64_MAX, 3, 2, kept));
  EXPECT_FALSE(basecore::int64_muldiv(INT64_MIN, -1, 1, kept));
  EXPECT_EQ(kept, 42);
}

TEST_F(Posting, Receipts) {
  item("PLAIN", {});
  auto got = post(0, "PLAIN", 10 * unit, 25'000);
  EXPECT_NE(got.result, 0);
  EXPECT_EQ(got.cost, 25'000);
  EXPECT_THAT(rows_of("PLAIN"), ElementsAre("100000@25000"));
  EXPECT_EQ(routine_marks(), "");

  // Purchase units: 2 cases of 12 at 24.00 are 24 units at 2.00, and 2.00 is the item cost.
  item("CASES", {});
  // The 12 is stored with four decimals like other quantities, and flag 0x4 in the posting brings
  // it into play: 20'000 * 12 = 240'000 and 240'000 / 12 = 20'000.
  set_header("CASES", -26, 4, 12 * unit);
  got = post(0x4, "CASES", 2 * unit, 24 * unit);
  EXPECT_EQ(got.quantity, 240'000);
  EXPECT_EQ(got.cost, 20'000);
  EXPECT_THAT(rows_of("CASES"), ElementsAre("240000@20000"));
  EXPECT_EQ(header("CASES", -10, 8), 20'000);

  // Average cost.
  item("AVG", {{"20000", "100000"}});
  // Flag 0x40 averages: 10 at 2.00 and 10 at 4.00 are 60.00 for 20 units, or 3.00. The old row is
  // rewritten to the new cost too, and the rows stay separate.
  got = post(0x40, "AVG", 10 * unit, 4 * unit);
  EXPECT_THAT(rows_of("AVG"), ElementsAre("100000@30000", "100000@30000"));

  // A cost as a percentage: 20 percent of a base of 5.00.
  item("PCT", {});
  // Bit 0 turns the percentage on and the percentage itself starts at bit 25. The last argument of
  // post serves as the base here, so 5.00 * 20 / 100 = 1.00 replaces the 99.00 passed in.
  set_header("PCT", -50, 4, 0x1 | (20u << 25));
  got = post(0, "PCT", 1 * unit, 99 * unit, "", "", "", 5 * unit);
  EXPECT_EQ(got.cost, 10'000);
  EXPECT_THAT(rows_of("PCT"), ElementsAre("10000@10000"));
  EXPECT_EQ(block_of(task)->percent_cost, 1);

  // The given cost is handed back; the item cost is used.
  item("KEEP", {}, 25'000);
  // The flag sits on the task and not in the call, so it must be cleared before the task posts
  // again.
  set_flag(task, keep_given_cost);
  got = post(0, "KEEP", 1 * unit, 30'000);
  clear_flag(task, keep_given_cost);
  EXPECT_EQ(got.cost, 30'000);
  EXPECT_THAT(rows_of("KEEP"), ElementsAre("10000@25000"));
}

TEST_F(Posting, ALotQuantityItemAndALotByFactor) {
  aux("LOTF", 0x4 | 0x10, 100 * unit);
  item("LOTQ", {{"10000", "100000", "", "LOTF"}});
  // Bit 0x80 on the item goes with bit 0x10 on the lot. The row keeps 10 - 6 = 4 and the lot 100 -
  // 6 = 94, while the caller gets its own quantity of 2 back, not multiplied.
  set_header("LOTQ", -50, 4, 0x80);
  // A receipt of 2 at a factor of 3.0000 takes 6 from the rows; the lot loses 6 too.
  const auto got = post(0, "LOTQ", 2 * unit, 10'000, "", "LOTF", "", 3 * unit);
  EXPECT_NE(got.result, 0);
  EXPECT_EQ(got.quantity, 2 * unit);
  EXPECT_THAT(rows_of("LOTQ"), ElementsAre("40000@10000/LOTF"));
  EXPECT_EQ(header("LOTF", -6, 4), 94 * unit);
}

TEST_F(Posting, Issues) {
  struct issue_case {
    const char* name;
    uint32_t flags;
    std::vector<row> rows;
    int64_t item_cost, quantity, cost;
    const char* location;
    int64_t expected_cost;
    texts rows_after;
  };
  aux("SHED", 0x8, 0);
  // The expected cost is the average per unit over what was taken. FIFO: 5 at 1.00 and 2 at 2.00
  // are 9.00 / 7 = 1.2857. LIFO, flag 0x2: 5 at 2.00 and 2 at 1.00 are 12.00 / 7 = 1.7143. SHORT:
  // 10 at 1.00 and the missing 2 at the item cost of 1.50 are 13.00 / 12 = 1.0833, and the
  // shortage stays as a negative row. ELSEWHERE: the row names no location, yet an issue from SHED
  // draws on it.
  for (const issue_case& each : {
           issue_case{"FIFO", 0, {{"10000", "50000"}, {"20000", "50000"}}, 0, -7 * unit, 0, "",
                      12'857, {"30000@20000"}},
           issue_case{"LIFO", 0x2, {{"10000", "50000"}, {"20000", "50000"}}, 0, -7 * unit, 0, "",
                      17'143, {"30000@10000"}},
           issue_case{"SHORT", 0, {{"10000", "100000"}}, 15'000, -12 * unit, 0, "", 10'833,
                      {"-20000@15000"}},
           issue_case{"ELSEWHERE", 0, {{"10000", "100000"}}, 0, -3 * unit, 0, "SHED", 10'000,
                      {"70000@10000"}},
       }) {
    SCOPED_TRACE(each.name);
    item(each.name, each.rows, each.item_cost);
    const auto got = post(each.flags, each.name, each.quantity, each.cost, "", "", each.location);
    EXPECT_NE(got.result, 0);
    EXPECT_EQ(got.cost, each.expected_cost);
    EXPECT_EQ(rows_of(each.name), each.rows_after);
  }
  // SHED began at 0 and goes negative by the 3 issued from it.
  EXPECT_EQ(header("SHED", -6, 4), -3 * unit);
}

TEST_F(Posting, AddOnsOfTheIssueCost) {
  // On a row cost of 1.00 the three add-ons bring 0.10, 25.00 and 1.50 on top. They show in the
  // cost handed back, while the remaining stock row keeps its 1.00.
  for (const auto& [addon, expected] : {std::pair{"*10", int64_t{11'000}},
                                        std::pair{"/4", int64_t{260'000}},
                                        std::pair{"150", int64_t{25'000}}}) {
    SCOPED_TRACE(addon);
    const std::string name = join("ADD", addon);
    item(name.c_str(), {{"10000", "100000"}});
    set_text(name.c_str(), 18, 1, addon);
    EXPECT_EQ(post(0x8000, name.c_str(), -unit, 0).cost, expected);
    EXPECT_THAT(rows_of(name.c_str()), ElementsAre("90000@10000"));
  }
}

TEST_F(Posting, AShortageAndALaterReceiptAreNetted) {
  item("NET", {{"10000", "-30000"}});
  // The receipt of 5 first fills the shortage of 3, which leaves a single row of 2 in place of a
  // negative and a positive one. Both sides cost 1.00, so the result doesn't depend on whose cost
  // is kept.
  post(0, "NET", 5 * unit, 10'000);
  EXPECT_THAT(rows_of("NET"), ElementsAre("20000@10000"));
}

TEST_F(Posting, AComposedItemIssuesItsComponents) {
  item("A", {{"10000", "100000"}});
  item("B", {{"20000", "100000"}});
  // Header bit 0x10 makes this a composed item. Field 3 lists the component addresses and field
  // 13, in the same occurrence, the quantity of each that one KIT takes. The components have to
  // exist first, since their addresses are stored here.
  item("KIT", {}, 0, 0x10);
  unique_buf kit(record::rcredl(db, ids.at("KIT")));
  field::fld_put_num(kit.get(), 3, 1, ids.at("A"));
  field::fld_put_num(kit.get(), 3, 2, ids.at("B"));
  field::fld_put(kit.get(), 13, 1, "20000");
  field::fld_put(kit.get(), 13, 2, "10000");
  record::rcwrt(db, kit.get());
  // Three kits take 3 * 2 = 6 of A and 3 * 1 = 3 of B. The kit gets no stock row of its own, but
  // its item cost becomes the 4.00 of its components.
  const auto got = post(0, "KIT", -3 * unit, 0);
  EXPECT_NE(got.result, 0);
  EXPECT_EQ(got.cost, 40'000);  // 2 x 1.00 + 2.00
  EXPECT_THAT(rows_of("A"), ElementsAre("40000@10000"));
  EXPECT_THAT(rows_of("B"), ElementsAre("70000@20000"));
  EXPECT_THAT(rows_of("KIT"), IsEmpty());
  EXPECT_EQ(header("KIT", -10, 8), 40'000);
  EXPECT_EQ(header("A", -42, 8), 10'000);
}

TEST_F(Posting, DormantMarksOfSerialsAndLots) {
  for (const bool setting : {false, true}) {
    SCOPED_TRACE(setting);
    write_whole_file(path_of("SETTINGS.TXT"), setting ? "ZERO LOT DORMANT = Y\n" : "");
    // The file has to be written before the cached settings are dropped; otherwise the posting
    // would go on with the previous pass's setting.
    get::forget_settings();
    // Both passes share one database, so the setting is made part of the names to keep their
    // records apart.
    const std::string s = join("S", setting), l = join("L", setting), i = join("I", setting);
    aux(s.c_str(), 0x2, unit);
    aux(l.c_str(), 0x4, unit);
    item(i.c_str(), {{"10000", "10000", s.c_str(), l.c_str()}});
    post(0, i.c_str(), -unit, 0, s.c_str(), l.c_str());
    // The issue brings serial and lot to zero. The serial gets mark 0x1 in both passes, 0x2
    // becoming 0x3, while the lot gets it just when the setting is on, 0x4 becoming 0x5.
    EXPECT_EQ(header(s.c_str(), -2, 2), 0x3);
    EXPECT_EQ(header(l.c_str(), -2, 2), setting ? 0x5 : 0x4);
    EXPECT_EQ(header(l.c_str(), -6, 4), 0);
  }
}

TEST_F(Posting, APreviewWritesNothing) {
  item("PREVIEW", {{"10000", "50000"}, {"20000", "50000"}});
  const std::string before = read_whole_file(path);
  set_flag(task, stock_preview);
  const auto got = post(0, "PREVIEW", -7 * unit, 0);
  clear_flag(task, stock_preview);
  // Result 0 goes together with a cost that was worked out in full, the same 1.2857 as the FIFO
  // case. A caller can't tell from the 0 alone whether a posting was refused or previewed.
  EXPECT_EQ(got.result, 0);
  EXPECT_EQ(got.cost, 12'857);
  EXPECT_EQ(read_whole_file(path), before);
}

TEST_F(Posting, AnAuxiliaryQuantityBeyond32BitsIsRefused) {
  // 2'147'000'000 + 1'000'000 = 2'148'000'000, which is above the 32-bit limit of 2'147'483'647.
  // The whole posting is given up: the item must not get a row for goods that its lot didn't take.
  aux("BIG", 0x4, 2'147'000'000);
  item("HUGE", {});
  const std::string before = read_whole_file(path);
  const auto got = post(0, "HUGE", 100 * unit, 10'000, "", "BIG");
  EXPECT_EQ(got.result, 0);
  EXPECT_THAT(shown(), ElementsAre("44 Quantity of 214800.0000 is out of range"));
  EXPECT_EQ(read_whole_file(path), before);
  EXPECT_THAT(rows_of("HUGE"), IsEmpty());
}

// Two screens started side by side from one caller receive into one item and lot at the same time,
// each in a task of its own. Every receipt that answered success is in the stock rows and in the
// lot, to the ten-thousandth.
TEST_F(Posting, TwoScreensReceivingIntoOneLotLoseNoReceipt) {
  constexpr int receipts = 150;
  aux("LOT", 0x4, 0);
  // Lot and item are built before the threads start, because post reads ids from both of them
  // without a lock.
  item("SHARED", {});
  std::latch started(2);
  std::array<int, 2> answered{};
  {
    // The jthreads join when this block ends, so both counters are final before they are added up.
    // Each thread counts in an element of its own.
    std::vector<std::jthread> screens;
    for (int& successes : answered) {
      screens.emplace_back([&] {
        ASSERT_NE(screen::CreatePWS(&task), nullptr);
        // Neither thread posts until both have their work space; without this wait the first could
        // finish before the second begins, and the postings would not overlap.
        started.arrive_and_wait();
        for (int n = 0; n < receipts; ++n) {
          successes += post(0, "SHARED", unit, unit, "", "LOT").result != 0;
        }
      });
    }
  }
  const int succeeded = answered[0] + answered[1];
  EXPECT_EQ(succeeded, 2 * receipts);
  // Receipts at the same cost and into the same lot are not merged, so the number of rows is the
  // number of receipts kept: 300 when none is lost.
  const texts rows = rows_of("SHARED");
  EXPECT_EQ(std::ssize(rows), succeeded) << 2 * receipts - std::ssize(rows) << " receipts lost";
  EXPECT_THAT(rows, Each("10000@10000/LOT"));
  EXPECT_EQ(header("LOT", -6, 4), succeeded * unit);
  // 300 rewrites of a long item grow the file; on a slow machine one screen may wait long enough
  // for its box.
  EXPECT_THAT(shown(),
              Each(testing::AnyOf(StartsWith("800006 Expand database"),
                                  HasSubstr(") is locked by ANN on this station, - please wait"))));
}

// The edition is asked once per process: the refusal runs in a process of its own.
TEST_F(Posting, TheSeedEditionRefuses) {
  // In this style the child starts the program again and runs this test from the top, so it builds
  // its own fixture and its own SEED item.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  item("SEED", {});
  EXPECT_EXIT(
      {
        gbl().station.seed_edition = true;
        const auto got = post(0, "SEED", unit, 10'000);
        const texts messages = shown();
        const bool right =
            got.result == 0 && got.cost == 0 && messages.size() == 1 &&
            messages[0] ==
                "4 Attempt to adjust a seed variety record with invmod(). Please report this to "
                "Corvanta Research now.";
        std::_Exit(right ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
