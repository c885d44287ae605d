// The order-processing screen of the demo company with its processing orders, run by the host
// program from the key scripts as `make demo` runs them: the due orders listed, moved through,
// a lot picked, re-sorted and a row removed; the orders of a 30-day cycle; and the due orders
// turned into filed, posted and printed invoices from the main menu.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/pdf_tools.h"
#include "support/processes.h"

namespace {

struct ProcessingRuns : task_test {
  ProcessingRuns() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  ~ProcessingRuns() override { unsetenv("OMBRIX_USER"); }

  program_result run(const char* script) {
    const std::string copy = path_of(script);
    write_whole_file(copy, text::text_replace(
                               read_whole_file(join(SOURCE_DIR, "/tools/demo/", script)),
                               "png demo/", join("png ", company, "/")));
    setenv("OMBRIX_USER", "LARSEN", 1);
    return run_program({"ombrix", "--company", company, "--screen", "PROC_ZR", "--script", copy,
                        "--png-dir", company, "--timeout", "30"});
  }
  std::string company;
};

TEST_F(ProcessingRuns, TheDueOrdersAreListedMovedThroughResortedAndOneRemoved) {
  const program_result result = run("processing_select.script");
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string& out = result.output;
  for (const char* line : {
           "message 800 There are invoices which require serial numbers.\\x0DEnter them as you "
           "edit the invoice lines.\n",
           "question 100400 This invoice requires serial numbers. Select them now -> Y\n",
           "box 100c00 2,38 [    5.0000 ]\n",
           "  1: 1 | L2401 | 5 | \n  2:  | L2402 | 80 | \n  marked 1\n",
           // After the re-sort (SMYTH, SMITH, MILLER) and SO1001 removed: GT less its 8,488.05.
           "  15 GT 1 = 219563\n",
           "  19 NA 1 = Smyth Orchards\n", "  19 NA 2 = Smith Brothers Dairy\n",
           "  19 NA 3 = Miller Family Farms\n", "  20 DE 1 = Hybrid Seed Corn 101\n",
           "  20 DE 3 = Starter Fertilizer 10-20-20\n", "  21 TA 1 = 7963\n",
           "  22 IT 1 = 130463\n", "  22 IT 2 = 79515\n", "  22 IT 3 = 9585\n",
           "  18 LD 3 = 03152026\n", "  25 ZR 1 = 5004\n", "  cursor 18 3\n",
           "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(out, HasSubstr(line));
  }
  // Neither the recurring, the void nor the order that stays open was listed.
  for (const char* number : {"SO1005", "SO1006", "SO1007", "SO1008", "SO1009"}) {
    EXPECT_THAT(out, Not(HasSubstr(number)));
  }
  EXPECT_THAT(out, Not(HasSubstr("  19 NA 4 =")));

  // The picture after the selection: the form's size, the list's white value area, the
  // highlighted first row and the raised buttons along its foot.
  const std::string png = join(company, "/PROC_ZR.png");
  ASSERT_TRUE(std::filesystem::exists(png));
  const gdi_handle bitmap = gfx::read_png(png);
  const dc_handle dc = gfx::create_surface_dc(bitmap);
  gfx::BITMAP shape{};
  gfx::GetObjectA(bitmap, sizeof shape, &shape);
  EXPECT_EQ(shape.bmWidth, 800);
  EXPECT_EQ(shape.bmHeight, 600);
  EXPECT_EQ(gfx::GetPixel(dc, 50, 260), gfx::RGB(255, 255, 255)) << "LD's value area, line 8";
  EXPECT_EQ(gfx::GetPixel(dc, 300, 553), gfx::RGB(255, 255, 255)) << "the Select button is raised";
  EXPECT_EQ(gfx::GetPixel(dc, 399, 553), gfx::RGB(128, 128, 128));
  gfx::DeleteDC(dc);
  gfx::DeleteObject(bitmap);
}

TEST_F(ProcessingRuns, AThirtyDayCycleListsOnlyTheOrderThatIsDue) {
  const program_result result = run("processing_cycle.script");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("  25 ZR 1 = SO1005\n"));
  EXPECT_THAT(result.output, HasSubstr("  27 LI 1 = 02132026\n"));
  EXPECT_THAT(result.output, HasSubstr("  19 NA 1 = Miller Family Farms\n"));
  EXPECT_THAT(result.output, Not(HasSubstr("  19 NA 2 =")));
  EXPECT_THAT(result.output, HasSubstr("  15 GT 1 = 26412\n"));
}

// The run `make demo` makes on a copy of the demo company: LARSEN lists the orders due on
// 03/15/2026 from the main menu, picks SO1010's lot and files the list. Each row is an invoice
// from the counter's 1004 on; IAT115 prints the run (its first invoice handed over, every
// invoice of the run in its PDF); SO1001 is closed with nothing left; the books and the database
// are sound and the counter stands at 1008.
TEST_F(ProcessingRuns, TheDueOrdersBecomeFiledPostedAndPrintedInvoices) {
  const std::string print_dir = join(company, "/print");
  setenv("OMBRIX_USER", "LARSEN", 1);
  setenv("OMBRIX_PRINT_DIR", print_dir.c_str(), 1);
  const program_result run =
      run_program({"ombrix", "--company", company, "--script",
                   join(SOURCE_DIR, "/tools/demo/processing_run.script"), "--timeout", "60"});
  unsetenv("OMBRIX_PRINT_DIR");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  EXPECT_THAT(out, AllOf(HasSubstr("question 100600 File now (YES/NO) -> YES\n"),
                         testing::ContainsRegex("start IAT115 worker [0-9]+ parent PROC_ZR\n"),
                         HasSubstr("end IAT115\n  2 NO 1 = 1004\n"), HasSubstr("  14 ZB 1 = 1008\n"),
                         HasSubstr("run: 2 screens, 2 workers, 0 failures\n")));
  std::vector<std::string> printed;
  for (const auto& entry : std::filesystem::directory_iterator(print_dir)) {
    printed.push_back(pdf_text(entry.path().string()));
  }
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_THAT(printed[0],
              AllOf(HasSubstr("INVOICE 1004\n"), HasSubstr("INVOICE 1005\n"),
                    HasSubstr("INVOICE 1006\n"), HasSubstr("INVOICE 1007\n"),
                    testing::ContainsRegex("CORN-101 +Hybrid Seed Corn 101 +30 +245\\.0000 +7350\\.00"),
                    testing::ContainsRegex("Total +8488\\.05"),
                    testing::ContainsRegex("Customer C300 +Smyth Orchards")))
      << printed[0];
  EXPECT_THAT(printed[0], Not(HasSubstr("INVOICE 1008")));

  const std::string database = join(company, "/COMPANY.DB");
  const program_result order = run_program({"dbtool", "show", database, "ZR", "SO1001"});
  EXPECT_THAT(order.output, AllOf(HasSubstr("\ntext 14.1 = 0\n"), HasSubstr("\ntext 14.2 = 0\n"),
                                  HasSubstr("\nheader -14 = 2 (16 bits)")))
      << order.output;
  const program_result entries = run_program({"dbtool", "books", database, "ZB", "1004"});
  EXPECT_EQ(entries.status, 0) << entries.output;
  EXPECT_THAT(entries.output, AllOf(HasSubstr("8488.05 text 15.1"), HasSubstr("sum 0.00")))
      << entries.output;
  EXPECT_EQ(run_program({"dbtool", "books", database}).status, 0);
  EXPECT_EQ(run_program({"dbtool", "verify", database}).status, 0);
}

}  // namespace
