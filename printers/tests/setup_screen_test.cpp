// The handlers of the set-up screen called as its function lists call them, on a screen record
// without items: the prompts are the data record's fields.
#include "printers/setup_screen.h"

#include "platform/acctutil/acctutil.h"
#include "platform/error/transcript.h"
#include "platform/string/compare.h"
#include "printer_fixture.h"
#include "printers/listing.h"

using namespace printers;
namespace lf = list_field;
namespace pf = profile_field;

namespace {

// Plays the part of the screen: it stores profiles, loads one into the prompts, types into them
// and sends the button handler what a key or click would send. Results are read from the prompts,
// the list, the stored record and the station settings, because a command may change some of these
// and must leave the others alone.
class SetupScreen : public printer_test {
 protected:
  SetupScreen() {
    task.screen_record = record::rctmp();
    task.data_record = record::rctmp();
    field::fld_put(task.screen_record, 1, 1, "PRINTERS");
    std::snprintf(task.screen_name, sizeof task.screen_name, "PRINTERS");
    // This grants the user the right that saving and deleting ask for; a test takes it away by
    // emptying the file.
    write_whole_file(path_of("SETTINGS.TXT"), "[ANN]\nRIGHT 268435456,0 = 8000\n");
    const std::vector<std::string> audit_index = {"Date, time;0;-4,10,2;-2,2,2"};
    EXPECT_NE(dbselect::define_file(db, "EE", 12, audit_index), 0);
  }
  ~SetupScreen() override {
    // The printer is released while the task's records still exist, and each record pointer is
    // cleared before its block is freed, so the task never holds a pointer to freed memory.
    release_printer_driver();
    basecore::buf_free(std::exchange(task.screen_record, nullptr));
    basecore::buf_free(std::exchange(task.data_record, nullptr));
  }

  // A complete profile with a margin of half an inch on every side. Tests change single fields of
  // it, so a value that differs later points to the command under test.
  static list_entry profile(std::string description, std::string printer, std::string id) {
    return {{pf::printer, printer}, {pf::description, description},
            {pf::id, id},           {pf::copies, "1"},
            {pf::length, "1100"},   {pf::width, "850"},
            {pf::top, "50"},        {pf::bottom, "50"},
            {pf::left, "50"},       {pf::right, "50"},
            {pf::lpi, "6"},         {pf::pitch, "10"}};
  }
  // The profiles stored, this station's list made from them, and the screen loaded on entry k.
  void open(const std::vector<list_entry>& profiles, int k = 1) {
    store_profiles(profiles);
    int32_t id = 0;
    // The directory builder hands over a new block. The old list is freed before the new one takes
    // its place, and the shared state owns the new one from then on.
    buf_block* made = build_printer_directory(db, &id);
    ASSERT_TRUE(made);
    basecore::buf_free(gbl().printer_list);
    gbl().printer_list = made;
    gbl().default_profile_id = id;
    gbl().current_printer = static_cast<uint16_t>(k);
    // Current and last printer are both set to k, so the keep-or-last selection below stays on
    // that entry whichever of the two it consults.
    state().task_printer = static_cast<uint16_t>(k);
    state().open_device = 1;
    // The spec must be a writable buffer of full size, because a selection writes the chosen
    // printer's text back into it.
    char spec[spec_capacity + 1] = {};
    ptr_select(spec, select_keep_or_last, 0, 0);
    load_checks();
  }
  std::string prompt(int n) const { return field::fld_text(0, n, 1); }
  void type(int n, std::string_view text) const { field::fld_put(0, n, 1, text); }
  // A command arrives as the entry's argument with exit code 1. A click has an empty argument, so
  // the handler goes by the current prompt instead.
  void press(std::string_view command) {
    text::copy_text(task.entry_arg, sizeof task.entry_arg, command);
    task.exit_code = 1;
    button_release();
  }
  void click(int n) {
    task.entry_arg[0] = 0;
    task.cur_prompt = static_cast<uint16_t>(n);
    task.exit_code = 0;
    button_release();
  }
  texts stored() {
    // The record is read again from the database on each call, so the tests see what was really
    // saved and not what the screen still holds.
    const unique_buf p(record::rcone(db, printers::printer_profiles_record));
    return profile_lines(p.get());
  }
  std::string stored_text(int field, int k) {
    const unique_buf p(record::rcone(db, printers::printer_profiles_record));
    return field::fld_text(p.get(), field, k);
  }
  std::string setting(std::string_view key) { return acctutil::station_setting(key, 200); }
};

TEST_F(SetupScreen, LoadingFillsThePromptsFromTheProfile) {
  open({profile("Office", "PDF", "11")});
  EXPECT_EQ(prompt(16), "PDF");
  EXPECT_EQ(prompt(8), "Office");
  EXPECT_EQ(prompt(18), "50");
  EXPECT_EQ(prompt(23), "1");
  EXPECT_EQ(prompt(26), "850");
  EXPECT_EQ(prompt(27), "1100");
  EXPECT_EQ(prompt(28), "10");
  EXPECT_EQ(prompt(29), "6");
  EXPECT_EQ(prompt(34), "3");
  EXPECT_EQ(prompt(35), "5");
  EXPECT_EQ(prompt(24), "");
  EXPECT_EQ(state().setup_loaded, 1);
  // The signature is taken at loading and must equal that of the untouched prompts; a difference
  // later is the sign that something was edited.
  EXPECT_EQ(state().prompt_signature, prompt_signature_of_screen());
}

TEST_F(SetupScreen, TheHashAndTheSignatureFollowTheirPrompts) {
  // Prompt, text; whether the hash changes; the signature's change.
  const std::tuple<int, const char*, bool, int32_t> cases[] = {
      {8, "AB", true, 8 * ('A' + 'B')},
      {8,
       "A\xC9"
       "B",
       true, 8 * 'A'},             // a character above 127 ends the sum
      {31, "X", false, 31 * 'X'},  // 31, 37 and 38 are not settings of the hash
      {37, "X", false, 37 * 'X'},
      {38, "X", false, 38 * 'X'},
      {30, "X", true, 30 * 'X'},
      {44, "X", false, 0},  // beyond 43: no part of either
      {16, "PDF (FROM DESK)", false, 16 * 0},
      {16, "PDF IN SESSION 2", false, 16 * 0}};
  for (const auto& [n, text, hashed, signed_total] : cases) {
    record::rcclr(task.data_record);
    type(16, "PDF");
    const int32_t hash = settings_hash();
    const int32_t signature = prompt_signature_of_screen();
    // Prompt 16 is replaced, not filled from empty, so only the hash is compared: a session or
    // redirection suffix on the same printer must not count as a changed setting.
    if (n == 16) {
      type(16, text);
      EXPECT_EQ(settings_hash(), hash) << text;
      continue;
    }
    type(n, text);
    EXPECT_EQ(settings_hash() != hash, hashed) << n << " " << text;
    EXPECT_EQ(prompt_signature_of_screen() - signature, signed_total) << n << " " << text;
  }
  // The weights: prompt 17 counts 24 times its hash.
  record::rcclr(task.data_record);
  const int32_t empty = settings_hash();
  type(17, "X");
  EXPECT_EQ(static_cast<uint32_t>(settings_hash() - empty),
            (text::text_hash("X") - text::text_hash("")) * 24u);
}

TEST_F(SetupScreen, ClicksSetAndClearTheirBits) {
  open({profile("Office", "PDF", "11")});
  // The handler reads the prompt to learn whether the box was ticked or cleared, so the text has
  // to be in place before the click.
  type(25, "X");
  click(25);
  EXPECT_EQ(state().attributes & (attr_landscape | attr_portrait), attr_landscape);
  type(24, "X");
  click(24);
  EXPECT_EQ(state().attributes & (attr_landscape | attr_portrait), attr_portrait);
  // The two orientations exclude each other: ticking portrait also empties the landscape box and
  // drops its bit.
  EXPECT_EQ(prompt(25), "");
  type(24, "");
  click(24);
  EXPECT_EQ(state().attributes & attr_portrait, 0u);
  // A mouse click (exit 0) or Enter does not step the pitch; another exit does.
  click(28);
  EXPECT_EQ(prompt(28), "10");
  // Each step moves to the next value and wraps at the end. From 10 the pitch runs 12, 15, 17 and
  // back to 10; from 6 the lines per inch run 8, 10 and back to 6.
  const std::pair<int, const char*> pitches[] = {{28, "12"}, {28, "15"}, {28, "17"}, {28, "10"},
                                                 {29, "8"},  {29, "10"}, {29, "6"}};
  for (const auto& [n, shown_after] : pitches) {
    task.entry_arg[0] = 0;
    task.exit_code = 14;
    task.cur_prompt = static_cast<uint16_t>(n);
    button_release();
    EXPECT_EQ(prompt(n), shown_after) << n;
  }
  EXPECT_EQ(task.cur_prompt, 5);
}

TEST_F(SetupScreen, ARedirectedProfileGoesWithTheNextSave) {
  open({profile("Office", "PDF", "11"), profile("Old", "PDF (REDIRECTED 3)", "12"),
        profile("Labels", "PDF", "13")});
  // Any changed setting will do here. The save that it causes rewrites the record, and the
  // redirected profile, which was never selected, is dropped on the way.
  type(18, "75");
  press("SAVE");
  EXPECT_THAT(shown(), ElementsAre("0 Printer Settings Were Saved"));
  EXPECT_THAT(stored(), ElementsAre(HasSubstr("Office on PDF"), HasSubstr("Labels on PDF")));
  EXPECT_EQ(stored_text(pf::top, 1), "75");
}

TEST_F(SetupScreen, HidingTwiceNamesThePrinterOnce) {
  printers->add(office_laser());
  open({profile("Office", "PDF", "11"), profile("Laser", "LASER", "12")}, 2);
  for (int round = 0; round < 2; ++round) {
    // The box is cleared by every save, so the second round has to tick it again; the setting must
    // still hold the name once and not as "|LASER|LASER|".
    type(17, "X");
    type(18, round == 0 ? "60" : "70");  // a change each time
    press("SAVE");
    EXPECT_THAT(shown(), ElementsAre("0 Printer Settings Were Saved")) << round;
    EXPECT_EQ(prompt(17), "") << "the box is cleared after the save";
    EXPECT_EQ(setting("HIDE PRINTERS"), "|LASER|");
  }
}

TEST_F(SetupScreen, TheDefaultBoxGivesANewIdEachTimeAndClearsOnUncheck) {
  open({profile("Office", "PDF", "11")});
  std::string ids[2];
  int top = 60;
  for (auto& id : ids) {
    type(22, "X");
    // The margin changes in each round, so that both saves have a real change to store.
    type(18, std::to_string(top++));
    press("SAVE");
    EXPECT_THAT(shown(), ElementsAre("0 Printer Settings Were Saved"));
    id = stored_text(pf::id, 1);
    EXPECT_EQ(setting("DEFAULT PRINTER"), id);
    EXPECT_EQ(std::to_string(gbl().default_profile_id), id);
  }
  // Both saves can fall within one second, when new_profile_id gives the same number for the same
  // user, yet the ids must differ.
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[0], "11");
  // The box is the station's choice, outside the settings: unticked, the setting goes at once.
  type(22, "");
  press("SAVE");
  EXPECT_THAT(shown(), ElementsAre("0 Printer Settings Did Not Change"));
  EXPECT_EQ(setting("DEFAULT PRINTER"), "");
  EXPECT_EQ(stored_text(pf::id, 1), ids[1]) << "an unticked box keeps the id";
}

TEST_F(SetupScreen, StaleUserEntriesGoEvenWithAnUnchangedSave) {
  std::vector<list_entry> profiles = {profile("Office", "PDF", "11")};
  // Fields 40 to 42 hold the per-user entries beside the profiles. This one points to profile id
  // 99, which is not stored, so it is stale from the start.
  profiles[0][40] = "BOB";
  profiles[0][41] = "99";  // no profile has it
  profiles[0][42] = "DESK";
  open(profiles);
  press("SAVE");
  // The message speaks of the settings alone: the record is still written to drop the stale entry,
  // while the profile's own values stay as they were.
  EXPECT_THAT(shown(), ElementsAre("0 Printer Settings Did Not Change"));
  EXPECT_EQ(stored_text(40, 1), "");
  EXPECT_EQ(stored_text(pf::top, 1), "50");
}

TEST_F(SetupScreen, NextAndPrevStopAtTheEnds) {
  open({profile("Office", "PDF", "11"), profile("Labels", "PDF", "12")});
  press("PREV");
  EXPECT_EQ(gbl().current_printer, 1);
  EXPECT_EQ(prompt(8), "Office");
  press("NEXT");
  EXPECT_EQ(prompt(8), "Labels");
  EXPECT_EQ(state().task_printer, 2);
  // This text is a marker. Loading an entry would overwrite prompt 8, so finding it again shows
  // that the command did not load anything.
  type(8, "untouched");
  const int last = list_count();
  state().task_printer = static_cast<uint16_t>(last);
  press("NEXT");
  EXPECT_EQ(gbl().current_printer, last);
  EXPECT_EQ(prompt(8), "untouched") << "nothing else happens at the end";
  state().task_printer = 1;
  press("PREV");
  EXPECT_EQ(gbl().current_printer, 1);
  EXPECT_EQ(prompt(8), "untouched");
}

TEST_F(SetupScreen, TemporaryChangesTheListButNoRecord) {
  open({profile("Office", "PDF", "11")});
  const texts before = stored();
  type(18, "80");
  type(23, "3");
  press("TEMPORARY");
  // The whole stored text is compared with the one taken before, so a change to any line of the
  // profiles would show.
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(list(1, lf::top), "80");
  EXPECT_EQ(list(1, lf::copies), "3");
  EXPECT_TRUE(has_flag(task, close_screen));
}

TEST_F(SetupScreen, ResetEmptiesTheProfileOfTheScreen) {
  open({profile("Office", "PDF", "11")});
  press("RESET");
  EXPECT_THAT(shown(), ElementsAre("0 Printer Def Reset"));
  EXPECT_EQ(prompt(8), "");
  EXPECT_EQ(prompt(26), "850");
  EXPECT_EQ(prompt(27), "1100");
  EXPECT_EQ(prompt(28), "10");
  EXPECT_EQ(state().new_definition, 1);
  // Position 0 means that no entry is selected, so a reset screen starts a new definition instead
  // of editing the old one.
  EXPECT_EQ(gbl().current_printer, 0);
}

TEST_F(SetupScreen, DeleteAsksAuditsAndTurnsTheEntryBackIntoThePrinter) {
  std::vector<list_entry> profiles = {profile("Office", "PDF", "11")};
  profiles[0][40] = "ANN";
  profiles[0][41] = "11";
  profiles[0][42] = "";
  open(profiles);
  acctutil::put_station_setting("DEFAULT PRINTER", "11");
  // The answer is set before the command, because the question is asked while the handler runs.
  error::script_answer("Delete this printer description", "N");
  press("DELETE");
  EXPECT_THAT(shown(), ElementsAre("400 Delete this printer description"));
  EXPECT_EQ(stored().size(), 1u) << "no: nothing is deleted";

  // The profile's entry is the only one of its device.
  set_list({{{lf::description, "Office"},
             {lf::listed_name, "PDF"},
             {lf::device, "PDF"},
             {lf::id, "11"},
             {lf::own_settings, "1"},
             {lf::copies, "4"}}});
  // The list was replaced by hand, so the positions are set again and the screen is reloaded
  // before the second attempt. The entry's id 11 still ties it to the stored profile.
  gbl().current_printer = 1;
  state().task_printer = 1;
  load_checks();
  error::script_answer("Delete this printer description", "Y");
  press("DELETE");
  EXPECT_THAT(shown(),
              ElementsAre("400 Delete this printer description", "0 Printer Definition Deleted"));
  EXPECT_THAT(stored(), IsEmpty());
  EXPECT_EQ(stored_text(40, 1), "") << "the user's entry is matched by user name";
  EXPECT_EQ(setting("DEFAULT PRINTER"), "");
  // The only entry of its device: the plain printer again.
  EXPECT_EQ(list(1, lf::description), "");
  EXPECT_EQ(list(1, lf::device), "PDF");
  // The entry had 4 copies; going back to 1, with 6 lines, pitch 10 and a Letter page, shows that
  // the profile's values were replaced by plain defaults and not merely left behind.
  EXPECT_EQ(list(1, lf::copies), "1");
  EXPECT_EQ(list(1, lf::lpi), "6");
  EXPECT_EQ(list(1, lf::pitch), "10");
  EXPECT_EQ(list(1, lf::length), "1100");
  EXPECT_EQ(list(1, lf::width), "850");
  EXPECT_EQ(list(1, lf::top), "0");

  // Nothing stored for it: a Windows printer.
  state().description[0] = 0;
  // With the description empty the screen stands for a plain printer, so the command is refused
  // without asking the question.
  press("DELETE");
  EXPECT_THAT(shown(), ElementsAre("0 This is a windows printer, not a Vexil\rprinter profile. "
                                   "It can't be deleted."));
}

TEST_F(SetupScreen, WithoutTheRightNothingIsDeletedOrSaved) {
  open({profile("Office", "PDF", "11")});
  // The right is withdrawn after the screen was opened, so the command has to look it up when it
  // is pressed and cannot rely on what held at loading.
  write_whole_file(path_of("SETTINGS.TXT"), "");
  press("DELETE");
  EXPECT_THAT(shown(), ElementsAre("0 You must be a SYSOP to delete."));
  EXPECT_EQ(stored().size(), 1u);
  EXPECT_EQ(prompt(8), "") << "the screen is reset";
}

TEST_F(SetupScreen, DeleteTakesOutAnEntryWhoseDeviceHasAnother) {
  open({profile("Office", "PDF", "11")});
  const int before = list_count();
  // The directory lists the profile and then the plain PDF printer, so the device has two entries.
  // Deleting the profile removes its entry outright, and the plain one moves up to position 1,
  // where the earlier test had to convert the only entry.
  ASSERT_EQ(list(2, lf::device), "PDF");
  error::script_answer("Delete this printer description", "Y");
  press("DELETE");
  EXPECT_THAT(shown(),
              ElementsAre("400 Delete this printer description", "0 Printer Definition Deleted"));
  EXPECT_EQ(list_count(), before - 1);
  EXPECT_EQ(list(1, lf::description), "");
  EXPECT_EQ(list(1, lf::device), "PDF");
}

TEST_F(SetupScreen, TheSetUpTaskLeavesItsOpenersPrinterOpen) {
  open({profile("Office", "PDF", "11")});
  const spooler::printer_handle opener_printer = state().printer_handle;
  ASSERT_NE(opener_printer, 0u);
  printer_state* opener = &state();
  PWS* parent = &task;
  as_other_task([&] {
    // In the other task this finds that task's own work space. It is given the opener as parent
    // and the opener's printer state in its slot, so both tasks now point at one state.
    PWS* child = find_pws();
    ASSERT_TRUE(child);
    child->pws_parent = parent;
    if (!state_of(*child)) ini_G_printers();
    child->lib_slots[lib_slot::printers.position] = opener;
    // This must recognise the state as the parent's and leave the handle open; closing it would
    // take the printer away from the opener in the middle of its work.
    release_printer_driver();
    // The link is cleared before the task ends, so its work space does not keep pointing at the
    // opener's.
    child->pws_parent = nullptr;
  });
  // An unchanged number alone would not prove much, so the name is also asked of the spooler
  // through the handle, which answers only for an open printer.
  EXPECT_EQ(state().printer_handle, opener_printer);
  EXPECT_EQ(spooler::printer_name(opener_printer), "PDF");
}

}  // namespace
