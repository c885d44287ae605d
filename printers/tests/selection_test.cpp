/*
 * Covers choosing a printer: by flags, by type, by name, by default or from a pick list, and then
 * opening and measuring it. The tests fill the printer list by hand, set the current, last and
 * default positions in the shared state, and call select, which answers with a result and a
 * rewritten spec text. With open_device off only the routing and the loading of the profile are
 * exercised. The OpenSelection fixture turns it on, so the chosen entry is also opened, and its
 * paper, bin and margins are read back from the device context.
 */
#include "platform/field/field.h"
#include "platform/printout/printout.h"
#include "platform/spooler/printer_dc.h"
#include "printer_fixture.h"
#include "platform/dbselect/pick_list.h"
#include "printers/pick_rows.h"

using namespace printers;
namespace lf = list_field;

namespace {

class Selection : public printer_test {
 protected:
  // Three entries: two profiles and a plain printer.
  void three_entries() {
    // The attributes carry type bits: 0x200000 is type 7 and 0x8000 is type 2, both on the second
    // entry. The third has 0x100, which is the default bit and also what an unknown type maps to.
    // The second and third share the device LASER, so a match by device has to settle for the
    // first of them.
    set_list({{{lf::description, "Office"},
               {lf::listed_name, "PDF"},
               {lf::device, "PDF"},
               {lf::attributes, "0"},
               {lf::own_settings, "1"},
               {lf::id, "11"}},
              {{lf::description, "Cheques"},
               {lf::listed_name, "LASER"},
               {lf::device, "LASER"},
               {lf::attributes, std::to_string(0x200000 | 0x8000)},
               {lf::own_settings, "1"},
               {lf::id, "22"}},
              {{lf::listed_name, "LASER (from HOST) in session 4"},
               {lf::device, "LASER"},
               {lf::attributes, std::to_string(0x100)}}});
    printers->add(office_laser());
  }
};

// Without `open_device` a selection only routes and loads the profile.
TEST_F(Selection, RoutesByFlagsSpecAndState) {
  // One case gives the flags and spec of a call, the three list positions the state holds before
  // it, and the position and result expected after it. Positions count from 1, and 0 means none.
  struct routing {
    uint32_t flags;
    std::string spec;
    uint16_t current, task_printer, default_index;
    uint16_t chosen;
    int result;
  };
  const routing cases[] = {
      {select_keep_or_last, "", 2, 0, 0, 2, 1},     // keep the current printer
      {select_keep_or_last, "", 0, 3, 0, 3, 1},     // else the task's last
      {select_last_or_default, "", 2, 0, 1, 1, 1},  // the default, not the current
      {0, "type=7", 1, 0, 0, 2, 1},                 // the first of the type
      {0, "TYPE = 2", 2, 0, 0, 2, 1},               // the current has the type
      {0, "type=11", 1, 0, 0, 1, 1},                // 11 is 5's bit, which no one has: default
      {0, "type=40", 1, 0, 0, 1, 1},                // the default bit, no one has it: unchanged
      {select_by_name, "cheques", 1, 0, 0, 2, 1},   // by description, without case
      {select_by_name, "Nobody,  laser", 1, 0, 0, 2, 1},  // by device after the comma
      {select_keep_current, "", 3, 0, 0, 3, 1},
      {0, "", 0, 0, 0, 1, 1},  // a plain pick with no printer: the spooler's default
  };
  for (const routing& c : cases) {
    // The list is built anew for each case, because a selection can write to its entries, for
    // instance the default bit.
    three_entries();
    gbl().current_printer = c.current;
    state().task_printer = c.task_printer;
    state().default_index = c.default_index;
    const auto [result, spec] = select(c.spec, c.flags);
    EXPECT_EQ(result, c.result) << c.flags << " " << c.spec;
    EXPECT_EQ(gbl().current_printer, c.chosen) << c.flags << " " << c.spec;
  }
}

TEST_F(Selection, ByNameRewritesTheSpecAndReportsWhatIsMissing) {
  three_entries();
  // The spec is both input and output: a bare description comes back with its device after a
  // comma, a form that names the entry more closely.
  EXPECT_EQ(select("Cheques", select_by_name), std::pair(1, "Cheques, LASER"s));
  EXPECT_EQ(std::string(state().description), "Cheques");

  // 0x20: only an entry on the task's device counts.
  std::strcpy(state().device_name, "PDF");
  // Both positions are cleared so that the failed lookup has no earlier printer to fall back on.
  // Cheques is on LASER while the task's device is PDF, so the name alone is not enough and the
  // result is 0.
  gbl().current_printer = 0;
  state().task_printer = 0;
  EXPECT_EQ(select("Cheques", select_by_name | select_same_device).first, 0);
  EXPECT_EQ(gbl().current_printer, 0);

  EXPECT_EQ(select("Nowhere", select_by_name | select_report_missing).first, 0);
  EXPECT_THAT(shown(), ElementsAre("44 Vexil could not find the printer named\r\tNowhere\rDefine "
                                   "a Vexil printer of that name."));
  // With entry 1 current and no report flag, an unknown name still gives 1, and the spec is
  // overwritten with the text of the entry in use. A caller that must know whether its name was
  // found cannot go by the result alone.
  gbl().current_printer = 1;
  EXPECT_EQ(select("Nowhere", select_by_name), std::pair(1, "Office, PDF"s));
}

TEST_F(Selection, TheFallbackCutsSessionSuffixes) {
  three_entries();
  set_list({{{lf::listed_name, "PDF"}, {lf::device, "PDF"}},
            {{lf::listed_name, "Front Desk (redirected 2)"}, {lf::device, "LASER"}}});
  // The suffix is cut on both sides before comparing: "FRONT DESK in session 3" and "Front Desk
  // (redirected 2)" both come down to the same name apart from case, so entry 2 is chosen.
  printers->set_default("FRONT DESK in session 3");
  EXPECT_EQ(select("", select_last_or_default).first, 1);
  EXPECT_EQ(gbl().current_printer, 2);
}

TEST_F(Selection, TheDefaultProfileIdMarksTheDefault) {
  three_entries();
  // Id 22 belongs to Cheques, the second entry, so the id is turned into a position and the
  // default bit is loaded with it.
  gbl().default_profile_id = 22;
  select("", select_last_or_default);
  EXPECT_EQ(state().default_index, 2);
  EXPECT_EQ(gbl().current_printer, 2);
  EXPECT_TRUE(state().attributes & attr_default);

  // Id 0 is none: an entry without an id is not the default; the spooler's is.
  gbl().default_profile_id = 0;
  state().default_index = 0;
  // The remembered default and the task's last printer are cleared; left in place, either could
  // answer before the spooler's default is asked.
  state().task_printer = 0;
  printers->set_default("LASER");
  select("", select_last_or_default);
  EXPECT_EQ(state().default_index, 2);
  EXPECT_EQ(std::stoi(list(2, lf::attributes)) & attr_default, int(attr_default));
}

TEST_F(Selection, PaperCodesComeFromTheTable) {
  // Sizes are width and length in hundredths of an inch, so 850 by 1100 is a Letter sheet and 827
  // by 1169 is A4. The match is exact: a width of 851 finds no entry and gives 256, the
  // user-defined size.
  EXPECT_EQ(paper_code(850, 1100), 1);
  EXPECT_EQ(paper_code(850, 1300), 14);
  EXPECT_EQ(paper_code(827, 1169), 9);
  EXPECT_EQ(paper_code(850, 1200), 40);
  EXPECT_EQ(paper_code(851, 1100), 256);
}

// With `open_device` the printer is opened and measured.
class OpenSelection : public Selection {
 protected:
  OpenSelection() { state().open_device = 1; }
  // The driver is released here because the base fixture is torn down only after this destructor
  // has run.
  ~OpenSelection() override { release_printer_driver(); }

  spooler::printer_page page() const {
    // A function that returns a value cannot use ASSERT, so a failed measure is recorded and an
    // empty page is returned instead of reading a missing one.
    const auto measured = spooler::page_of(task.printer_dc);
    EXPECT_TRUE(measured);
    return measured.value_or(spooler::printer_page{});
  }
  void profile(list_entry fields) {
    list_entry all = {{lf::description, "Office"},
                      {lf::listed_name, "LASER"},
                      {lf::device, "LASER"},
                      {lf::own_settings, "1"}};
    for (auto& [field, text] : fields) all[field] = text;
    set_list({all});
  }
};

TEST_F(OpenSelection, BinsGoByNameThenByNumberThenAutomatic) {
  printers->add(office_laser());
  // The name is tried first, without regard to blanks at the ends or to case. "Manual Feed[[261"
  // therefore gives 259 and ignores its number, while "Envelopes[[261" matches no name and falls
  // back to 261.
  const std::pair<std::string, int16_t> cases[] = {
      {"  tray 2 ", 258},
      {"Manual Feed[[261", 259},
      {"Envelopes[[261", 261},
      {"Envelopes", 257}};  // the mode's own bin: the printer's first
  for (const auto& [bin, expected] : cases) {
    profile({{lf::bin, bin}, {lf::length, "1100"}, {lf::width, "850"}});
    ASSERT_EQ(select("Office", select_by_name).first, 1) << bin;
    EXPECT_EQ(page().mode.default_source, expected) << bin;
  }
}

TEST_F(OpenSelection, MeasuresThePageOnTheDevice) {
  printers->add(office_laser());
  profile({{lf::length, "1100"},
           {lf::width, "850"},
           {lf::top, "50"},
           {lf::left, "0"},
           {lf::bottom, "50"},
           {lf::right, "-1"},
           {lf::lpi, "8"},
           {lf::pitch, "12"}});
  // Page sizes and margins are in hundredths of an inch, while the device mode counts tenths of a
  // millimetre: 1100 becomes 11 times 254, or 2794, and 850 becomes 2159.
  ASSERT_EQ(select("Office", select_by_name).first, 1);
  const spooler::printer_page measured = page();
  EXPECT_EQ(measured.resolution, 300) << "at most 300 dots per inch";
  EXPECT_EQ(measured.mode.paper_size, 1);
  EXPECT_EQ(measured.mode.paper_length, 2794);
  EXPECT_EQ(measured.mode.paper_width, 2159);
  EXPECT_EQ(measured.mode.print_quality, -3);
  EXPECT_EQ(state().offset_top, 25);
  EXPECT_EQ(state().offset_left, 25);
  // Left 0 is the device's edge; -1 is an explicit 0.
  EXPECT_EQ(task.margin_top, 50);
  EXPECT_EQ(task.margin_left, 25);
  EXPECT_EQ(task.margin_bottom, 50);
  EXPECT_EQ(task.margin_right, -1);
  // The resolved edge is written back to the list entry too, so the stored 0 does not survive the
  // first measure.
  EXPECT_EQ(list(1, lf::left), "25");
  // Lines are kept in hundredths: 1000 hundredths of an inch at 8 lines per inch give 8000, or 80
  // lines.
  EXPECT_EQ(state().page_lines, (1100 - 100) * 8);
  // The larger count: the first measure had no left edge yet.
  EXPECT_EQ(state().page_chars, 850 * 12);
  // With the left edge of 25 counted, the width would give 825 times 12, or 9900; the 10200
  // expected above is the count that was kept.
  EXPECT_EQ(is_laser(), 1);
  EXPECT_EQ(is_landscape(), 0);
}

TEST_F(OpenSelection, LandscapeTurnsThePage) {
  profile({{lf::length, "1100"},
           {lf::width, "850"},
           {lf::top, "-1"},
           {lf::left, "-1"},
           {lf::bottom, "-1"},
           {lf::right, "-1"},
           {lf::device, "PDF"},
           {lf::attributes, std::to_string(attr_landscape)}});
  ASSERT_EQ(select("Office", select_by_name).first, 1);
  const spooler::printer_page measured = page();
  EXPECT_EQ(measured.mode.orientation, spooler::DMORIENT_LANDSCAPE);
  // The profile still gives length 1100 and width 850; the turn happens on the device. At 300 dots
  // per inch the 11-inch side becomes the width, 3300 dots, and the 8.5-inch side the height.
  EXPECT_EQ(measured.width, 3300);
  EXPECT_EQ(measured.height, 2550);
  EXPECT_EQ(is_landscape(), 1);
  // The lines now run down the short side: 850 times 6 is 5100, or 51 lines.
  EXPECT_EQ(state().page_lines, 850 * 6);
}

TEST_F(OpenSelection, APageMoreThan20mmOffIsTriedOnceAsAUserSize) {
  spooler::printer_description letter_only = office_laser();
  letter_only.sizes.resize(1);  // Letter, and nothing else
  printers->add(letter_only);
  // The profile wants 1200 and the only sheet is 1100 long. That is one inch, or 25.4 mm, off and
  // so beyond the 20 mm allowed.
  profile({{lf::length, "1200"}, {lf::width, "850"}});
  ASSERT_EQ(select("Office", select_by_name).first, 1);
  EXPECT_EQ(page().mode.paper_size, spooler::DMPAPER_USER) << "retried, and used as it is";
  // The printer knows no user size, so the sheet stays Letter: 1100 hundredths at 3 dots each,
  // less an unprintable 25 at the top and at the bottom, is 3150 dots.
  EXPECT_EQ(page().height, 1100 * 3 - 50 * 3);

  spooler::printer_description custom = office_laser();
  custom.sizes.push_back({spooler::DMPAPER_USER, 0, 0, 25, 25, 25, 25});
  printers->add(custom);
  ASSERT_EQ(select("Office", select_by_name).first, 1);
  EXPECT_EQ(page().mode.paper_size, spooler::DMPAPER_USER);
  // This printer accepts the user size, so the height follows the profile: 3600 less 150 is 3450
  // dots.
  EXPECT_EQ(page().height, 1200 * 3 - 50 * 3) << "the user size was taken";
}

TEST_F(OpenSelection, APlainPrinterReadsItsDefaultsFromTheDevice) {
  printers->add(office_laser());
  // The entry has no settings of its own, so the sizes and the top margin checked below can only
  // have come from the opened device.
  set_list({{{lf::listed_name, "LASER"}, {lf::device, "LASER"}}});
  ASSERT_EQ(select("", select_last_or_default).first, 1);
  EXPECT_EQ(list(1, lf::length), "1100");
  EXPECT_EQ(list(1, lf::width), "850");
  EXPECT_EQ(list(1, lf::top), "25");
  EXPECT_EQ(list(1, lf::cached_dc), "0");
}

TEST_F(OpenSelection, AnUnknownPrinterFailsWithItsMessage) {
  profile({{lf::device, "GONE"}});
  EXPECT_EQ(select("Office", select_by_name).first, 0);
  EXPECT_THAT(shown(), ElementsAre("4 Printer GONE failed to open in OpenPrinter()[1]"));
  // The handle must read 0 after a failure, since other code takes a nonzero handle for an open
  // printer.
  EXPECT_EQ(state().printer_handle, 0u);
}

TEST_F(OpenSelection, APrinterGoneAfterOpeningFailsWithTheSpoolersReason) {
  printers->add_unreachable("ASLEEP");
  profile({{lf::device, "ASLEEP"}});
  EXPECT_EQ(select("Office", select_by_name).first, 0);
  // The bracketed number tells the two failures apart: 1 when the printer cannot be opened at all,
  // 2 when it opens but then does not answer, with the spooler's error code added.
  EXPECT_THAT(shown(),
              ElementsAre("4 Printer ASLEEP failed to open in OpenPrinter()[2], err: 2"));
  // After the failure the pointer must be at the start of the state's own block, so that later
  // readers do not follow a stale one.
  EXPECT_EQ(state().printer_info, state().printer_info_block->data);
}

TEST_F(OpenSelection, ThePrintBlockGetsTheGeometryAndFont) {
  // The block is fetched before the selection and read after it, which shows that the selection
  // fills the existing block and does not replace it.
  printout::print_block* block = printout::print_block_of_task();
  profile({{lf::device, "PDF"},
           {lf::length, "1100"},
           {lf::width, "850"},
           {lf::font, "ARIAL"},
           {lf::font_size, "9"}});
  ASSERT_EQ(select("Office", select_by_name).first, 1);
  EXPECT_EQ(block->page_lines, state().page_lines);
  EXPECT_EQ(std::string(block->font_face), "ARIAL");
  EXPECT_EQ(block->font_size, 9);
  EXPECT_EQ(field::fld_text(state().print_spec_record, 1, 1), "PDF");
  EXPECT_EQ(field::fld_text(state().print_spec_record, 5, 1), std::to_string(state().page_lines));
  EXPECT_EQ(field::fld_text(state().print_spec_record, 7, 1), "ARIAL");
}

TEST_F(Selection, PickRowsFilterAndMark) {
  three_entries();
  // This chooser answers with the last row and shows no list. It is set for the whole process, so
  // the list chooser is put back at the end of the test.
  set_pick_chooser([](int, const std::vector<pick_row>& rows) { return rows.back().entry; });
  // The dollar pattern finds "cheq" inside the description without regard to case; the star
  // pattern below takes both entries whose printer name begins with LASER.
  const auto rows = pick_rows(1, "$cheq", 2, false);
  ASSERT_THAT(rows, SizeIs(1));
  EXPECT_EQ(rows[0].mark, "{{b=checkmark,w=.16,d=0,h=1,v=3}}");
  EXPECT_THAT(pick_rows(0, "LASER*", 0, false), SizeIs(2));
  state().pick_only = 1;
  EXPECT_EQ(select("", 0), std::pair(0, "LASER"s)) << "a pick only answers the text";
  state().pick_only = 0;
  set_pick_chooser(pick_on_list);
}

TEST_F(Selection, APickShowsTheListAndTakesTheScriptsChoice) {
  three_entries();
  set_pick_chooser(pick_on_list);
  // Taking the lists also empties the record of them, so the single list counted later is the one
  // this selection shows.
  dbselect::take_pick_lists();
  dbselect::script_pick({dbselect::pick_kind::text, 0, "Cheques"});
  state().pick_only = 1;
  // With pick_only set the result is 0 even when a row was chosen; the choice is found in the
  // returned text.
  EXPECT_EQ(select("", 0), std::pair(0, "Cheques, LASER"s));  // the profile's text
  state().pick_only = 0;
  const auto lists = dbselect::take_pick_lists();
  ASSERT_THAT(lists, SizeIs(1));
  EXPECT_THAT(lists[0].titles, ElementsAre("", "Printer Name", "Description", "Station ID"));
  EXPECT_GE(lists[0].rows.size(), 2u);
  EXPECT_NE(lists[0].chosen, 0u);
  const pick_list_definition& shown = dbselect::pick_list_of(task);
  // Masking checks that all the standard bits are set while still allowing others beside them.
  EXPECT_EQ(shown.pick_flags & pick_standard, pick_standard);
  EXPECT_EQ(std::vector<uint16_t>(shown.pick_widths.begin(), shown.pick_widths.begin() + 4),
            std::vector<uint16_t>({20, 280, 200, 100}));
  EXPECT_EQ(std::vector<uint32_t>(shown.pick_formats.begin(), shown.pick_formats.begin() + 4),
            std::vector<uint32_t>({34, 18, 18, 18}));
}

// A plain pick (pick mode 0) lists the printers in one column, their names.
TEST_F(Selection, APlainPickShowsOneColumnOfNames) {
  three_entries();
  dbselect::take_pick_lists();
  dbselect::script_pick({dbselect::pick_kind::none});
  // The script makes no choice, which the chooser reports as entry 0, a number no list entry has.
  EXPECT_EQ(pick_on_list(0, pick_rows(0, "", 0, false)), 0);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_THAT(lists, SizeIs(1));
  EXPECT_THAT(lists[0].titles, ElementsAre("Printer Name"));
  ASSERT_FALSE(lists[0].rows.empty());
  EXPECT_EQ(lists[0].rows[0].texts.size(), 1u) << "no empty columns beside the name";
  const pick_list_definition& shown = dbselect::pick_list_of(task);
  EXPECT_EQ(shown.pick_columns, 1);
  EXPECT_EQ(shown.pick_widths[0], 280);
  EXPECT_EQ(shown.pick_formats[0], 18u);
}

TEST_F(Selection, SetUpWithoutPrintersSaysSo) {
  // The user may set printers up: right 0x20 of program 31 of the system operator's group.
  write_whole_file(path_of("SETTINGS.TXT"), "[ANN]\nRIGHT 268435551,31 = 20\n");
  set_list({});
  const char* saved = std::getenv("OMBRIX_PDF_PRINTER");
  // The list is already empty; this setting also keeps out the PDF printer that the other tests
  // find without adding it.
  setenv("OMBRIX_PDF_PRINTER", "0", 1);
  ptr_setup();
  if (saved)
    setenv("OMBRIX_PDF_PRINTER", saved, 1);
  else
    unsetenv("OMBRIX_PDF_PRINTER");
  EXPECT_THAT(shown(), ElementsAre("2000000 No printers are set up. You must\nuse Windows Print "
                                   "Manager to\ndefine printers before you can print."));
}

}  // namespace
