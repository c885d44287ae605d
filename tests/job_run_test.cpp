// The job screen of the demo company run by the host program from its key scripts, as `make demo`
// runs them: a new job's start, a number refused, a new job typed and filed under its master,
// J1001 shown with its activity after the demo's time ticket was filed, and its labour billed from
// its billing page.
#include <filesystem>
#include <regex>

#include "common/index_key.h"
#include "common/timeticket_records.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/index/index.h"
#include "platform/string/key_compare.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/records.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

// Drives the job screen through the real programs: a fixture has mkcompany build a demo company
// for each test, a key script is passed to the host program, and the test judges what comes back.
// Evidence comes from the run's printed screen fields and messages, from dbtool's listing of the
// stored records and books, and from the pictures a script writes. The company path and the
// OMBRIX_USER variable are what the helpers share. Tests about activity or billing must file the
// demo's time ticket first, since their expected totals include it. Two tests also open the
// database themselves between runs to spoil a stored number, and close it again before the next
// program starts.
struct JobRuns : task_test {
  JobRuns() : company(path_of("company")) {
    // A constructor can't use ASSERT_EQ, which returns from the function, so a failed mkcompany is
    // recorded here and the test body still runs.
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    // The last argument replaces a value that is already set, so the user does not depend on who
    // runs the tests.
    setenv("OMBRIX_USER", "LARSEN", 1);
  }
  // The environment belongs to the whole test process, so the name is taken out again before
  // another fixture runs.
  ~JobRuns() override { unsetenv("OMBRIX_USER"); }

  // Starts directly on the job screen. A script that must begin elsewhere goes to run_program
  // without --screen, as the ticket and billing runs do.
  program_result run(const std::string& script) {
    return run_program({"ombrix", "--company", company, "--screen", "JOB", "--script", script,
                        "--timeout", "30"});
  }
  // Runs the script where it lies, with nothing replaced in it. A test whose script names a
  // picture under demo/ writes a changed copy first and calls run.
  program_result run_demo(const char* script) {
    return run(join(SOURCE_DIR, "/tools/demo/", script));
  }
  // The demo's time ticket filed, as `make demo` files it before the job's runs.
  program_result file_demo_ticket() {
    // Callers assert the status at once, because the figures they expect later depend on the filed
    // ticket.
    return run_program({"ombrix", "--company", company, "--script",
                        join(SOURCE_DIR, "/tools/demo/timeticket_file.script"), "--timeout", "60"});
  }
  // Only the output is handed back and the exit status is dropped, so a record that does not exist
  // is recognised by dbtool's text.
  std::string show(const char* number) {
    return run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "JOB", number}).output;
  }
  std::string company;
};

// Takes the day from the screen's own output, not from the clock, so expected dates match the day
// the program used. It gives an empty string when no eight-digit day was printed, which the caller
// must check.
std::string today_of(const std::string& output) {
  std::smatch found;
  return std::regex_search(output, found, std::regex("  2 @D 1 = ([0-9]{8})\n")) ? found[1].str()
                                                                                  : "";
}

TEST_F(JobRuns, ANewJobOpensWithTheCountersNumberAndToday) {
  const program_result result = run_demo("job_start.script");
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string today = today_of(result.output);
  ASSERT_FALSE(today.empty()) << result.output;
  // The plain literals are wrapped in std::string because a braced list in a range-for needs one
  // element type, and the last two entries are already strings after the concatenation.
  for (const std::string& line : {std::string("  4 @ 1 = Add:\n"), std::string("  7 NU 1 = J1003\n"),
                                  "  17 BD 1 = " + today + "\n", "  18 SD 1 = " + today + "\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
}

TEST_F(JobRuns, APlusInTheNumberIsRefusedAndNothingIsFiled) {
  const program_result result = run_demo("job_refusals.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("message 44 Plus is not allowed in the job number\n"));
  EXPECT_THAT(result.output, HasSubstr("box 410 0,0 ?Job number error\n"));
  // The refusal must hold in the database too: looking up the refused number finds no record.
  EXPECT_THAT(show("J1+2"), HasSubstr("No record has the key J1+2."));
}

TEST_F(JobRuns, ANewJobIsTypedAndFiledUnderItsMaster) {
  const std::string png = join(company, "/JOB.png");
  const std::string script = path_of("job_new.script");
  // The script is copied with its picture path changed, so the picture lands in this test's
  // company and not in a demo directory under the working directory.
  write_whole_file(script,
                   text::text_replace(read_whole_file(join(SOURCE_DIR, "/tools/demo/job_new.script")),
                                      "demo/JOB.png", png));
  const program_result result = run(script);
  EXPECT_EQ(result.status, 0) << result.output;
  // After the filing the screen offers a fresh job, and its number has moved on from J1003 to
  // J1004.
  EXPECT_THAT(result.output, HasSubstr("  4 @ 1 = Add:\n  7 NU 1 = J1004\n"));
  EXPECT_THAT(result.output, HasSubstr("run: 1 screens, 0 workers, 0 failures\n"));

  const std::string job = show("J1003");
  // dbtool prints a header value at three widths. 200000 does not fit in 16 bits, so that column
  // shows 200000 - 3 * 65536 = 3392, while 15000 reads the same in all three.
  for (const char* line : {"text 1.1 = J1003\n", "text 2.1 = Fence Line Spraying\n",
                           "text 3.1 = Both fence lines of the east pasture\n",
                           "text 3.2 = and the lane to the yard\n", "text 5.1 = NET 30\n",
                           "header -32 = 3392 (16 bits), 200000 (32 bits), 200000 (64 bits)\n",
                           "header -48 = 15000 (16 bits), 15000 (32 bits), 15000 (64 bits)\n"}) {
    EXPECT_THAT(job, HasSubstr(line));
  }
  // Record addresses are not fixed in the test, so the new job's address is read from the listing
  // and then compared with the link its master M100 holds.
  std::smatch at;
  ASSERT_TRUE(std::regex_search(job, at, std::regex("JOB J1003 at ([0-9]+)\n"))) << job;
  EXPECT_THAT(show("M100"), HasSubstr("number 18.1 = " + at[1].str() + "\n"));
  // Only the presence of these links is checked; their values are addresses.
  for (const char* link : {"number 1.1 = ", "number 6.1 = ", "number 10.1 = ", "number 20.1 = "}) {
    EXPECT_THAT(job, HasSubstr(link));
  }

  // The form as typed: the current prompt (the labour account after 1400) framed.
  ASSERT_TRUE(std::filesystem::exists(png));
  const gdi_handle bitmap = gfx::read_png(png);
  const dc_handle dc = gfx::create_surface_dc(bitmap);
  // Counts pure green pixels in an area of 129 by 25, both ends included. A frame one pixel thick
  // around its edge would have 304, so asking for more than 100 tells a frame from stray pixels
  // without fixing its exact outline.
  int framed = 0;
  for (int y = 258; y <= 282; ++y) {
    for (int x = 296; x <= 424; ++x) framed += gfx::GetPixel(dc, x, y) == gfx::RGB(0, 255, 0);
  }
  EXPECT_GT(framed, 100);
  // The DC was made on the bitmap, so it goes before the bitmap does.
  gfx::DeleteDC(dc);
  gfx::DeleteObject(bitmap);
}

TEST_F(JobRuns, TheDemoJobShowsItsActivityAndTheJobsList) {
  const program_result ticket = file_demo_ticket();
  ASSERT_EQ(ticket.status, 0) << ticket.output;
  const std::string png = join(company, "/JOB-activity.png");
  const std::string script = path_of("job_show.script");
  write_whole_file(script, text::text_replace(
                               read_whole_file(join(SOURCE_DIR, "/tools/demo/job_show.script")),
                               "demo/JOB-activity.png", png));
  const program_result result = run(script);
  EXPECT_EQ(result.status, 0) << result.output;
  // Amounts are in hundredths. The ticket's 1900 is 8.5 + 8 + 2.5 hours. The job's totals add up
  // the rows shown: 44113 + 12000 + 61000 = 117113, and 85500 + 15000 + 89000 = 189500. A change
  // to one row's figure must therefore change its total here as well.
  for (const char* line :
       {"  2: J1001 |  |  | Spring Spraying, Corn and soybean fields\n",
        "  4: J1100 |  | {{v4,b=checkmark,w.16,d.08}} | North Field Planting, , Seed Division\n",
        "  4 @ 1 = Select:\n", "  7 NU 1 = J1001\n", "  54 ZW 1 = 03/02/26-Anna Larsen\n",
        "  56 ZWH 1 = 1900\n", "  57 ZWC 1 = 44113\n", "  58 ZWA 1 = 85500\n", "  59 ZWB 1 = No\n",
        "  60 ZK 1 = 5000-Valley Crop Supply\n", "  62 ZKC 1 = 12000\n", "  63 ZKA 1 = 15000\n",
        "  65 GJ 1 = 2001-Inventory allocation\n", "  67 GJC 1 = 61000\n", "  68 GJA 1 = 89000\n",
        "  70 PO 1 = PO2003-Valley Crop Supply\n", "  71 POR 1 = {{c=black,bx14,12}}\n",
        "  43 AS 1 = 117113\n", "  44 AC 1 = 189500\n", "  45 AP 1 = 0\n",
        "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_TRUE(std::filesystem::exists(png));
}

// A ticket line's hours that read no number, and a purchase line whose entry number reads none:
// each is left out with one message naming its record, and the rest is shown.
TEST_F(JobRuns, ALineThatReadsNoNumberIsLeftOutAndItsRecordNamed) {
  const program_result ticket = file_demo_ticket();
  ASSERT_EQ(ticket.status, 0) << ticket.output;
  {
    const std::string path = join(company, "/COMPANY.DB");
    const int db = dbselect::open_database(path);
    ASSERT_NE(db, 0);
    // Finds a record's address by key: the number is put as text into the first key segment of the
    // file's index 1, and the exact entry is looked up. It returns a value, so it can't use ASSERT
    // itself; the result is judged when the record is read.
    const auto first_of = [&](std::string_view file, std::string_view number) {
      const unique_buf index(indexes::index_open(db, record::dadfil(db, file), 1));
      index_key key{};
      text::put_key_text(key.data(), descriptor_of(index.get()).key_segments()[0], number);
      return record::ixexac(db, index.get(), key);
    };
    const unique_buf job(record::rcred(db, first_of("JOB", "J1001")));
    ASSERT_NE(job, nullptr);
    // Overwrites one line of a text field in a stored record and writes it back, which gets a
    // value into the file without passing the screen's own checks. An ASSERT that fails here
    // leaves only the lambda, not the test.
    const auto damage = [&](dma address, int text_field, int line, std::string_view value) {
      const unique_buf held(record::rcredl(db, address));
      ASSERT_NE(held, nullptr);
      field::fld_put(held.get(), text_field, line, value);
      ASSERT_NE(record::rcwrt(db, held.get()), 0);
    };
    // The job's number field 7 holds the address of its time ticket, so the ticket is reached
    // through the job and needs no key.
    damage(static_cast<dma>(field::fld_num(job.get(), 7, 1)), 4, 1, "8.5x");
    damage(first_of("ZK", "5000"), 6, 2, "x");
    // Closed before the host program opens the same file in its own process.
    record::obxclose(db);
  }
  // Each display tells of the two records once.
  const std::string script = path_of("job_show.script");
  // The allowed texts stop at "reads no number" while the printed messages go on with "and is left
  // out", so the script names only the beginning of each message.
  write_whole_file(script,
                   join("allow 44 \"Time ticket 03/02/26-Anna Larsen: line 1 reads no number\"\n"
                        "allow 44 \"Purchase invoice 5000: line 2 reads no number\"\n",
                        text::text_replace(
                            read_whole_file(join(SOURCE_DIR, "/tools/demo/job_show.script")),
                            "demo/JOB-activity.png", join(company, "/JOB-activity.png"))));
  const program_result result = run(script);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("message 44 Time ticket 03/02/26-Anna Larsen: line 1 reads "
                                       "no number and is left out\n"));
  EXPECT_THAT(result.output,
              HasSubstr("message 44 Purchase invoice 5000: line 2 reads no number and is left "
                        "out\n"));
  EXPECT_THAT(result.output, HasSubstr("  54 ZW 1 = 03/02/26-Anna Larsen\n"));
  EXPECT_THAT(result.output, Not(HasSubstr("  56 ZWH 1 = 1900\n"))) << "its first line left out";
  EXPECT_THAT(result.output, Not(HasSubstr(" ZK 1 = "))) << "the purchase's one line left out";
  EXPECT_THAT(result.output, HasSubstr("  65 GJ 1 = 2001-Inventory allocation\n"));
}

// J1001's labour billed from its billing page as the demo bills it: the page lists the three
// labour lines, the purchase line and the allocation; the three labour lines are ticked and
// billed as invoice 1004, whose books hold nine line entries and the receivable and sum to 0;
// each ticket line is marked with the day and the invoice, the job lists the invoice, and the
// refreshed page shows the three lines billed and none ticked; the invoice screen opens on the
// invoice with its customer and lines.
TEST_F(JobRuns, TheDemoJobsLabourIsBilledFromItsBillingPage) {
  const program_result ticket = file_demo_ticket();
  ASSERT_EQ(ticket.status, 0) << ticket.output;
  const std::string png = join(company, "/JOB-billing.png");
  const std::string script = path_of("job_bill.script");
  write_whole_file(script, text::text_replace(
                               read_whole_file(join(SOURCE_DIR, "/tools/demo/job_bill.script")),
                               "demo/JOB-billing.png", png));
  const program_result result = run_program(
      {"ombrix", "--company", company, "--script", script, "--timeout", "60"});
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string labour_box = "{{c=black,bx14,12}}";
  // A billed line shows a light gray check mark on the same empty box; a ticked one shows the
  // plain check mark.
  const std::string billed_box = labour_box + "{{h-11,v3,b=checkmark_lightgray,w.16,d.08}}";
  // The question's $855.00 is 382.50 + 360.00 + 112.50, the three labour lines at 45 an hour. The
  // unit prices carry four decimals, so 45 appears as 450000.
  for (const std::string& line :
       {std::string("message 44 Job J1001 has open POs\n"),
        std::string("question 100600  Selected for this billing: $855.00\\x0D\\x0D[Q]uit, Enter "
                    "new billing amount or [Enter] without changing -> \n"),
        std::string("start ZB worker 1 parent JOB\n"), std::string("  152 BDT 1 = Invt\n"),
        std::string("  152 BDT 2 = Prch\n"), std::string("  152 BDT 3 = Labr\n"),
        std::string("  152 BDT 4 = Labr\n"), std::string("  152 BDT 5 = Labr\n"),
        std::string("  156 BHR 1 = 10\n"), std::string("  156 BHR 2 = 1\n"),
        std::string("  156 BHR 3 = 8.5\n"), std::string("  156 BHR 4 = 8\n"),
        std::string("  156 BHR 5 = 2.5\n"), "  159 BBL 1 = " + labour_box + "\n",
        "  159 BBL 2 = " + labour_box + "\n", "  159 BBL 3 = " + billed_box + "\n",
        "  159 BBL 4 = " + billed_box + "\n", "  159 BBL 5 = " + billed_box + "\n",
        std::string("  72 ZB 1 = 1004\n"), std::string("end ZB\n"),
        std::string("  28 ZB 1 = 1004\n"), std::string("  22 NM 1 = C100\n"),
        std::string("  103 QO 3 = 8.5\n  103 QO 4 = 8\n  103 QO 5 = 2.5\n"),
        std::string("  111 UP 3 = 450000\n  111 UP 4 = 450000\n  111 UP 5 = 450000\n"),
        std::string("run: 2 screens, 2 workers, 0 failures\n")}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // The comma matters: it ends the plain mark's name, so "b=checkmark_lightgray," of the billed
  // lines does not match.
  EXPECT_THAT(result.output, Not(HasSubstr("b=checkmark,"))) << "no line is left ticked";
  EXPECT_TRUE(std::filesystem::exists(png));

  const std::string database = join(company, "/COMPANY.DB");
  const std::string books =
      run_program({"dbtool", "books", database, "ZB", "1004"}).output;
  // Each labour line makes three entries: its amount on 4010, and its cost out of 1410 and into
  // 5010, which cancel. The 4010 entries come to -855.00, and the single 1200 entry of 855.00
  // brings the sum to zero.
  for (const char* line :
       {"   1 4010     -               -382.50 text 11.3\n",
        "   2 1410     -               -187.00 text 13.3\n",
        "   3 5010     -                187.00 text 12.3\n",
        "   4 4010     -               -360.00 text 11.4\n",
        "   5 1410     -               -176.00 text 13.4\n",
        "   6 5010     -                176.00 text 12.4\n",
        "   7 4010     -               -112.50 text 11.5\n",
        "   8 1410     -                -78.13 text 13.5\n",
        "   9 5010     -                 78.13 text 12.5\n",
        "  10 1200     -                855.00 text 15.1\n", "sum 0.00\n"}) {
    EXPECT_THAT(books, HasSubstr(line));
  }
  EXPECT_THAT(books, Not(HasSubstr("  11 ")));

  const std::string job = show("J1001");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(job, found, std::regex("number 17.1 = ([0-9]+)\n"))) << job;
  // Copied out because the next search overwrites the match.
  const std::string invoice = found[1].str();
  ASSERT_TRUE(std::regex_search(job, found, std::regex("number 7.1 = ([0-9]+)\n"))) << job;
  // The leading "@" has dbtool look the ticket up by address instead of by key.
  const std::string shown =
      run_program({"dbtool", "show", database, "TIMETICKET", "@" + found[1].str()}).output;
  ASSERT_TRUE(std::regex_search(shown, found, std::regex("text 25.1 = ([0-9]{8})\n"))) << shown;
  for (int line = 1; line <= 3; ++line) {
    EXPECT_THAT(shown, HasSubstr(join("text 25.", line, " = ", found[1].str(), "\n")));
    EXPECT_THAT(shown, HasSubstr(join("number 11.", line, " = ", invoice, "\n")));
  }
  // Looking invoice 1004 up by its number must lead to the same address that the job and the
  // ticket lines link to.
  EXPECT_THAT(run_program({"dbtool", "show", database, "ZB", "1004"}).output,
              HasSubstr(join("ZB 1004 at ", invoice, "\n")));
  EXPECT_EQ(run_program({"dbtool", "verify", database}).status, 0);
}

// The billing page's boxes and switches by the mouse: a click ticks a box and a second click on
// it unticks it, a key at a box switches nothing, a switch refills the page and the ticks come
// back, "Summary" ticks every line not billed. A ticket line whose billing amount reads no number
// is left out of the page with one message naming its ticket, so it cannot be ticked.
TEST_F(JobRuns, TheBillingPagesBoxesAndSwitchesTakeClicks) {
  const program_result ticket = file_demo_ticket();
  ASSERT_EQ(ticket.status, 0) << ticket.output;
  // Every run starts with these steps. The last click is at a fixed pixel position, so it depends
  // on the form's layout.
  const std::string opening =
      "allow 44 \"Job J1001 has open POs\"\nmenu \"Jobs\"\nclear\ntype \"J1001\"\nkey Enter\n"
      "click 400 553\n";
  const auto run_page = [&](const std::string& steps) {
    const std::string script = path_of("job_page.script");
    write_whole_file(script, opening + steps + "end\n");
    return run_program({"ombrix", "--company", company, "--script", script, "--timeout", "60"});
  };
  const std::string empty_box = "{{c=black,bx14,12}}";
  const std::string ticked_box = empty_box + "{{h-11,v3,b=checkmark,w.16,d.08}}";
  const auto box = [](int line, const std::string& text) {
    return join("  159 BBL ", line, " = ", text, "\n");
  };

  // Box 3 is ticked and stays so through the keys, box 4 is ticked and unticked, and box 5 is
  // ticked. The two clicks on LAR 1 switch labour off and on, so boxes 3 and 5 must come back
  // ticked after the refill.
  const program_result ticks = run_page(
      "click BBL 3\nkey Tab\nkey Enter\nclick BBL 4\nclick BBL 4\nclick BBL 5\nclick LAR 1\n"
      "click LAR 1\n");
  EXPECT_EQ(ticks.status, 0) << ticks.output;
  const std::string refilled = "message 44 Job J1001 has open POs\n";
  size_t refills = 0;
  // The open-orders message comes with each filling of the page, so counting it counts the
  // fillings.
  for (size_t at = ticks.output.find(refilled); at != std::string::npos;
       at = ticks.output.find(refilled, at + 1)) {
    ++refills;
  }
  EXPECT_EQ(refills, 3u) << "shown, switched off, switched on";
  for (const std::string& line :
       {box(1, empty_box), box(2, empty_box), box(3, ticked_box), box(4, empty_box),
        box(5, ticked_box), std::string("  152 BDT 5 = Labr\n"),
        std::string("  132 LAR 1 = {{b=circle,w.14,d.14}}{{v3,h-10.5,b=dot_green,w.08,d.08}}\n")}) {
    EXPECT_THAT(ticks.output, HasSubstr(line));
  }

  // A new process on the same company: the earlier run billed nothing, so all five lines can still
  // be ticked.
  const program_result all = run_page("click SA 1\n");
  EXPECT_EQ(all.status, 0) << all.output;
  for (int line = 1; line <= 5; ++line) EXPECT_THAT(all.output, HasSubstr(box(line, ticked_box)));
  EXPECT_THAT(all.output,
              HasSubstr("  135 SA 1 = {{c=black,bx16,14}}{{h-15,v4,b=checkmark,w.16,d.08}}\n"));

  {
    const std::string path = join(company, "/COMPANY.DB");
    const int db = dbselect::open_database(path);
    ASSERT_NE(db, 0);
    const unique_buf index(indexes::index_open(db, record::dadfil(db, "JOB"), 1));
    index_key key{};
    text::put_key_text(key.data(), descriptor_of(index.get()).key_segments()[0], "J1001");
    const unique_buf job(record::rcred(db, record::ixexac(db, index.get(), key)));
    ASSERT_NE(job, nullptr);
    const unique_buf held(record::rcredl(db, static_cast<dma>(field::fld_num(job.get(), 7, 1))));
    ASSERT_NE(held, nullptr);
    field::fld_put(held.get(), timeticket_record::job_amount, 1, "12.5x");
    ASSERT_NE(record::rcwrt(db, held.get()), 0);
    record::obxclose(db);
  }
  const program_result damaged = run_page(
      "allow 44 \"Time ticket 03/02/26-Anna Larsen: line 1 reads no number\"\nclick BBL 3\n");
  EXPECT_EQ(damaged.status, 0) << damaged.output;
  const std::string told =
      "message 44 Time ticket 03/02/26-Anna Larsen: line 1 reads no number and is left out\n";
  EXPECT_THAT(damaged.output, HasSubstr(told));
  for (const char* line : {"  152 BDT 3 = Labr\n", "  153 BLN 3 = 2\n", "  156 BHR 3 = 8\n",
                           "  152 BDT 4 = Labr\n", "  153 BLN 4 = 3\n"}) {
    EXPECT_THAT(damaged.output, HasSubstr(line));
  }
  EXPECT_THAT(damaged.output, Not(HasSubstr("  152 BDT 5 = ")));
  EXPECT_THAT(damaged.output, HasSubstr(box(3, ticked_box))) << "the next line takes its place";
}

}  // namespace
