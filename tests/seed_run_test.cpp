// The seed edition's order screen run by the host program from a key script, as `make demo` runs
// it: a new order, the stored orders stepped and listed for LARSEN, the salesman rule for
// ORTEGA, and an order's quantities, units, discounts and class checks typed and filed.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/acctutil/acctutil.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

// Prepares a demo company on disk and drives the host program over it as a child process, then
// judges the run by its exit status, its text output, the PNG files and, for filed orders, what
// dbtool reads back. The environment carries the user and edition to the child, so it is set
// before a start and cleared in the destructor. Tests that need other source records point company
// at a second directory before calling run, which reads that member for the script, the screen and
// the pictures.
struct SeedRuns : task_test {
  // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
  // does not allow.
  SeedRuns() : company(path_of("demo-seed")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", "--seed", company}).status, 0);
  }
  // The environment belongs to the whole test process, so a user left set here would carry over
  // into tests run later in it.
  ~SeedRuns() override {
    unsetenv("OMBRIX_USER");
    unsetenv("OMBRIX_SEED_EDITION");
  }

  program_result run(const char* user, const char* script) {
    const std::string copy = path_of(script);
    // The scripts name their pictures under demo-seed/, so a copy is rewritten to put them in this
    // test's company directory, where the tests look for them. The script in the source tree stays
    // as it is.
    write_whole_file(copy,
                     text::text_replace(read_whole_file(join(SOURCE_DIR, "/tools/demo/", script)),
                                        "png demo-seed/", join("png ", company, "/")));
    setenv("OMBRIX_USER", user, 1);
    setenv("OMBRIX_SEED_EDITION", "1", 1);
    return run_program({"ombrix", "--company", company, "--screen", "ZR", "--script", copy,
                        "--png-dir", company, "--timeout", "20"});
  }
  std::string company;
};

TEST_F(SeedRuns, ANewOrderShowsItsNumberAndTheDefaults) {
  const program_result result = run("LARSEN", "seed_new.script");
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string today = text::date_to_digits8(acctutil::today());
  // The s suffixes make the elements std::string like join's result; a braced list in a range-for
  // needs one common type. The leading blanks and closing newline matter in the match: "  9 ON 1"
  // cannot match inside "  69 ON 1", nor "= 7002\n" a longer number.
  for (const std::string& line :
       {"  4 @ 1 = Add:\n"s, "  9 ON 1 = 7002\n"s, join("  10 OD 1 = ", today, "\n"),
        "  20 SV 1 = OUR TRUCK\n"s, "  23 TE 1 = Net 30\n"s, "  41 AG 1 = 1200\n"s}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
}

TEST_F(SeedRuns, TheStoredOrdersAreSteppedAndListed) {
  const program_result result = run("LARSEN", "seed_browse.script");
  EXPECT_EQ(result.status, 0) << result.output;
  for (const std::string& line :
       {"list Date | Order No. | Name | Description\n"s, "  4 @ 1 = Select:\n"s,
        "  9 ON 1 = 7000\n"s, "  68 QO 1 = 10\n"s, "  83 UP 1 = 360640\n"s,
        "  34 PL 1 = {{b=checkmark,w.16,d.08}}\n"s, "  72 IN 1 = SB-2950.L601\n"s,
        "run: 1 screens, 0 workers, 0 failures\n"s}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // Status 0 alone would not show that the pictures were written, so the files are looked for by
  // name.
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZR.png")));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZR-7000.png")));
}

TEST_F(SeedRuns, AnotherSalesmansOrdersArePassedOver) {
  const program_result result = run("ORTEGA", "seed_salesman.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("message 2000000 At end of file - no more matches\n"));
  // Reaching 7002, the number a new order gets in the first test, shows that the script went on
  // after the end-of-file message.
  EXPECT_THAT(result.output, HasSubstr("  9 ON 1 = 7002\n"));
}

TEST_F(SeedRuns, QuantitiesUnitsAndDiscountsTypedByAClerkAreFiled) {
  const program_result result = run("LARSEN", "seed_quantities.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // The refused acres hold a capital letter O in second place, not a zero. In "\\x0D30" the
  // doubled backslash matches the escape as printed text; a single one would start a hex escape
  // that also swallows the 30.
  for (const std::string& line :
       {"message 4 Customer is NOT AUTHORIZED to purchase this product\n"s,
        "message 0 Including this order, customer has purchased\\x0D30 units of this product "
        "class this season\n"s,
        "message 44 \"1O00\" is not a number of acres\n"s, "list Discount Type\n"s,
        "run: 1 screens, 0 workers, 0 failures\n"s}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZR-quantities.png")));

  // The order as filed: its lines by their stored fields.
  const program_result shown =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ZR", "7002"});
  EXPECT_EQ(shown.status, 0) << shown.output;
  // Discounts are stored negative with four implied decimals and build on each other: 10 percent
  // of 42.0000 is 4.2000, filed as -42000, and the 5 percent is taken from the remaining 37.8000,
  // giving 1.8900 or -18900. In field 9, 30 and 45 add up to the 75 of entry 6.
  for (const std::string& line : {
           "text 9.3 = 9.31\n"s,  // 10 units of the soybean in PLS pounds at 0.931
           "text 35.3 = Y\n"s,  // the screen's check mark, stored as "Y"
           "text 54.3 = 9310\n"s,
           "text 22.3 = E\n"s, "text 5.3 = 50 LB BAG\n"s,  // unit digit 3
           "text 10.4 = EARLY PAY\n"s, "text 17.4 = -42000\n"s,  // 10 percent of 42.0000
           "text 10.5 = VOLUME\n"s, "text 17.5 = -18900\n"s,     // 5 percent of 37.8000
           "text 18.4 = N\n"s, "text 22.4 = E\n"s,
           "text 10.6 = FORAGE PASTURE MIX, DAIRY BLEND (15 acres)\n"s,
           "text 9.7 = 30\n"s, "text 9.8 = 45\n"s, "text 9.6 = 75\n"s, "text 37.1 = 1500\n"s,
       }) {
    EXPECT_THAT(shown.output, HasSubstr(line));
  }
}

TEST_F(SeedRuns, LinesAreCopiedFromTheCustomersOpenDocumentsAndFiled) {
  // The fixture's own company lacks the documents to copy from, so a second one is made with
  // --copy-sources. It must be assigned before run is called.
  company = path_of("demo-seed-copy");
  ASSERT_EQ(run_program({"mkcompany", "--demo", "--seed", "--copy-sources", company}).status, 0);
  const program_result result = run("LARSEN", "seed_copy.script");
  EXPECT_EQ(result.status, 0) << result.output;
  for (const std::string& line :
       {"list  | Order | Quantity | Description | Price\n"s,
        "| CT-100[Cnt] | 100.0000 | SOYBEAN PRAIRIE 2950 |   40.5000\n"s,
        "| 7200[Bkg] | 6.0000 | HYBRID X8120 |  215.0000\n"s, "| Q-7100 | 15.0000 |"s,
        "  marked 3\n"s, "list Contract | Customer | Date | Variety\n"s,
        "  1: SC-100 | Miller Family Farms | 01102026 |"s, "  9 ON 1 = 7002\n"s,
        "  64 CS 1 = CT-100\n"s, "  72 IN 2 = SB-2950.L601\n"s, "  68 QO 2 = 10\n"s,
        "  83 UP 2 = 360640\n"s, "  61 LC 2 = +\n"s, "  56 CC 1 = SC-100\n"s,
        "  23 TE 1 = NET 30\n"s, "run: 1 screens, 0 workers, 0 failures\n"s}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // The search covers the whole output, so these two keys may appear neither in a list nor in a
  // field.
  EXPECT_THAT(result.output, Not(HasSubstr("7098")));
  EXPECT_THAT(result.output, Not(HasSubstr("SC-101")));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZR-copied.png")));

  // The order keeps each line's source and the line's contract; CT-100 gave its 100 units and
  // names the order.
  const std::string database = join(company, "/COMPANY.DB");
  const program_result filed = run_program({"dbtool", "show", database, "ZR", "7002"});
  const program_result source = run_program({"dbtool", "show", database, "ZR", "CT-100"});
  const program_result contract = run_program({"dbtool", "show", database, "CONTRACT", "SC-100"});
  ASSERT_EQ(filed.status, 0) << filed.output;
  // Takes what follows the first " at " up to the end of the first line: in "X at 120\n" the match
  // is at 1 and the newline at 8, so 8 - 1 - 4 = 3 characters, "120". Without a match it gives an
  // empty string.
  const auto address_of = [](const std::string& shown) {
    const size_t at = shown.find(" at ");
    return at == std::string::npos ? std::string() : shown.substr(at + 4, shown.find('\n') - at - 4);
  };
  // Records are linked by address, not by key, which is why the source and contract are shown
  // first. The link to CT-100 is checked from both ends, here and in its field 13.1.
  EXPECT_THAT(filed.output, HasSubstr("number 15.1 = " + address_of(source.output) + "\n"));
  EXPECT_THAT(filed.output, HasSubstr("number 18.1 = " + address_of(contract.output) + "\n"));
  EXPECT_THAT(filed.output, HasSubstr("text 9.2 = 450.8\n"));  // the PLS line in pounds
  EXPECT_THAT(source.output, HasSubstr("text 9.1 = 0\n"));
  EXPECT_THAT(source.output, HasSubstr("number 13.1 = " + address_of(filed.output) + "\n"));
  EXPECT_EQ(run_program({"dbtool", "verify", database}).status, 0);
}

// The shipping site: the shipment number and the pallet tag of a new order, the weeds of L601, the
// tag document opened in the viewer from order 7000, and the purge of the closed order 6990.
TEST_F(SeedRuns, TheShippingSitesOrderDocumentsAndPurge) {
  company = path_of("demo-seed-site");
  ASSERT_EQ(run_program({"mkcompany", "--demo", "--seed", "--site-sources", company}).status, 0);
  const std::string settings = join(company, "/SETTINGS.TXT");
  // The site code has to be in the settings before the program starts.
  write_whole_file(settings, text::text_replace(read_whole_file(settings), "SITE CODE = DEMO",
                                                "SITE CODE = TOLVENMAR"));
  std::filesystem::create_directories(company + "/docs");
  write_whole_file(company + "/docs/TAG-L601.PDF", "%PDF-1.4\n");
  const std::string log = path_of("viewer.log");
  setenv("OMBRIX_VIEWER_LOG", log.c_str(), 1);
  setenv("OMBRIX_PROGRAM_DIR", join(SOURCE_DIR, "/tools/demo/programs").c_str(), 1);
  setenv("OMBRIX_USER", "LARSEN", 1);
  setenv("OMBRIX_SEED_EDITION", "1", 1);
  // Started directly rather than through run: this script is used unchanged, without --screen or
  // --png-dir, so the user and edition are set by hand above.
  const program_result result =
      run_program({"ombrix", "--company", company, "--script",
                   join(SOURCE_DIR, "/tools/demo/seed_site.script"), "--timeout", "20"});
  // The destructor does not clear these two, so they are removed as soon as the child has ended.
  unsetenv("OMBRIX_VIEWER_LOG");
  unsetenv("OMBRIX_PROGRAM_DIR");
  EXPECT_EQ(result.status, 0) << result.output;
  for (const std::string& line :
       {"  9 ON 1 = 7002\n"s, "  31 BI 1 = 06141410000070022\n"s, "  35 PT 1 = 1\n"s,
        "message 44 Lot contains the following weed(s), prohibited in...\\x0DField bindweed,MN"
        "\\rQuackgrass,IA\n"s,
        "  116 PDF 1 = TAG-L601\n"s}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // The viewer was started once, with the document's path as its one argument.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // The log may appear after the host program has ended, so the test waits for it, up to 60
  // seconds on a clock that time changes do not move.
  while (!std::filesystem::exists(log) && std::chrono::steady_clock::now() < until) {
    std::this_thread::yield();
  }
  ASSERT_TRUE(std::filesystem::exists(log));
  EXPECT_THAT(read_whole_file(log), EndsWith("/docs/TAG-L601.PDF\n"));

  const std::string database = join(company, "/COMPANY.DB");
  const program_result closed = run_program({"dbtool", "show", database, "ZR", "6990"});
  ASSERT_EQ(closed.status, 0) << closed.output;
  const size_t at = closed.output.find(" at ");
  // The address is taken while 6990 still exists; after the purge it can no longer be shown.
  // Finding it in lot L601 first gives the later check for its absence a meaning.
  const std::string address = closed.output.substr(at + 4, closed.output.find('\n') - at - 4);
  EXPECT_THAT(run_program({"dbtool", "show", database, "SEEDLOT", "L601"}).output,
              HasSubstr(" = " + address + "\n"));
  // A cut-off that is no date is refused before anything is read.
  const program_result refused = run_program({"ombrix", "--company", company, "--purge",
                                              "13/45/2025"});
  EXPECT_EQ(refused.status, 2);
  const program_result purged = run_program({"ombrix", "--company", company, "--purge",
                                             "12/31/2025"});
  EXPECT_EQ(purged.status, 0) << purged.output;
  // Since 6990 is purged here, the refused run before it left the order in place.
  EXPECT_THAT(purged.output, HasSubstr("{Purging sales order records...}\npurged 6990\n"));
  // Taking out the six-letter word shortens the output by 6 for one purged order; two would make
  // it 12. "Purging" does not count, as its case and ending differ.
  EXPECT_EQ(text::text_replace(purged.output, "purged", "").size(), purged.output.size() - 6);
  EXPECT_NE(run_program({"dbtool", "show", database, "ZR", "6990"}).status, 0);
  // The purge must also clear the lot's reference to the order, or it would point at a record that
  // is gone.
  EXPECT_THAT(run_program({"dbtool", "show", database, "SEEDLOT", "L601"}).output,
              Not(HasSubstr(" = " + address + "\n")));
  EXPECT_EQ(run_program({"dbtool", "verify", database}).status, 0);
}

}  // namespace
