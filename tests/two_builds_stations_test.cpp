// Two stations filing invoices at once on one company, one through each build of the invoicing
// module (lib_wynzb.so and libzb.so): every invoice gets a number of its own and the books stay
// sound.
#include <set>
#include <thread>

#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

// A hundred each, in four runs of the screen one after the other: a hundred in one run can make
// the runtime of a station report "More than 100 active PWS structs" near its end, as a work
// space of each filing waits for the clean-up.
constexpr int runs_each = 4;
constexpr int invoices_a_run = 25;
constexpr int invoices_each = runs_each * invoices_a_run;
constexpr int first_number = 1004;  // the demo's counter
constexpr int invoices_before = 6;  // 0998 to 1003 of the standard build's demo company

// `count` invoices for C100 of one FERT-1020 each, filed with F10. The numbers that the other
// station took first are reassigned, and told.
std::string filing_script(int count) {
  std::string script =
      "screen ZB\n"
      "allow 2c02 \"{{c=blue,a=0,s=16}}Miller Family Farms\"\n"
      "allow 80002c02 \"{{hot}}{FERT-1020;\"\n"
      "allow 44 \"Customer has prepayments on receipt(s) R1001\"\n"
      "allow 2000000 \"Document number \"\n";
  for (int i = 0; i < count; ++i) {
    script +=
        "click NM\ntype \"C100\"\nkey Tab\nclick QO 1\ntype \"1\"\nkey Enter Enter\n"
        "type \"FERT-1020\"\nkey Enter\nkey F10\n";
  }
  return script + "key Esc\n";
}

struct TwoBuilds : task_test {};

TEST_F(TwoBuilds, BothBuildsFilingAtOnceGiveEveryInvoiceItsOwnNumber) {
  const std::string company = path_of("company");
  ASSERT_EQ(run_program({"mkcompany", "--demo", "--invoicing", "standard", company}).status, 0);
  // A clerk who files without printing.
  write_whole_file(join(company, "/SETTINGS.TXT"),
                   read_whole_file(join(company, "/SETTINGS.TXT")) +
                       "[FILER]\nRIGHT 2,20 = CF\nRIGHT 8,11 = 3\nRIGHT 4,9 = CF\n"
                       "RIGHT 4,22 = 8001\n");
  const std::string script = path_of("filing.script");
  write_whole_file(script, filing_script(invoices_a_run));

  // Each station's runs, one after another; the first run that fails ends its station.
  program_result customer{}, standard{};
  const auto station = [&](std::vector<std::string> module, program_result& result) {
    std::vector<std::string> arguments{"env", "OMBRIX_USER=FILER", join(PROGRAM_DIR, "/ombrix")};
    arguments.insert(arguments.end(), module.begin(), module.end());
    for (const std::string& each : {std::string("--company"), company, std::string("--screen"),
                                    std::string("ZB"), std::string("--script"), script}) {
      arguments.push_back(each);
    }
    for (int run = 0; run < runs_each; ++run) {
      const program_result ran = run_installed(arguments);
      result.status = ran.status;
      result.output += ran.output;
      if (ran.status != 0) return;
    }
  };
  std::thread first([&] { station({}, customer); });
  std::thread second([&] { station({"--module", "44=zb"}, standard); });
  first.join();
  second.join();
  ASSERT_EQ(customer.status, 0) << customer.output;
  ASSERT_EQ(standard.status, 0) << standard.output;
  EXPECT_THAT(standard.output, HasSubstr("message 44 Customer has prepayments"));
  EXPECT_THAT(customer.output, Not(HasSubstr("prepayments")));

  const std::string database = join(company, "/COMPANY.DB");
  const program_result books = run_program({"dbtool", "books", database});
  EXPECT_EQ(books.status, 0) << books.output;
  EXPECT_THAT(books.output,
              HasSubstr(join("invoices: ", invoices_before + 2 * invoices_each, ", faults: 0")));
  const program_result verified = run_program({"dbtool", "verify", database});
  EXPECT_EQ(verified.status, 0) << verified.output;
  // Each number filed names one invoice: with the count above, none was given twice.
  std::set<int> missing;
  for (int number = first_number; number < first_number + 2 * invoices_each; ++number) {
    const program_result shown = run_program({"dbtool", "show", database, "ZB", join(number)});
    if (!shown.output.starts_with(join("ZB ", number, " at "))) missing.insert(number);
  }
  EXPECT_THAT(missing, IsEmpty());
}

}  // namespace
