// The shipment number, the pallet tag, the prohibited weeds, the scale's weight and the small
// handlers of the seed order screen: freight terms, the void stamp, purchase orders, the end user,
// the quotation request and the attached PDF documents.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "get/name_lookup.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/scale.h"
#include "platform/basecore/documents.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/transcript.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/shipment.h"
#include "seed_orders/small_handlers.h"
#include "seed_orders/tests/filing_fixture.h"
#include "seed_orders/tests/seed_fixture.h"

namespace {

using namespace seed_orders;

TEST(ShipmentNumbers, PrefixOrderNumberAndCheckDigit) {
  // The number has 17 digits: the seven of the prefix, the order number in nine, and a check
  // digit. Short orders are filled with zeros on the left, and of long ones the last nine digits
  // are kept, so 12345678901 gives 345678901. The check digit weighs the digits 3, 1, 3 and so on
  // from the right: for 0614141 000012345 that is 3 x 23 + 9 = 78, and 2 more reaches the next
  // ten.
  const struct {
    const char *prefix, *order, *number;
  } made[] = {
      {"0614141", "12345", "06141410000123452"},
      {"0614141", "12345678901", "06141413456789012"},
      {"0614141", "7002", "06141410000070022"},
      {"0000000", "000000000", "00000000000000000"},
  };
  for (const auto& c : made) {
    const shipment_result result = shipment_number(c.prefix, c.order);
    EXPECT_EQ(result.number, c.number) << c.order;
    EXPECT_EQ(result.reason, "");
  }
  // The prefix must be exactly seven digits, no fewer and no more. A refusal gives an empty number
  // and a reason; a number made gives an empty reason.
  const struct {
    const char *prefix, *order, *reason;
  } refused[] = {
      {"061414", "12345", "the setting SHIPMENT PREFIX is not seven digits"},
      {"06141411", "12345", "the setting SHIPMENT PREFIX is not seven digits"},
      {"061414A", "12345", "the setting SHIPMENT PREFIX is not seven digits"},
      {"0614141", "12A45", "the order number 12A45 is not all digits"},
      {"0614141", "", "the order has no number"},
  };
  for (const auto& c : refused) {
    const shipment_result result = shipment_number(c.prefix, c.order);
    EXPECT_EQ(result.number, "") << c.prefix << " " << c.order;
    EXPECT_EQ(result.reason, c.reason);
  }
}

// Both settings are in the file before the start, so the new order already has its shipment number
// when a test begins.
struct SeedSite : seed_test {
  void SetUp() override { begin("SITE CODE = TOLVENMAR\nSHIPMENT PREFIX = 0614141\n"); }
  void begin(std::string_view installation) {
    settings(installation);
    start();
    shown();
    take_recorded_calls();
  }
  // Writes the state into the stored name record and returns the same text; it does not read what
  // was there.
  std::string state_of(dma name, std::string_view state) {
    change(name, [&](buf_block* r) { field::fld_put(r, get::name_field::state, 1, state); });
    return std::string(state);
  }
};

TEST_F(SeedSite, ANewOrderAndATypedNumberGetTheShipmentNumber) {
  // The start gives the new order the number 7002 and makes the shipment number from it.
  EXPECT_EQ(text(on), "7002");
  EXPECT_EQ(text(bi), "06141410000070022");
  EXPECT_EQ(make_shipment_number(task), "");
  put_slot(wb(), on, "70A2");
  EXPECT_EQ(make_shipment_number(task), "the order number 70A2 is not all digits");
  // A refusal empties the prompt, so the number made for 7002 does not stay beside an order number
  // it does not belong to.
  EXPECT_EQ(text(bi), "");
  begin("SITE CODE = TOLVENMAR\nSHIPMENT PREFIX = 614141\n");
  EXPECT_EQ(text(bi), "");
}

TEST_F(SeedSite, ATypedOrderNumberGetsItsShipmentNumber) {
  enter(on, "12345");
  // The handler is named in full because the fixture has a member order of its own, which looks up
  // a stored order.
  seed_orders::order();
  EXPECT_EQ(text(bi), "06141410000123452");
  shown();
}

// Filing makes the shipment number of the number the order is filed under, and tells once when
// none can be made.
struct SeedSiteFiling : SeedFiling {};

TEST_F(SeedSiteFiling, FilingStoresTheShipmentNumberOrSaysWhyNot) {
  // The first row expects the number made from 7002, the first one a fresh company gives out, so
  // it has to stay first. Each row files one more order in the same company.
  const struct {
    const char* prefix;
    const char* stored;
    texts told;
  } cases[] = {
      {"0614141", "06141410000070022", {}},
      {"061414", "",
       {"800 Shipment number not made: the setting SHIPMENT PREFIX is not seven digits"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    settings(join("SITE CODE = TOLVENMAR\nSHIPMENT PREFIX = ", c.prefix, "\n"));
    start();
    shown();
    // Kept before filing, as the stored order is looked up by it afterwards.
    const std::string number = text(on);
    type_order("C100", "L601", "4");
    // A wrong value is put in on purpose: filing must replace it with the new number, or with
    // nothing when none can be made.
    put_slot(wb(), bi, "STALE");
    file();
    // The stored fields are read only after the posting has finished.
    wait_posted();
    EXPECT_EQ(stored_text(number, seed_order::bi), c.stored);
    texts told = shown();
    // Filing may tell other things as well; only the shipment messages are compared.
    std::erase_if(told, [](const std::string& m) { return !m.starts_with("800 Shipment"); });
    EXPECT_EQ(told, c.told);
    quit();
    shown();
  }
}

TEST_F(SeedSite, ThePalletTagButtonShowsTheNextTag) {
  ASSERT_TRUE(docnumber::store_doc_number(db, seed_order::counter_file,
                                          seed_order::pallet_counter, 0, "", "106141410000000451"));
  // Cleared first, so that the flag checked below can only come from the button.
  clear_flag(task, data_changed);
  GetPalletTagNumber();
  EXPECT_EQ(text(pt), "106141410000000451");
  EXPECT_TRUE(has_flag(task, data_changed));
  GetPalletTagNumber();  // showing it takes nothing
  EXPECT_EQ(text(pt), "106141410000000451");
}

TEST_F(SeedSite, ProhibitedWeedsOfTheLotForTheCustomersState) {
  const unique_buf stored(record::rcred(db, order("7000")));
  const dma l601 = field::fld_num(stored.get(), seed_order::lot, 1);
  change(l601, [](buf_block* r) {
    // Against IA only Quackgrass counts: Field bindweed is for another state, the mark R of Wild
    // oats is not a prohibition, and Dodder's state is in small letters. Dodder does count when no
    // state is given, since its mark begins with P.
    const char* weeds[][3] = {{"Field bindweed", "MN", "P"},
                              {"Quackgrass", "IA", "P"},
                              {"Wild oats", "IA", "R"},
                              {"Dodder", "ia", "Prohibited"}};
    for (int k = 1; k <= 4; ++k) {
      field::fld_put(r, seed_lot::weed_name, k, weeds[k - 1][0]);
      field::fld_put(r, seed_lot::weed_state, k, weeds[k - 1][1]);
      field::fld_put(r, seed_lot::weed_mark, k, weeds[k - 1][2]);
    }
  });
  const dma c100 = find(file_kind::name, "C100"), c200 = find(file_kind::name, "C200");
  state_of(c100, "IA");
  state_of(c200, "");
  // The heading ends in a real carriage return, while the weeds are joined by a backslash and the
  // letter r, two characters. The expected texts below have to keep that difference.
  const std::string heading = "44 Lot contains the following weed(s), prohibited in...\r";

  clear_flag(task, goto_prompt);
  EXPECT_EQ(check_prohibited(l601, c100), 1);
  // States compare as texts do, case and all.
  EXPECT_THAT(shown(), ElementsAre(heading + "Quackgrass,IA"));
  EXPECT_TRUE(has_flag(task, goto_prompt));

  EXPECT_EQ(check_prohibited(l601, c200), 1);  // no state: every state's
  EXPECT_THAT(shown(), ElementsAre(heading + "Field bindweed,MN\\rQuackgrass,IA\\rDodder,ia"));
  state_of(c200, "NE");
  clear_flag(task, goto_prompt);
  // No weed is listed for NE, so the result is 0 and the cursor is not held.
  EXPECT_EQ(check_prohibited(l601, c200), 0);
  EXPECT_FALSE(has_flag(task, goto_prompt));
  // An empty lot link is passed over with 0. The next call gives a name record in place of a lot,
  // which also returns 0 but is told as a file mismatch.
  EXPECT_EQ(check_prohibited(0, c100), 0);
  EXPECT_EQ(check_prohibited(c100, c100), 0);  // a link that is no lot
  EXPECT_THAT(shown(), Contains(HasSubstr("File mismatch")));
}

TEST_F(SeedSite, AllOfALongWeedListIsTold) {
  const unique_buf stored(record::rcred(db, order("7000")));
  const dma l601 = field::fld_num(stored.get(), seed_order::lot, 1);
  change(l601, [](buf_block* r) {
    // Twelve entries with their separators come to 349 characters without the heading, so a
    // message cut at 300 would lose its end. Customer 0 has no state, so all twelve are listed.
    for (int k = 1; k <= 12; ++k) {
      field::fld_put(r, seed_lot::weed_name, k, join("Prohibited weed number ", k));
      field::fld_put(r, seed_lot::weed_state, k, "MN");
      field::fld_put(r, seed_lot::weed_mark, k, "P");
    }
  });
  EXPECT_EQ(check_prohibited(l601, 0), 1);
  const texts told = shown();
  // The list must arrive as one message. ASSERT stops the test here when there is none, before
  // told[0] is read.
  ASSERT_THAT(told, SizeIs(1));
  EXPECT_THAT(told[0], HasSubstr("Prohibited weed number 1,MN\\rProhibited weed number 2,MN"));
  EXPECT_THAT(told[0], EndsWith("Prohibited weed number 12,MN"));
  EXPECT_GT(told[0].size(), 300u);
}

TEST_F(SeedSite, FreightTermsFromTheShortcuts) {
  const dma c100 = find(file_kind::name, "C100");
  // {S} gives the customer's name and {C} the ship-to's, each with a fixed word when the link is
  // 0. {P} has one fixed text. An unknown letter only loses its braces, and text without braces
  // stays as typed.
  const struct {
    dma customer, ship_to;
    const char *typed, *terms;
  } cases[] = {
      {0, 0, "{S}", "Shipper"},
      {c100, 0, "{S}", "Miller Family Farms"},
      {0, 0, "{C}", "Consignee"},
      {0, c100, "{C}", "Miller Family Farms"},
      {0, 0, "{P}", "PP & Add"},
      {0, 0, "{X}", "X"},
      {0, 0, "Collect", "Collect"},
  };
  for (const auto& c : cases) {
    // Both links are written in every row, so that a 0 removes the one the last row set.
    put_slot_link(wb(), na, c.customer, 1);
    put_slot_link(wb(), st, c.ship_to, 1);
    enter(ft, c.typed);
    FreightPaidBy();
    EXPECT_EQ(text(ft), c.terms) << c.typed;
  }
}

TEST_F(SeedSite, APurchaseOrderReferenceNamesItsVendor) {
  const int file = gbl().file_tables[db].of(file_kind::purchase_order).file_number;
  ASSERT_GT(file, 0);
  const dma v100 = find(file_kind::name, "V100");
  buf_block* const made = record::rcalc(db, file);
  field::fld_put(made, 1, 1, "PO-77");
  // The same field holds the order's number as text and the vendor's link as a number; the handler
  // needs both to show the vendor's name.
  field::fld_put_num(made, 1, 1, v100);
  const dma address = record::rcwrtd(db, made);
  ASSERT_NE(address, 0);

  enter(po_ref, "PO-77");
  seed_orders::po();
  EXPECT_EQ(text(po_ref), "PO-77, Prairie Seed Growers");
  // The link goes to the purchase order itself, not to its vendor.
  EXPECT_EQ(link(po_ref), address);
  enter(po_ref, "PO-78");
  seed_orders::po();
  EXPECT_EQ(text(po_ref), "PO-78");
  // An unknown number keeps its text but drops the link left by PO-77.
  EXPECT_EQ(link(po_ref), 0);
}

TEST_F(SeedSite, TheEndUserIsCarriedDownALine) {
  const dma c200 = find(file_kind::name, "C200");
  put_slot_link(wb(), eu, c200, 1);
  put_slot(wb(), eu, "C200", 1);
  put_slot_link(wb(), eu, c200, 2);
  put_slot(wb(), eu, "C200", 2);
  task.cur_line = 3;
  EnterEndUser();
  EXPECT_EQ(link(eu, 3), c200);
  EXPECT_EQ(text(eu, 3), "C200");
  // Line 1, and a line whose line above has none, change nothing.
  put_slot_link(wb(), eu, 0, 1);
  put_slot(wb(), eu, "", 1);
  task.cur_line = 1;
  EnterEndUser();
  EXPECT_EQ(link(eu, 1), 0);
  put_slot_link(wb(), eu, c200, 1);
  task.cur_line = 5;
  EnterEndUser();
  EXPECT_EQ(link(eu, 5), 0);
}

TEST_F(SeedSite, SetQuoteOpensTheNextOrderAsAQuotation) {
  EXPECT_EQ(SetQuote(), 1);
  // The request waits in a global until the next start takes it. That start sets it back to 0, so
  // the order after it is an ordinary one.
  EXPECT_EQ(gbl().quote_mode_request.load(), 1);
  start();
  EXPECT_EQ(wb().quotation_mode, 1);
  EXPECT_EQ(gbl().quote_mode_request.load(), 0);
  shown();
}

TEST_F(SeedSite, TheVoidStampByTheHostsVersion) {
  show_order("6999");
  wb().void_shown = 1;
  // On 6.1 the stamp is finished within the call, and both stamp flags end up clear.
  gbl().host_version_major = 6;
  gbl().host_version_minor = 1;
  set_flag(task, stamp_wanted);
  say_void();
  EXPECT_FALSE(has_flag(task, stamp_wanted));
  EXPECT_FALSE(has_flag(task, stamp_drawing));
  EXPECT_EQ(wb().void_stamped, 1);
  // Reset so that the second call has to set it again by itself.
  wb().void_stamped = 0;
  gbl().host_version_major = 5;  // 5.1: drawn in memory of its own
  set_flag(task, stamp_wanted);
  say_void();
  // On 5.1 the request stays set after the call, though the block already counts as stamped.
  EXPECT_TRUE(has_flag(task, stamp_wanted));
  EXPECT_EQ(wb().void_stamped, 1);
  // The version is global and the fixture does not reset it, so it is put back here for later
  // tests.
  gbl().host_version_major = gbl().host_version_minor = 0;
  shown();
}

// The scale on a pseudo-terminal that the station's "SCALE PORT" names.
struct SeedScale : SeedSite {
  void SetUp() override {
    SeedSite::SetUp();
    // The test holds the master end and plays the scale; O_NOCTTY keeps the terminal from becoming
    // the controlling one of the test process.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The other end can be opened only after grantpt and unlockpt, so both come before its name is
    // stored as the port.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    ASSERT_TRUE(acctutil::put_station_setting("SCALE PORT", ptsname(master)));
    soybean = find(file_kind::inventory, "SB-2950");
    const unique_buf stored(record::rcred(db, order("7000")));
    l601 = field::fld_num(stored.get(), seed_order::lot, 1);
  }
  void TearDown() override {
    acctutil::put_station_setting("SCALE PORT", "");
    // TearDown also runs when SetUp failed; master is then still -1 if no terminal was opened.
    if (master >= 0) close(master);
  }
  void scale_sends(std::string_view line) {
    // The line is sent before the weighing starts and waits in the terminal until GetWeight reads
    // it.
    ASSERT_EQ(write(master, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  void weigh(std::string_view unit) {
    put_slot_link(wb(), in, soybean, 1);
    put_slot_link(wb(), in, l601, 1, 1);
    put_slot(wb(), um, unit, 1);
    enter(qo, "");
    // enter clears the last key, so the scale key is set after it.
    task.last_key = scale_key;
    clear_flag(task, data_changed);
    GetWeight();
  }
  int master = -1;
  dma soybean = 0, l601 = 0;
};

TEST_F(SeedScale, AWeightIsTakenIntoTheLinesUnit) {
  scale_sends("  125.00 LB\r\n");
  weigh("U");  // L601 weighs 50 lb a unit
  // 125 lb at 50 lb a unit is 2.5 units. The typed text has to change along with the prompt, since
  // it still holds the empty entry.
  EXPECT_EQ(text(qo), "2.5");
  EXPECT_EQ(std::string(task.input_text), "2.5");
  EXPECT_EQ(text(um), "U");
  EXPECT_TRUE(has_flag(task, data_changed));
  EXPECT_TRUE(has_flag(task, weight_taken));
  EXPECT_TRUE(has_flag(task, goto_prompt));

  scale_sends("100\r\n");  // no unit: pounds
  weigh("U");
  EXPECT_EQ(text(qo), "2");
  scale_sends("12.5 LB\r\n");  // an empty unit takes the scale's
  weigh("");
  EXPECT_EQ(text(qo), "12.5");
  EXPECT_EQ(text(um), "L");
  scale_sends("12.5\r\n");  // neither names one: it stays empty
  weigh("");
  EXPECT_EQ(text(qo), "12.5");
  EXPECT_EQ(text(um), "");
}

TEST_F(SeedScale, OtherKeysTakeNothing) {
  put_slot(wb(), qo, "7", 1);
  enter(qo, "7");
  // 13 is the Enter key. The handler must leave the quantity alone and not hold the cursor.
  task.last_key = 13;
  GetWeight();
  EXPECT_EQ(text(qo), "7");
  EXPECT_FALSE(has_flag(task, goto_prompt));

  std::string weight, unit;
  // Blanks in front are skipped, the weight keeps its text with the last zero, and the unit is cut
  // to its first letter. A line without a number is refused.
  EXPECT_TRUE(acctutil::parse_scale_line("  12.50 LB", &weight, &unit));
  EXPECT_EQ(weight, "12.50");
  EXPECT_EQ(unit, "L");
  EXPECT_FALSE(acctutil::parse_scale_line("ERR", &weight, &unit));
}

TEST_F(SeedScale, ASilentScaleHoldsTheCursor) {
  put_slot(wb(), qo, "7", 1);
  enter(qo, "7");
  task.last_key = scale_key;
  // No bytes were sent, so the handler has to give up by itself. It keeps the old 7, marks nothing
  // as changed and stays on the prompt for another try.
  GetWeight();
  EXPECT_EQ(text(qo), "7");
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_FALSE(has_flag(task, data_changed));
}

// The PDF prompt with a recording viewer in the program directory.
struct SeedPdf : SeedSite {
  void SetUp() override {
    SeedSite::SetUp();
    programs = company + "/programs";
    std::filesystem::create_directories(programs);
    std::filesystem::create_directories(company + "/docs");
    // The viewer is a script that logs the number of its arguments and each one in brackets. It
    // writes to a second file and renames it, so the log is complete as soon as it can be seen.
    write_whole_file(programs + "/showdoc",
                     "#!/bin/sh\n"
                     "log=\"$(dirname \"$0\")/viewer.log\"\n"
                     "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$log.part\"\n"
                     "mv \"$log.part\" \"$log\"\n");
    ::chmod((programs + "/showdoc").c_str(), 0755);
    ::setenv("OMBRIX_PROGRAM_DIR", programs.c_str(), 1);
    gbl().pdf_folder = company + "/docs";
    gbl().pdf_viewer = "showdoc";
    gbl().data_root = company + "/";
    gbl().data_folder = "";
  }
  void TearDown() override {
    ::unsetenv("OMBRIX_PROGRAM_DIR");
    // These values are global to the process and would otherwise point later tests to this
    // company.
    gbl().pdf_folder = gbl().pdf_viewer = gbl().data_root = "";
  }
  std::string viewed() const {
    const std::string log = programs + "/viewer.log";
    // The viewer runs as a process of its own, so its log may come later than the handler's
    // return. The wait ends after 60 seconds with an empty text. Removing the log makes the next
    // call wait for a new one.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(log) && std::chrono::steady_clock::now() < until) {
      std::this_thread::yield();
    }
    const std::string seen = std::filesystem::exists(log) ? read_whole_file(log) : "";
    std::filesystem::remove(log);
    return seen;
  }
  void open_line(std::string_view name) {
    enter(pdf, name);
    // Set after enter, which leaves exit code 1, and with that the handler opens nothing.
    task.exit_code = exit_open;
    PDF();
  }
  std::string programs;
};

TEST_F(SeedPdf, ANameIsLookedForInThePdfFolderThenInTheDataPlace) {
  write_whole_file(company + "/docs/tag.PDF", "%PDF-1.4\n");
  write_whole_file(company + "/field plan; \"2\".pdf", "%PDF-1.4\n");
  // The name has no extension and is found as tag.PDF in the folder for PDF files.
  open_line("tag");
  EXPECT_EQ(viewed(), join("1\n[", company, "/docs/tag.PDF]\n"));
  // Blanks, a semicolon and quotes must reach the viewer as part of one argument; the logged count
  // of 1 shows that no shell has split the name.
  open_line("field plan; \"2\".pdf");
  EXPECT_EQ(viewed(), join("1\n[", company, "/field plan; \"2\".pdf]\n"));
  open_line(company + "/docs/tag.PDF");
  EXPECT_EQ(viewed(), join("1\n[", company, "/docs/tag.PDF]\n"));
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(SeedPdf, TheRefusals) {
  write_whole_file(company + "/docs/tag.PDF", "%PDF-1.4\n");
  // A directory with a fitting name must not pass for a document.
  std::filesystem::create_directories(company + "/docs/folder.PDF");
  const struct {
    const char *name, *viewer, *message;
  } cases[] = {
      {"missing", "showdoc", "4 PDF file not found"},
      {"folder", "showdoc", "4 PDF file not found"},
      {"tag", "", "44 No program is set to open DOCS/tag.PDF (PDF VIEWER)"},
      {"tag", "absent", "44 No program is set to open DOCS/tag.PDF (PDF VIEWER)"},
  };
  for (const auto& c : cases) {
    gbl().pdf_viewer = c.viewer;
    open_line(c.name);
    std::string expected = c.message;
    // The table cannot hold the company's path, which is known only at run time, so DOCS is
    // replaced by it here.
    if (const size_t at = expected.find("DOCS"); at != std::string::npos) {
      expected.replace(at, 4, company + "/docs");
    }
    EXPECT_THAT(shown(), ElementsAre(expected)) << c.name;
  }
  // An empty line, or another exit code, does nothing.
  open_line("");
  enter(pdf, "tag");
  task.exit_code = 1;
  PDF();
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(programs + "/viewer.log"));
}

TEST_F(SeedPdf, AChosenFileBecomesANewLine) {
  write_whole_file(company + "/docs/chosen.PDF", "%PDF-1.4\n");
  put_slot(wb(), pdf, "first", 1);
  enter(pdf, "first", 1);
  task.prev_prompt = prompt(pdf);
  task.exit_code = exit_enter;
  // The choose key is set after enter has cleared the last key.
  task.last_key = choose_key;
  // The answer is laid ready before the handler asks, as no one is there to choose a file.
  error::script_answer("Choose a file", company + "/docs/chosen.PDF");
  PDF();
  EXPECT_EQ(text(pdf, 1), company + "/docs/chosen.PDF");
  EXPECT_EQ(text(pdf, 2), "first");
  EXPECT_THAT(shown(), ElementsAre("200 Choose a file"));
}

}  // namespace
