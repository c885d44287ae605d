// What separates the two builds of the invoicing module. This program is built once for each
// build from the same sources; each expectation names both builds' outcomes and `standard_build`
// picks the one of the running build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/lib_slots.h"
#include "common/module_handlers.h"
#include "get/prepay_search.h"
#include "invoicing/build_options.h"
#include "invoicing/filing.h"
#include "invoicing/line_set.h"
#include "invoicing/pos.h"
#include "invoicing/prompt_codes.h"
#include "invoicing/tests/header_fixture.h"
#include "platform/field/field.h"
#include "tools/screen_text/renumber.h"

// Compares constants, handler tables, screen texts and a few handler runs with the values each
// build must have. The table checks need no fixture, while the prepayment and stored invoice tests
// start an invoicing task, call one handler and judge the messages it left. shown() hands over the
// messages gathered so far, so the fixtures call it after start-up and after loading to leave just
// the messages of the step under test. Nearly all expectations go through either(), whose first
// argument belongs to the customer build.
extern "C" const module_handler_table module_handlers;

namespace {

using namespace invoicing;

// Both arguments must deduce the same T, so calls with plain literals often name it, as in
// either<size_t>(95, 97). Both arguments are evaluated whichever build runs, so neither may have a
// side effect.
template <typename T>
T either(T customer, T standard) {
  return standard_build ? standard : customer;
}

TEST(BuildOptions, ExportsTheSameFirstHandlersInTheSameOrder) {
  // The counts differ by 57 - 54 = 3, the number of names the last loop bars from the standard
  // build. This has to be an ASSERT because the lines below index the table up to entry 53, the
  // last one of a 54-entry table.
  ASSERT_EQ(module_handlers.count, either(57u, 54u));
  const char* const first[] = {"ini", "next", "previous", "group", "setkey", "clear"};
  for (size_t i = 0; i < std::size(first); ++i) {
    EXPECT_STREQ(module_handlers.entries[i].name, first[i]);
  }
  EXPECT_STREQ(module_handlers.entries[53].name, "cost_price_cols");
  for (uint32_t i = 0; i < module_handlers.count; ++i) {
    const std::string name = module_handlers.entries[i].name;
    const bool customer_only =
        name == "box_list" || name == "zb_qty_totals" || name == "stay_in_cols";
    // This bars the three names from the standard table and says nothing about the customer build,
    // where the condition is false for every entry. Their presence there is covered just by the
    // count of 57.
    EXPECT_FALSE(standard_build && customer_only) << name;
  }
}

TEST(BuildOptions, NameTheModuleItsWorkBlockAndItsCodes) {
  EXPECT_EQ(module_name, either<std::string_view>("_wynzb", "zb"));
  EXPECT_EQ(work_block_slot, either(lib_slot::sales_invoices, lib_slot::standard_invoices));
  EXPECT_EQ(code_count, either<size_t>(95, 97));
  EXPECT_EQ(prompt_codes[te], either<std::string_view>("TE", "TEN"));
  EXPECT_EQ(prompt_codes[lp], "LP");
  EXPECT_EQ(prompt_codes[ld], "LD");
  EXPECT_EQ(map_count, either<size_t>(43, 44));
  EXPECT_EQ(field_map[43].prompt, ld);
  EXPECT_EQ(field_map[43].field, sales_invoice::ld);
}

// The key prompts of each build's own "ZB" screen.
TEST(BuildOptions, KeyPromptsFollowTheBuildsScreen) {
  // The first column is the constant as this build compiled it, the other two are the numbers it
  // must equal. For name_keys[0] the customer build must have 22 and the standard build 139.
  // Prompts with the same number in both builds keep a row too, so that an accidental shift shows
  // up.
  const struct {
    uint16_t actual, customer, standard;
  } cases[] = {
      {zb_screen::document_date, 11, 11},   {zb_screen::order, 12, 12},
      {zb_screen::order_date, 13, 13},      {zb_screen::ship_date, 16, 18},
      {zb_screen::number, 28, 26},          {zb_screen::linked_invoices, 29, 27},
      {zb_screen::status, 33, 32},          {zb_screen::name_keys[0], 22, 139},
      {zb_screen::name_keys[1], 43, 140},   {zb_screen::name_keys[2], 140, 141},
      {zb_screen::name_keys[9], 156, 148},  {zb_screen::account_keys[0], 52, 44},
      {zb_screen::account_keys[5], 97, 88},
  };
  for (const auto& c : cases) EXPECT_EQ(c.actual, either(c.customer, c.standard));
}

// Every message of the standard build's flag table passes through one helper.
TEST(BuildOptions, MessageFlagsGainTheStandardBitOnlyWhereTheCustomerBuildUsesFour) {
  // The customer column is both the input of build_flags and its result in the customer build. In
  // the standard build a value with bit 0x4 gains bit 0x40, so 0x4 becomes 0x44, while 0x800 lacks
  // 0x4 and stays as it is. The last row already has both bits and must not change again.
  const struct {
    uint32_t customer, standard;
  } cases[] = {
      {0x4, 0x44}, {0x1000004, 0x1000044}, {0x800, 0x800}, {0x2000000, 0x2000000}, {0x44, 0x44},
  };
  for (const auto& c : cases) EXPECT_EQ(build_flags(c.customer), either(c.customer, c.standard));
}

TEST(BuildOptions, PointOfSaleLineLimit) {
  // The limit and its message are separate constants, so both are checked; changing one alone
  // would tell the clerk a wrong number.
  EXPECT_EQ(max_pos_lines, either(200, 500));
  EXPECT_EQ(pos_line_limit_message,
            either<std::string_view>("Invoice can't have more than 200 lines",
                                     "Invoice can't have more than 500 lines"));
}

// The codes of a screen text's prompts, by number from 1.
std::vector<std::string> codes_of(const std::string& screen) {
  // The empty first element makes the index equal to the prompt number. The size is therefore the
  // number of prompts plus one.
  std::vector<std::string> codes{""};
  size_t at = 0;
  while ((at = screen.find("\nprompt \"", at)) != std::string::npos) {
    // The searched text is 9 characters long, counting the newline and the opening quote, so at +
    // 9 is the first character of the code. Because the newline is part of it, a prompt on the
    // very first line of a screen is not counted.
    const size_t open = at + 9, close = screen.find('"', open);
    codes.push_back(screen.substr(open, close - open));
    // The search resumes at the closing quote, past the prompt just read, so the same prompt is
    // not found twice.
    at = close;
  }
  return codes;
}

// Applies a renumbering table to a stored screen text. The table is passed as text rather than as
// a path so that a test can give a faulty one; "t.txt" is just the name that the fault messages
// put in front of the line number.
std::string standard_screen(std::string_view table_text, std::string_view name = "ZB") {
  const std::string folder = join(SOURCE_DIR, "/tools/mkcompany/screens/");
  return screen_text::renumbered_screen(read_whole_file(join(folder, name, ".screen")),
                                        screen_text::read_renumber_table(table_text, "t.txt"));
}

TEST(StandardScreens, TheTableGivesTheStandardKeysTheirNumbers) {
  const std::string table =
      read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/standard.txt"));
  for (const char* name : {"ZB", "POS"}) {
    SCOPED_TRACE(name);
    const std::string screen = standard_screen(table, name);
    const std::vector<std::string> codes = codes_of(screen);
    // 156 prompts and the empty element at index 0. It is an ASSERT because the numbers below, up
    // to 148, index the vector directly.
    ASSERT_EQ(codes.size(), 157u);
    // These rows must agree with the standard column of the key prompts above: number is 26 there
    // and code ZB stands at 26 here, and name_keys[0] is 139 where NM stands. Whoever moves a
    // prompt has to change the table, the constants and both tests together.
    const std::pair<int, const char*> expected[] = {
        {11, "DT"},  {12, "ZR"},   {13, "OD"},  {18, "SD"},  {26, "ZB"},  {27, "TO"},
        {32, "FL"},  {44, "TN"},   {49, "TN5"}, {53, "TC"},  {59, "CC"},  {68, "AC"},
        {79, "HC"},  {88, "HI"},   {94, "TA"},  {95, "TA1"}, {103, "IN"}, {106, "IN3"},
        {109, "UP"}, {110, "UP1"}, {139, "NM"}, {141, "ST"}, {143, "T1"}, {148, "S3"},
    };
    for (const auto& [number, code] : expected) EXPECT_EQ(codes[number], code) << number;
    // The codes are compared whole, so TEN does not count as a TE. Together the two counts show
    // that the code was replaced and not added beside the old one.
    EXPECT_EQ(std::ranges::count(codes, "TEN"), 1);
    EXPECT_EQ(std::ranges::count(codes, "TE"), 0);
    // The standard handler table lacks these handlers, so its screens must not name them.
    EXPECT_EQ(screen.find("box_list"), std::string::npos);
    EXPECT_EQ(screen.find("zb_qty_totals"), std::string::npos);
    EXPECT_NE(screen.find(" start 139"), std::string::npos);
  }
}

TEST(StandardScreens, ARowThatDoesNotFitTheScreenNamesItsLine) {
  const struct {
    const char* table;
    const char* fault;
  } cases[] = {
      {"move 16 \"XX\" 18\n", "t.txt:1: prompt 16 is \"SD\", not \"XX\""},
      {"# a comment\nmove 200 \"SD\" 1\n", "t.txt:2: the screen has no prompt 200"},
      {"move 16 \"SD\" 18\nmove 17 \"BV\" 18\n", "t.txt:2: the move collides with another"},
      {"shift 16 18\n", "t.txt:1: cannot read \"shift 16 18\""},
  };
  for (const auto& c : cases) {
    try {
      standard_screen(c.table);
      // Reached when the table was accepted without a fault, which would otherwise let the case
      // pass unnoticed.
      ADD_FAILURE() << c.table;
    } catch (const std::runtime_error& fault) {
      EXPECT_EQ(std::string(fault.what()), c.fault);
    }
  }
}

struct StandardCustomer : header_test {
  texts customer(std::string_view report_prepay, std::string_view id) {
    settings(join("REPORT PREPAY = ", report_prepay, "\n"));
    start();
    shown();
    enter(nm, id);
    invoicing::name();
    // The notice can come from a search that is still running when name() returns, so the searches
    // are waited for before the messages are taken. Without the wait the notice could be missed.
    get::wait_for_prepay_searches();
    texts found;
    for (const std::string& each : shown()) {
      // Other messages, such as the name box, are dropped here, so an empty result means no
      // prepayment notice and not a silent handler.
      if (each.find("prepayments") != std::string::npos) found.push_back(each);
    }
    return found;
  }
};

TEST_F(StandardCustomer, LooksForPrepaymentsWhenTheSettingSaysYes) {
  const texts notice{"44 Customer has prepayments on receipt(s) R1001"};
  EXPECT_EQ(customer("Y", "C100"), either(texts{}, notice));
}

TEST_F(StandardCustomer, LooksForNoPrepaymentsOtherwise) {
  EXPECT_EQ(customer("N", "C100"), texts{});
}

}  // namespace

namespace {

using namespace invoicing;

struct StoredChange : invoice_test {
  // The rights text is a parameter so that a derived fixture can differ in it alone.
  explicit StoredChange(std::string_view rights = "RIGHT 4,9 = 5\nRIGHT 4,22 = 1\n") {
    settings("", rights);
    start();
    shown();
  }
  // The stored invoice put on the screen, then read again for change.
  void change(std::string_view number) {
    show_invoice(number);
    shown();
    // load_invoice takes the mode from the document, so it is set by hand before the second load.
    // The first load, through show_invoice, is the one for looking.
    block()->document.change_mode = 1;
    load_invoice(task, db);
  }
};

struct StoredChangeWithoutRight : StoredChange {
  // Differs from the base fixture in the value of right 4,9 alone, 1 in place of 5.
  StoredChangeWithoutRight() : StoredChange("RIGHT 4,9 = 1\nRIGHT 4,22 = 1\n") {}
};

TEST_F(StoredChangeWithoutRight, TheStandardBuildRefusesToLoadForChange) {
  change("1001");
  const sales::document_state& document = block()->document;
  if (standard_build) {
    EXPECT_EQ(shown(), texts{"2000000 You have insufficient privileges to edit this record."});
    // The fixture had set the mode to 1, so a 0 here shows that the refusal took it back.
    EXPECT_EQ(document.change_mode, 0);
    EXPECT_EQ(document.dirty_flag, 0);
    // Nothing was loaded: the invoice read for looking stays, without its lock.
    ASSERT_NE(document.loaded_record, nullptr);
    EXPECT_FALSE(document.loaded_record->kind & buf_tags::locked_copy);
  } else {
    EXPECT_EQ(shown(), texts{});
    EXPECT_EQ(document.change_mode, 1);
  }
  EXPECT_EQ(text(zb), "1001");
}

TEST_F(StoredChange, AnExportedTransactionKeepsTheStandardBuildFromFiling) {
  change("1001");
  buf_block* const transaction = block()->document.tx_record;
  ASSERT_NE(transaction, nullptr);
  // The bit is added with an OR so that the other bits of the number stay as loaded. It is set in
  // the transaction held by the document, the copy that validate_invoice is then expected to look
  // at.
  field::fld_put_num(transaction, -6, 2, field::fld_num(transaction, -6, 2) | 0x8000);
  shown();
  const uint16_t refused = validate_invoice(task, db);
  if (standard_build) {
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(shown(),
              texts{"2000000 Transaction has been exported. You can't alter this document"});
  } else {
    // The customer build may have other things to say about this invoice, so just the absence of
    // the export message is required and the return value is left unjudged.
    EXPECT_THAT(shown(), testing::Not(testing::Contains(testing::HasSubstr("exported"))));
  }
}

}  // namespace

namespace {

using namespace invoicing;

// Leaving the ship-to prompt with a name that finds nothing: the standard build takes the
// customer's name again (its name box, and a second search for prepayments), and the cursor stays
// on ST; the customer build leaves it there.
TEST_F(StandardCustomer, AShipToThatFindsNothingRunsTheCustomerAgainOnTheStandardBuild) {
  EXPECT_EQ(customer("Y", "C100"), either(texts{}, texts{"44 Customer has prepayments on receipt(s) R1001"}));
  // Text and link are separate, so both are emptied; a link left from the first run could
  // otherwise stand in for the name that is not found.
  put_slot(*block(), st, "");
  put_slot_link(*block(), st, 0);
  enter(st, "NO SUCH PLACE");
  invoicing::name();
  get::wait_for_prepay_searches();
  const texts seen = shown();
  const auto has = [&](std::string_view begins) {
    // Counts by the beginning of a message because the name box carries more text after the
    // customer's name.
    return std::ranges::count_if(seen, [&](const std::string& each) {
      return each.starts_with(begins);
    });
  };
  EXPECT_EQ(has("2c02 {{c=blue,a=0,s=16}}Miller Family Farms"), either(0, 1)) << testing::PrintToString(seen);
  EXPECT_EQ(has("44 Customer has prepayments on receipt(s) R1001"), either(0, 1));
  EXPECT_EQ(task.cur_prompt, prompt(st));
  EXPECT_EQ(text(nm), "C100");
  EXPECT_EQ(link(nm), name_of("C100"));
}

}  // namespace
