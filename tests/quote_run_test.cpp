// The quote screen of the demo company run by the host program from its key script, as `make
// demo` runs it: a new quote's lines with their costs, margins and totals, the picture of the form,
// and the stock of the items quoted left as it was.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/processes.h"

namespace {

struct QuoteRuns : task_test {
  QuoteRuns() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  ~QuoteRuns() override { unsetenv("OMBRIX_USER"); }

  program_result run(const char* user, const char* script) {
    const std::string copy = path_of(script);
    write_whole_file(copy,
                     text::text_replace(read_whole_file(join(SOURCE_DIR, "/tools/demo/", script)),
                                        "png demo/", join("png ", company, "/")));
    setenv("OMBRIX_USER", user, 1);
    return run_program({"ombrix", "--company", company, "--screen", "QUOTE", "--script", copy,
                        "--png-dir", company, "--timeout", "20"});
  }
  std::string show(const char* file, const char* key) {
    return run_program({"dbtool", "show", join(company, "/COMPANY.DB"), file, key}).output;
  }
  std::string company;
};

// The value lines a run prints at its end for one prompt code: "LINE = TEXT" each.
std::vector<std::string> values_of(const std::string& output, std::string_view code) {
  std::vector<std::string> found;
  for (const std::string_view line : text::split(output, '\n')) {
    if (!line.starts_with("  ")) continue;
    const std::string_view trimmed = text::text_trim(line);
    const size_t blank = trimmed.find(' ');
    if (blank == std::string_view::npos || blank == 0 ||
        trimmed.find_first_not_of("0123456789") != blank) {
      continue;  // a value line begins with its prompt number
    }
    const std::string_view rest = trimmed.substr(blank + 1);
    if (rest.starts_with(join(code, " "))) found.emplace_back(rest.substr(code.size() + 1));
  }
  return found;
}

TEST_F(QuoteRuns, TheLinesOfAQuoteWithTheirCostsMarginsAndTotals) {
  const std::string soy_before = show("INVENTORY", "SOY-220");
  const std::string herb_before = show("INVENTORY", "HERB-25");
  const program_result result = run("LARSEN", "quote_lines.script");
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string& out = result.output;
  EXPECT_THAT(out, HasSubstr("run: 1 screens, 0 workers, 0 failures\n"));
  EXPECT_THAT(values_of(out, "QN"), ElementsAre("1 = Q2003"));
  EXPECT_THAT(values_of(out, "DT"), ElementsAre("1 = 03/15/2026"));
  EXPECT_THAT(values_of(out, "EX"), ElementsAre("1 = 04142026"));
  EXPECT_THAT(values_of(out, "IN"), ElementsAre("1 = SOY-220", "2 = HERB-25", "3 = SPRAY-KIT",
                                                "4 = HERB-25", "5 = LABOR1"));
  EXPECT_THAT(values_of(out, "QO"), ElementsAre("1 = 120", "2 = 1", "3 = 2", "4 = 4", "5 = 2"));
  EXPECT_THAT(values_of(out, "KT"), ElementsAre("3 = 1", "4 = 4", "5 = 4"));
  EXPECT_THAT(values_of(out, "KP"), ElementsAre("4 = 890000", "5 = 450000"));
  // SOY-220 at its break, 59.0000, costed at 44.0000; HERB-25 at 61.0000 / 0.75 in whole
  // hundredths; the kit at its parts' 223.0000, its cost theirs, (4 x 61 + 2 x 22) / 2.
  EXPECT_THAT(values_of(out, "UP"), ElementsAre("1 = 590000", "2 = 813300", "3 = 2230000"));
  EXPECT_THAT(values_of(out, "UC"), ElementsAre("1 = 440000", "2 = 610000", "3 = 1440000",
                                                "4 = 610000", "5 = 220000"));
  EXPECT_THAT(values_of(out, "PP"), ElementsAre("1 = 2542", "2 = 2500", "3 = 3543"));
  EXPECT_THAT(values_of(out, "LP"), ElementsAre("1 = 708000", "2 = 8133", "3 = 44600"));
  // 7,607.33 quoted, 6.5 % tax on all of it; the margin over 5,280.00 + 61.00 of cost.
  EXPECT_THAT(values_of(out, "ZW"), ElementsAre("1 = 49448"));
  EXPECT_THAT(values_of(out, "GT"), ElementsAre("1 = 810181"));
  EXPECT_THAT(values_of(out, "TP"), ElementsAre("1 = 2979"));
  // Nothing of the stock moved for the costs asked.
  EXPECT_EQ(show("INVENTORY", "SOY-220"), soy_before);
  EXPECT_EQ(show("INVENTORY", "HERB-25"), herb_before);

  // The pictures: the form's size, a line's value area, and the buttons along its foot.
  EXPECT_TRUE(std::filesystem::exists(join(company, "/QUOTE.png")));
  const std::string png = join(company, "/QUOTE-lines.png");
  ASSERT_TRUE(std::filesystem::exists(png));
  const gdi_handle bitmap = gfx::read_png(png);
  const dc_handle dc = gfx::create_surface_dc(bitmap);
  gfx::BITMAP shape{};
  gfx::GetObjectA(bitmap, sizeof shape, &shape);
  EXPECT_EQ(shape.bmWidth, 800);
  EXPECT_EQ(shape.bmHeight, 600);
  EXPECT_EQ(gfx::GetPixel(dc, 520, 250), gfx::RGB(255, 255, 255)) << "UP's value area, line 3";
  EXPECT_EQ(gfx::GetPixel(dc, 630, 543), gfx::RGB(255, 255, 255)) << "the Quit button is raised";
  EXPECT_EQ(gfx::GetPixel(dc, 729, 543), gfx::RGB(128, 128, 128));
  gfx::DeleteDC(dc);
  gfx::DeleteObject(bitmap);
}

}  // namespace
