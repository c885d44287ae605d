// The seed edition's order screen run by the host program from a key script, as `make demo` runs
// it: a new order, the stored orders stepped and listed for LARSEN, the salesman rule for
// ORTEGA, and an order's quantities, units, discounts and class checks typed and filed.
#include <cstdlib>
#include <filesystem>

#include "platform/acctutil/acctutil.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

struct SeedRuns : task_test {
  SeedRuns() : company(path_of("demo-seed")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", "--seed", company}).status, 0);
  }
  ~SeedRuns() override {
    unsetenv("OMBRIX_USER");
    unsetenv("OMBRIX_SEED_EDITION");
  }

  program_result run(const char* user, const char* script) {
    const std::string copy = path_of(script);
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
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZR.png")));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZR-7000.png")));
}

TEST_F(SeedRuns, AnotherSalesmansOrdersArePassedOver) {
  const program_result result = run("ORTEGA", "seed_salesman.script");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("message 2000000 At end of file - no more matches\n"));
  EXPECT_THAT(result.output, HasSubstr("  9 ON 1 = 7002\n"));
}

TEST_F(SeedRuns, QuantitiesUnitsAndDiscountsTypedByAClerkAreFiled) {
  const program_result result = run("LARSEN", "seed_quantities.script");
  EXPECT_EQ(result.status, 0) << result.output;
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

}  // namespace
