// The sales-order screen of the demo company run by the host program from a key script, as
// `make demo` runs it: the header, the stored orders and a quote for LARSEN, and the salesman rule
// for ORTEGA.
#include <filesystem>

#include "platform/acctutil/acctutil.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

struct OrderRuns : task_test {
  OrderRuns() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  ~OrderRuns() override { unsetenv("OMBRIX_USER"); }

  // The demo's script, its picture written beside the company.
  program_result run(const char* user, const char* script) {
    const std::string copy = path_of(script);
    write_whole_file(copy,
                     text::text_replace(read_whole_file(join(SOURCE_DIR, "/tools/demo/", script)),
                                        "png demo/", join("png ", company, "/")));
    setenv("OMBRIX_USER", user, 1);
    return run_program({"ombrix", "--company", company, "--screen", "ZR", "--script", copy,
                        "--png-dir", company, "--timeout", "20"});
  }
  std::string company;
};

TEST_F(OrderRuns, TheHeaderTheStoredOrdersAndAQuote) {
  const program_result result = run("LARSEN", "order_header.script");
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string today = text::date_to_digits8(acctutil::today());
  for (const std::string& line :
       {"box 2c00 0,0 {{c=blue,a=0,s=16}}Smith Dairy Store"s,
        "list Date | Order No. | Name | Description | Amount\n"
        "  1: 02/03/26 | 5004 | Miller Family Farms | Starter Fertilizer 10-20-20 | 95.85\n"
        "  2: 01/20/26 | SO1001 | Miller Family Farms | Hybrid Seed Corn 101 | 8488.05\n"
        "  3: 01/25/26 | SO1002 | Miller Family Farms | Broadleaf Herbicide | 69.20\n"
        "  4: 01/28/26 | SO1003 | Smith Brothers Dairy | Monthly inoculant | 12.78\n"
        "  5: 01/22/26 | SO1004 | Smith Brothers Dairy | Soybean Seed 220 | 792.36\n"
        "  picked 2\n"s,
        "list Quote No. | Date | Description\n"s,
        "question 400 Abandon your changes -> Y\nend ZR\n"s, "  4 @ 1 = Add:\n"s,
        "  8 QT 1 = Q2001\n"s, "  9 ZR 1 = SO1005\n"s, join("  10 DT 1 = ", today, "\n"),
        "  13 NM 1 = C100\n"s, "  37 IN 1 = CORN-101\n"s, "  37 IN 2 = HERB-25\n"s,
        "  35 QO 1 = 40\n"s, "run: 1 screens, 0 workers, 0 failures\n"s}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_THAT(result.output, Not(HasSubstr("| Q200")));  // no quote among the orders
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZR.png")));
}

TEST_F(OrderRuns, AnotherSalesmansOrderIsNotShown) {
  const program_result result = run("ORTEGA", "order_salesman.script");
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* line :
       {"message 44 This order belongs to another\\x0Dsalesman. You may not "
        "view it.\n",
        "  4 @ 1 = Add:\n", "  9 ZR 1 = SO1005\n", "  22 SV 1 = OUR TRUCK\n",
        "  23 TR 1 = Net 30\n", "  26 TA 1 = 1200\n", "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
}

}  // namespace
