// The sales-order screen of the demo company run by the host program from a key script, as
// `make demo` runs it: the header, the stored orders and a quote for LARSEN, and the salesman rule
// for ORTEGA.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/acctutil/acctutil.h"
#include "platform/gfx/gfx.h"
#include "platform/string/text.h"
#include "support/fixtures.h"
#include "support/pdf_tools.h"
#include "support/processes.h"

namespace {

struct OrderRuns : task_test {
  OrderRuns() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  }
  ~OrderRuns() override { unsetenv("OMBRIX_USER"); }

  // The demo's script, its picture written beside the company.
  program_result run(const char* user, const char* script, const char* screen = "ZR",
                     const char* folder = "/tools/demo/") {
    const std::string copy = path_of(script);
    write_whole_file(copy,
                     text::text_replace(read_whole_file(join(SOURCE_DIR, folder, script)),
                                        "png demo/", join("png ", company, "/")));
    setenv("OMBRIX_USER", user, 1);
    return run_program({"ombrix", "--company", company, "--screen", screen, "--script", copy,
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
        "  6: 02/02/26 | SO1005 | Miller Family Farms | Soybean Seed 220 | 264.12\n"
        "  7: 02/02/26 | SO1006 | Smith Brothers Dairy | Broadleaf Herbicide | 27.68\n"
        "  8: 02/05/26 | SO1007 | Smyth Orchards | Broadleaf Herbicide | 13.85\n"
        "  9: 02/06/26 | SO1008 | Smith Brothers Dairy | Soybean Seed 220 | 198.09\n"
        "  10: 02/07/26 | SO1009 | Smyth Orchards | Soybean Seed 220 | 396.18\n"
        "  11: 02/09/26 | SO1010 | Smyth Orchards | Hybrid Seed Corn 101 | 1304.63\n"
        "  picked 2\n"s,
        // C100's open quotes; C200's Q2001 is not among them.
        "list Quote No. | Date | Description\n"
        "  1: 5004 | 02/03/2026 | Fertilizer quote\n"
        "  2: Q2003 | 03/02/2026 | Spraying Kit\n"
        "  3: Q2002 | 01/12/2026 | Soybean seed quote\n"
        "  picked 3\n"s,
        "question 400 Abandon your changes -> Y\nend ZR\n"s, "  4 @ 1 = Add:\n"s,
        "  8 QT 1 = Q2002\n"s, "  9 ZR 1 = SO1011\n"s, join("  10 DT 1 = ", today, "\n"),
        "  13 NM 1 = C100\n"s, "  37 IN 1 = SOY-220\n"s, "  35 QO 1 = 25\n"s,
        "  40 DS 1 = Soybean seed quote\n"s, "run: 1 screens, 0 workers, 0 failures\n"s}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
  EXPECT_THAT(result.output, Not(HasSubstr("| Q200")));  // no quote among the orders
  EXPECT_THAT(result.output, Not(HasSubstr("  37 IN 2 =")));  // the quote's one line
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZR.png")));
}

TEST_F(OrderRuns, AnotherSalesmansOrderIsNotShown) {
  const program_result result = run("ORTEGA", "order_salesman.script");
  EXPECT_EQ(result.status, 0) << result.output;
  for (const char* line :
       {"message 44 This order belongs to another\\x0Dsalesman. You may not "
        "view it.\n",
        "  4 @ 1 = Add:\n", "  9 ZR 1 = SO1011\n", "  22 SV 1 = OUR TRUCK\n",
        "  23 TR 1 = Net 30\n", "  26 TA 1 = 1200\n", "run: 1 screens, 0 workers, 0 failures\n"}) {
    EXPECT_THAT(result.output, HasSubstr(line));
  }
}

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

TEST_F(OrderRuns, TheLinesOfAnOrderWithAKitAndTheirTotals) {
  const program_result result = run("LARSEN", "order_lines.script");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr("run: 1 screens, 0 workers, 0 failures\n"));
  const std::string& out = result.output;
  EXPECT_THAT(values_of(out, "IN"),
              ElementsAre("1 = SOY-220", "2 = SPRAY-KIT", "3 = HERB-25", "4 = LABOR1",
                          "5 = CORN-101.L2401"));
  EXPECT_THAT(values_of(out, "QO"), ElementsAre("1 = 120", "2 = 2", "3 = 4", "4 = 2", "5 = 6"));
  EXPECT_THAT(values_of(out, "ND"), ElementsAre("1 = 120", "2 = 2", "3 = 4", "4 = 2", "5 = 6"));
  EXPECT_THAT(values_of(out, "KT"), ElementsAre("2 = 1", "3 = 4", "4 = 4"));
  EXPECT_THAT(values_of(out, "KP"), ElementsAre("3 = 890000", "4 = 450000"));
  EXPECT_THAT(values_of(out, "UP"), ElementsAre("1 = 590000", "2 = 2230000", "5 = 2450000"));
  EXPECT_THAT(values_of(out, "XP"), ElementsAre("1 = 708000", "2 = 44600", "5 = 147000"));
  // C100's rate, 6.5 %, on 8,996.00.
  EXPECT_THAT(values_of(out, "SU"), ElementsAre("1 = 899600"));
  EXPECT_THAT(values_of(out, "SX"), ElementsAre("1 = 58474"));
  EXPECT_THAT(values_of(out, "GT"), ElementsAre("1 = 958074"));
  // The picture: the form's size, the lines' value areas, and the buttons along its foot.
  const std::string png = join(company, "/ZR-lines.png");
  ASSERT_TRUE(std::filesystem::exists(png));
  const gdi_handle bitmap = gfx::read_png(png);
  const dc_handle dc = gfx::create_surface_dc(bitmap);
  gfx::BITMAP shape{};
  gfx::GetObjectA(bitmap, sizeof shape, &shape);
  EXPECT_EQ(shape.bmWidth, 800);
  EXPECT_EQ(shape.bmHeight, 600);
  EXPECT_EQ(gfx::GetPixel(dc, 505, 226), gfx::RGB(255, 255, 255)) << "UP's value area, line 1";
  EXPECT_EQ(gfx::GetPixel(dc, 630, 543), gfx::RGB(255, 255, 255)) << "the Quit button is raised";
  EXPECT_EQ(gfx::GetPixel(dc, 729, 543), gfx::RGB(128, 128, 128));
  gfx::DeleteDC(dc);
  gfx::DeleteObject(bitmap);

  // The same lines on the invoice screen take the same unit prices.
  const program_result invoice =
      run("LARSEN", "order_lines_zb.script", "ZB", "/tests/scripts/");
  ASSERT_EQ(invoice.status, 0) << invoice.output;
  EXPECT_EQ(values_of(invoice.output, "UP"), values_of(out, "UP"));
  EXPECT_EQ(values_of(invoice.output, "KT"), values_of(out, "KT"));
}

// The demo's order filed with F11 by LARSEN under the print setting "PIM" = `options`, without
// --png-dir (the report screens run without windows of their own): the run's output and the text
// of each PDF printed, in the order printed.
struct filed_prints {
  program_result run;
  std::vector<std::string> pdfs;
};
filed_prints file_demo_order(const std::string& company, const std::string& script,
                             const char* options) {
  const std::string settings = join(company, "/SETTINGS.TXT");
  write_whole_file(settings, text::text_replace(read_whole_file(settings), "PIM = 486\n",
                                                join("PIM = ", options, "\n")));
  write_whole_file(
      script, text::text_replace(read_whole_file(join(SOURCE_DIR, "/tools/demo/order_file.script")),
                                 "png demo/", join("png ", company, "/")));
  const std::string print_dir = join(company, "/print");
  setenv("OMBRIX_USER", "LARSEN", 1);
  setenv("OMBRIX_PRINT_DIR", print_dir.c_str(), 1);
  filed_prints result{run_program({"ombrix", "--company", company, "--screen", "ZR", "--script",
                                   script, "--timeout", "30"}),
                      {}};
  unsetenv("OMBRIX_PRINT_DIR");
  std::vector<std::string> files;
  if (std::filesystem::exists(print_dir)) {
    for (const auto& entry : std::filesystem::directory_iterator(print_dir)) {
      if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    EXPECT_EQ(pdf_pages(file), 1) << file;
    result.pdfs.push_back(pdf_text(file));
  }
  return result;
}

// LARSEN's own setting ("PIM" 486) prints the order with its prices through the order report
// IAT155 (kind "O", form "1"): its PDF names the order, its customer, each line's item, quantity,
// price and extension.
TEST_F(OrderRuns, TheFiledOrderIsPrintedWithItsPrices) {
  const filed_prints filed = file_demo_order(company, path_of("order_file.script"), "86");
  ASSERT_EQ(filed.run.status, 0) << filed.run.output;
  EXPECT_THAT(filed.run.output, HasSubstr("start IAT155 worker 0 parent ZR\n"));
  EXPECT_THAT(filed.run.output, HasSubstr("run: 2 screens, 1 workers, 0 failures\n"));
  EXPECT_TRUE(std::filesystem::exists(join(company, "/ZR-filed.png")));
  ASSERT_EQ(filed.pdfs.size(), 1u) << filed.run.output;
  const std::string& printed = filed.pdfs[0];
  EXPECT_THAT(printed, AllOf(HasSubstr("SALES ORDER SO1011"), HasSubstr("Date 03/15/2026"),
                             HasSubstr("Ship date 03/20/2026"),
                             testing::ContainsRegex("Customer C100 +Miller Family Farms")))
      << printed;
  EXPECT_THAT(printed,
              testing::ContainsRegex("SOY-220 +Soybean Seed 220 +120 +59\\.0000 +7080\\.00"));
  EXPECT_THAT(printed,
              testing::ContainsRegex("CORN-101 +Hybrid Seed Corn 101 +10 +245\\.0000 +2450\\.00"));
}

// "PIM" 57 prints the order acknowledgement IAT185 first (the lines, then the subtotal, C100's
// 6.5 % tax and the total) and then the picking list (IAT155 form "2": what is to deliver, no
// prices).
TEST_F(OrderRuns, TheAcknowledgementAndThePickingListPrintInTurn) {
  const filed_prints filed = file_demo_order(company, path_of("order_file.script"), "75");
  ASSERT_EQ(filed.run.status, 0) << filed.run.output;
  EXPECT_THAT(filed.run.output, HasSubstr("start IAT185 worker 0 parent ZR\nend IAT185\n"));
  EXPECT_LT(filed.run.output.find("start IAT185"), filed.run.output.find("start IAT155"));
  ASSERT_EQ(filed.pdfs.size(), 2u) << filed.run.output;
  const std::string& acknowledgement = filed.pdfs[0];
  EXPECT_THAT(
      acknowledgement,
      AllOf(HasSubstr("ORDER ACKNOWLEDGEMENT SO1011"), HasSubstr("Ship date 03/20/2026"),
            testing::ContainsRegex("Ship to S101 +Miller North Field"),
            testing::ContainsRegex("SOY-220 +Soybean Seed 220 +120 +59\\.0000 +7080\\.00"),
            testing::ContainsRegex("Subtotal +9530\\.00"), testing::ContainsRegex("Tax +619\\.45"),
            testing::ContainsRegex("Total +10149\\.45")))
      << acknowledgement;
  const std::string& picking = filed.pdfs[1];
  EXPECT_THAT(picking, AllOf(HasSubstr("PICKING LIST SO1011"),
                             testing::ContainsRegex("SOY-220 +Soybean Seed 220 +120\n"),
                             testing::ContainsRegex("CORN-101 +Hybrid Seed Corn 101 +10\n"),
                             Not(HasSubstr("59.0000"))))
      << picking;
}

// The demo's order taken and delivered from the main menu, as `make demo` runs tools/demo/order.script
// on a copy of the demo company: the order filed as SO1011 and printed through IAT155 (the report
// takes its keys from the filing, not from the script), a new order SO1012; the invoice pulls
// SO1011, files as 1004 and prints through IAT115. Afterwards the order is closed with nothing
// left to deliver, CORN-101 no longer lists it among its open orders, and the books are sound.
TEST_F(OrderRuns, TheOrderFromTheMenuIsFiledPrintedAndDeliveredByAnInvoice) {
  const std::string print_dir = join(company, "/print");
  setenv("OMBRIX_USER", "LARSEN", 1);
  setenv("OMBRIX_PRINT_DIR", print_dir.c_str(), 1);
  const program_result run =
      run_program({"ombrix", "--company", company, "--script",
                   join(SOURCE_DIR, "/tools/demo/order.script"), "--timeout", "30"});
  unsetenv("OMBRIX_PRINT_DIR");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& out = run.output;
  EXPECT_THAT(out, AllOf(testing::ContainsRegex("start IAT155 worker [0-9]+ parent ZR\n"),
                         HasSubstr("end IAT155\n  2 NO 1 = SO1011\n")));
  const size_t order_end = out.find("end ZR\n");
  ASSERT_NE(order_end, std::string::npos) << out;
  const std::string order_values = out.substr(order_end, out.find("start ZB", order_end) - order_end);
  EXPECT_THAT(order_values, AllOf(HasSubstr("  4 @ 1 = Add:\n"), HasSubstr("  9 ZR 1 = SO1012\n")));
  EXPECT_THAT(out, AllOf(testing::ContainsRegex("start IAT115 worker [0-9]+ parent ZB\n"),
                         HasSubstr("  2 NO 1 = 1004\n"), HasSubstr("  28 ZB 1 = 1005\n"),
                         HasSubstr("run: 4 screens, 2 workers, 0 failures\n")));

  std::vector<std::string> orders, invoices;
  for (const auto& entry : std::filesystem::directory_iterator(print_dir)) {
    const std::string pdf = entry.path().string();
    EXPECT_EQ(pdf_pages(pdf), 1) << pdf;
    const std::string printed = pdf_text(pdf);
    (printed.starts_with("SALES ORDER ") ? orders : invoices).push_back(printed);
  }
  ASSERT_EQ(orders.size(), 1u);
  ASSERT_EQ(invoices.size(), 1u);
  const std::string today = text::date_to_digits8(acctutil::today());
  const std::string date = join(today.substr(0, 2), "/", today.substr(2, 2), "/", today.substr(4));
  EXPECT_THAT(orders[0],
              AllOf(HasSubstr("SALES ORDER SO1011\n"), HasSubstr(join("Date ", date, "\n")),
                    HasSubstr(join("Ship date ", date, "\n")),
                    testing::ContainsRegex("Customer C100 +Miller Family Farms"),
                    testing::ContainsRegex(
                        "CORN-101 +Hybrid Seed Corn 101 +10 +245\\.0000 +2450\\.00\n"),
                    testing::ContainsRegex("SOY-220 +Soybean Seed 220 +40 +62\\.0000 +2480\\.00\n")))
      << orders[0];
  EXPECT_THAT(invoices[0],
              AllOf(HasSubstr("INVOICE 1004\n"),
                    testing::ContainsRegex("CORN-101 +Hybrid Seed Corn 101 +10 +245\\.0000 +2450\\.00"),
                    testing::ContainsRegex("SOY-220 +Soybean Seed 220 +40 +62\\.0000 +2480\\.00"),
                    testing::ContainsRegex("Total +5250\\.45")))
      << invoices[0];

  const std::string database = join(company, "/COMPANY.DB");
  const program_result order = run_program({"dbtool", "show", database, "ZR", "SO1011"});
  ASSERT_EQ(order.status, 0) << order.output;
  EXPECT_THAT(order.output, AllOf(HasSubstr("\ntext 14.1 = 0\n"), HasSubstr("\ntext 14.2 = 0\n"),
                                  HasSubstr("\nheader -14 = 2 (16 bits)")))
      << order.output;
  const auto address_of = [&](const std::string& number) {
    const std::string shown = run_program({"dbtool", "show", database, "ZR", number}).output;
    const std::string first = shown.substr(0, shown.find('\n'));
    return first.substr(first.rfind(' ') + 1);
  };
  const std::string address = address_of("SO1011");
  const program_result corn = run_program({"dbtool", "show", database, "INVENTORY", "CORN-101"});
  ASSERT_EQ(corn.status, 0) << corn.output;
  std::vector<std::string> open_orders;
  for (const std::string_view line : text::split(corn.output, '\n')) {
    if (line.starts_with("number 12.")) open_orders.emplace_back(line.substr(line.find("= ") + 2));
  }
  // The demo's open SO1001 and SO1010 of CORN-101 stay listed.
  EXPECT_THAT(open_orders, testing::UnorderedElementsAre(address_of("SO1001"), address_of("SO1010")))
      << corn.output;
  EXPECT_THAT(open_orders, Not(testing::Contains(address)));
  const program_result books = run_program({"dbtool", "books", database});
  EXPECT_EQ(books.status, 0) << books.output;
  EXPECT_EQ(run_program({"dbtool", "verify", database}).status, 0);

  // The README tells of the run as `make demo` makes it.
  const std::string readme = read_whole_file(SOURCE_DIR "/README.md");
  for (const char* told :
       {"--company build/default/demo-order --script tools/demo/order.script",
        "dbtool show build/default/demo-order/COMPANY.DB ZR SO1011",
        "dbtool show build/default/demo-order/COMPANY.DB INVENTORY CORN-101",
        "dbtool books build/default/demo-order/COMPANY.DB", "Order number error"}) {
    EXPECT_THAT(readme, HasSubstr(told));
  }
}

}  // namespace
