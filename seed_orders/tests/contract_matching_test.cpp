// Matching an order line with a contract order's lines: the varieties and their relaxing stages,
// the last-resort pass over another item of the same variety name, and the give-back that
// matches the same way.
#include <cctype>

#include "seed_orders/tests/filing_fixture.h"

namespace {

using namespace seed_orders;

constexpr char greater_than_contract[] =
    "2000000 Quantity of SB-2950.L601 on order greater than contract";

struct SeedMatching : SeedFiling {
  // A contract order whose lines are given as (item, origin text, open quantity).
  struct contract_line {
    std::string item;
    // Pack, colon, location, as in "BAG 50:NORTH". The matching stages relax the part before the
    // colon as the prefix and the part behind it as the suffix.
    std::string origin;
    // Kept as text, so that a test can also store something that is no number, such as "six".
    std::string open;
  };
  dma contract_of(const std::vector<contract_line>& lines) {
    buf_block* const record = record::rcalc(db, order_file(db));
    field::fld_put(record, seed_order::number, 1, "200");
    field::fld_put(record, seed_order::status, 1, "3");
    // Field occurrences count from 1 and the vector from 0, hence the line number j + 1.
    for (size_t j = 0; j < lines.size(); ++j) {
      const int line = static_cast<int>(j) + 1;
      field::fld_put_num(record, seed_order::item, line, item(lines[j].item));
      // L601 is a lot of SB-2950, so a line of any other item is stored without a lot.
      if (lines[j].item == "SB-2950")
        field::fld_put_num(record, seed_order::lot, line, lot("L601"));
      field::fld_put(record, seed_order::origin, line, lines[j].origin);
      field::fld_put(record, seed_order::quantity, line, lines[j].open);
      // The contracted quantity is the same 20 on every line and is the ceiling of a give-back: a
      // line with 20 open is full and takes nothing more.
      field::fld_put(record, seed_order::contracted_quantity, line, "20");
      field::fld_put(record, seed_order::unit, line, "U");
      field::fld_put(record, seed_order::line_id, line, std::to_string(line));
    }
    return record::rcwrtd(db, record);
  }
  // CN-8120 made a soybean of the same variety name as SB-2950.
  void same_variety_name() {
    const unique_buf soy(record::rcred(db, item("SB-2950")));
    std::string name = field::fld_text(soy.get(), seed_item::variety, 1);
    // Lower case here, and the blanks added around the name below, make the two stored names
    // differ in form, so the tests also show that such differences do not count. The cast keeps
    // tolower() defined for characters above 127.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    change(item("CN-8120"),
           [&](buf_block* r) { field::fld_put(r, seed_item::variety, 1, "  " + name + " "); });
  }
  std::string other_item_question() const {
    // Both records are read at the time of the call, so same_variety_name() must have run before;
    // the question then quotes the changed name with its blanks.
    const unique_buf soy(record::rcred(db, item("SB-2950")));
    const unique_buf other(record::rcred(db, item("CN-8120")));
    return join(
        "100400 Attempting to match sales order lines with sales contract.\xFE"
        "Insufficient {{c=blue}}",
        field::fld_text(soy.get(), seed_item::description, 1),
        "{{c=}} found on order, but\xFE"
        "Specie {{c=blue}}",
        field::fld_text(other.get(), seed_item::variety, 1), " (",
        field::fld_text(other.get(), seed_item::description, 1), "){{c=}} matches. Adjust it");
  }
  // Files an order of SB-2950.L601 in the pack and location against the contract order.
  void file_against(dma contract, std::string_view quantity, std::string_view pack,
                    std::string_view location) {
    start();
    type_order("C100", "L601", quantity);
    put_slot(wb(), pa, pack);
    put_slot(wb(), loc, location);
    // The link in CS is what ties the order to the contract; filing then draws on that contract's
    // lines.
    put_slot_link(wb(), cs, contract);
    file();
    // Callers read the contract's open quantities next, so the posting has to be over by then.
    wait_posted();
  }
};

TEST_F(SeedMatching, VarietiesMatchExactlyFirstThenByPrefixThenWithoutSuffix) {
  // Each stage works on what the one before left over. With 14 ordered for NORTH, the exact line
  // gives its 10 and the remaining 4 come from SOUTH, 6 - 4 = 2. With 10 ordered, nothing is left
  // over and SOUTH keeps its 6. If no stage matches, the item's first line takes it all and may go
  // below zero: 2 - 5 = -3.
  const struct {
    const char* what;
    std::vector<contract_line> lines;
    const char* quantity;
    const char* pack;
    const char* location;
    texts open_after;
    texts messages;
  } cases[] = {
      {"the exact variety first, before a line of another location",
       {{"SB-2950", "BAG 50:SOUTH", "6"}, {"SB-2950", "BAG 50:NORTH", "10"}},
       "10",
       "BAG 50",
       "NORTH",
       {"6", "0"},
       {}},
      {"the suffix relaxed for the rest",
       {{"SB-2950", "BAG 50:SOUTH", "6"}, {"SB-2950", "BAG 50:NORTH", "10"}},
       "14",
       "BAG 50",
       "NORTH",
       {"2", "0"},
       {}},
      {"case, blanks, punctuation and what follows ';' do not count",
       {{"SB-2950", "bag-50:north;lot 4", "10"}},
       "10",
       "BAG 50",
       "NORTH",
       {"0"},
       {}},
      {"another pack: the prefix relaxed, the location still counts",
       {{"SB-2950", "BOX:SOUTH", "10"}, {"SB-2950", "BOX:NORTH", "10"}},
       "4",
       "BAG 50",
       "NORTH",
       {"10", "6"},
       {}},
      {"no location on either side: the prefix relaxed",
       {{"SB-2950", "BOX", "10"}},
       "4",
       "BAG 50",
       "",
       {"6"},
       {}},
      {"nothing matches: the first line of the item is overdrawn",
       {{"SB-2950", "BOX:SOUTH", "2"}},
       "5",
       "BAG 50",
       "NORTH",
       {"-3"},
       {greater_than_contract}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case stores one more contract order numbered 200, so the test goes by the address and
    // never looks it up by number.
    const dma contract = contract_of(c.lines);
    file_against(contract, c.quantity, c.pack, c.location);
    EXPECT_EQ(open_of(contract), c.open_after);
    // Compares the whole list, so a case with no messages also proves that no notice came.
    EXPECT_THAT(shown(), testing::ContainerEq(c.messages));
  }
}

TEST_F(SeedMatching, AnotherItemOfTheSameVarietyNameIsOfferedLast) {
  same_variety_name();
  // The order is for 10 and its own line has 1 open. Agreeing takes that 1 and the other 9 from
  // CN-8120, 20 - 9 = 11. Otherwise the own line bears all 10, 1 - 10 = -9, and CN-8120 keeps its
  // 20.
  const struct {
    const char* what;
    const char* answer;  // null: NOSPECIEMATCH, nothing asked
    texts open_after;
    bool asked;
  } cases[] = {
      {"taken when the user agrees", "Y", {"0", "11"}, true},
      {"refused: the item's own line is overdrawn", "N", {"-9", "20"}, true},
      {"NOSPECIEMATCH: never asked", nullptr, {"-9", "20"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const dma contract = contract_of({{"SB-2950", "", "1"}, {"CN-8120", "", "20"}});
    start();
    // Set straight in the work block after start(), so no settings file is needed for this case.
    wb().settings.no_specie_match = c.answer ? 0 : 1;
    // The scripted question goes without its leading code: "100400 " is seven characters.
    if (c.answer) error::script_answer(other_item_question().substr(7), c.answer);
    type_order("C100", "L601", "10");
    put_slot_link(wb(), cs, contract);
    file();
    wait_posted();
    EXPECT_EQ(open_of(contract), c.open_after);
    texts expected;
    if (c.asked) expected.push_back(other_item_question());
    // The notice follows the question, because the own line is overdrawn only once the other item
    // has been refused or ruled out.
    if (c.open_after[0] == "-9") expected.push_back(greater_than_contract);
    EXPECT_THAT(shown(), testing::ContainerEq(expected));
  }
}

TEST_F(SeedMatching, ALineOfAnotherVarietyNameOrUsedUpIsNeverOffered) {
  same_variety_name();
  const struct {
    const char* what;
    const char* other_open;
    bool rename;
  } cases[] = {{"used up", "0", false}, {"another variety name", "20", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The new name stays in the item record for the rest of the test, so this has to be the last
    // case.
    if (c.rename) {
      change(item("CN-8120"), [](buf_block* r) { field::fld_put(r, seed_item::variety, 1, "X"); });
    }
    const dma contract = contract_of({{"SB-2950", "", "1"}, {"CN-8120", "", c.other_open}});
    start();
    type_order("C100", "L601", "10");
    put_slot_link(wb(), cs, contract);
    file();
    wait_posted();
    // The own line bears the whole 10 in both cases, 1 - 10 = -9, and the other line is left as it
    // was.
    EXPECT_EQ(open_of(contract), (texts{"-9", c.other_open}));
    // No answer is scripted, and a question would show up here beside the notice.
    EXPECT_THAT(shown(), ElementsAre(greater_than_contract));
  }
}

TEST_F(SeedMatching, TheGiveBackMatchesVarietiesAndOffersAnotherItemAsTheDrawDoes) {
  same_variety_name();
  // What the order gave back goes first to its own variety, then to another location; with the
  // contract lines of its item full, another item of its name takes it when the user agrees.
  const struct {
    // The order gives back 10. In the first case NORTH takes 6 up to its 20 and SOUTH the other 4,
    // 10 + 4 = 14. In the others NORTH is already full, so all 10 go to CN-8120, 5 + 10 = 15, or
    // nowhere if the user refuses.
    const char* what;
    std::vector<contract_line> lines;
    const char* answer;
    texts open_after;
  } cases[] = {
      {"own variety first, then the suffix relaxed",
       {{"SB-2950", "BAG 50:SOUTH", "10"}, {"SB-2950", "BAG 50:NORTH", "14"}},
       nullptr,
       {"14", "20"}},
      {"another item of the name",
       {{"SB-2950", "BAG 50:NORTH", "20"}, {"CN-8120", "", "5"}},
       "Y",
       {"20", "15"}},
      {"another item refused: dropped",
       {{"SB-2950", "BAG 50:NORTH", "20"}, {"CN-8120", "", "5"}},
       "N",
       {"20", "5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const dma contract = contract_of(c.lines);
    start();
    if (c.answer) error::script_answer(other_item_question().substr(7), c.answer);
    give_back(drawing_order(contract, "BAG 50:NORTH"));
    EXPECT_EQ(open_of(contract), c.open_after);
    texts expected;
    // A refused give-back is dropped without a further notice, so the question is the only message
    // in either case.
    if (c.answer) expected.push_back(other_item_question());
    EXPECT_THAT(shown(), testing::ContainerEq(expected));
  }
}

TEST_F(SeedMatching, AGiveBackToAContractOrderWhoseOpenQuantityIsNoNumberWritesNothing) {
  const dma contract = contract_of({{"SB-2950", "", "six"}});
  start();
  const dma address = drawing_order(contract, "", false);
  // The contract must name the drawing order beforehand, or the check below could not show that
  // the link was left alone.
  change(contract, [&](buf_block* r) {
    field::fld_put_num(r, seed_order::contract_order::drawing_orders, 1, address);
  });
  give_back(address);
  EXPECT_EQ(open_of(contract), texts{"six"});
  // The contract order is passed over as a whole: its link to the drawing order stays, just as the
  // open text does.
  EXPECT_EQ(links_of(contract, seed_order::contract_order::drawing_orders),
            std::vector<dma>{address});
  EXPECT_THAT(shown(), ElementsAre("2000000 Contract order 200 holds an open quantity that is no "
                                   "number; it was passed over"));
}

}  // namespace

namespace {

using namespace seed_orders;

TEST_F(SeedFiling, ALineInPoundsDrawsUnitsOfTheContractByTheLotsUnitWeight) {
  // L601 weighs 50 pounds a unit: 100 pounds are 2 units, 400 pounds 8 of which 5 are open.
  const struct {
    const char* pounds;
    texts open_after;
  } cases[] = {{"100", {"3"}}, {"400", {"-3"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pounds);
    const dma contract = contract_order("200", {"5"});
    start();
    type_order("C100", "L601", c.pounds);
    // Overwrites the unit after type_order(), so that the quantity typed counts as pounds.
    put_slot(wb(), um, "L");
    put_slot_link(wb(), cs, contract);
    file();
    wait_posted();
    EXPECT_EQ(open_of(contract), c.open_after);
    // Takes this case's messages away unchecked, so that the notice of an overdrawn line does not
    // carry over.
    shown();
  }
}

}  // namespace
