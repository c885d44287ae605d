/*
 * Starts screens against small databases built on the spot and checks which record the start
 * loads, what it leaves in the task and which messages it shows. The fixture opens a company and
 * two libraries written from screen text. A test then either starts with `lists_only`, which
 * leaves a record in `task.screen_record` to look at, or runs the screen on its own thread with
 * `in_thread_screen` set and keys supplied through `user_keys`. Tests that need other screens
 * close the company and open one of their own in its place. Globals, the input source and the
 * notice observer outlive a test, so whatever a test changes there has to be put back.
 */
#include <filesystem>
#include <fstream>

#include "tests/support/faults.h"

#include "common/prompt_item.h"
#include "platform/basecore/notices.h"
#include "platform/host/window_buffer.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/screen_mods.h"
#include "screen/task/screen_start.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_module.h"
#include "tools/screen_text/screen_library.h"

namespace {

using screen::screen;
namespace start_flag = screen::start_flag;
using screen_text::screen_file;

// A screen file of one prompt.
screen_file screen_named(std::string name, int number, std::string prompt = "A") {
  // The prompt code tells apart two screens of the same name and number: "SAME" has prompt "C" in
  // the company and "L" in the library, so a loaded record shows which database it came from.
  return {name + ".screen", join("screen \"", name, "\" ", number, "\nprompt \"", prompt,
                                 "\"\n  value \"X(10)\" 10 10 100 20\n")};
}

// A company in slot 1 and two libraries in slots 24 and 25, each with screens of its own.
struct ScreenStart : task_test {
  ScreenStart() {
    register_test_module();
    // The order of these three calls matters: the tests take the company to be slot 1 and the
    // libraries to lie in the system library range, and the expectations below stop a change in
    // slot numbering from showing up as a puzzling search result.
    company = make("COMPANY.DB", {screen_named("INVOICE", 5), screen_named("SAME", 6, "C")});
    library = make("CORVANTA.LIB", {screen_named("SAME", 6, "L"), screen_named("MENU", 7),
                                    screen_named("NOREAD", 8)});
    second = make("VORDAN.LIB", {screen_named("SECOND", 9)});
    EXPECT_EQ(company, 1);
    EXPECT_EQ(library, system_library_slot);
    EXPECT_EQ(second, second_library_slot);
    basecore::observe_notices({});
  }
  ~ScreenStart() override {
    // The library range lives in the globals, which the next test shares; left at 24 and 25 it
    // would point a later search at databases of a test that is over.
    gbl().first_syslib_db = gbl().last_syslib_db = 0;
    keyentry::set_input_source({});
  }

  // The user presses these keys; the start empties the queue, not the station's input.
  void user_keys(std::vector<uint16_t> codes) {
    // The lambda owns its copy of the codes and takes one from the front at each call. With {13}
    // the first call gives Enter and each later one gives nullopt, so the source never runs dry in
    // the middle of a wait.
    keyentry::set_input_source([codes](PWS&) mutable -> std::optional<keyentry::input_event> {
      if (codes.empty()) return std::nullopt;
      const uint16_t code = codes.front();
      codes.erase(codes.begin());
      return keyentry::input_event{keyentry::input_kind::key, code};
    });
  }

  // Writes the screens into a working file through the record layer, closes it, and only then
  // renames it and opens it as a database, so the file is not open under two names. The rename
  // also frees "working.db" for the next call. The result is the slot that `open_database` gave.
  int make(const std::string& name, const std::vector<screen_file>& screens) {
    const std::string working = path_of("working.db");
    EXPECT_TRUE(record::create_database(working));
    const int db = record::obxopen(working);
    std::string fault;
    EXPECT_TRUE(screen_text::write_screens(db, screens, fault)) << fault;
    record::obxclose(db);
    std::filesystem::rename(working, path_of(name));
    return dbselect::open_database(path_of(name));
  }

  // Starts a screen with `lists_only`, and answers its name and the prompt code of prompt 1.
  std::string loaded(uint16_t flags, int16_t from_first, uint16_t number, std::string_view name) {
    // The old record is freed and the pointer cleared before the start, so a start that finds
    // nothing answers "none" and not the record of the call before.
    basecore::buf_free(std::exchange(task.screen_record, nullptr));
    screen(flags | start_flag::lists_only, from_first, number, name);
    if (!task.screen_record) return "none";
    return join(field::fld_text(task.screen_record, 1, 1), ":",
                field::fld_text(task.screen_record, 22, 1));
  }

  // Rows of a site's modification record: (column, text) pairs each.
  using mods_rows = std::vector<std::vector<std::pair<int, const char*>>>;

  // A company of these screens in place of the first, with the modification record of `name`:
  // kind 0x1000 under the screen's name, one row per occurrence.
  void company_with_mods(const std::vector<screen_file>& screens, std::string_view name,
                         const mods_rows& rows) {
    // Changes `company` to the slot of the new database, so a test must read `company` after this
    // call and not keep an earlier value.
    record::obxclose(company);
    company = make("MODS.DB", screens);
    const unique_buf mods(record::rcalc(company, 1));
    field::fld_put(mods.get(), 1, 1, name);
    field::fld_put_num(mods.get(), -2, 2, 0x1000);
    // Occurrences count from 1, so row 0 of the table becomes occurrence 1. A column that a row
    // does not name is left unset for that occurrence.
    for (size_t row = 0; row < rows.size(); ++row) {
      for (const auto& [column, text] : rows[row]) {
        field::fld_put(mods.get(), column, static_cast<int>(row + 1), text);
      }
    }
    // A fatal assertion leaves only the function it stands in: if the write fails, the calling
    // test still goes on, now marked as failed.
    ASSERT_NE(record::rcwrt(company, mods.get()), 0);
  }

  int company = 0, library = 0, second = 0;
};

// Each case starts one screen and compares both the record found and the messages. With
// `from_first` 1 the search begins at the company, with 0 at the first library, which is why
// "INVOICE" is found in the first row and missing in the fourth.
TEST_F(ScreenStart, FindsScreensByNameAndNumberAcrossTheDatabases) {
  EXPECT_EQ(gbl().first_syslib_db, system_library_slot);
  EXPECT_EQ(gbl().last_syslib_db, second_library_slot);
  struct case_ {
    uint16_t flags;
    int16_t from_first;
    uint16_t number;
    const char* name;
    const char* found;
    const char* message;
  };
  // The table keeps only a pointer to these characters, so the string has to live as long as the
  // table does.
  static const std::string thirty(30, 'X');
  // A failed search by number names a database too: it reports db 25, the slot of the second
  // library and the end of the range checked above.
  const case_ cases[] = {
      {start_flag::by_name, 1, 0, "invoice", "INVOICE:A", nullptr},
      {start_flag::by_name, 1, 0, "  same ", "SAME:C", nullptr},  // the company's wins
      {start_flag::by_name, 0, 0, "SAME", "SAME:L", nullptr},     // from the first library
      {start_flag::by_name, 0, 0, "INVOICE", "none", "30 ?Can't find screen INVOICE"},
      {start_flag::by_name, 1, 0, "SECOND", "SECOND:A", nullptr},
      {start_flag::by_name, 1, 0, "NOSUCH", "none", "30 ?Can't find screen NOSUCH"},
      {start_flag::by_name, 1, 0, thirty.c_str(), "none", nullptr},
      {start_flag::by_number, 1, 7, "", "MENU:A", nullptr},
      {start_flag::by_number, 1, 4, "", "none", "30 ?Can't find screen 4 in db 25"},
  };
  for (const case_& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loaded(c.flags, c.from_first, c.number, c.name), c.found);
    // Taken once per case into a variable, because reading the messages also empties the list; a
    // second call would find nothing to compare.
    const texts messages = shown();
    if (c.message) {
      EXPECT_THAT(messages, ElementsAre(c.message));
    } else if (std::string_view(c.name).size() == 30) {
      // The message for the name of 30 characters is put together here, since the table can hold
      // only fixed text. It shows that a name of this length reaches the message uncut.
      EXPECT_THAT(messages, ElementsAre(join("30 ?Can't find screen ", c.name)));
    } else {
      EXPECT_THAT(messages, IsEmpty());
    }
  }
  // The flag does not change the answer: a name that is nowhere still loads no record. It is
  // cleared again because it belongs to the task and not to the one start.
  set_flag(task, quiet_search);
  EXPECT_EQ(loaded(start_flag::by_name, 1, 0, "NOSUCH"), "none");
  clear_flag(task, quiet_search);
}

TEST_F(ScreenStart, AStartByAddressZeroRunsACopyOfTheLastRecord) {
  EXPECT_EQ(loaded(start_flag::by_name, 1, 0, "MENU"), "MENU:A");
  // `loaded` has already freed the task's record when this start runs, so "MENU:A" can come only
  // from a copy kept elsewhere.
  EXPECT_EQ(loaded(start_flag::by_address, 1, 0, ""), "MENU:A");
  EXPECT_EQ(task.no_record_thread, os::thread_id());
}

TEST_F(ScreenStart, TheNestingLimit) {
  task.screen_ready = 1;
  // The limit lies between these two values: at depth 48 one more screen still opens, at 49 the
  // start is refused with a message and leaves no record.
  task.screen_depth = 48;
  EXPECT_EQ(loaded(start_flag::by_name, 1, 0, "MENU"), "MENU:A");
  task.screen_depth = 49;
  EXPECT_EQ(loaded(start_flag::by_name, 1, 0, "MENU"), "none");
  EXPECT_THAT(shown(), ElementsAre("30 Maximum number of screens already open"));
  // Back to the depth of a task that runs no screen, the same -1 that other tests expect after a
  // run has ended.
  task.screen_depth = -1;
}

// A child that edits one line of its caller reads the caller's place from `saved_cur_prompt` and
// `saved_cur_line`: the cursor's, or the clicked one when a click's entry opened the child.
TEST_F(ScreenStart, TheCallersPlaceIsKeptForTheChild) {
  const struct {
    uint16_t event, click_prompt, click_line, prompt, line;
  } cases[] = {
      {1, 7, 3, 4, 2},   // an Enter: the cursor's place, whatever was clicked before
      {33, 7, 3, 7, 3},  // a click's entry: the clicked prompt and line
      {33, 0, 0, 4, 2},  // a click on nothing: the cursor's
  };
  for (const auto& c : cases) {
    task.cur_prompt = 4;
    task.cur_line = 2;
    task.list_event = c.event;
    task.click_prompt = c.click_prompt;
    task.click_line = c.click_line;
    EXPECT_EQ(loaded(start_flag::by_name, 1, 0, "INVOICE"), "INVOICE:A");
    EXPECT_EQ(task.saved_cur_prompt, c.prompt) << c.event;
    EXPECT_EQ(task.saved_cur_line, c.line) << c.event;
  }
  task.list_event = 0;
}

TEST_F(ScreenStart, AnInThreadRunHasAnEmptyDataRecordAndRestartsWhenAsked) {
  std::string fault;
  // The screen's Enter handler asks for "SECOND" to follow it.
  const screen_file restarting{
      "FIRST.screen",
      join("screen \"FIRST\" 11 flags 0x10\nprompt \"A\"\n  value \"X\" 10 10 50 20\n",
           "  list e1 ", test_module_number, ":", test_handler::restart, " \"SECOND\"\n")};
  // The replacement company holds only "FIRST", so the follow-up "SECOND" has to be found by
  // carrying the search on into the libraries.
  record::obxclose(company);
  company = make("COMPANY2.DB", {restarting});
  task.cur_prompt = 4;
  task.cur_line = 2;
  // An arbitrary value that the screens have no reason to produce; finding it again afterwards
  // shows that the run restored the caller's context record.
  gbl().context_record = 1234;
  std::vector<std::string> notices;
  basecore::observe_notices([&](const std::string& notice) { notices.push_back(notice); });
  // One Enter is enough for two screens: it fires the first screen's handler, which asks for the
  // restart, and the second screen gets no key at all.
  user_keys({13});
  set_flag(task, in_thread_screen);
  screen(start_flag::by_name, 1, 0, "FIRST");
  // The observer writes into a local vector by reference, so it has to be removed before the test
  // returns.
  basecore::observe_notices({});
  EXPECT_EQ(std::string_view(task.screen_name), "SECOND");
  // The block size and the length in the record's header differ by one for an empty data record:
  // 25 against 24.
  EXPECT_EQ(size_of(task.data_record), 25);
  EXPECT_EQ(record_header::length.load(task.data_record->record()), 24);
  // `Contains` asks only that both notices occur; neither their order nor the number of other
  // notices is checked.
  EXPECT_THAT(notices, AllOf(Contains("screen_list_update(0, FIRST)"),
                             Contains(StartsWith("screen_list_update(1, "))));
  // The second start set out from the caller's place, put back after the first screen.
  EXPECT_EQ(task.resume_prompt, 4);
  EXPECT_EQ(task.resume_line, 2);
  EXPECT_EQ(gbl().context_record, 1234);
  EXPECT_EQ(task.screen_depth, -1);
  EXPECT_EQ(task.use_count, 1);  // the fixture's own
  gbl().context_record = 0;
}

// What the caller's screen had under the mouse, the size change its window reported and the
// fonts selected into its contexts belong to the time before the child ran: the start forgets
// them, and the caller's input step is marked as waiting again.
TEST_F(ScreenStart, AfterAChildScreenTheCallersMouseAndFontStateIsFresh) {
  // The start clears the task's pointer but does not free the block, so the test keeps a pointer
  // of its own and frees the block at the end.
  buf_block* const picture_area = basecore::buf_alloc(16);
  task.hot_picture_rect = picture_area;
  // Each field gets a value other than the one expected later, so that every check below proves a
  // reset. `in_input` goes the other way, from 0 to 1.
  task.hot_picture_prompt = 2;
  task.anchor_prompt = 3;
  task.hot_prompt = 4;
  task.pressed_prompt = 5;
  task.window_resized = 1;
  task.in_input = 0;
  task.screen_font_handle = task.printer_font_handle = gdi_handle{71};
  task.memory_font_handle = task.printer_mem_font_handle = gdi_handle{72};
  user_keys({13});
  set_flag(task, in_thread_screen);
  screen(start_flag::by_name, 1, 0, "INVOICE");
  EXPECT_EQ(std::string_view(task.screen_name), "INVOICE");
  EXPECT_EQ(task.hot_picture_rect, nullptr);
  EXPECT_EQ(task.hot_picture_prompt, 0);
  EXPECT_EQ(task.anchor_prompt, 0);
  EXPECT_EQ(task.hot_prompt, 0);
  EXPECT_EQ(task.pressed_prompt, 0);
  EXPECT_EQ(task.window_resized, 0);
  EXPECT_EQ(task.in_input, 1);
  for (const gdi_handle selected : {task.screen_font_handle, task.printer_font_handle,
                                    task.memory_font_handle, task.printer_mem_font_handle}) {
    EXPECT_EQ(selected, gdi_handle::none);
  }
  basecore::buf_free(picture_area);
}

TEST_F(ScreenStart, AFaultInAHandlerEndsTheScreenThroughTheFaultFilter) {
  const screen_file failing{
      "FAILS.screen",
      join("screen \"FAILS\" 12 flags 0x10\nprompt \"A\"\n  value \"X\" 10 10 50 20\n",
           "  list e1 ", test_module_number, ":", test_handler::fail, "\n")};
  record::obxclose(company);
  company = make("COMPANY3.DB", {failing});
  // The Enter sets off the entry handler, which fails. The message must still reach the user, and
  // the depth must be back at -1 although the run did not end in the ordinary way.
  user_keys({13});
  set_flag(task, in_thread_screen);
  screen(start_flag::by_name, 1, 0, "FAILS");
  EXPECT_THAT(shown(), Contains(HasSubstr("the test handler failed")));
  EXPECT_EQ(task.screen_depth, -1);
}

TEST_F(ScreenStart, APopupIsCentredOverItsCaller) {
  const screen_file popup{"POP.screen", R"text(screen "POP" 13 flags 0x2
prompt "T"
prompt "B"
  label "Name" 10 20 100 20
  value "X(20)" 10 130 200 40
)text"};
  record::obxclose(company);
  company = make("COMPANY4.DB", {popup});
  // The pop-up is centred in these 800 x 600 pixels: (800 - 310) / 2 = 245 and (600 - 40) / 2 =
  // 280. At 50 % width, (800 - 155) / 2 = 322.5 becomes 323. With a side window of 100 the rest is
  // 700 wide, so left is 100 + (700 - 310) / 2 = 295.
  host::set_resize_size({800, 600});
  struct case_ {
    uint16_t h_scale, v_scale;
    int32_t side_width;
    rectangle placed;
  };
  // Prompt 2 spans x 20 to 330 and y 10 to 50: 310 x 40, and 155 x 80 at 50 % and 200 %.
  const case_ cases[] = {
      {100, 100, 0, {245, 280, 555, 320}},
      {50, 200, 0, {323, 260, 478, 340}},
      {100, 100, 100, {295, 280, 605, 320}},  // the side window's width is left free
  };
  for (const case_& c : cases) {
    task.h_scale = c.h_scale;
    task.v_scale = c.v_scale;
    // Without a side window the whole rectangle is zero, height included; with one it spans the
    // full 600 rows.
    host::set_host_window_area(5, {0, 0, c.side_width, c.side_width ? 600 : 0});
    set_flag(task, in_thread_screen);
    screen(start_flag::by_name, 1, 0, "POP");
    EXPECT_EQ(task.window_rect.left, c.placed.left) << c.h_scale;
    EXPECT_EQ(task.window_rect.top, c.placed.top) << c.h_scale;
    EXPECT_EQ(task.window_rect.right, c.placed.right) << c.h_scale;
    EXPECT_EQ(task.window_rect.bottom, c.placed.bottom) << c.h_scale;
  }
  // Both sizes are state of the host and not of the task, so they would shift the windows of later
  // tests if they stayed.
  host::set_host_window_area(5, {});
  host::set_resize_size({0, 0});
}

}  // namespace

namespace {

using screen::screen;
namespace start_flag = screen::start_flag;
using screen_text::screen_file;
namespace f = screen::screen_field;

TEST_F(ScreenStart, TheMainMenuTakesTheCustomMenuWhenItAsks) {
  const screen_file menu{
      "ACCOUNTINGMENU.screen",
      "screen \"ACCOUNTINGMENU\" 1 flags 0x12\nprompt \"A\"\n  label \"Sales\"\n"};
  // The page value of the second prompt is the switch: "1" has the custom entries added to the
  // main menu, "0" leaves the menu as it is. The first prompt's label "-" appears in neither
  // result.
  const auto custom = [](const char* switch_on) {
    return screen_file{"CUSTOM MENU.screen",
                       join("screen \"CUSTOM MENU\" 2\nprompt \"X\"\n  label \"-\"\n",
                            "prompt \"B\"\n  label \"Feed Mill\"  page \"", switch_on, "\"\n",
                            "prompt \"C\"\n  label \"Scale House\"\n")};
  };
  for (const char* switch_on : {"1", "0"}) {
    record::obxclose(company);
    company = make(join("MENU", switch_on, ".DB"), {menu, custom(switch_on)});
    screen(start_flag::by_name | start_flag::lists_only, 1, 0, "ACCOUNTINGMENU");
    ASSERT_NE(task.screen_record, nullptr);
    // Occurrence 0 asks for the whole field: all its occurrences in one string, with the byte 0xFF
    // between them.
    const std::string labels = field::fld_text(task.screen_record, f::label_text, 0);
    if (std::string_view(switch_on) == "1") {
      // The literal is split after each \xFF because a hex escape takes in every hex digit that
      // follows; written in one piece, the "Feed" of the label would become part of the escape.
      EXPECT_EQ(labels,
                "Sales\xFF"
                "Feed Mill\xFF"
                "Scale House");
    } else {
      EXPECT_EQ(labels, "Sales");
    }
    EXPECT_THAT(shown(), IsEmpty());
  }
}

// The site's modifications of a screen: one row per case, each on a prompt of its own.
TEST_F(ScreenStart, SiteModificationsChangeTheTasksCopyOnly) {
  const screen_file changed{"CHANGED.screen", R"text(screen "CHANGED" 20
prompt "HI"  value "X" 10 10 50 20  attr hidden  page "2"
prompt "SH"  value "X" 40 10 50 20
prompt "ND"  value "X" 70 10 50 20  field 65 ""  field 35 "60"
prompt "AL"  value "X" 100 10 50 20  attr no-default  field 35 "60"
prompt "MV"  value "X" 130 10 50 20  field 44 "30"
prompt "M0"  value "X" 160 10 50 20  field 44 "0"
prompt "DF"  value "X" 190 10 50 20  default "keep"
prompt "GO"  value "X" 220 10 50 20
)text"};
  // Column 2 picks the prompt by its label and the other columns carry the change: 8 hides or
  // shows it, 10 takes its default away, 21 moves the value's row, 23 names the next prompt by
  // label and 3 gives a default.
  company_with_mods({changed}, "CHANGED",
                    {
                        {{2, "HI"}, {8, "N"}, {23, "GO"}},  // shown; next prompt, and start, GO
                        {{2, "SH"}, {8, "y"}},              // hidden: its page goes
                        {{2, "ND"}, {10, "Y"}},             // no default: room for the button
                        {{2, "AL"}, {10, "Y"}},             // had it already: nothing moves
                        {{2, "MV"}, {21, "12"}},            // the value row moves its companion
                        {{2, "M0"}, {21, "12"}},            // a companion of 0 stays
                        {{2, "DF"}, {3, "[#x"}},            // not a default
                        {{2, "NOSUCH"}, {8, "Y"}},          // a label the screen lacks
                    });

  screen(start_flag::by_name | start_flag::lists_only, 1, 0, "CHANGED");
  ASSERT_NE(task.screen_record, nullptr);
  const unique_buf stored(record::rctmp());
  record::rccpy(task.screen_record, stored.get());
  // The modifications are looked up in the task's dataset, so it has to be set before the call
  // that loads them.
  task.dataset = company;
  screen::load_screen_mods("CHANGED");
  buf_block* const loaded = task.screen_record;
  const auto text = [&](int field, int n) { return field::fld_text(loaded, field, n); };
  // Showing a hidden prompt clears its attribute word and leaves its page alone, whereas hiding
  // "SH" further down also empties the page.
  EXPECT_EQ(text(f::attribute_word, 1), "0");
  EXPECT_EQ(text(f::page_number, 1), "2");
  // The label "GO" is turned into the number of its prompt, 8, and the same number is also stored
  // as the start prompt in field -10.
  EXPECT_EQ(text(f::next_prompt, 1), "8");
  EXPECT_EQ(field::fld_num(loaded, -10, 2), 8);
  EXPECT_EQ(text(f::attribute_word, 2), std::to_string(attribute::hidden));
  EXPECT_EQ(text(f::page_number, 2), "");
  EXPECT_EQ(text(65, 3), "14");
  // The area of "ND" shrinks from 60 to 50 to make the room; "AL", which had no default before,
  // keeps its 60.
  EXPECT_EQ(text(f::area_width2, 3), "50");
  EXPECT_EQ(text(65, 4), "");
  EXPECT_EQ(text(f::area_width2, 4), "60");
  EXPECT_EQ(text(f::value_y, 5), "12");
  EXPECT_EQ(text(44, 5), "-88");  // 30 + (12 - 130)
  EXPECT_EQ(text(44, 6), "0");
  EXPECT_EQ(text(f::default_value, 7), "keep");
  EXPECT_THAT(shown(), ElementsAre("30 ?Screen label NOSUCH not found"));  // its row is skipped
  // The stored screen is as it was.
  const unique_buf again(record::rcred(company, screen_text::find_screen(company, "CHANGED")));
  EXPECT_EQ(field::fld_text(again.get(), f::attribute_word, 1), std::to_string(attribute::hidden));
}

// A handler's single prompt step applies the site's changes to the task's copy first.
TEST_F(ScreenStart, OnePromptStepAppliesTheSiteModifications) {
  const screen_file stepped{"STEPPED.screen", R"text(screen "STEPPED" 21 flags 0x10
prompt "A"  value "X(10)" 10 10 50 20
prompt "B"  value "X(10)" 40 10 50 20
)text"};
  company_with_mods({stepped}, "STEPPED", {{{2, "B"}, {8, "Y"}}});  // B hidden

  screen(start_flag::by_name | start_flag::lists_only, 1, 0, "STEPPED");
  ASSERT_NE(task.screen_record, nullptr);
  task.dataset = company;
  // The local owns the data record and the task only borrows it, so the task's pointer is cleared
  // at the end, before the block is freed.
  const unique_buf data(record::rctmp());
  task.data_record = data.get();
  std::snprintf(task.screen_name, sizeof task.screen_name, "STEPPED");  // as while it runs
  // The start with `lists_only` has not applied the modifications, so the hidden attribute seen
  // after the prompt step must be the work of that step.
  EXPECT_EQ(field::fld_text(task.screen_record, f::attribute_word, 2), "");
  keyentry::type_text(task, "ok");
  keyentry::press_key(task, 13);
  EXPECT_STREQ(screen::get_inpt(1), "ok");
  // The step ran prompt 1, yet prompt 2 is the one that changed: the modifications are applied to
  // the whole record at once.
  EXPECT_EQ(field::fld_text(task.screen_record, f::attribute_word, 2),
            std::to_string(attribute::hidden));
  EXPECT_EQ(field::fld_text(data.get(), 1, 1), "ok");
  task.data_record = nullptr;
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(ScreenStart, ProgramsStartOnlyFromTheProgramDirectory) {
  const std::string programs = path_of("programs");
  std::filesystem::create_directories(programs);
  const std::string tool = programs + "/tool.sh";
  const std::string written = path_of("argv.txt");
  // The script writes each argument followed by a bar, so the file shows exactly where the command
  // line was split.
  write_whole_file(tool, join("#!/bin/sh\nprintf '%s|' \"$@\" > ", written, "\n"));
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  setenv("OMBRIX_PROGRAM_DIR", programs.c_str(), 1);
  // The argument $(id) has to arrive as these very characters; a shell in between would have
  // replaced it with the output of a command.
  screen(start_flag::program, 0, 0, "tool.sh one \"two words\" $(id)");
  // The start does not wait for the program, so the test polls for its file, for about two seconds
  // at most.
  for (int waited = 0; waited < 2000 && !std::filesystem::exists(written); ++waited) {
    os::sleep_ms(1);
  }
  // The shell creates the output file before printf writes to it, so the file can exist and still
  // be empty for a moment.
  os::sleep_ms(20);
  EXPECT_EQ(read_whole_file(written), "one|two words|$(id)|");
  for (const char* refused : {"a;b", "../tool.sh", "/bin/sh", "$(id)", "other.sh", ""}) {
    screen(start_flag::program, 0, 0, refused);
    // The message names only the first word of the command line. An empty line has no first word,
    // so nothing follows the colon, and `front` must not be called on it.
    EXPECT_THAT(shown(),
                ElementsAre(join(
                    "30 ?Program not allowed: ",
                    os::command_words(refused).empty() ? "" : os::command_words(refused).front())))
        << refused;
  }
  unsetenv("OMBRIX_PROGRAM_DIR");
  // The same program that ran above is refused once no program directory is set.
  screen(start_flag::program, 0, 0, "tool.sh");
  EXPECT_THAT(shown(), ElementsAre("30 ?Program not allowed: tool.sh"));
}

}  // namespace

namespace {

using screen::screen;
namespace start_flag = screen::start_flag;
namespace f = screen::screen_field;

TEST_F(ScreenStart, TheAttributeWordsAreKeptInField103) {
  const screen_text::screen_file kept{"KEPT.screen", R"text(screen "KEPT" 30
prompt "A"  value "X" 10 10 50 20  attr required  field 102 "1"
prompt "B"  value "X" 40 10 50 20  attr display
)text"};
  const screen_text::screen_file restored{"BACK.screen", R"text(screen "BACK" 31
prompt "A"  value "X" 10 10 50 20  attr required  field 103 "2"  field 102 "1"
)text"};
  record::obxclose(company);
  company = make("KEPT.DB", {kept, restored});
  screen(start_flag::by_name | start_flag::lists_only, 1, 0, "KEPT");
  // The two attribute words, 64 for required and 2 for display, joined by 0xFF. The literal is
  // split because \xFF2 would be read as one escape.
  EXPECT_EQ(field::fld_text(task.screen_record, 103, 0), "64\xFF" "2");
  EXPECT_EQ(field::fld_text(task.screen_record, f::page_state, 1), "1");
  screen(start_flag::by_name | start_flag::lists_only, 1, 0, "BACK");
  // This screen already brings a field 103, so its attribute word is taken back from there: 2
  // replaces the 64 of "required", and the page state is emptied.
  EXPECT_EQ(field::fld_text(task.screen_record, f::attribute_word, 0), "2");
  EXPECT_EQ(field::fld_text(task.screen_record, f::page_state, 0), "");
}

}  // namespace

namespace {

TEST_F(ScreenStart, ModificationsInAnotherDatabaseHaveNoEffect) {
  const int other = make("OTHER.DB", {screen_named("UNUSED", 40)});
  const unique_buf mods(record::rcalc(other, 1));
  field::fld_put(mods.get(), 1, 1, "MENU");
  field::fld_put_num(mods.get(), -2, 2, 0x1000);
  field::fld_put(mods.get(), 2, 1, "A");
  field::fld_put(mods.get(), 8, 1, "Y");
  ASSERT_NE(record::rcwrt(other, mods.get()), 0);
  screen::screen(screen::start_flag::by_name | screen::start_flag::lists_only, 1, 0, "MENU");
  // The first load looks in the company and changes nothing. The second, with `other` as the
  // dataset, hides the prompt and so proves that the record itself is valid and only its place
  // made it ineffective.
  task.dataset = company;
  screen::load_screen_mods("MENU");
  EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::attribute_word, 1), "");
  task.dataset = other;
  screen::load_screen_mods("MENU");
  EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::attribute_word, 1),
            std::to_string(attribute::hidden));
  task.dataset = company;
}

}  // namespace

namespace {

TEST_F(ScreenStart, AScreenThatCannotBeReadIsReported) {
  const dma address = screen_text::find_screen(library, "NOREAD");
  ASSERT_NE(address, 0);
  // Where the record's data lies: the third word of its multi-list entry.
  std::ifstream file(path_of("CORVANTA.LIB"), std::ios::binary);
  // Two words of eight bytes come before the wanted one, hence the offset of 16.
  file.seekg(address + 16);
  int64_t data = 0;
  file.read(reinterpret_cast<char*>(&data), sizeof data);
  // The search reads the record to compare its name; the start's own read then fails.
  int reads = 0;
  // The counter goes up only for reads at the record's data, because the conditions before it are
  // tested first. Read 1 there succeeds, read 2 and later ones fail with EIO.
  const fault_scope unreadable([&](const system_call& call) {
    return call.what == system_call::read && call.position == data && ++reads > 1 ? EIO : 0;
  });
  screen::screen(screen::start_flag::by_name | screen::start_flag::lists_only, 0, 0, "noread");
  const texts messages = shown();
  ASSERT_FALSE(messages.empty());
  // Only the last message is compared. It shows the name in capitals although the start was given
  // "noread".
  EXPECT_EQ(messages.back(), "30 ?Can't read screen NOREAD");
}

}  // namespace
