// Copying lines from another stored document into the order on the screen: the typed number, the
// list of the customer's open documents with its marks, the line table, the customer checks, the
// header completion and the limits.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "common/seed_order_records.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/string/text.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "seed_orders/copy_lines.h"
#include "seed_orders/filing.h"
#include "seed_orders/line_handlers.h"
#include "platform/dbselect/dbselect.h"
#include "screen/task/company.h"
#include "seed_orders/tests/seed_fixture.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace seed_orders;
namespace so = seed_order;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// Drives the contract prompt the way a typist would: text goes into the `cs` slot, the
// `contract()` handler runs, and the tests read back the slots, links and messages it left on the
// screen. The fixture opens a company with copy sources, ties a customer straight into the slots,
// and stores further source documents line by line. Scripted answers and list picks have to be
// queued before the handler runs, because it asks while it works. Messages are used up by reading
// them, so an exact match covers just what came since the last read. Later tests file the copied
// lines, call the copying of several documents directly, and run a second process that rewrites a
// source during the copying.
struct SeedCopyLines : seed_test {
  SeedCopyLines() : seed_test({"--copy-sources"}) {}
  void SetUp() override {
    start();
    c100 = find(file_kind::name, "C100");
    c200 = find(file_kind::name, "C200");
    c300 = find(file_kind::name, "C300");
    soybean = find(file_kind::inventory, "SB-2950");
    corn = find(file_kind::inventory, "CN-8120");
    l601 = find_lot("L601");
    ASSERT_NE(c100, 0);
    ASSERT_NE(soybean, 0);
    ASSERT_NE(l601, 0);
    // Reads away the messages of opening the company, so that the exact message lists in the tests
    // hold only what the copy said.
    told();
  }
  // Goes through the number index of the lot file, whose file number the dictionary gives by name.
  // The open index is owned by the local `unique_buf` and let go on return. SetUp stops the test
  // if the result is 0.
  dma find_lot(std::string_view number) const {
    const int file = record::dadfil(db, seed_lot::file_name);
    index_key key = key_of(number);
    const unique_buf index(indexes::index_open(db, file, seed_lot::number_index));
    return record::ixbest(db, index.get(), key);
  }
  // Drops the messages of two codes before the tests compare whole lists, so no test here can
  // notice one of them.
  std::vector<std::string> told() {
    std::vector<std::string> kept;
    for (std::string& each : shown()) {
      // The blank after the code makes the whole code match: "c00 text" is dropped, while "c001
      // text" would be kept.
      if (!each.starts_with("2c00 ") && !each.starts_with("c00 ")) kept.push_back(std::move(each));
    }
    return kept;
  }
  // Sets the customer without running the name prompt's handler. The link is what identifies the
  // customer; the text "C" only makes the prompt non-empty. A `name` of 0 empties both.
  void customer(dma name) {
    put_slot_link(wb(), na, name);
    put_slot(wb(), na, name ? "C" : "");
  }
  // A stored document of the order file, its lines each a list of (text field, text).
  using line_texts = std::vector<std::pair<int, std::string>>;
  // Entry k of `lines` goes to occurrence k + 1 of each field, and header fields go to occurrence
  // 1. An `owner` of 0 leaves the document without a customer. Only texts can be given here, so
  // tests that need item or ship-to links read the record back and write it again.
  dma make(std::string_view number, dma owner, std::string_view letters,
           const std::vector<line_texts>& lines, const line_texts& header = {}) {
    const unique_buf record(record::rcalc(db, order_file(db)));
    field::fld_put(record.get(), so::number, 1, number);
    if (owner) field::fld_put_num(record.get(), so::customer, 1, owner);
    field::fld_put(record.get(), so::status, 1, letters);
    for (const auto& [f, text] : header) field::fld_put(record.get(), f, 1, text);
    for (size_t k = 0; k < lines.size(); ++k) {
      for (const auto& [f, text] : lines[k]) {
        field::fld_put(record.get(), f, static_cast<int>(k + 1), text);
      }
    }
    const dma at = record::rcwrt(db, record.get());
    EXPECT_NE(at, 0);
    return at;
  }
  // Leaves the exit code alone. A test that needs a certain code calls `enter()` and `contract()`
  // itself and sets the code between the two.
  void type(std::string_view typed, int line = 1) {
    enter(cs, typed, line);
    contract();
  }
  std::vector<std::vector<std::string>> rows_of(const dbselect::shown_list& list) {
    std::vector<std::vector<std::string>> out;
    for (const auto& row : list.rows) out.push_back(row.texts);
    return out;
  }
  // Gives one entry per document: the further lines of a document show a ditto mark instead of the
  // number and are passed over. A document of two lines therefore counts once.
  std::vector<std::string> numbers_listed(const dbselect::shown_list& list) {
    std::vector<std::string> out;
    for (const auto& row : list.rows) {
      if (row.texts.size() > 1 && row.texts[1] != "\" \"") out.push_back(row.texts[1]);
    }
    return out;
  }
  dma c100 = 0, c200 = 0, c300 = 0, soybean = 0, corn = 0, l601 = 0;
};

TEST_F(SeedCopyLines, ExitCodesThatPassEmptyTextAndANumberNotFound) {
  for (const uint16_t code : {3, 5, 12, 21}) {
    SCOPED_TRACE(code);
    // 77 is an arbitrary link that a copy of CT-100 would replace, so finding it unchanged shows
    // that the typed number was not acted on.
    put_slot_link(wb(), cs, 77, 1);
    enter(cs, "CT-100");
    task.exit_code = code;
    contract();
    EXPECT_EQ(link(cs), 77);
    EXPECT_EQ(text(in), "");
  }
  // Exit code 11 empties the price to be found again.
  put_slot(wb(), up, "123456", 1);
  enter(cs, "");
  task.exit_code = 11;
  contract();
  EXPECT_EQ(text(up), "");
  // An empty text unties the line.
  put_slot_link(wb(), cs, 77, 1);
  type("");
  EXPECT_EQ(link(cs), 0);
  type("NO-SUCH");
  // This is the first reading of messages since SetUp, so the exact match also shows that the
  // steps above said nothing.
  EXPECT_THAT(told(), ElementsAre("2000000 Order not found"));
  EXPECT_EQ(text(in), "");
}

TEST_F(SeedCopyLines, ATypedContractOrderFillsTheLineAndTheEmptyHeader) {
  customer(c100);
  // Typed in small letters on purpose: the number is found all the same, and the prompt then shows
  // it as stored, CT-100.
  type("ct-100");
  EXPECT_THAT(told(), IsEmpty());
  EXPECT_EQ(text(qo), "100");
  EXPECT_EQ(text(oq), "100");
  EXPECT_EQ(text(in), "SB-2950.L601");
  EXPECT_EQ(link(in), soybean);
  // The second part of the item link holds the lot, which the prompt shows after the dot in
  // SB-2950.L601.
  EXPECT_EQ(link(in, 1, 1), l601);
  EXPECT_EQ(text(de), "SOYBEAN PRAIRIE 2950");
  // Prices are held in ten-thousandths, so 405000 is 40.50.
  EXPECT_EQ(text(up), "405000");
  EXPECT_EQ(text(um), "U");
  EXPECT_EQ(text(cs), "CT-100");
  EXPECT_EQ(link(cs), order("CT-100"));
  EXPECT_EQ(text(static_cast<slot>(slot_of_code("LN"))), "1");
  EXPECT_EQ(text(te), "NET 30");
  EXPECT_EQ(text(sv), "OUR TRUCK");
  EXPECT_EQ(link(sa), find(file_kind::name, "E100"));
  EXPECT_NE(link(lg), 0);
  // "CS" shows only its first line on this screen: the cursor goes to the next line's quantity.
  EXPECT_EQ(task.cur_prompt, prompt(qo));
  EXPECT_EQ(task.cur_line, 2);
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

// Every prompt of the table against the field of the source line it comes from, byte for byte.
TEST_F(SeedCopyLines, TheLineTableFromTheCurrentLineOnOverWhatTheLinesHeld) {
  // With "CUT" added the description is 202 characters long. Only the first 199 may arrive, so the
  // tail must be gone from the screen.
  const std::string long_text(199, 'D');
  // No two fields share a value, so a field that lands in the wrong prompt fails the comparison
  // below.
  line_texts first{{so::quantity, "12.5"},        {so::description, long_text + "CUT"},
                   {so::unit, "E"},               {so::unit_price, "250000"},
                   {so::sc, "SC1"},               {so::germination, "9100"},
                   {so::purity, "9900"},          {so::test_date, "01/02/2026"},
                   {so::pls_factor, "10000"},     {so::tr, "TREATED"},
                   {so::prg, "PRG1"},             {so::line_class, "CLS"},
                   {so::discount, "250"},         {so::licence, "LIC"},
                   {so::ct, "CERT"},              {so::certification, "BLUE"},
                   {so::rs, "REL"},               {so::bs, "BAG"},
                   {so::line_code, "+X-"},        {so::origin, "PACK:BIN 4"},
                   {so::line_id, "L-9"},          {so::taxable, "Y"},
                   {so::unit_cost, "170000"}};
  line_texts second{{so::quantity, "3"}, {so::description, "SECOND"}};
  const dma source = make("SRC-1", c100, "", {first, second});
  customer(c100);
  for (int line = 1; line <= 4; ++line) {
    put_slot(wb(), de, "OLD", line);
    put_slot(wb(), qo, "99", line);
  }
  type("SRC-1", 3);
  EXPECT_THAT(told(), IsEmpty());
  // Lines before the current one are kept; the copy writes over lines 3 and 4.
  EXPECT_EQ(text(de, 1), "OLD");
  EXPECT_EQ(text(de, 2), "OLD");
  EXPECT_EQ(text(de, 3), long_text);
  EXPECT_EQ(text(de, 4), "SECOND");
  EXPECT_EQ(text(qo, 4), "3");
  const struct {
    const char* code;
    std::string expected;
  } table[] = {
      {"QO", "12.5"},   {"OQ", "12.5"},   {"UM", "E"},      {"UP", "250000"}, {"SC", "SC1"},
      {"GE", "9100"},   {"PU", "9900"},   {"TD", "01/02/2026"}, {"PS", "10000"}, {"TR", "TREATED"},
      {"PRG", "PRG1"},  {"DS", "CLS"},    {"DI", "250"},    {"ZO", "LIC"},    {"CT", "CERT"},
      {"QU", "BLUE"},   {"RS", "REL"},    {"BS", "BAG"},    {"LC", "X"},      {"PA", "PACK"},
      {"LOC", "BIN 4"}, {"LN", "L-9"},    {"CS", "SRC-1"},  {"PL", ""},       {"UC", "170000"},
  };
  // Most values come over as stored, but two are taken apart: the line code "+X-" loses its signs
  // and becomes "X", and the origin "PACK:BIN 4" is split at the colon into PA "PACK" and LOC "BIN
  // 4".
  for (const auto& row : table) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(text(static_cast<slot>(slot_of_code(row.code)), 3), row.expected);
  }
  EXPECT_EQ(link(cs, 3), source);
  EXPECT_EQ(link(cs, 4), source);
  // The 2 is the line's place in SRC-1, not its place 4 on the screen.
  EXPECT_EQ(text(static_cast<slot>(slot_of_code("LN")), 4), "2");  // no line id: the line number
  EXPECT_EQ(task.cur_line, 5);
}

TEST_F(SeedCopyLines, SkippedLinesTheItemFilterAndTheLineLimit) {
  const dma source =
      make("SRC-2", c100, "",
           {{{so::quantity, "0"}, {so::description, "ZERO"}},
            {{so::quantity, "4"}, {so::description, "CODED"}, {so::line_code, "C"}},
            {{so::quantity, ""}, {so::description, "TEXT ONLY"}},
            {{so::quantity, "2"}, {so::description, "CORN"}},
            {{so::quantity, "5"}, {so::description, "SOY"}}});
  {
    // Items are links, which `make()` cannot write. The record has to go back to the same address,
    // since `source` and anything tied to it refer to that address.
    const unique_buf record(record::rcredl(db, source));
    field::fld_put_num(record.get(), so::item, 4, corn);
    field::fld_put_num(record.get(), so::item, 5, soybean);
    ASSERT_EQ(record::rcwrt(db, record.get()), source);
  }
  customer(c100);
  type("SRC-2");
  EXPECT_EQ(text(de, 1), "TEXT ONLY");
  EXPECT_EQ(text(de, 2), "CORN");
  EXPECT_EQ(text(de, 3), "SOY");
  EXPECT_EQ(text(de, 4), "");

  // With an item on the line only its lines come.
  record::rcclr(0);
  // After `rcclr(0)` the screen has no customer. It is tied again here, because a copy onto a
  // screen without one would take the customer from the source.
  customer(c100);
  put_slot_link(wb(), in, corn, 1);
  type("SRC-2");
  EXPECT_EQ(text(de, 1), "CORN");
  EXPECT_EQ(text(de, 2), "");

  // Past line 500 the copy stops; what was copied stays.
  record::rcclr(0);
  customer(c100);
  type("SRC-2", copy_line_limit - 1);
  EXPECT_THAT(told(), ElementsAre("800 Order can't have more than 500 lines"));
  EXPECT_EQ(text(de, copy_line_limit - 1), "TEXT ONLY");
  EXPECT_EQ(text(de, copy_line_limit), "CORN");
  EXPECT_EQ(text(de, copy_line_limit + 1), "");
}

TEST_F(SeedCopyLines, AQuantityThatIsNoNumberIsCopiedAsTextWithOneMessage) {
  make("SRC-3", c100, "",
       {{{so::quantity, "1O"}, {so::description, "ONE"}},
        {{so::quantity, "2x"}, {so::description, "TWO"}}});
  customer(c100);
  type("SRC-3");
  EXPECT_THAT(told(), ElementsAre("2000000 Order SRC-3 line 1 holds a quantity that is no number; "
                                  "it is copied as text"));
  EXPECT_EQ(text(qo, 1), "1O");
  EXPECT_EQ(text(qo, 2), "2x");
}

TEST_F(SeedCopyLines, APlsLineComesInUnitsOfItsLotAsTheOrderLoadedShowsIt) {
  // 7000's first line is stored as 450.8 PLS pounds at 0.80 a pound, a factor of 45.08.
  show_order("7000");
  // What loading 7000 shows is the yardstick, so loading and copying must convert alike. 450.8
  // pounds divided by 45.08 gives 10 units, and 0.80 a pound comes to 36.064 a unit.
  const std::string loaded_quantity = text(qo, 1), loaded_price = text(up, 1);
  ASSERT_EQ(loaded_quantity, "10");
  record::rcclr(0);
  // 7000 was just shown as the order on the screen. Without its address the screen stands for a
  // new order, and 7000 is an ordinary source.
  wb().order_address = 0;
  customer(c100);
  type("7000");
  EXPECT_EQ(text(qo, 1), loaded_quantity);
  EXPECT_EQ(text(up, 1), loaded_price);
  EXPECT_EQ(text(pl, 1), pls_checkmark);
  EXPECT_EQ(text(qo, 2), "4");  // the hybrid's line is not converted
  EXPECT_EQ(text(pl, 2), pls_checkmark);
}

// SV, TE and FL are filled beforehand, while PO, OB and ST are empty. "TRUCK" holds out against
// the source's "RAIL", but the terms "COD" give way to "net 10", which arrives in capitals.
TEST_F(SeedCopyLines, TheHeaderTakesOnlyIntoEmptyPromptsButTheTermsAndShipTo) {
  const dma ship = find(file_kind::name, "S201");
  const dma source =
      make("SRC-4", c100, "DF", {{{so::quantity, "1"}, {so::description, "X"}}},
           {{so::ship_via, "RAIL"}, {so::po, "PO-9"}, {so::ordered_by, "JOE"}, {so::terms, "net 10"}});
  {
    const unique_buf record(record::rcredl(db, source));
    field::fld_put_num(record.get(), so::ship_to, 1, ship);
    ASSERT_EQ(record::rcwrt(db, record.get()), source);
  }
  customer(c100);
  put_slot(wb(), sv, "TRUCK");
  put_slot(wb(), te, "COD");
  put_slot(wb(), fl, "9A");
  type("SRC-4");
  EXPECT_EQ(text(sv), "TRUCK");
  EXPECT_EQ(text(static_cast<slot>(slot_of_code("PO"))), "PO-9");
  EXPECT_EQ(text(ob), "JOE");
  EXPECT_EQ(text(te), "NET 10");
  EXPECT_EQ(link(st), ship);
  EXPECT_EQ(text(st), "S201");
  // The source's letters replace those on the screen and are not added to them: "9A" becomes "DF".
  EXPECT_EQ(text(fl), "DF");
}

TEST_F(SeedCopyLines, AnExpiredQuotationAndAnotherCustomersDocumentAsk) {
  customer(c100);
  // An answer is tied to its question by a piece of the question's text.
  error::script_answer("Quotation is expired", "N");
  type("7098");
  EXPECT_THAT(told(), ElementsAre("420 Quotation is expired. Process anyway"));
  // Refusing also empties the typed number, so the line does not name a document that it took
  // nothing from.
  EXPECT_EQ(text(cs), "");
  EXPECT_EQ(text(in), "");

  error::script_answer("Quotation is expired", "Y");
  type("7098");
  EXPECT_EQ(text(in), "CN-8120");
  // Reads away the question just answered with Y; otherwise it would turn up in the first exact
  // match of the loop.
  told();

  const struct {
    const char* answer;
    bool copied;
  } cases[] = {{"N", false}, {"Y", true}};
  for (const auto& c : cases) {
    record::rcclr(0);
    // CT-100 belongs to C100, so any other customer on the screen raises the question.
    customer(c200);
    error::script_answer("Order belongs to", c.answer);
    type("CT-100");
    EXPECT_THAT(told(), ElementsAre("100400 Order belongs to Miller Family Farms. Process anyway"));
    // An answer still waiting would mean that the question was never asked.
    EXPECT_THAT(error::untaken_answers(), IsEmpty());
    EXPECT_EQ(!text(in).empty(), c.copied);
    EXPECT_EQ(link(na), c200);  // the screen's customer stays
  }
}

TEST_F(SeedCopyLines, AnEmptyScreenTakesTheCustomerPastItsHold) {
  // The value 1FB withholds the right to pass a hold and 1FF grants it. Without the right the
  // typist is simply told; with it the typist is asked, and only Y lets the customer and the line
  // in.
  const struct {
    const char* rights;
    const char* answer;  // null: not asked
    bool accepted;
  } cases[] = {
      {"RIGHT 4,27 = 1FB\n", nullptr, false},
      {"RIGHT 4,27 = 1FF\n", "N", false},
      {"RIGHT 4,27 = 1FF\n", "Y", true},
  };
  make("HELD-1", c300, "", {{{so::quantity, "1"}, {so::description, "HELD"}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rights);
    settings("", c.rights);
    // The company is started again in each round, after the rights have been set. HELD-1, stored
    // before the loop, must still be found afterwards.
    start();
    told();
    if (c.answer) error::script_answer("Are you authorized to proceed", c.answer);
    type("HELD-1");
    const std::vector<std::string> messages = told();
    if (!c.answer) {
      EXPECT_THAT(messages, Contains("1000004 Customer has a hold on all activity.\nYou are not "
                                     "authorized to proceed."));
    }
    EXPECT_THAT(error::untaken_answers(), IsEmpty());
    EXPECT_EQ(text(na), c.accepted ? "C300" : "");
    EXPECT_EQ(link(na), c.accepted ? c300 : 0);
    EXPECT_EQ(text(de), c.accepted ? "HELD" : "");
    // A refused hold leaves 1 here, and an accepted one leaves 0.
    EXPECT_EQ(wb().name_error_prompt, c.accepted ? 0 : 1);
  }
  // A screen with no customer takes an unheld one without asking.
  record::rcclr(0);
  // The last round left C300 on the screen. With the screen cleared, CT-100 brings in its own
  // customer, and the address line is filled along with the link.
  type("CT-100");
  EXPECT_EQ(link(na), c100);
  EXPECT_EQ(text(address_line), "Miller Family Farms, 410 County Road 9, Elm Grove IA 50101");
}

TEST_F(SeedCopyLines, TheListOfOpenDocuments) {
  // The status letters "CB9" appear in the list as the three marks [Cnt,Bkg,Cns], in that order.
  const dma marked = make("K-ALL", c100, "CB9",
                          {{{so::quantity, "2"}, {so::description, "FIRST"}, {so::unit_price, "12345"}},
                           {{so::quantity, "1.5"}, {so::description, "SECOND"}}});
  make("K-SHUT", c100, "1", {{{so::quantity, "2"}, {so::description, "CLOSED"}}});
  customer(c100);
  put_slot_link(wb(), cs, marked, 6);  // K-ALL is the source of a line already
  dbselect::script_pick({dbselect::pick_kind::none});
  type("*");
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  const auto& list = lists[0];
  EXPECT_EQ(list.titles, (std::vector<std::string>{"", "Order", "Quantity", "Description", "Price"}));
  const std::vector<std::string> numbers = numbers_listed(list);
  EXPECT_THAT(numbers, Contains("CT-100[Cnt]"));
  EXPECT_THAT(numbers, Contains("7200[Bkg]"));
  EXPECT_THAT(numbers, Contains("Q-7100"));
  EXPECT_THAT(numbers, Contains("7000"));
  EXPECT_THAT(numbers, Contains("K-ALL[Cnt,Bkg,Cns]"));
  // Being left out of the list does not bar a document from being copied: 7098 is an expired
  // quotation, and typing its number still works after a question. K-SHUT has the status "1" and
  // counts as closed.
  for (const char* left_out : {"Q-7098", "6999", "K-SHUT", "7001"}) {
    EXPECT_THAT(numbers, Not(Contains(left_out))) << left_out;
  }
  const auto rows = rows_of(list);
  const auto first = std::ranges::find_if(rows, [](const auto& r) { return r[1] == "K-ALL[Cnt,Bkg,Cns]"; });
  ASSERT_NE(first, rows.end());
  // The list shows four decimals: a quantity of 2 becomes "2.0000", and a price of 12345
  // ten-thousandths becomes "   1.2345". The second line has no price and shows zero, not a blank.
  EXPECT_EQ(*first, (std::vector<std::string>{"", "K-ALL[Cnt,Bkg,Cns]", "2.0000", "[INC] FIRST",
                                               "   1.2345"}));
  EXPECT_EQ(*(first + 1), (std::vector<std::string>{"", "\" \"", "1.5000", "[INC] SECOND", "   0.0000"}));
  for (const auto& row : list.rows) {
    // The "Q-" is put on for the list only; the row leads to the record whose number is 7100.
    if (row.texts[1] == "Q-7100") {
      EXPECT_EQ(row.value, order("7100"));
    }
  }
  EXPECT_EQ(text(in), "");  // closed without a choice: nothing copied

  // With an item on the line only the documents that hold it.
  put_slot_link(wb(), in, corn, 1);
  dbselect::script_pick({dbselect::pick_kind::none});
  type("*");
  const auto filtered = dbselect::take_pick_lists();
  ASSERT_EQ(filtered.size(), 1u);
  // CT-100 holds soybean, and K-ALL has lines without any item, so both drop out once corn is on
  // the line.
  EXPECT_THAT(numbers_listed(filtered[0]), UnorderedElementsAre("7000", "7200[Bkg]"));
}

TEST_F(SeedCopyLines, ACustomerWithNoOpenDocuments) {
  customer(find(file_kind::name, "C700"));
  type("*");
  EXPECT_THAT(told(), ElementsAre("800 Customer has no open orders"));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  // The star is taken out of the prompt, so it does not stay behind as if it were a document
  // number.
  EXPECT_EQ(text(cs), "");
}

TEST_F(SeedCopyLines, SeveralMarkedDocumentsComeInOneAfterTheOther) {
  customer(c100);
  // Each scripted step is one action in the same list: two marks, then the close that accepts
  // them.
  dbselect::script_pick({dbselect::pick_kind::mark, 0, "CT-100"});
  dbselect::script_pick({dbselect::pick_kind::mark, 0, "7200"});
  dbselect::script_pick({dbselect::pick_kind::done});
  type("*");
  // The documents come in the order the list shows them.
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  std::vector<std::string> marked;
  for (const auto& row : lists[0].rows) {
    // A marked row carries "1" in its first column.
    if (row.texts[0] == "1") marked.push_back(row.texts[1]);
  }
  ASSERT_THAT(marked, UnorderedElementsAre("CT-100[Cnt]", "7200[Bkg]"));
  const bool contract_first = marked[0] == "CT-100[Cnt]";
  const int soy_line = contract_first ? 1 : 2, corn_line = contract_first ? 2 : 1;
  EXPECT_EQ(text(in, soy_line), "SB-2950.L601");
  EXPECT_EQ(text(cs, soy_line), "CT-100");
  EXPECT_EQ(link(cs, soy_line), order("CT-100"));
  EXPECT_EQ(text(in, corn_line), "CN-8120");
  EXPECT_EQ(text(cs, corn_line), "7200");
  EXPECT_EQ(link(cs, corn_line), order("7200"));
  EXPECT_EQ(text(in, 3), "");
  EXPECT_EQ(task.cur_line, 3);
}

}  // namespace

namespace {

// A copy (or a sort) may put a PLS line below one without a PLS mark: filing still stores it in
// PLS pounds and prices per pound, and loading shows it in units again.
TEST_F(SeedCopyLines, APlsLineBelowAnUnmarkedOneIsFiledInPounds) {
  customer(c100);
  dbselect::script_pick({dbselect::pick_kind::mark, 0, "CT-100"});
  dbselect::script_pick({dbselect::pick_kind::mark, 0, "7000"});
  dbselect::script_pick({dbselect::pick_kind::done});
  type("*");
  int pls_line = 0;
  for (int line = 1; line <= 3; ++line) {
    // The PLS mark alone is not enough, since the hybrid's line of 7000 carries it too. The factor
    // 45.08, held as 450800, singles out the line sold by the pound.
    if (!text(pl, line).empty() && text(ps, line) == "450800") pls_line = line;
  }
  // The case only means something with an unmarked line above the PLS line, so the test stops here
  // if the list ever puts 7000 first.
  ASSERT_GT(pls_line, 1);  // CT-100's unmarked line comes before it
  ASSERT_TRUE(text(pl, 1).empty());
  EXPECT_EQ(text(qo, pls_line), "10");
  int bad_line = 0;
  // Builds the records as filing would store them. `bad_line` is filled in by the call and stays 0
  // when no line is refused.
  const filed_records records = filed_snapshot(task, wb(), db, bad_line);
  ASSERT_TRUE(records.as_filed);
  EXPECT_EQ(bad_line, 0);
  // Filing reverses the conversion: 10 units times 45.08 is 450.8 pounds, and the price is back at
  // 0.80 a pound, held as 8000. The unmarked first line keeps its 100.
  EXPECT_EQ(field::fld_text(records.as_filed.get(), prompt(qo), pls_line), "450.8");
  EXPECT_EQ(field::fld_text(records.as_filed.get(), prompt(up), pls_line), "8000");
  EXPECT_EQ(field::fld_text(records.as_filed.get(), prompt(qo), 1), "100");
  EXPECT_EQ(text(qo, pls_line), "10");  // the screen keeps what it showed
}

}  // namespace

namespace {

// Station B refiles CT-100 again and again, each time all of its lines of one version, while
// station A copies it: A gets all the lines of one version every time, and writes nothing.
constexpr char refiler_variable[] = "OMBRIX_SEED_REFILER";  // "COMPANY BARRIER STOPFILE"
constexpr int copied_lines = 3;

// The number starts at character 8 and is padded to five digits, so `substr(8)` reads it back:
// "VERSION 00042" gives 42.
std::string version_text(int version) {
  char text[32];
  std::snprintf(text, sizeof text, "VERSION %05d", version);
  return text;
}

// One version of CT-100: every line the same quantity and description.
void put_version(buf_block* record, int version) {
  for (int line = 1; line <= copied_lines; ++line) {
    // One more than the version, because version 0 would otherwise give a quantity of 0 and the
    // copy skips such lines.
    field::fld_put(record, so::quantity, line, std::to_string(version + 1));
    field::fld_put(record, so::description, line, version_text(version));
  }
}

// The body of the second process, not a test in its own right. Without the variable, as in an
// ordinary run of the suite, it is skipped.
TEST_F(SeedCopyLines, OneRefiler) {
  const char* const given = std::getenv(refiler_variable);
  if (!given) GTEST_SKIP() << "a station of TwoStationsCopyWhileRefiling";
  // The three words are split at blanks, so neither the company nor either path may contain one.
  std::istringstream words(given);
  std::string shared, barrier, stop;
  words >> shared >> barrier >> stop;
  ASSERT_TRUE(screen::open_company(shared));
  // The fixture opened a company of its own, so `db` has to be pointed at the shared one before
  // anything is read or written.
  db = dbselect::current_database();
  ASSERT_TRUE(wait_for_release(barrier));
  const dma source = order("CT-100");
  ASSERT_NE(source, 0);
  // The upper bound keeps the version within five digits and ends the process even if the stop
  // file never appears.
  for (int version = 1; version < 100'000; ++version) {
    {
      const unique_buf record(record::rcredl(db, source));
      ASSERT_TRUE(record);
      put_version(record.get(), version);
      ASSERT_EQ(record::rcwrt(db, record.get()), source);
    }
    // Reported only once version 1 is stored. The flush matters: a line left in the output buffer
    // would keep the other side waiting.
    if (version == 1) {
      std::printf("STARTED\n");
      std::fflush(stdout);
    }
    // Looked at only after a complete write, so the last version is stored whole.
    if (std::filesystem::exists(stop)) break;
  }
  std::fflush(stdout);
}

TEST_F(SeedCopyLines, TwoStationsCopyWhileRefiling) {
  if (std::getenv(refiler_variable)) GTEST_SKIP();
  const dma source = order("CT-100");
  {
    // Version 0 gives CT-100 three equal lines, all with the soybean item, so the first copy
    // already finds a consistent document.
    const unique_buf record(record::rcredl(db, source));
    put_version(record.get(), 0);
    for (int line = 1; line <= copied_lines; ++line) {
      field::fld_put_num(record.get(), so::item, line, soybean);
    }
    ASSERT_EQ(record::rcwrt(db, record.get()), source);
  }
  const std::string stop = path_of("stop");
  station_barrier barrier(path_of("barrier"));
  // The child takes the variable over when it is started. It is removed straight afterwards, so
  // that this process does not act as the refiler.
  setenv(refiler_variable, join(company, " ", barrier.path(), " ", stop).c_str(), 1);
  child_process refiler({"seed_orders_tests", "--gtest_filter=SeedCopyLines.OneRefiler"});
  unsetenv(refiler_variable);
  barrier.release();
  // Its first refiling is done before A copies.
  std::string said;
  // The test framework prints lines of its own first, so up to 100 of them are passed over while
  // looking for the report.
  for (int k = 0; k < 100 && !said.starts_with("STARTED"); ++k) said = refiler.receive();
  ASSERT_THAT(said, HasSubstr("STARTED"));

  std::set<std::string> versions_seen;
  for (int copy = 0; copy < 200; ++copy) {
    record::rcclr(0);
    customer(c100);
    type("CT-100");
    ASSERT_THAT(told(), IsEmpty());
    const std::string first = text(de, 1);
    versions_seen.insert(first);
    for (int line = 1; line <= copied_lines; ++line) {
      EXPECT_EQ(text(de, line), first) << "copy " << copy << " line " << line;
      EXPECT_EQ(text(qo, line), std::to_string(std::stoi(first.substr(8)) + 1))
          << "copy " << copy << " line " << line;
    }
    EXPECT_EQ(text(de, copied_lines + 1), "");
  }
  // The refiler ends only when it sees this file. `finish()` then waits for it, so the record read
  // below can no longer change.
  write_whole_file(stop, "stop");
  std::string output;
  EXPECT_EQ(refiler.finish(&output), 0) << output;
  // A wrote nothing: no order was filed, and CT-100 holds B's last version whole.
  EXPECT_EQ(order("7002"), 0);
  const unique_buf stored(record::rcred(db, source));
  const std::string last = field::fld_text(stored.get(), so::description, 1);
  for (int line = 2; line <= copied_lines; ++line) {
    EXPECT_EQ(field::fld_text(stored.get(), so::description, line), last);
  }
  // Anything above version 0 proves that the refiler really wrote during the test.
  EXPECT_GT(std::stoi(last.substr(8)), 0);
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

}  // namespace

namespace {

TEST_F(SeedCopyLines, TheOrderOnTheScreenIsNotListed) {
  show_order("7000");
  told();
  dbselect::script_pick({dbselect::pick_kind::none});
  enter(cs, "*", 3);
  contract();
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  std::vector<std::string> numbers;
  for (const auto& row : lists[0].rows) {
    if (row.texts[1] != "\" \"") numbers.push_back(row.texts[1]);
  }
  EXPECT_THAT(numbers, UnorderedElementsAre("CT-100[Cnt]", "7200[Bkg]", "Q-7100"));
}

}  // namespace

namespace {

// A hold that refuses one of the documents marked stops the ones after it; those before stay.
TEST_F(SeedCopyLines, AHoldRefusalStopsTheDocumentsAfterIt) {
  settings("", "RIGHT 4,27 = 1FB\n");  // without the right to pass a hold
  start();
  told();
  // FREE-1 has no owner, so the screen still lacks a customer when HELD-3 comes up. Its customer
  // would have to be taken over, and that is what meets the hold.
  const dma free_one = make("FREE-1", 0, "", {{{so::quantity, "1"}, {so::description, "FREE"}}});
  const dma held = make("HELD-3", c300, "", {{{so::quantity, "2"}, {so::description, "HELD"}}});
  const dma after = make("AFTER-1", 0, "", {{{so::quantity, "3"}, {so::description, "AFTER"}}});
  // `copy_documents()` is called without the prompt's handler, so the place where copying starts
  // has to be set by hand.
  task.cur_prompt = prompt(cs);
  task.cur_line = 1;
  copy_documents(task, wb(), {free_one, held, after}, 0);
  EXPECT_THAT(told(), Contains("1000004 Customer has a hold on all activity.\nYou are not "
                               "authorized to proceed."));
  EXPECT_EQ(text(de, 1), "FREE");
  EXPECT_EQ(text(de, 2), "");  // neither the held document's line nor the one after it
  EXPECT_EQ(text(na), "");
  EXPECT_EQ(wb().name_error_prompt, 1);
}

}  // namespace
