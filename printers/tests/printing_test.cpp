/*
 * Runs whole print jobs through a selected printer and checks what comes out at the far end: a PDF
 * file in the print directory, or a job held by the test's own spooler. A test first puts one
 * profile in the printer list and selects it, which opens the device context that print_lines or
 * the document calls then write to. Page geometry is read back from the finished PDF's text, so
 * these tests cover the path from profile fields to paper size.
 */
#include <filesystem>
#include <regex>

#include "platform/printout/printout.h"
#include "platform/spooler/documents.h"
#include "platform/spooler/printer_dc.h"
#include "printer_fixture.h"

using namespace printers;
namespace lf = list_field;

namespace {

class Printing : public printer_test {
 protected:
  Printing() {
    state().open_device = 1;
    printout::print_block_of_task();
  }
  ~Printing() override { release_printer_driver(); }

  // Fields passed in override the defaults, because they are written into the map last. The
  // assertion leaves only this helper, so a test body still goes on after a failed selection.
  void profile(std::string device, list_entry fields = {}) {
    list_entry all = {{lf::description, "Office"}, {lf::listed_name, device}, {lf::device, device},
                      {lf::own_settings, "1"},     {lf::length, "1100"},      {lf::width, "850"}};
    for (auto& [field, text] : fields) all[field] = text;
    set_list({all});
    ASSERT_EQ(select("Office", select_by_name).first, 1);
  }

  // The greedy character class also takes a blank before the closing bracket, which is why the
  // callers' patterns end in an optional blank.
  static std::vector<std::string> media_boxes(const std::string& pdf) {
    std::vector<std::string> boxes;
    const std::regex box(R"(/MediaBox \[ ?([0-9. ]+) ?\])");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), box); it != std::sregex_iterator();
         ++it) {
      boxes.push_back((*it)[1]);
    }
    return boxes;
  }
};

TEST_F(Printing, TextLinesBecomePdfPagesOfTheSheet) {
  profile("PDF", {{lf::top, "-1"}, {lf::bottom, "-1"}, {lf::left, "-1"}, {lf::right, "-1"}});
  EXPECT_EQ(state().page_lines, 1100 * 6);  // 66 lines of a letter page
  // Margins of -1 mean an explicit 0, so the sheet holds 11 inches times 6 lines, or 66 lines; 70
  // lines need a second page.
  std::vector<std::string> lines(70, "Line of text");
  const auto done = printout::print_lines(lines, "test");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->pages, 2);
  EXPECT_THAT(done->file, StartsWith(path_of("print/")));
  const std::string pdf = read_whole_file(done->file);
  EXPECT_THAT(pdf, StartsWith("%PDF-"));
  EXPECT_THAT(pdf, HasSubstr("/Count 2"));
  EXPECT_THAT(media_boxes(pdf), Each(testing::MatchesRegex("0 0 612 792 ?")));
}

TEST_F(Printing, ALandscapePageIsWiderThanHigh) {
  profile("PDF", {{lf::attributes, std::to_string(attr_landscape)}});
  const std::vector<std::string> lines = {"one"};
  const auto done = printout::print_lines(lines, "turned");
  ASSERT_TRUE(done);
  EXPECT_EQ(done->pages, 1);
  EXPECT_THAT(media_boxes(read_whole_file(done->file)),
              ElementsAre(testing::MatchesRegex("0 0 792 612 ?")));
}

TEST_F(Printing, InkOnThePageReachesThePdf) {
  profile("PDF");
  const std::vector<std::string> empty;
  const auto blank = printout::print_lines(empty, "blank");
  const std::vector<std::string> lines(60, std::string(80, 'W'));
  const auto full = printout::print_lines(lines, "full");
  ASSERT_TRUE(blank && full);
  EXPECT_EQ(blank->pages, 1) << "an empty job still gives a page";
  // The allowance of 1000 bytes keeps small differences, such as the title, from passing for
  // printed text.
  EXPECT_GT(read_whole_file(full->file).size(), read_whole_file(blank->file).size() + 1000);
}

TEST_F(Printing, AnotherPrinterGetsTheFinishedPdfAsItsJob) {
  printers->add(office_laser());
  profile("LASER", {{lf::bin, "Tray 2"}, {lf::copies, "2"}});
  const std::vector<std::string> lines = {"to the laser"};
  const auto done = printout::print_lines(lines, "laser job");
  ASSERT_TRUE(done);
  const auto jobs = printers->jobs();
  ASSERT_THAT(jobs, SizeIs(1));
  EXPECT_EQ(jobs[0].printer, "LASER");
  EXPECT_EQ(jobs[0].title, "laser job");
  EXPECT_EQ(jobs[0].mode.default_source, 258);
  EXPECT_EQ(jobs[0].mode.copies, 2);
  EXPECT_FALSE(std::filesystem::exists(done->file)) << "the printer has its copy";
}

TEST_F(Printing, RawBytesGoAsTheyAre) {
  ASSERT_TRUE(send_raw("PDF", "kick", drawer_kick));
  // The matcher wants exactly one file with exactly these bytes, so an added page or header would
  // fail.
  std::vector<std::string> files;
  for (const auto& each : std::filesystem::directory_iterator(path_of("print"))) {
    files.push_back(read_whole_file(each.path().string()));
  }
  EXPECT_THAT(files, ElementsAre(drawer_kick));
}

TEST_F(Printing, AnAbortedDocumentLeavesNoFile) {
  profile("PDF");
  const spooler::DOCINFOA info{"gone", nullptr};
  ASSERT_GT(spooler::StartDoc(task.printer_dc, &info), 0);
  // The name is asked for while the document is open, because the check after the abort needs it.
  const std::string file = spooler::document_file(task.printer_dc);
  EXPECT_TRUE(spooler::StartPage(task.printer_dc));
  EXPECT_TRUE(spooler::AbortDoc(task.printer_dc));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(spooler::EndPage(task.printer_dc));
}

}  // namespace
