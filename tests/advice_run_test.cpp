// The recommendation screen of the demo company run by the host program from a key script, as
// `make demo` runs it: a new recommendation on the crop MILLER-N80-CORN filed, net acres out of
// range, the crops it refuses, and a user without the right.
#include <filesystem>

#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

// Builds a fresh demo company with mkcompany before each test, then lets the host program play a
// key script against the ADVICE screen as a chosen user. The checks take two paths: the text that
// the run prints, and the records that dbtool reads back from COMPANY.DB in the same directory.
// The literal numbers rest on the demo data, where recommendation 1001 is already filed and 1002
// is the next to be given. A test that plays two scripts plays them on the same company, so the
// second sees what the first stored.
struct AdviceRuns : task_test {
  AdviceRuns() : company(path_of("company")) {
    // EXPECT_ is used because an ASSERT_ returns from its function, which a constructor does not
    // allow. A failed build is recorded and the test body still runs.
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  // The user that run() sets lives in the environment of the test process, so it is taken out
  // again before another test can inherit it.
  ~AdviceRuns() override { unsetenv("OMBRIX_USER"); }

  // Sets the user with overwrite on, so a test may call this again with another user. The pictures
  // go to the company directory, which is why the tests look for ADVICE.png beside COMPANY.DB.
  program_result run(const char* user, const char* script) {
    setenv("OMBRIX_USER", user, 1);
    return run_program({"ombrix", "--company", company, "--screen", "ADVICE", "--script",
                        join(SOURCE_DIR, "/tools/demo/", script), "--png-dir", company, "--timeout",
                        "20"});
  }
  std::string company;
};

TEST_F(AdviceRuns, ARecommendationIsFiledAndTheNextComes) {
  const program_result result = run("LARSEN", "advice_file.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // The screen at its end: the next recommendation, with the remembered dates.
  for (const char* line : {"  4 @ 1 = Add:\n", "  13 IN 1 = 1003\n", "  43 AD 1 = 06152026\n",
                           "  36 DN 1 = 06152026\n", "  36 DN 4 = 06152026\n", "  cursor 14 1\n",
                           "run: 1 screens, 0 workers, 0 failures\n"}) {
    // The closing newline in each literal pins the whole value: "1003\n" would not match a field
    // that holds 10031.
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // The next recommendation starts without a crop, so the crop just filed must not be carried over
  // as the remembered dates are. No question may appear either, since filing leaves nothing
  // unsaved to ask about.
  EXPECT_THAT(result.output, Not(HasSubstr("  14 CR 1 =")));
  EXPECT_THAT(result.output, Not(HasSubstr("question")));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ADVICE.png")));

  // What the screen had is stored: the crop brought the people, the acres and the coverage, the
  // method "G", bloom "Y" the application note and the flag.
  const std::string database = join(company, "/COMPANY.DB");
  const program_result filed = run_program({"dbtool", "show", database, "ADVISORY", "1002"});
  EXPECT_EQ(filed.status, 0) << filed.output;
  const std::string crop =
      run_program({"dbtool", "show", database, "CROP", "MILLER-N80-CORN"}).output;
  // Recommendation 1001 comes with the demo company. Its address is needed below to check the
  // order of the crop's list.
  const std::string first = run_program({"dbtool", "show", database, "ADVISORY", "1001"}).output;
  // Cuts the record's address out of the first line that dbtool prints, which must contain " at ".
  // For a line ending in " at 512" with " at " found at position k, the newline is at k + 7, so
  // the length is k + 7 - k - 4 = 3 and the result is "512".
  const auto address_of = [](const std::string& shown) {
    const size_t at = shown.find(" at ");
    return shown.substr(at + 4, shown.find('\n') - at - 4);
  };
  // The two readings of header -4 agree: 80000 does not fit in 16 bits, and its low 16 bits are
  // 80000 - 65536 = 14464. The trailing blank in "NIGHT " is part of the stored text.
  for (const std::string& line :
       {std::string("text 1.1 = 1002\n"), std::string("text 2.1 = G\n"),
        std::string("text 5.1 = 06152026\n"), std::string("text 5.4 = 06152026\n"),
        std::string("text 9.1 = NIGHT \n"),
        std::string("header -4 = 14464 (16 bits), 80000 (32 bits)\n"),
        std::string("header -18 = 10000 (16 bits)"), std::string("header -20 = 38883 (16 bits)"),
        std::string("header -26 = 8 (16 bits)")}) {
    EXPECT_THAT(filed.output, HasSubstr(line));
  }
  // The link from the recommendation to its crop is the address of the crop's record, so it is
  // compared with what dbtool prints for that crop.
  EXPECT_THAT(filed.output, HasSubstr(join("number 1.1 = ", address_of(crop), "\n")));
  // Newest first: 1002 (06/15) before 1001 (05/25).
  EXPECT_THAT(crop, HasSubstr(join("number 4.1 = ", address_of(filed.output),
                                   "\nnumber 4.2 = ", address_of(first), "\n")));
  // The counter holds the next number to give. After 1002 is filed it reads 1003, the number the
  // screen already shows.
  EXPECT_THAT(run_program({"dbtool", "show", database, "DOCNUMBER", "ADVISORY"}).output,
              HasSubstr("text 4.1 = 1003\n"));
}

// This script leaves the screen without filing, as the "quit anyway" question shows, so the filled
// fields are checked in the printed output and not in the database.
TEST_F(AdviceRuns, ACropFillsTheHeaderAndTwoChemicalLinesTheirLabels) {
  const program_result result = run("LARSEN", "advice_lines.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // Neighbouring literals without a comma between them are joined, so the "5 #" entry is a single
  // line of output although it is spread over several here.
  for (const char* line : {"  4 @ 1 = Add:\n",
                           "  13 IN 1 = 1002\n",
                           "  43 AD 1 = 06152026\n",
                           "  36 DN 1 = 06152026\n",
                           "  36 DN 4 = 06152026\n",
                           "  14 CR 1 = MILLER-N80-CORN\n",
                           "  24 FS 1 = E200\n",
                           "  25 PC 1 = E200\n",
                           "  26 CS 1 = V200\n",
                           "  27 AP 1 = A200\n",
                           "  5 # 1 = {{x5,l105}}Miller Family Farms{{x120,l105}}Valley Crop "
                           "Supply{{x235,l105}}Prairie "
                           "Ground Application{{x350,l105}}Tom Ortega{{x465,l105}}Tom Ortega\n",
                           "  16 LO 1 = North 80, Sec 12 Elm Twp, west half\n",
                           "  17 PL 1 = Field Corn, Hybrid 101\n",
                           "  15 NA 1 = 80000\n",
                           "  29 HD 1 = 09302026\n",
                           "  21 AM 1 = G\n",
                           "  22 CV 1 = 10000\n",
                           "  44 AN 1 = NIGHT \n",
                           "question 400 Screen changed - quit anyway -> Y\n",
                           "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // The two chemical lines.
  for (const char* line :
       {"  23 DI 1 = 20\n", "  47 LA 1 = BV-CORN\n", "  48 CH 1 = Borvane 2EC\n",
        "  49 PE 1 = European Corn Borer\n", "  50 RA 1 = 1500\n", "  51 AU 1 = Pints\n",
        "  52 TQ 1 = 15000\n", "  53 CU 1 = Gallons\n", "  54 UC 1 = 9600\n",
        "  47 LA 2 = PD-CORN\n", "  48 CH 2 = Pradolin 41\n", "  50 RA 2 = 1875\n",
        "  52 TQ 2 = 37500\n", "  54 UC 2 = 3250\n", "  12 PO 1 = Y\n", "  33 CC 1 = 3323\n",
        "box 100c00 4,4 {{a0,c=blue}}Label Information:{{a=,c=}}\\xFEChemical: Borvane 2EC - "
        "Valley Crop Supply\\xFEReentry to field: 12 Hours\\xFE",
        "\\xFEReentry to field: 4 Days{{x260,a0}}{3}{{a=}} - {{r320}}2.5{{z}} "
        "Gallons\\xFEDays to harvest: 45   Days to pasture: 14{{x260,a0}}{1}{{a=}} - "
        "{{r320}}30{{z}} Gallons\\xFE"}) {
    // The numbers agree with one another. With three decimals implied, 1.5 pints on 80 acres is
    // 120 pints, or 15 gallons: TQ 1 = 15000. The cost per acre, CC 1, follows from both lines: 15
    // x 96.00 + 37.5 x 32.50 = 2658.75, and divided by 80 acres that is 33.23, shown as 3323.
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  // The second chemical line has no pest, and of the four dates only the first and the last are
  // filled. A blank field prints no line, so its absence has to be checked.
  EXPECT_THAT(result.output, Not(HasSubstr("  49 PE 2 =")));
  EXPECT_THAT(result.output, Not(HasSubstr("  36 DN 2 =")));
  EXPECT_THAT(result.output, Not(HasSubstr("  36 DN 3 =")));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ADVICE.png")));
}

TEST_F(AdviceRuns, NetAcresOutOfRangeAreRefusedAndNothingIsWritten) {
  const program_result result = run("LARSEN", "advice_range.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // The refused value stays in the field and the cursor goes back to it, which the next two checks
  // confirm. The run itself still ends with status 0, because a refusal is not a failure of the
  // program.
  EXPECT_THAT(result.output, HasSubstr("question 400 ?NA is out of range -> Y\n"));
  EXPECT_THAT(result.output, HasSubstr("  15 NA 1 = 99999999999\n"));
  EXPECT_THAT(result.output, HasSubstr("  cursor 15 1\n"));
  const std::string database = join(company, "/COMPANY.DB");
  // Two things must hold: no record 1002 exists, and the counter has not moved on, so the refused
  // attempt used up no number.
  EXPECT_THAT(run_program({"dbtool", "show", database, "ADVISORY", "1002"}).output,
              HasSubstr("No record has the key 1002."));
  EXPECT_THAT(run_program({"dbtool", "show", database, "DOCNUMBER", "ADVISORY"}).output,
              HasSubstr("text 4.1 = 1002\n"));
}

TEST_F(AdviceRuns, AClosedFieldAndAMissingCropAreRefused) {
  const program_result result = run("LARSEN", "advice_refusals.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("box c10 0,0 That field is closed\n"));
  EXPECT_THAT(result.output, HasSubstr("message 800 Crop NOSUCH not found\n"));
  EXPECT_THAT(result.output, HasSubstr("  14 CR 1 = NOSUCH\n"));
  EXPECT_THAT(result.output, HasSubstr("  cursor 14 1\n"));
  // A crop that is refused must fill nothing: neither the name of the other crop nor the first
  // header field may appear in the output.
  EXPECT_THAT(result.output, Not(HasSubstr("SMITH-ALF")));
  EXPECT_THAT(result.output, Not(HasSubstr("  24 FS 1")));
  EXPECT_THAT(result.output, HasSubstr("run: 1 screens, 0 workers, 0 failures\n"));
}

TEST_F(AdviceRuns, TheLabelsThatALineRefuses) {
  const program_result result = run("LARSEN", "advice_checks.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // The literals hold a backslash followed by xFE as plain text, which is how the output writes
  // that byte. With a single backslash the compiler would read a hex escape and also swallow a
  // following hex digit, such as the "f" of "for". In the interval question, 05/25 plus 14 days is
  // 06/08, so 06/09 is the first day offered.
  for (const char* line :
       {"box 1000c30 0,0 Application method is not allowed\\xFEfor label PD-CORN\n",
        "box 1000c30 0,0 {{a0}}{WARNING:}{{a=}}\\xFELabel PD-CORN requires dilution at "
        "a\\xFErate of 15.00 gallons per acre.\n",
        "box 1000c20 0,0 This label has expired\\xFEIt can't be used.\n",
        "box 1000c00 0,0 Label PD-SOY is not listed for Field Corn, Hybrid 101\n",
        "question 1000c00 This label was applied to this crop on 05/25/2026. The\\xFEminimum "
        "interval for this label is 14 days. This\\xFErecommendation should not be applied "
        "until 06/09/2026.\\xFEApply anyway -> N\n",
        "question 1000c00 This label has a section 18 restriction\\xFEbeginning on 05/01/2026 "
        "and ending on 07/31/2026.\\xFEUse it anyway  -> N\n",
        "question 400 Screen changed - quit anyway -> Y\n", "  47 LA 1 = SX-S18\n",
        "  cursor 47 1\n", "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_THAT(result.output, Not(HasSubstr("  48 CH 1")));  // no label filled the line
  // Nothing was filed: the counter still gives 1002.
  const program_result counter =
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "DOCNUMBER", "ADVISORY"});
  EXPECT_THAT(counter.output, HasSubstr("text 4.1 = 1002"));
  EXPECT_THAT(
      run_program({"dbtool", "show", join(company, "/COMPANY.DB"), "ADVISORY", "1002"}).output,
      HasSubstr("No record has the key 1002."));
}

TEST_F(AdviceRuns, AUserWithoutTheRightSeesTheScreenCloseSilently) {
  const program_result result = run("GUEST", "advice_guest.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // The screen ends with no message and never shows a record number, yet the status is 0.
  EXPECT_THAT(result.output, HasSubstr("end ADVICE\n"));
  EXPECT_THAT(result.output, Not(HasSubstr("message")));
  EXPECT_THAT(result.output, Not(HasSubstr("IN 1 =")));
}

TEST_F(AdviceRuns, AStoredRecommendationIsChangedListedAndDeleted) {
  // The rest of the test needs recommendation 1002, so it stops here if filing fails.
  ASSERT_EQ(run("LARSEN", "advice_file.script").status, 0);
  const program_result result = run("LARSEN", "advice_change.script");
  EXPECT_EQ(result.status, 0) << result.output;
  // One literal covers all three lines, so their order is checked too. This list runs oldest
  // first, the reverse of the list stored with the crop, so entry 2 is the new 1002. Its last
  // column is empty because it was filed without a chemical.
  EXPECT_THAT(result.output,
              HasSubstr("  1: 05252026 | Miller Family Farms | North 80, Sec 12 Elm Twp, west half "
                        "| Field Corn, Hybrid 101 | Borvane 2EC\n"
                        "  2: 06152026 | Miller Family Farms | North 80, Sec 12 Elm Twp, west half "
                        "| Field Corn, Hybrid 101 | \n"
                        "  picked 2\n"));
  EXPECT_THAT(result.output, HasSubstr("question 400 Delete this record -> Y\n"));

  // 1002 is gone from the file and from its crop's list; 1001 holds its new dilution.
  const std::string database = join(company, "/COMPANY.DB");
  EXPECT_NE(run_program({"dbtool", "show", database, "ADVISORY", "1002"}).status, 0);
  const std::string first = run_program({"dbtool", "show", database, "ADVISORY", "1001"}).output;
  EXPECT_THAT(first, HasSubstr("text 4.1 = 25\n"));
  const std::string address =
      first.substr(first.find(" at ") + 4, first.find('\n') - first.find(" at ") - 4);
  const std::string crop =
      run_program({"dbtool", "show", database, "CROP", "MILLER-N80-CORN"}).output;
  // Before the deletion the crop listed 1002 at 4.1 and 1001 at 4.2. With 1002 gone, 1001 moves up
  // to 4.1 and no second entry may remain.
  EXPECT_THAT(crop, HasSubstr("number 4.1 = " + address + "\n"));
  EXPECT_THAT(crop, Not(HasSubstr("number 4.2")));
  EXPECT_EQ(run_program({"dbtool", "verify", database}).status, 0);

  // The audit records, oldest first, laid out in columns.
  const program_result audit = run_program({"dbtool", "audit", database, "RECOMMENDATION"});
  EXPECT_EQ(audit.status, 0) << audit.output;
  const std::string& printed = audit.output;
  const size_t change = printed.find(" change RECOMMENDATION\n");
  const size_t deletion = printed.find(" deletion RECOMMENDATION\n");
  // Both positions must be real before they are used: substr() throws when it is given npos.
  ASSERT_NE(change, std::string::npos) << printed;
  ASSERT_NE(deletion, std::string::npos) << printed;
  EXPECT_LT(change, deletion);
  // The change record shows the old dilution before the new one, and both stand before the
  // deletion record. If the text on the left is missing, find() gives npos, the largest value, and
  // the comparison fails.
  EXPECT_LT(printed.find("  Dilution: 20\n"), printed.find("  Dilution: 25\n"));
  EXPECT_LT(printed.find("  Dilution: 25\n"), deletion);
  EXPECT_THAT(printed,
              HasSubstr("  Label ID Chemical     Rate/Ac Total Appl Pest\n"
                        "  BV-CORN Borvane 2EC     1.500     15.000 European Corn Borer\n"));
  // Searching only from the deletion onwards keeps a match in the earlier change record from
  // counting.
  EXPECT_THAT(printed.substr(deletion), HasSubstr("  Number: 1002\n"));
  EXPECT_THAT(printed.substr(deletion), HasSubstr("  Label ID Chemical     Rate/Ac Pest\n"));
}

}  // namespace
