#include "get/frame.h"
#include "get/super_help.h"
#include "platform/string/compare.h"
#include "tests/support/fixtures.h"

namespace {

using namespace get;

// What the help screen saw when it opened, and the record it hands back.
struct opened {
  std::string screen;
  int64_t lookup_code;
  dma handover;
};
// The runner is a plain function and can't reach the fixture, so it shares these two with the
// tests. The constructor resets them for each test.
std::vector<opened> screens_opened;
dma chosen = 0;

// Notes the state before it changes anything: the handover record seen here is the one the screen
// was opened on, not the one it returns. With chosen at 0 the screen closes without a choice.
void record_screen(PWS& opener, const std::string& name) {
  screens_opened.push_back({name, gbl().lookup_code, opener.handover_record});
  if (chosen) opener.handover_record = chosen;
}

class SuperHelp : public database_test {
 protected:
  SuperHelp() {
    names = define("NAME", 2, {"ID;0;1,8,20,U"});
    define("CUSTOMER", 3, {"Balance;0;-2,2,2"});
    ledger = define("GL", 6, {"Number;0;1,8,20,U"});
    items = define("INVENTORY", 8, {"Item number;0;1,8,20,U"});
    auxes = define("INVENTORYAUX", 9, {"Number, item, kind;0;1,8,20,U;2,11,8;-2,1,1"});
    payables = define("ZK", 13, {"A;0;3,8,20,U", "B;0;4,8,20,U", "C;0;5,8,20,U", "Number;0;1,8,20,U"});
    orders = define("PO", 14, {"Number;0;1,8,20,U"});
    links = define("LINK", 15, {"Party;0;2,11,8"});
    get::ini_G_get();
    task.dataset = static_cast<uint16_t>(db);
    task.data_record = record::rctmp();
    task.cur_prompt = 1;
    task.cur_line = 1;
    screens_opened.clear();
    chosen = 0;
    set_help_screen_runner(record_screen);

    customer = add_record(names, {"C100"});
    // C100 gets a link to a customer record and E100 gets none. That difference sends the customer
    // help for E100 to the Name screen instead.
    field_num(customer, 1, add_record(define_customer(), {}));
    employee = add_record(names, {"E100"});
    field_num(employee, 3, 0x1234);
    account = add_record(ledger, {"4010"});
    item = add_record(items, {"CORN"});
    other_item = add_record(items, {"WHEAT"});
    // Two lots share the number L1 under different items, so "CORN.L1" is found correctly just
    // when the owner is compared as well.
    lot = add_aux("L1", item);
    add_aux("L1", other_item);
  }
  ~SuperHelp() override {
    // The runner is taken out first, so no later help call ends up in this test's function. The
    // record pointer is cleared as the record is freed.
    set_help_screen_runner(nullptr);
    basecore::buf_free(std::exchange(task.data_record, nullptr));
    gbl().lookup_code = 0;
  }

  int define(const char* name, int number, const texts& indexes) {
    return dbselect::define_file(db, name, number, indexes);
  }
  // Takes the customer file's number from the file tables, so it is called after ini_G_get.
  int define_customer() { return gbl().file_tables[db].of(file_kind::customer).file_number; }

  // The texts go into fields 1, 2 and so on, in the first occurrence. An empty list writes a
  // record without fields, which field_num can fill afterwards.
  dma add_record(int file, const texts& fields) {
    unique_buf record(record::rcalc(db, file));
    for (size_t at = 0; at < fields.size(); ++at)
      field::fld_put(record.get(), static_cast<int>(at + 1), 1, fields[at]);
    return record::rcwrt(db, record.get());
  }
  void field_num(dma address, int number, int64_t value) {
    unique_buf record(record::rcredl(db, address));
    field::fld_put_num(record.get(), number, 1, value);
    record::rcwrt(db, record.get());
  }
  dma add_aux(const char* number, dma owner) {
    const dma address = add_record(auxes, {number});
    field_num(address, 2, static_cast<int64_t>(owner));
    return address;
  }

  // The help key on a prompt with this typed text and entry argument.
  void press_help(std::string_view typed, std::string_view argument = "") {
    text::copy_text(task.input_text, sizeof task.input_text, typed);
    text::copy_text(task.entry_arg, sizeof task.entry_arg, argument);
    task.last_key = 311;
  }
  std::string prompt_text() const { return field::fld_text(0, 1, 1); }
  dma prompt_number() const { return static_cast<dma>(field::fld_num(0, 1, 1)); }

public:
  int names = 0, ledger = 0, items = 0, auxes = 0, payables = 0, orders = 0, links = 0;
  dma customer = 0, employee = 0, account = 0, item = 0, other_item = 0, lot = 0;
};

TEST_F(SuperHelp, OpensTheScreenOfTheCodeOnTheRecordTheTypedTextFinds) {
  struct help_case {
    int32_t (*handler)();
    const char* typed;
    const char* screen;
    dma SuperHelp::*shown;  // null: none
  };
  // Upper and lower case don't matter in typed text, but part of a number such as "40" finds
  // nothing. A suffix after a dot is dropped when it leads nowhere: "4010.10" opens 4010, and
  // "CORN.L9" opens the item because it has no such lot.
  const help_case cases[] = {
      {shelp_gl, "4010", "GL", &SuperHelp::account},
      {shelp_gl, "4010.10", "GL", &SuperHelp::account},
      {shelp_gl, "40", "GL", nullptr},
      {shelp_name, "e100", "Name", &SuperHelp::employee},
      {shelp_name, "E1", "Name", nullptr},
      {shelp_cust, "C100", "AR", &SuperHelp::customer},
      {shelp_cust, "E100", "Name", &SuperHelp::employee},  // no customer part
      {shelp_emp, "E100", "Emp", &SuperHelp::employee},
      {shelp_inv, "CORN", "Inventory", &SuperHelp::item},
      {shelp_inv, "CORN.L1", "InventoryAux", &SuperHelp::lot},
      {shelp_inv, "CORN.L9", "Inventory", &SuperHelp::item},
      {shelp_inv, "", "Inventory", nullptr},
      {shelp_invaux, "L1", "InventoryAux", &SuperHelp::lot},
  };
  for (const help_case& each : cases) {
    SCOPED_TRACE(each.typed);
    screens_opened.clear();
    // The previous case leaves its record here, so it is cleared to keep it from passing for this
    // case's result.
    task.handover_record = 0;
    field::fld_put(0, 1, 1, "as typed");
    press_help(each.typed);
    each.handler();
    ASSERT_EQ(screens_opened.size(), 1u);
    EXPECT_EQ(screens_opened[0].screen, each.screen);
    // The code is 4 while the screen is open and back at 0 after the handler returns, whichever
    // handler ran.
    EXPECT_EQ(screens_opened[0].lookup_code, 4);
    EXPECT_EQ(screens_opened[0].handover, each.shown ? this->*each.shown : 0);
    // A screen that opened on a record leaves the prompt alone and keeps the record.
    EXPECT_EQ(prompt_text(), "as typed");
    EXPECT_EQ(task.handover_record, each.shown ? this->*each.shown : 0);
    EXPECT_EQ(gbl().lookup_code, 0);
  }
}

TEST_F(SuperHelp, HelpWordsAreExactAndOtherCodesOrNoHelpKeyOpenNothing) {
  const std::pair<const char*, const char*> words[] = {
      {"EMP", "Emp"}, {"INVAUX", "InventoryAux"}, {"TIMETICKET", "TimeTicket"}, {"QUOTE", "Quote"},
      {"emp", nullptr}, {"EMPLOYEE", nullptr}};
  for (const auto& [word, screen] : words) {
    screens_opened.clear();
    text::copy_text(task.input_text, sizeof task.input_text, word);
    // No help key is set, so the word alone opens the screen.
    task.last_key = 0;
    superhelp(static_cast<uint16_t>(db), help_code::by_help_word);
    if (screen) {
      ASSERT_EQ(screens_opened.size(), 1u) << word;
      EXPECT_EQ(screens_opened[0].screen, screen);
    } else {
      EXPECT_THAT(screens_opened, IsEmpty()) << word;
    }
  }
  screens_opened.clear();
  // Here the help key is pressed and a findable number typed, so the unknown codes are the one
  // thing that keeps a screen from opening.
  press_help("4010");
  superhelp(static_cast<uint16_t>(db), 19);
  superhelp(static_cast<uint16_t>(db), 0);
  task.last_key = 0;
  // Without the help key the exit code decides: 1 opens nothing, while 33 opens the screen just as
  // the key would.
  task.exit_code = 1;
  shelp_gl();
  EXPECT_THAT(screens_opened, IsEmpty());
  task.exit_code = 33;
  shelp_gl();
  EXPECT_THAT(screens_opened, SizeIs(1));
}

TEST_F(SuperHelp, ARecordChosenOnAnEmptyPromptIsWrittenBack) {
  chosen = account;
  // The part in brackets and the trailing blank are dropped, which leaves "Sales account" as the
  // text for the prompt. The record itself is stored as the prompt's number.
  press_help("", "[GL]Sales account ");
  // Leftovers from an earlier lookup. The screen must not see the old record, and both values have
  // to be zero at the end.
  gbl().lookup_result.store(0x1000);
  task.handover_record = 0x999;
  shelp_gl();
  ASSERT_THAT(screens_opened, SizeIs(1));
  EXPECT_EQ(screens_opened[0].handover, 0);
  EXPECT_EQ(prompt_text(), "Sales account");
  EXPECT_EQ(prompt_number(), account);
  EXPECT_TRUE(has_flag(task, value_changed));
  EXPECT_STREQ(task.input_text, "Sales account");
  EXPECT_TRUE(task.flag_word_6.has(0x400));
  EXPECT_EQ(task.handover_record, 0);
  EXPECT_EQ(gbl().lookup_result.bits(), 0u);
  EXPECT_EQ(gbl().lookup_code, 0);
  // The help key is used up, so the same key press can't open the screen a second time.
  EXPECT_EQ(task.last_key, 0);
}

TEST_F(SuperHelp, TheVendorWalkStopsOnTheInvoiceOfTheVendorLookedFor) {
  const dma first_vendor = 0x5000, second_vendor = 0x6000;
  std::vector<dma> invoices;
  // Both invoices carry the number INV7 and differ by vendor, which is reached in two steps: the
  // invoice holds the address of a link record, and the link record holds the vendor.
  for (const dma vendor : {first_vendor, second_vendor}) {
    const dma link = add_record(links, {});
    field_num(link, 2, static_cast<int64_t>(vendor));
    const dma invoice = add_record(payables, {"INV7"});
    field_num(invoice, 1, static_cast<int64_t>(link));
    invoices.push_back(invoice);
  }
  // Gives the walk a next number to stop on when no INV7 belongs to the vendor.
  add_record(payables, {"INV8"});
  const std::pair<dma, dma> walks[] = {
      {second_vendor, invoices[1]}, {first_vendor, invoices[0]}, {0x7777, 0}};
  for (const auto& [vendor, stop] : walks) {
    screens_opened.clear();
    // The vendor travels in the lookup code and is set again for each walk.
    gbl().lookup_code = static_cast<int64_t>(vendor);
    press_help("inv7");
    shelp_zkv();
    ASSERT_THAT(screens_opened, SizeIs(1));
    EXPECT_EQ(screens_opened[0].screen, "ZK");
    // The walk past the last invoice of the number stops on the next number's.
    if (stop) EXPECT_EQ(screens_opened[0].handover, stop);
    else EXPECT_NE(screens_opened[0].handover, invoices[0]);
  }
}

TEST_F(SuperHelp, AnyHelpTakesTheScreenFromTheLinkedRecordOrTheArgument) {
  const dma contract = add_record(orders, {"P1"});
  unique_buf record(record::rcredl(db, contract));
  // A text in field 78 is what makes P1 a grower contract; P2 has none and opens as an ordinary
  // order.
  field::fld_put(record.get(), 78, 1, "A5");
  record::rcwrt(db, record.get());
  const dma order = add_record(orders, {"P2"});
  struct any_case {
    dma linked;
    const char* typed;
    const char* argument;
    const char* screen;
    dma shown;
  };
  // An argument chooses the screen even when the linked record would suggest another one. Typed
  // text that finds a record wins over the link: with CORN linked and WHEAT typed, WHEAT is shown.
  // A number that isn't found, such as 4099, still opens the screen, but on no record.
  const any_case cases[] = {
      {contract, "", "", "GROWERCONTRACT", contract},
      {order, "", "", "PO", order},
      {order, "", "growercontract", "GROWERCONTRACT", order},
      {customer, "", "emp", "Emp", customer},
      {item, "WHEAT", "INVENTORY", "INVENTORY", other_item},
      {item, "", "", "Inventory", item},
      {0, "4010", "GL", "GL", account},
      {0, "4099", "GL", "GL", 0},
  };
  for (const any_case& each : cases) {
    SCOPED_TRACE(each.screen);
    screens_opened.clear();
    field::fld_put_num(0, 1, 1, static_cast<int64_t>(each.linked));
    press_help(each.typed, each.argument);
    shelp_any();
    ASSERT_THAT(screens_opened, SizeIs(1));
    EXPECT_EQ(screens_opened[0].screen, each.screen);
    EXPECT_EQ(screens_opened[0].handover, each.shown);
    // File lookups are silenced at most for the length of the call. The flag must also be off on
    // the path that opens nothing, as checked at the end.
    EXPECT_FALSE(gbl().run_flags.has(silent_file_lookups));
  }
  // A record of a file it does not know opens nothing.
  screens_opened.clear();
  field::fld_put_num(0, 1, 1, static_cast<int64_t>(add_record(links, {})));
  press_help("");
  shelp_any();
  EXPECT_THAT(screens_opened, IsEmpty());
  EXPECT_FALSE(gbl().run_flags.has(silent_file_lookups));
}

TEST_F(SuperHelp, ATimeTicketHelpWithoutARecordOpensNothing) {
  // A prompt number of 0 means no time ticket, so nothing opens. Any other number is handed to the
  // screen unchanged, as 0x4444 shows.
  field::fld_put_num(0, 1, 1, 0);
  press_help("");
  shelp_zw();
  EXPECT_THAT(screens_opened, IsEmpty());
  field::fld_put_num(0, 1, 1, 0x4444);
  press_help("");
  shelp_zw();
  ASSERT_THAT(screens_opened, SizeIs(1));
  EXPECT_EQ(screens_opened[0].screen, "TimeTicket");
  EXPECT_EQ(screens_opened[0].handover, 0x4444);
}

}  // namespace
