/*
 * Checks paper names, page size, margins, copies, orientation and the default fonts of a task.
 * Most printer tests put an entry in the printer list, select it, call one function and then read
 * the task, its printer block, the page of the device context or the print block. The screen tests
 * type into prompts, which are fields of the data record, and read back the prompts or the stored
 * defaults. Tests of waiting hold a test clock that adds up the waits, so they can expect exact
 * milliseconds.
 */
#include "printers/page_settings.h"

#include <filesystem>

#include "platform/printout/printout.h"
#include "platform/spooler/documents.h"
#include "platform/spooler/printer_dc.h"
#include "printer_fixture.h"
#include "tests/support/test_clock.h"

using namespace printers;
namespace lf = list_field;

namespace {

// Sizes are width and length in hundredths of an inch. A name needs its opening brace, so "LETTER"
// gives 0 by 0 while "{LETTER" gives 850 by 1100. The rows at the end are near misses that share a
// beginning with real names, such as "{ENV #13" and "{FANFOLD XXX".
TEST(PaperNames, EveryRowOfBothTables) {
  const std::tuple<const char*, int, int> cases[] = {{"{ENV #9", 388, 888},
                                                     {"{ENV #10", 413, 950},
                                                     {"{ENV #11", 450, 1038},
                                                     {"{ENV #12", 450, 1100},
                                                     {"{ENV #14", 500, 1150},
                                                     {"{ENV B4", 984, 1390},
                                                     {"{ENV B5", 693, 984},
                                                     {"{ENV B6", 693, 492},
                                                     {"{ENV C3", 1276, 1803},
                                                     {"{ENV C4", 902, 1276},
                                                     {"{ENV C5", 638, 902},
                                                     {"{ENV C65", 449, 902},
                                                     {"{ENV C6", 449, 638},
                                                     {"{ENV DL", 433, 866},
                                                     {"{ENV ITALY", 433, 906},
                                                     {"{ENV MONARCH", 388, 750},
                                                     {"{ENV PERSONAL", 363, 650},
                                                     {"{10X14", 1000, 1400},
                                                     {"{A3", 1169, 1654},
                                                     {"{A4", 827, 1169},
                                                     {"{a5", 583, 827},
                                                     {"{B4", 984, 1394},
                                                     {"{B5", 717, 1012},
                                                     {"{CHECK", 850, 700},
                                                     {"{C SHEET", 1800, 2400},
                                                     {"{D SHEET", 2400, 3600},
                                                     {"{EXECUTIVE", 750, 1050},
                                                     {"{E SHEET", 3600, 4800},
                                                     {"{FOLIO", 850, 1300},
                                                     {"{FANFOLD STD", 850, 1200},
                                                     {"{FANFOLD LGL", 850, 1300},
                                                     {"{GREEN BAR", 1350, 1100},
                                                     {"{LEDGER", 1700, 1100},
                                                     {"{LEGAL", 850, 1400},
                                                     {"{LETTER", 850, 1100},
                                                     {"{QUARTO", 846, 1083},
                                                     {"{STATEMENT", 550, 850},
                                                     {"{TABLOID", 1100, 1700},
                                                     // Names that match no row.
                                                     {"{ENV #13", 0, 0},
                                                     {"{ENV X", 0, 0},
                                                     {"{A6", 0, 0},
                                                     {"{CX", 0, 0},
                                                     {"{FANFOLD XXX", 0, 0},
                                                     {"{LXX", 0, 0},
                                                     {"{ZED", 0, 0},
                                                     {"LETTER", 0, 0},
                                                     {"", 0, 0}};
  for (const auto& [name, width, length] : cases) {
    EXPECT_EQ(paper_size_of(name), std::make_pair(width, length)) << name;
  }
}

// A task on a screen without items: its prompts are the data record's fields.
class PageSettings : public printer_test {
 protected:
  // Both records belong to the fixture and are freed by its destructor.
  PageSettings() {
    task.screen_record = record::rctmp();
    task.data_record = record::rctmp();
    state().open_device = 1;
  }
  ~PageSettings() override {
    // The driver goes first, while the task still has its records. The exchange then empties each
    // pointer of the task as its record is freed, so that no later code finds a freed record
    // there.
    release_printer_driver();
    basecore::buf_free(std::exchange(task.screen_record, nullptr));
    basecore::buf_free(std::exchange(task.data_record, nullptr));
  }
  std::string prompt(int n, int line = 1) const { return field::fld_text(0, n, line); }
  // Puts one letter-size entry for the device in the list and selects it. Fields in extra replace
  // or add to the ones here, as the landscape attribute does in the copies test. A failed
  // assertion leaves only this helper, not the test that called it.
  void on_printer(const std::string& device, list_entry extra = {}) {
    list_entry entry = {{lf::description, "Office"}, {lf::listed_name, device},
                        {lf::device, device},        {lf::own_settings, "1"},
                        {lf::length, "1100"},        {lf::width, "850"}};
    for (auto& [field, text] : extra) entry[field] = text;
    set_list({entry});
    ASSERT_EQ(select("Office", select_by_name).first, 1);
  }
  // Without a page for the context the result is an empty page, so the expectations fail instead
  // of reading an empty optional.
  spooler::printer_page page() const {
    return spooler::page_of(task.printer_dc).value_or(spooler::printer_page{});
  }
};

TEST_F(PageSettings, PaperSizeListBoxWritesWidthAndLength) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"{letter", "850", "1100"},
      {"{ENV #10", "413", "950"},
      {"{NOTHING", "0", "0"},
      {"LETTER", "0", "0"},
      {"612", "612", "0"}};  // a typed width stays as it is, and so does the length
  // The rows share one record, and their order counts: the length 0 expected for "612" is what the
  // "LETTER" row before it wrote.
  for (const auto& [name, width, length] : cases) {
    field::fld_put(0, 26, 1, name);
    papersize_listbox();
    EXPECT_EQ(prompt(26), width) << name;
    EXPECT_EQ(prompt(27), length) << name;
  }
}

TEST_F(PageSettings, PageSizeTakesInchesHundredthsAndLargeValues) {
  // This entry is the list's size that the rows fall back on; current_printer points to it as
  // number 1.
  set_list({{{lf::length, "1100"}, {lf::width, "850"}}});
  gbl().current_printer = 1;
  // length, width asked; paper length and width in force afterwards.
  const std::tuple<uint32_t, uint32_t, int, int> cases[] = {
      {11, 8, 1100, 850},                 // whole inches: the list's size stays
      {1100, 850, 1100, 850},             // hundredths: likewise
      {35000, 0, 350, 850},               // above 30000: divided by 100
      {140000, 850000, 1400, 8500},       // both above their limits
      {UINT32_MAX, 900000, 1100, 9000}};  // too large for the block: the list's stays
  // The block is not reset between rows. The last one therefore shows that a length too large for
  // the block falls back to the list's 1100 and not to the 1400 of the row before.
  for (const auto& [length, width, paper_length, paper_width] : cases) {
    // A value other than 0, so that the 0 expected below shows that the call cleared it.
    state().saved_page_lines = 4800;
    ptr_set_pagesize(length, width);
    EXPECT_EQ(state().paper_length, paper_length) << length;
    EXPECT_EQ(state().paper_width, paper_width) << width;
    EXPECT_EQ(state().saved_page_lines, 0);
  }
}

TEST_F(PageSettings, MarginsAddTheDeviceEdgesAndCopiesAreKept) {
  state().offset_top = 25;
  state().offset_left = 30;
  // A margin may be negative: 50 + 25 gives 75, and -10 + 30 gives 20.
  set_printer_margins(50, -10);
  EXPECT_EQ(task.margin_top, 75);
  EXPECT_EQ(task.margin_left, 20);
  set_copies(3);
  EXPECT_EQ(task.print_copies, 3);
}

TEST_F(PageSettings, ThePdfPrinterLeavesCopiesToTheEngine) {
  on_printer("PDF");
  const dc_handle before = task.printer_dc;
  task.print_copies = 4;
  // The result 1 means that the driver did not take the copies. The task keeps its count of 4 for
  // the engine, and the context is not replaced.
  EXPECT_EQ(set_printer_copies(4), 1);
  EXPECT_EQ(task.print_copies, 4);
  EXPECT_EQ(task.printer_dc, before);
}

TEST_F(PageSettings, ADriverThatTakesCopiesGetsThemOnANewContext) {
  // The printer must exist before the list entry that names it can be selected.
  printers->add(office_laser());
  on_printer("LASER", {{lf::attributes, std::to_string(attr_landscape)}});
  task.print_copies = 3;
  // The result 0 means that the driver makes the copies, so the task's count drops to 1 and they
  // are not made twice.
  EXPECT_EQ(set_printer_copies(3), 0);
  EXPECT_EQ(task.print_copies, 1);
  EXPECT_EQ(page().mode.copies, 3);
  // Only the copies change: the selection's sheet and orientation stay.
  EXPECT_EQ(page().mode.orientation, spooler::DMORIENT_LANDSCAPE);
  // In tenths of a millimetre: the entry's 1100 hundredths of an inch are 11 inches, or 279.4 mm.
  EXPECT_EQ(page().mode.paper_length, 2794);
}

TEST_F(PageSettings, CopiesWaitForAnOpenDocumentAtMost999Times) {
  printers->add(office_laser());
  on_printer("LASER");
  printout::print_block& job = *printout::print_block_of_task();
  const test_clock clock;
  job.job_open = 1;
  // Nothing in the test clears this word, so the wait runs to its limit of 999 ms. The call then
  // returns 1 and leaves the document open.
  job.job_spooling = 1;  // still being handed over: it is not ended here
  EXPECT_EQ(set_printer_copies(2), 1);
  EXPECT_EQ(clock.elapsed_ms, 999u);
  EXPECT_EQ(job.job_open, 1);
  // A document that can be ended is ended, and the copies go to the driver.
  job.job_spooling = 0;
  EXPECT_EQ(set_printer_copies(2), 0);
  EXPECT_EQ(job.job_open, 0);
}

// The text from the first /MediaBox to its closing bracket, or an empty text when the file has
// none. With several pages it shows only the first box found.
std::string media_box(const std::string& pdf) {
  const std::string bytes = read_whole_file(pdf);
  const size_t at = bytes.find("/MediaBox");
  return at == std::string::npos ? "" : bytes.substr(at, bytes.find(']', at) - at + 1);
}

TEST_F(PageSettings, LandscapeTurnsThePdfPageAndBack) {
  on_printer("PDF");
  printout::print_block& job = *printout::print_block_of_task();
  set_landscape();
  EXPECT_EQ(state().landscape_override, 1);
  EXPECT_EQ(page().mode.orientation, spooler::DMORIENT_LANDSCAPE);
  // A change of orientation tells the engine once to restart; the way back below makes it 2.
  EXPECT_EQ(job.restarts, 1u);
  EXPECT_EQ(job.restart_mode, 1);
  EXPECT_EQ(job.page_lines, state().page_lines);
  const std::vector<std::string> lines = {"turned"};
  const auto turned = printout::print_lines(lines, "turned");
  ASSERT_TRUE(turned);
  // In points, 72 to an inch: 11 inches are 792 and 8.5 inches are 612. Landscape puts the longer
  // side first, as the width.
  EXPECT_EQ(media_box(turned->file), "/MediaBox [ 0 0 792 612 ]");

  reset_landscape();
  EXPECT_EQ(state().landscape_override, 0);
  EXPECT_EQ(page().mode.orientation, spooler::DMORIENT_PORTRAIT);
  EXPECT_EQ(job.restarts, 2u);
  const auto upright = printout::print_lines(lines, "upright");
  ASSERT_TRUE(upright);
  EXPECT_EQ(media_box(upright->file), "/MediaBox [ 0 0 612 792 ]");
}

// Without a landscape override there is nothing to undo, so the context stays the same and the
// engine is not restarted.
TEST_F(PageSettings, ResetLandscapeLeavesAPortraitPrinterAlone) {
  on_printer("PDF");
  printout::print_block& job = *printout::print_block_of_task();
  const dc_handle before = task.printer_dc;
  reset_landscape();
  EXPECT_EQ(task.printer_dc, before);
  EXPECT_EQ(job.restarts, 0u);
}

// The words of the print block that tell whether the engine is quiet, in the order in which the
// cases list them.
struct job_words {
  uint8_t open;
  uint16_t state;
  uint32_t pending;
};

TEST_F(PageSettings, SetLandscapeMakesOnePassOfTheQuietTests) {
  on_printer("PDF");
  printout::print_block& job = *printout::print_block_of_task();
  // The selection's own waits, with the engine idle.
  uint32_t selecting = 0;
  {
    // Selecting a printer waits on the same clock. Its share is measured here and taken off below,
    // which leaves only the wait for the engine.
    const test_clock clock;
    set_landscape();
    selecting = clock.elapsed_ms;
  }
  // The words, then whether the document was ended and how long it waited for the engine.
  const std::tuple<job_words, bool, uint32_t> cases[] = {
      {{0, 0, 0}, false, 0},   // idle: at once
      {{0, 0, 5}, false, 10},  // output pending without a document: one wait
      {{1, 0, 0}, true, 10},   // an open document at rest: ended
      {{1, 1, 0}, false, 10},  // a page being drawn: left to finish
      {{1, 0, 5}, false, 10},  // output pending: left
  };
  for (const auto& [words, ended, waited] : cases) {
    // A new clock for each row starts again at 0, and the three words are set anew, so no row
    // inherits from the one before.
    const test_clock clock;
    job.job_open = words.open;
    job.job_state = words.state;
    job.job_pending = words.pending;
    set_landscape();
    // The document stays open unless the row says that it is ended; a page being drawn or pending
    // output prevents that.
    EXPECT_EQ(job.job_open, words.open && !ended) << int(words.open) << words.state;
    EXPECT_EQ(clock.elapsed_ms - selecting, waited)
        << int(words.open) << words.state << words.pending;
  }
}

TEST_F(PageSettings, ResetLandscapeWaitsUntilTheEngineSettles) {
  on_printer("PDF");
  printout::print_block& job = *printout::print_block_of_task();
  // The selection's own waits, with the engine idle.
  uint32_t selecting = 0;
  {
    // The reset needs an override to undo, so each part of the test first turns the printer. The
    // clock starts after that and counts the reset alone.
    set_landscape();
    const test_clock clock;
    reset_landscape();
    selecting = clock.elapsed_ms;
  }
  {
    // A page being drawn for three waits, then at rest: the document is ended.
    set_landscape();
    test_clock clock;
    job.job_open = 1;
    job.job_state = 1;
    int waits = 0;
    // Runs at each wait on the clock and plays the engine: at the third wait the page is finished.
    clock.on_wait = [&] {
      if (++waits == 3) job.job_state = 0;
    };
    reset_landscape();
    EXPECT_EQ(job.job_open, 0);
    // Three waits of 10 ms pass while the page is drawn. The document at rest is then ended, which
    // costs one more wait, as in the one-pass test: 40 ms.
    EXPECT_EQ(clock.elapsed_ms - selecting, 40u);
    EXPECT_EQ(state().landscape_override, 0);
  }
  {
    // Output that never goes: the wait ends after ten seconds, with a message.
    set_landscape();
    const test_clock clock;
    // Nothing lowers this count, so only the time limit ends the wait. The printer is turned back
    // all the same, as the override of 0 shows.
    job.job_pending = 7;
    reset_landscape();
    EXPECT_EQ(clock.elapsed_ms - selecting, quiet_job_limit_ms);
    EXPECT_THAT(shown(), ElementsAre("4 The print job did not finish: the printer is changed "
                                     "without waiting."));
    EXPECT_EQ(state().landscape_override, 0);
  }
  {
    // The system is stopping: no wait at all.
    set_landscape();
    const test_clock clock;
    job.job_pending = 7;
    // The run state is shared by the whole process, so it is put back straight after the call. The
    // pending output would otherwise hold the reset until its limit.
    gbl().run_state = run_state_shutdown;
    reset_landscape();
    gbl().run_state = run_state_running;
    EXPECT_EQ(clock.elapsed_ms, selecting);
    // Leaves the print block idle for the clean-up of the fixture.
    job.job_pending = 0;
  }
}

// The font screen's prompts 4 to 10, over the System Defaults.
class FontScreen : public PageSettings {
 protected:
  // Filing fonts changes the faces and sizes of the whole process, so they are saved here and put
  // back by the destructor; otherwise later tests would see them.
  FontScreen() {
    create_defaults();
    std::memcpy(faces_, gbl().default_face, sizeof faces_);
    sizes_ = gbl().default_font_size;
  }
  ~FontScreen() override {
    std::memcpy(gbl().default_face, faces_, sizeof faces_);
    gbl().default_font_size = sizes_;
  }
  // Changes the given occurrences of field 2 and writes the record; the others keep their text. A
  // second call can thus alter the sizes in 49 and 51 while the face in 50 stays.
  void store(std::map<int, std::string> occurrences) const {
    const unique_buf defaults(record::rconel(db, printers::defaults_record));
    for (const auto& [occurrence, text] : occurrences)
      field::fld_store(defaults.get(), 2, occurrence, text);
    ASSERT_NE(record::rcwrt(db, defaults.get()), 0);
  }
  std::string stored(int occurrence) const {
    // Reads the record again, so the text is what was really written to the database.
    const unique_buf defaults(record::rcone(db, printers::defaults_record));
    return field::fld_text(defaults.get(), 2, occurrence);
  }
  void type(std::map<int, std::string> prompts) const {
    for (const auto& [n, text] : prompts) field::fld_put(0, n, 1, text);
  }

 private:
  char faces_[2][32];
  std::array<uint16_t, 2> sizes_;
};

// The braces at the start close the font code that the tests put before it, as in
// "{{s=20,f=ARIAL"; the rest is the text shown in that font.
constexpr const char* sample = "}}0123,AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPp";

TEST_F(FontScreen, DisplayFontsFillsThePromptsAndTheSamples) {
  // Occurrence 49 holds two sizes with a comma between them: 20 goes to prompt 5 and 14 to prompt
  // 7.
  store({{47, "ARIAL"}, {48, ""}, {49, "20,14"}, {50, "COURIER NEW"}, {51, ""}});
  display_fonts();
  EXPECT_EQ(prompt(4), "ARIAL");
  EXPECT_EQ(prompt(5), "20");
  EXPECT_EQ(prompt(6), "");
  EXPECT_EQ(prompt(7), "14");
  EXPECT_EQ(prompt(8), "COURIER NEW");
  EXPECT_EQ(prompt(9), "");
  EXPECT_EQ(prompt(10, 1), join("{{s=20,f=ARIAL", sample));
  EXPECT_EQ(prompt(10, 2), join("{{s=14,f=", sample));
  // 12 points at 96 pixels an inch: 12 * 133 / 100.
  EXPECT_EQ(prompt(10, 3), join("{{s=15,f=COURIER NEW", sample));

  store({{49, "18"}, {51, "24"}});
  display_fonts();
  EXPECT_EQ(prompt(5), "18");
  // A single size without a comma fills prompt 5 and leaves prompt 7 empty.
  EXPECT_EQ(prompt(7), "");
  // 24 * 133 / 100 is 31.92, cut to 31.
  EXPECT_EQ(prompt(10, 3), join("{{s=31,f=COURIER NEW", sample));
}

TEST_F(FontScreen, ShowFontRefreshesTheSampleOfThePromptLeft) {
  type({{4, "ARIAL"}, {6, "TIMES NEW ROMAN"}, {7, "9"}, {8, "ARIAL"}});
  const std::pair<uint16_t, int> cases[] = {{4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 3}, {9, 3}};
  for (const auto& [left, line] : cases) {
    // Emptied first, so that a sample found afterwards must have been written by this call.
    field::fld_put(0, 10, line, "");
    task.cur_prompt = left;
    show_font();
    EXPECT_THAT(prompt(10, line), StartsWith("{{s=")) << left;
  }
  // The size on this line is used as typed; only the third line is converted from points.
  EXPECT_EQ(prompt(10, 2), join("{{s=9,f=TIMES NEW ROMAN", sample));
}

TEST_F(FontScreen, FileFontsStoresTheSizesWithoutStrayCommas) {
  on_printer("PDF");
  printout::print_block& job = *printout::print_block_of_task();
  // Height, width, the text stored in occurrence 49, then the sizes in force for labels and
  // values. An empty prompt gives 16 in force but is not stored as a number.
  const std::tuple<const char*, const char*, const char*, uint16_t, uint16_t> cases[] = {
      {"", "8", "8", 16, 8},  // the leading comma is dropped
      {"20", "", "20", 20, 16},
      {"20", "14", "20,14", 20, 14},
      {"", "", "", 16, 16}};
  for (const auto& [height, width, text, labels, values] : cases) {
    type({{4, ""}, {5, height}, {6, "COURIER NEW"}, {7, width}, {8, ""}, {9, ""}});
    // Cleared in each round, so that the flag found below comes from this call.
    clear_flag(task, close_screen);
    file_fonts();
    EXPECT_EQ(stored(49), text);
    // Prompt 5 sets element 1 of the sizes and prompt 7 element 0. The faces run the other way:
    // prompt 4 sets element 0 and prompt 6 element 1.
    EXPECT_EQ(gbl().default_font_size[1], labels) << text;
    EXPECT_EQ(gbl().default_font_size[0], values) << text;
    EXPECT_TRUE(has_flag(task, close_screen));
  }
  // An empty face is stored empty, while ARIAL is put in force in its place.
  EXPECT_EQ(stored(47), "");
  EXPECT_STREQ(gbl().default_face[0], "ARIAL");
  EXPECT_STREQ(gbl().default_face[1], "COURIER NEW");
  // Prompts 8 and 9 set the font of the print block; left empty, they give ARIAL at 12.
  EXPECT_STREQ(job.font_face, "ARIAL");
  EXPECT_EQ(job.font_size, 12);
  EXPECT_STREQ(job.font_device, "PDF");

  // The other prompts keep the texts of the last round, so only the printing font changes here.
  type({{8, "TIMES NEW ROMAN"}, {9, "10"}});
  file_fonts();
  EXPECT_EQ(stored(50), "TIMES NEW ROMAN");
  EXPECT_EQ(stored(51), "10");
  EXPECT_STREQ(job.font_face, "TIMES NEW ROMAN");
  EXPECT_EQ(job.font_size, 10);
}

}  // namespace
