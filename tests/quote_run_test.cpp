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
  EXPECT_THAT(values_of(out, "QN"), ElementsAre("1 = Q2005"));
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
  EXPECT_THAT(values_of(out, "UC"),
              ElementsAre("1 = 440000", "2 = 610000", "3 = 1440000", "4 = 610000", "5 = 220000"));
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

// The screen as mkcompany stores it in the company's library: every code at its fixed number, and
// the handlers of the quote module bound where the module looks for them.
TEST_F(QuoteRuns, TheStoredScreenKeepsItsNumbersAndItsHandlers) {
  const program_result printed =
      run_program({"dbtool", "screen", join(company, "/CORVANTA.LIB"), "QUOTE"});
  ASSERT_EQ(printed.status, 0) << printed.output;
  EXPECT_THAT(printed.output, StartsWith("screen \"QUOTE\" 1270 "));
  EXPECT_THAT(printed.output, HasSubstr("list start 35:1\n"));
  std::vector<std::string> codes{""};  // prompt numbers from 1
  std::vector<std::string> lists{""};
  for (const std::string_view line : text::split(printed.output, '\n')) {
    if (line.starts_with("prompt \"")) {
      codes.emplace_back(line.substr(8, line.size() - 9));
      lists.emplace_back();
    } else if (line.starts_with("  list ") && lists.size() > 1) {
      lists.back() += std::string(line.substr(7)) + ";";
    }
  }
  ASSERT_EQ(codes.size(), 78u);
  const std::pair<int, const char*> fixed[] = {
      {9, "ZR"},  {10, "DT"}, {11, "NM"}, {12, "OB"}, {13, "OO"}, {16, "EX"}, {17, "SM"},
      {18, "NC"}, {26, "QO"}, {27, "IN"}, {30, "DS"}, {31, "PC"}, {32, "UC"}, {33, "UP"},
      {35, "LP"}, {36, "TX"}, {43, "FL"}, {68, "#0"}, {77, "#9"}};
  for (const auto& [number, code] : fixed) EXPECT_EQ(codes[number], code) << number;
  EXPECT_THAT(lists[8], HasSubstr("35:11"));   // QN: order
  EXPECT_THAT(lists[10], HasSubstr("35:12"));  // DT: date
  EXPECT_THAT(lists[11], HasSubstr("35:13"));  // NM: name
  EXPECT_THAT(lists[26], HasSubstr("35:15"));  // QO: quantity
  EXPECT_THAT(lists[27], HasSubstr("35:14"));  // IN: inventory
  EXPECT_THAT(lists[34], HasSubstr("35:15"));  // PP: quantity
}

// The main menu's entry "Quotes" starts the screen; an empty quote is left without a question.
TEST_F(QuoteRuns, TheMainMenuStartsTheQuoteScreen) {
  const std::string script = path_of("menu.script");
  write_whole_file(script, "menu \"Quotes\"\nkey Esc\nwait\n");
  setenv("OMBRIX_USER", "LARSEN", 1);
  const program_result result =
      run_program({"ombrix", "--company", company, "--script", script, "--timeout", "20"});
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("start QUOTE"));
  EXPECT_THAT(result.output, HasSubstr("end QUOTE"));
  EXPECT_THAT(result.output, HasSubstr("8 QN 1 = Q2005"));
}

// The road of make demo's quote_to_invoice.script through the main menu: the quote filed as
// Q2005 (the next proposed Q2006), the order SO1011 made from it closing it and listed in it, the
// order invoiced as 1004, and the quote loaded again showing "ZR:SO1011" and "ZB:1004": the
// invoice made from the quote's order lists itself in the quote.
TEST_F(QuoteRuns, AQuoteBecomesAnOrderAndAnInvoice) {
  setenv("OMBRIX_USER", "LARSEN", 1);
  setenv("OMBRIX_PRINT_DIR", path_of("print").c_str(), 1);
  const program_result result = run_program(
      {"ombrix", "--company", company, "--script",
       join(SOURCE_DIR, "/tools/demo/quote_to_invoice.script"), "--timeout", "60"});
  unsetenv("OMBRIX_PRINT_DIR");
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string& out = result.output;
  EXPECT_THAT(out, HasSubstr("run: 6 screens, 2 workers, 0 failures\n"));
  EXPECT_THAT(out, HasSubstr("  4: Q2005 | "));  // offered to the order
  EXPECT_THAT(values_of(out, "QN"), ElementsAre("1 = Q2006", "1 = Q2005"));
  EXPECT_THAT(values_of(out, "ZR"), Contains("1 = ZR:SO1011"));
  EXPECT_THAT(values_of(out, "ZR"), Contains("2 = ZB:1004"));
  const std::string quote = show("ZR", "Q2005");
  EXPECT_THAT(quote, HasSubstr("\nheader -14 = 34 (16 bits)"));  // a quote, closed
  EXPECT_THAT(quote, HasSubstr("\ntext 14.1 = 120\ntext 14.2 = 1\n"));
  const std::string order = show("ZR", "SO1011");
  const std::string quote_at = quote.substr(quote.find(" at ") + 4, quote.find('\n') - quote.find(" at ") - 4);
  EXPECT_THAT(order, HasSubstr(join("\nnumber 11.1 = ", quote_at, "\n")));
  EXPECT_THAT(quote, HasSubstr(join("\nnumber 11.1 = ", order.substr(order.find(" at ") + 4,
                                                                     order.find('\n') - order.find(" at ") - 4),
                                    "\n")));
  EXPECT_THAT(order, HasSubstr("\nheader -14 = 2 (16 bits)"));  // delivered whole: closed
  const std::string invoice = show("ZB", "1004");
  EXPECT_THAT(quote, HasSubstr(join("\nnumber 11.2 = ",
                                    invoice.substr(invoice.find(" at ") + 4,
                                                   invoice.find('\n') - invoice.find(" at ") - 4),
                                    "\n")));
  EXPECT_EQ(run_program({"dbtool", "books", join(company, "/COMPANY.DB")}).status, 0);
  EXPECT_EQ(run_program({"dbtool", "verify", join(company, "/COMPANY.DB")}).status, 0);
}

}  // namespace
