// A line tied to a sales contract: a typed number, the list of the customer's open contracts, the
// contract of another customer, a line of another variety, and what an empty line takes from it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/seed_order_records.h"
#include "platform/basecore/dispatcher.h"
#include "platform/index/index.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/work_space.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;
using testing::AnyOf;
using testing::Eq;

// One contract record for make() to write. A null customer or variety leaves that field unset in
// the record, which is how K-NOBODY comes to belong to nobody.
struct contract_made {
  const char* number;
  const char* customer;  // a name's ID; null none
  const char* variety;   // an item number; null none
  // Written as the closed flag; the lists leave such a contract out.
  bool closed = false;
  // Puts 1 in the made_from field. Such a contract is still listed and still ties a line, but
  // picking it shows a message.
  bool made_from = false;
};

// Writes the contracts anew for each test. A test sets the customer and the line's item, types
// into "CC" with enter(), runs CustContract() and then reads the slots and messages back. Links
// hold record numbers, so the IDs are looked up first and kept as members.
struct SeedLineContract : seed_test {
  void SetUp() override {
    start();
    c100 = find(file_kind::name, "C100");
    c200 = find(file_kind::name, "C200");
    soybean = find(file_kind::inventory, "SB-2950");
    corn = find(file_kind::inventory, "CN-8120");
    salesman = find(file_kind::name, "S201");
    ASSERT_NE(c100, 0);
    ASSERT_NE(c200, 0);
    ASSERT_NE(salesman, 0);
    // This comes after the lookups because make() puts the salesman's record number in each
    // contract.
    for (const contract_made& c : contracts) make(c);
  }
  // Builds a contract record in a buffer and writes it, returning its record number. A failed
  // write gives 0 and is reported, but does not stop the test.
  dma make(const contract_made& c) {
    const int file = record::dadfil(db, sales_contract::file_name);
    const unique_buf record(record::rcalc(db, file));
    field::fld_put(record.get(), sales_contract::number, 1, c.number);
    field::fld_put(record.get(), sales_contract::terms, 1, "NET 30");
    if (c.customer) {
      field::fld_put_num(record.get(), sales_contract::customer, 1, find(file_kind::name, c.customer));
    }
    if (c.variety) {
      field::fld_put_num(record.get(), sales_contract::variety, 1, find(file_kind::inventory, c.variety));
    }
    field::fld_put_num(record.get(), sales_contract::salesman, 1, salesman);
    if (c.made_from) field::fld_put_num(record.get(), sales_contract::made_from, 1, 1);
    field::fld_put_num(record.get(), sales_contract::contract_date, 2, 20'000);
    if (c.closed) field::fld_put_num(record.get(), sales_contract::flags, 2, sales_contract::closed);
    const dma at = record::rcwrt(db, record.get());
    EXPECT_NE(at, 0);
    return at;
  }
  // Sets the order's customer by link. The text is a bare "C" and not the customer's ID, so a test
  // that expects "C200" afterwards proves that the handler wrote it. With 0 both link and text are
  // emptied.
  void customer(dma name) {
    put_slot_link(wb(), na, name);
    put_slot(wb(), na, name ? "C" : "");
  }
  // Takes the contract numbers out of a pick list. Rows without texts or with an empty first text
  // are skipped, so the result can be compared with plain contract numbers.
  std::vector<std::string> first_column(const dbselect::shown_list& list) {
    std::vector<std::string> out;
    for (const auto& row : list.rows) {
      if (!row.texts.empty() && !row.texts[0].empty()) out.push_back(row.texts[0]);
    }
    return out;
  }
  // K-SOY and K-CORN differ in variety, K-SHUT is closed, K-COPY was made from another order,
  // K-OTHER belongs to C200 and K-NOBODY to no customer. The lists expected below follow from
  // these rows, so a new row changes them too.
  static constexpr contract_made contracts[] = {
      {"K-SOY", "C100", "SB-2950"},
      {"K-CORN", "C100", "CN-8120"},
      {"K-SHUT", "C100", "SB-2950", true},
      {"K-COPY", "C100", "SB-2950", false, true},
      {"K-OTHER", "C200", "SB-2950"},
      {"K-NOBODY", nullptr, "SB-2950"},
  };
  dma c100 = 0, c200 = 0, soybean = 0, corn = 0, salesman = 0;
};

TEST_F(SeedLineContract, ATypedContractTiesTheLineAndFillsAnEmptyOne) {
  customer(c100);
  enter(cc, "K-SOY ", 2);
  CustContract();
  EXPECT_THAT(shown(), IsEmpty());
  const dma contract = static_cast<dma>(link(cc, 2));
  ASSERT_NE(contract, 0);
  EXPECT_EQ(text(cc, 2), "K-SOY");
  EXPECT_EQ(link(in, 2), soybean);
  EXPECT_EQ(text(in, 2), "SB-2950");
  // The expected description and unit are read from the item's own record, so the test holds
  // whatever the demo data says.
  const unique_buf item(record::rcred(db, soybean));
  EXPECT_EQ(text(de, 2), variety_description(wb().settings, item.get()));
  EXPECT_EQ(text(um, 2), field::fld_text(item.get(), seed_item::unit_code, 1));
  EXPECT_EQ(text(te), "NET 30");
  EXPECT_EQ(link(sa), salesman);
  EXPECT_EQ(link(na), c100);  // the order's customer stays
}

TEST_F(SeedLineContract, RefusalsLeaveTheLineUntied) {
  const struct {
    const char* typed;
    dma line_item;
    const char* answer;  // to the other customer's question; null none asked
    std::vector<std::string> messages;
    bool tied;
  } cases[] = {
      {"NOPE", 0, nullptr, {"2000000 Contract not found"}, false},
      {"", 0, nullptr, {}, false},
      {"K-SOY", corn, nullptr, {"2000000 Contract is for a different variety"}, false},
      {"K-SOY", soybean, nullptr, {}, true},
      {"K-OTHER", 0, "N", {"100400 Contract belongs to Smith Brothers Dairy. Process anyway"}, false},
      {"K-OTHER", 0, "Y", {"100400 Contract belongs to Smith Brothers Dairy. Process anyway"}, true},
      {"K-NOBODY", 0, "N", {"100400 Contract doesn't belong to customer. Process anyway"}, false},
      {"K-COPY", 0, nullptr,
       {"2000000 You have selected an order which was created from another order."}, true},
  };
  // The rounds share one order, and a tied contract may fill the line's item, so customer, tie and
  // item are all set again before each one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    customer(c100);
    // Tells a line left alone from one that was emptied: after "NOPE" 12345 is still there, while
    // an empty number or a refused contract must bring the link to 0.
    put_slot_link(wb(), cc, 12345, 1);  // a tie from before
    put_slot_link(wb(), in, c.line_item, 1);
    put_slot(wb(), in, c.line_item ? "ITEM" : "", 1);
    if (c.answer) {
      // The answer is matched by a part of the question, since the full text for K-OTHER carries
      // the customer's name.
      error::script_answer(std::string(c.typed) == "K-OTHER" ? "Contract belongs to "
                                                             : "Contract doesn't belong to customer",
                           c.answer);
    }
    enter(cc, c.typed, 1);
    CustContract();
    // An answer left over would mean that the question never came up.
    EXPECT_THAT(error::untaken_answers(), IsEmpty());
    EXPECT_EQ(shown(), c.messages);
    if (std::string(c.typed) == "NOPE") {
      EXPECT_EQ(link(cc), 12345);  // not found: the line is left as it was
    } else {
      EXPECT_EQ(link(cc) != 0, c.tied);
    }
    if (c.line_item) {
      EXPECT_EQ(link(in), c.line_item);  // a line keeps its own item
    }
    // Even when K-OTHER is accepted with "Y", the order keeps C100: the contract's customer is
    // taken only by an order that has none.
    EXPECT_EQ(link(na), c100);
  }
}

TEST_F(SeedLineContract, AnOrderWithoutCustomerTakesTheContractsCustomer) {
  customer(0);
  enter(cc, "K-OTHER", 1);
  CustContract();
  EXPECT_EQ(link(na), c200);
  EXPECT_EQ(text(na), "C200");
  EXPECT_NE(link(cc), 0);
  EXPECT_EQ(wb().name_error_prompt, 0);
}

// K-SHUT is closed and in none of the lists. An item of 0 leaves the variety open; with soybean on
// the line K-CORN drops out.
TEST_F(SeedLineContract, TheListShowsTheCustomersOpenContractsOfTheLinesVariety) {
  const struct {
    dma customer;
    dma item;
    std::vector<std::string> listed;
  } cases[] = {
      {c100, 0, {"K-SOY", "K-CORN", "K-COPY"}},
      {c100, soybean, {"K-SOY", "K-COPY"}},
      {c200, 0, {"K-OTHER"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    customer(c.customer);
    // Set in every round because the contract picked in the round before may have filled the empty
    // item, which would narrow the next list.
    put_slot_link(wb(), in, c.item, 1);
    // The pick has to be scripted before the handler runs, as the list opens and closes inside
    // CustContract().
    dbselect::script_pick({dbselect::pick_kind::row, 1});
    enter(cc, "*", 1);
    CustContract();
    const auto lists = dbselect::take_pick_lists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].titles, (std::vector<std::string>{"Contract", "Customer", "Date", "Variety"}));
    std::vector<std::string> listed = first_column(lists[0]);
    // Both sides are sorted because the test does not fix the order of the rows. The choice of row
    // 1 is checked against the list as it was shown.
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> wanted = c.listed;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(listed, wanted);
    // The first row is chosen and looked up as if typed.
    EXPECT_EQ(text(cc), first_column(lists[0]).at(0));
    EXPECT_NE(link(cc), 0);
  }
}

TEST_F(SeedLineContract, WithoutCustomerTheListRunsFromTheFirstKeyToTheFirstClosedOne) {
  customer(0);
  // Answers the list with a text in place of a row; the text is then looked up like a typed
  // number.
  dbselect::script_pick({dbselect::pick_kind::text, 0, "K-NOBODY"});
  enter(cc, "*", 1);
  CustContract();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  std::vector<std::string> listed = first_column(lists[0]);
  std::sort(listed.begin(), listed.end());
  // The contract of no customer keys first. C100's closed K-SHUT ends the walk: C200's K-OTHER
  // is listed only when its customer keys before C100.
  const std::vector<std::string> c100_first{"K-COPY", "K-CORN", "K-NOBODY", "K-SOY"};
  const std::vector<std::string> c200_first{"K-COPY", "K-CORN", "K-NOBODY", "K-OTHER", "K-SOY"};
  // Both lists hold K-SOY and K-COPY, so the closed contract keys behind the open ones of its
  // customer. Which customer keys first depends on the data, hence two accepted results.
  EXPECT_THAT(listed, AnyOf(Eq(c100_first), Eq(c200_first)));
  EXPECT_EQ(text(cc), "K-NOBODY");
  EXPECT_EQ(link(na), 0);  // a contract of no customer gives the order none
}

// C200's one contract is for soybean, so corn on the line leaves nothing to list. The "*" must not
// stay behind as if it were a number.
TEST_F(SeedLineContract, NoContractListedEmptiesTheLine) {
  customer(c200);
  put_slot_link(wb(), in, corn, 1);
  enter(cc, "*", 1);
  CustContract();
  EXPECT_THAT(shown(),
              ElementsAre("800 Customer has no open contracts for specified variety"));
  EXPECT_EQ(text(cc), "");
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

}  // namespace

namespace {

// F1 in "CC" runs the contract screen as a help screen; what it hands back is the prompt's.
dma handed_back = 0;
// At namespace scope because the runner below captures nothing and could not reach a local of the
// test.
std::vector<std::string> screens_run;

TEST_F(SeedLineContract, TheHelpScreensHandBack) {
  const dma soy_contract = [&] {
    const int file = record::dadfil(db, sales_contract::file_name);
    const unique_buf index(indexes::index_open(db, file, sales_contract::number_index));
    index_key key = key_of("K-SOY");
    return record::ixexac(db, index.get(), key);
  }();
  ASSERT_NE(soy_contract, 0);
  screens_run.clear();
  // Stands in for the contract screen. It checks what the opener has set up, then hands back a
  // record and a number with blanks around it, which the handler must trim.
  set_contract_screen_runner([](PWS& opener, const char* name) {
    screens_run.push_back(name);
    EXPECT_EQ(gbl().lookup_code.load(), 4);
    EXPECT_EQ(opener.handover_record, 0);
    opener.handover_record = handed_back;
    std::snprintf(opener.entry_arg, sizeof opener.entry_arg, "%s", " K-SOY ");
  });
  // With 0 handed back, the number in the entry argument must be ignored and the line keep "OLD"
  // and 77. dma{0} gives both list elements the same type.
  for (const dma back : {soy_contract, dma{0}}) {
    handed_back = back;
    enter(cc, "", 1);
    put_slot(wb(), cc, "OLD", 1);
    put_slot_link(wb(), cc, 77, 1);
    task.last_key = 311;
    CustContract();
    EXPECT_EQ(text(cc), back ? "K-SOY" : "OLD");
    EXPECT_EQ(link(cc), back ? static_cast<int64_t>(soy_contract) : 77);
    EXPECT_EQ(task.handover_record, 0);
    EXPECT_EQ(gbl().lookup_code.load(), 0);
  }
  set_contract_screen_runner(nullptr);
  EXPECT_EQ(screens_run, (std::vector<std::string>{"SALES CONTRACT", "SALES CONTRACT"}));
}

}  // namespace

namespace {

// The contract screen itself, run as a help screen: it shows the contract handed over and hands
// back the one whose number "ID" holds, that number in the opener's entry argument.
TEST_F(SeedLineContract, TheContractScreenShowsAndHandsBack) {
  const int file = record::dadfil(db, sales_contract::file_name);
  const unique_buf index(indexes::index_open(db, file, sales_contract::number_index));
  index_key soy_key = key_of("K-SOY"), corn_key = key_of("K-CORN");
  const dma soy_contract = record::ixexac(db, index.get(), soy_key);
  const dma corn_contract = record::ixexac(db, index.get(), corn_key);
  ASSERT_NE(soy_contract, 0);
  ASSERT_NE(corn_contract, 0);
  PWS& opener = make_opener();
  opener.handover_record = soy_contract;
  use_screen_text(read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/seed_screens/SALES CONTRACT.screen")));
  std::snprintf(task.screen_name, sizeof task.screen_name, "SALES CONTRACT");
  // Emptied before the load, so the values read below come from the contract handed over.
  record::rcclr(task.data_record);
  build();
  gbl().lookup_code = 4;
  ASSERT_EQ(basecore::call_export("sitescreens", "load_contract"), basecore::call_ran);
  const uint16_t id = screen::pmtlbl("ID"), nm = screen::pmtlbl("NM");
  EXPECT_EQ(field::fld_text(0, id, 1), "K-SOY");
  EXPECT_EQ(field::fld_text(0, nm, 1), "NET 30");

  // Lower case and a trailing blank still find the contract, and the opener gets the number as
  // "K-CORN".
  field::fld_put(0, id, 1, "k-corn ");
  task.exit_code = 0;
  ASSERT_EQ(basecore::call_export("sitescreens", "file_contract"), basecore::call_ran);
  EXPECT_EQ(opener.handover_record, corn_contract);
  EXPECT_STREQ(opener.entry_arg, "K-CORN");

  // Left with Esc it hands back none.
  task.exit_code = 6;
  // The opener still holds the corn contract from the call before, so the 0 shows that leaving
  // with Esc clears it.
  ASSERT_EQ(basecore::call_export("sitescreens", "file_contract"), basecore::call_ran);
  EXPECT_EQ(opener.handover_record, 0);
  gbl().lookup_code = 0;
  // The task lets go of its parent before the opener is released, so it keeps no pointer to a
  // released work space.
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

}  // namespace
