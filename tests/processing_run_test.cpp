// The order-processing screen of the demo company with its processing orders, run by the host
// program from the key scripts as `make demo` runs them: the due orders listed, moved through,
// a lot picked, re-sorted and a row removed; and the orders of a 30-day cycle.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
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

}  // namespace
