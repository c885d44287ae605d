// The seed-edition company that `mkcompany --demo --seed` makes: the edition's library and files,
// its order screen in the system library, its settings and its orders.
#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/multi_list.h"
#include "screen/prompt/screen_record.h"
#include "seed_orders/tests/seed_fixture.h"
#include "tests/support/processes.h"
#include "tools/screen_text/screen_library.h"

namespace {

using namespace seed_orders;

struct SeedCompany : seed_test {};

TEST_F(SeedCompany, TheEditionsFilesComeFromItsOwnLibrary) {
  EXPECT_TRUE(std::filesystem::exists(company + "/$GRLN$.LIB"));
  // The numbers are fixed here because the rest of the test opens files 44 and 46 by number.
  EXPECT_EQ(record::dadfil(db, "ZR"), 44);
  EXPECT_EQ(record::dadfil(db, "SEEDLOT"), 45);
  EXPECT_EQ(record::dadfil(db, "CONTRACT"), 46);
  // The program finds files by kind through this table, so it has to agree with the numbers the
  // dictionary gives by name.
  EXPECT_EQ(gbl().file_tables[db].of(file_kind::seed_lot).file_number.load(), 45);
  EXPECT_EQ(gbl().file_tables[db].of(file_kind::sales_contract).file_number.load(), 46);
  // The number index: 30 characters in capitals; the customer index ends with the status word.
  const unique_buf numbers(indexes::index_open(db, 44, seed_order::number_index));
  ASSERT_TRUE(numbers);
  EXPECT_EQ(descriptor_of(numbers.get()).key_length, 30);
  const unique_buf customers(indexes::index_open(db, 44, seed_order::customer_index));
  ASSERT_TRUE(customers);
  EXPECT_EQ(descriptor_of(customers.get()).key_length, 10);
  // A closed contract's key ends in 1.
  const unique_buf contract(record::rcalc(db, 46));
  field::fld_put(contract.get(), sales_contract::number, 1, "K1");
  field::fld_put_num(contract.get(), sales_contract::customer, 1, find(file_kind::name, "C100"));
  // The closed flag is set before the record is written, as the write is what builds the index key
  // examined below.
  field::fld_put_num(contract.get(), sales_contract::flags, 2, sales_contract::closed);
  ASSERT_NE(record::rcwrt(db, contract.get()), 0);
  const unique_buf contracts(indexes::index_open(db, 46, sales_contract::customer_index));
  ASSERT_TRUE(contracts);
  index_key key{};
  ASSERT_NE(record::ixstep(db, contracts.get(), key, 1), 0);
  // The customer's address fills the first sizeof(dma) bytes of the key, so this is the byte right
  // behind it, where the closed mark stands.
  EXPECT_EQ(key[sizeof(dma)], 1);
}

TEST_F(SeedCompany, TheLibraryHoldsTheSeedScreenAndTheMenuStartsIt) {
  const int library = dbselect::open_database("CORVANTA.LIB");
  ASSERT_NE(library, 0);
  const dma screen = screen_text::find_screen(library, "ZR");
  ASSERT_NE(screen, 0);
  const unique_buf stored(record::rcred(library, screen));
  EXPECT_EQ(field::fld_num(stored.get(), screen::screen_header::number, 2), 1060);
  // Counts the codes of prompt_codes that label some field of the screen. The break counts a code
  // once even if several fields carry it, so 121 is a number of codes and not of fields.
  int codes = 0;
  for (const std::string_view code : prompt_codes) {
    for (int n = 1; n <= 173; ++n) {
      if (field::fld_text(stored.get(), screen::screen_field::label_code, n) == code) {
        ++codes;
        break;
      }
    }
  }
  EXPECT_EQ(codes, 121);
  // The count alone would not notice two fields changing places, so some codes are also pinned to
  // their field numbers, from 9 up to the last field, 173.
  const std::pair<int, const char*> fixed[] = {{9, "ON"},  {10, "OD"}, {11, "NA"}, {24, "FL"},
                                               {62, "EU"}, {64, "CS"}, {72, "IN"}, {173, "TX"},
                                               {57, "ZB"}, {61, "LC"}, {78, "DE"}, {93, "TD"}};
  for (const auto& [n, code] : fixed) {
    EXPECT_EQ(field::fld_text(stored.get(), screen::screen_field::label_code, n), code) << n;
  }
  // The screen's list starts the module.
  EXPECT_THAT(field::fld_text(stored.get(), 3, 0), HasSubstr("63"));
  const unique_buf menu(
      record::rcred(library, screen_text::find_screen(library, "ACCOUNTINGMENU")));
  // The menu must name ZR and must not name SEEDORDER as well, so the two checks belong together.
  EXPECT_THAT(field::fld_text(menu.get(), 23, 0), HasSubstr("SCREEN  ) ZR"));
  EXPECT_THAT(field::fld_text(menu.get(), 23, 0), Not(HasSubstr("SEEDORDER")));
}

TEST_F(SeedCompany, TheSettingsAreTheEditions) {
  // The tool is run again into a directory of its own, so that the settings read are those
  // mkcompany wrote and not ones a fixture has changed.
  const std::string other = path_of("other");
  ASSERT_EQ(run_program({"mkcompany", "--demo", "--seed", other}).status, 0);
  const std::string settings = read_whole_file(other + "/SETTINGS.TXT");
  for (const char* line :
       {"INSTALL OPTIONS = 40000\n", "INSTALL OPTIONS2 = 80\n", "SEEDTAXRATE = 6\n",
        "NONSEEDTAXRATE = 5\n", "RIGHT 4,27 = 1FF\n", "[ORTEGA]\nRIGHT 4,27 = 101\nLSV = Y\n"}) {
    // The line end belongs to each text: "INSTALL OPTIONS2 = 80" would otherwise also be found in
    // a line ending in 800. The last text spans three lines and so ties its right, 101, to the
    // [ORTEGA] section.
    EXPECT_THAT(settings, HasSubstr(line));
  }
  EXPECT_THAT(settings, Not(HasSubstr("RIGHT 4,27 = 11F")));
}

TEST_F(SeedCompany, TheOrdersAreOfTheSeedLayoutWithTheirBackLinks) {
  const int file = order_file(db);
  std::vector<std::string> numbers;
  for (dma at = record::mlfirst(db, file); at != 0; at = record::mlget(db, at, 1)) {
    const unique_buf order(record::rcred(db, at));
    numbers.push_back(field::fld_text(order.get(), seed_order::number, 1));
  }
  // The order of the main list is not under test, so the numbers are sorted before they are
  // compared.
  std::ranges::sort(numbers);
  EXPECT_THAT(numbers, ElementsAre("6999", "7000", "7001"));  // no standard order or quote
  const unique_buf soy(record::rcred(db, find(file_kind::inventory, "SB-2950")));
  // The later order stands first among an item's links: 7001 at 1, 7000 at 2.
  EXPECT_EQ(field::fld_num(soy.get(), seed_item::order_links, 1), order("7001"));
  EXPECT_EQ(field::fld_num(soy.get(), seed_item::order_links, 2), order("7000"));
  EXPECT_EQ(field::fld_text(soy.get(), seed_item::unit_code, 1), "U");
  const unique_buf hybrid(record::rcred(db, find(file_kind::inventory, "CN-8120")));
  // Orders 6999 and 7000 both hold the hybrid, but a voided order keeps no link, which leaves one.
  EXPECT_EQ(field::fld_count_num(hybrid.get(), seed_item::order_links), 1);  // not the voided one
  const unique_buf name(record::rcred(db, find(file_kind::name, "C100")));
  EXPECT_EQ(field::fld_text(name.get(), 6, 1), "IA");
  // The counter of order numbers.
  start();
  // The counter has to stand behind the highest demo order, 7001, or a new order would take a
  // number in use.
  EXPECT_EQ(text(on), "7002");
}

}  // namespace
