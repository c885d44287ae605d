/*
 * Drives the Task prompt, a box in which the user types the name of something to run, with
 * scripted input in place of a keyboard. A test queues events with user, calls jmpscreen, do_task
 * or the prompt loop, and then looks at the boxes painted, the messages shown and the calls that
 * reached the test module. Reading any of these three logs empties it, so a check belongs right
 * after the call it is about, and unread entries would turn up in the next check.
 */
#include <deque>
#include <filesystem>

#include "platform/basecore/data_files.h"
#include "platform/basecore/notices.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/key_queue.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_loop.h"
#include "screen/prompt/task_prompt.h"
#include "screen/tests/screen_fixture.h"
#include "tests/support/test_module.h"

namespace {

using namespace screen;
using keyentry::input_event;
using keyentry::input_kind;

constexpr uint16_t enter = 13, esc = 27, f1 = 311, star = 42, task_key = 327;
// The two bits are looked at together: a granted restart sets both of them and a refused one sets
// neither.
constexpr uint32_t restart_bits = 0x4000 | 0x8000;

input_event typed(std::string text) { return {input_kind::text, 0, 0, std::move(text)}; }
input_event key(uint16_t code) { return {input_kind::key, code}; }
input_event exit_with(uint16_t exit_code) { return {input_kind::exit_code, exit_code}; }

// The user at the Task prompt: the inputs in order, then none (which answers Esc).
struct TaskPrompt : screen_test {
  TaskPrompt() {
    register_test_module();
    // Calls and paintings from before this point are dropped, so that the counts in a test start
    // from nothing.
    test_module().take_calls();
    header(0x10).prompts(2);
    build();
    take_display_log(task);
  }
  ~TaskPrompt() override {
    // The input source is shared by the process and may hold references to a test's locals, so it
    // must not stay installed. The flags cleared below are those that some tests leave set on the
    // task.
    keyentry::set_input_source({});
    clear_flag(task, close_screen);
    clear_flag(task, stop_lists);
  }

  void user(std::deque<input_event> inputs) {
    // The source owns a copy of the inputs and uses it up from call to call, which is why the
    // lambda is mutable. A new call of user replaces the old source together with anything left in
    // it.
    keyentry::set_input_source([inputs](PWS&) mutable -> std::optional<input_event> {
      if (inputs.empty()) return std::nullopt;
      input_event next = inputs.front();
      inputs.pop_front();
      return next;
    });
  }
  // The boxes painted: one per try.
  std::vector<rectangle> boxes() {
    std::vector<rectangle> painted;
    for (const display_call& call : take_display_log(task)) {
      if (call.call == "DisplayPrompt") {
        EXPECT_EQ(call.flags, 8u);
        painted.push_back(call.area);
      }
    }
    return painted;
  }
  struct shown_message {
    uint32_t flags;
    std::string text;
    int row, column;
    bool operator==(const shown_message&) const = default;
  };
  // Keeps the four fields that the tests compare and empties the transcript.
  std::vector<shown_message> messages() {
    std::vector<shown_message> all;
    for (const error::message& each : error::take_transcript()) {
      all.push_back({each.flags, each.text, each.row, each.column});
    }
    return all;
  }
};

// The box painted when position and width are all passed as 0: left 4, top 474, right 780, bottom
// 504.
constexpr rectangle standard_box{4, 474, 780, 504};

TEST_F(TaskPrompt, EscAndTheOtherCancelsGiveOne) {
  // With each of these exit codes the typed CONTA is thrown away: one box, no call, no message,
  // and the busy mark is gone again.
  for (const uint16_t cancel : {0, 6, 28}) {
    user({typed("CONTA"), exit_with(cancel)});
    EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1) << cancel;
    EXPECT_THAT(boxes(), ElementsAre(standard_box)) << cancel;
    EXPECT_FALSE(gbl().run_flags.has(task_busy));
  }
  EXPECT_THAT(test_module().take_calls(), IsEmpty());
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(TaskPrompt, TheHelpKeyShowsTheBoxAndAsksAgain) {
  // The first key after the help closes it; the next Esc cancels.
  user({key(f1), key(esc), key(esc)});
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  // The second box is the second try after the help. The first Esc went to the help, otherwise
  // there would be one box.
  EXPECT_THAT(boxes(), ElementsAre(standard_box, standard_box));
  const std::vector<shown_message> shown = messages();
  ASSERT_THAT(shown, SizeIs(1));
  EXPECT_EQ(shown[0].flags, 0x100C00u);
  EXPECT_EQ(shown[0].row, 10);
  EXPECT_EQ(shown[0].column, 25);
  EXPECT_EQ(shown[0].text,
            "{{s24,v3}}{TASK:}\xFE[line]\xFEThe {Task} allows you to execute any screen,\xFE"
            "report or function in [CORVANTA]. To execute a\xFE"
            "screen, type the screen name and {[Enter]}.\xFE"
            "To execute a report, type '{run}' and the\xFE"
            "report name and {[Enter]}. To execute a global\xFE"
            "function, type the function name and {[Enter]}.\xFE"
            "To excute an entry function, type the program\xFE"
            "name, a comma, the entry function name, and\xFE"
            "{[Enter]}. For a directory of Task names, type\xFE"
            "part of the name, and press {*}.");

  // After the help a name typed at once is run.
  user({key(f1), typed("testmodule,record"), key(enter)});
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  // Discards the help message, which was checked above.
  messages();
  EXPECT_THAT(test_module().take_calls(), SizeIs(1));
}

TEST_F(TaskPrompt, GoAndLoginAskForARestartUnlessItIsForbidden) {
  for (const char* name : {"GO", "login", "  Go  "}) {
    // The bits stay set on the task, so they are cleared before each name; otherwise the second
    // name would pass on the first one's result.
    task.flag_word_0.clear(restart_bits);
    user({typed(name), key(enter)});
    EXPECT_EQ(jmpscreen(0, 0, 0, 0), 0) << name;
    EXPECT_EQ(task.flag_word_0.bits() & restart_bits, restart_bits) << name;
  }
  EXPECT_THAT(messages(), IsEmpty());

  task.flag_word_0.clear(restart_bits);
  set_flag(task, no_restart);
  user({typed("GO"), key(enter)});
  // The answer is 0 even though the restart is refused; the clear bits and the message are what
  // tell the two cases apart.
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 0);
  EXPECT_EQ(task.flag_word_0.bits() & restart_bits, 0u);
  const std::vector<shown_message> shown = messages();
  ASSERT_THAT(shown, SizeIs(1));
  EXPECT_EQ(shown[0].flags, 0x410u);
  EXPECT_EQ(shown[0].text, "!Restart is not allowed.");
  clear_flag(task, no_restart);
  // "GOAL" is a name like any other, not a restart.
  user({typed("GOAL"), key(enter)});
  // The name is not found, so the box asks again, and the used-up input then counts as Esc, which
  // gives 1.
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  EXPECT_EQ(task.flag_word_0.bits() & restart_bits, 0u);
}

// use_name works from its two arguments, so this test needs no fixture and no task.
TEST(UseNames, DriveFolderExtensionAndTheBoxText) {
  struct case_ {
    const char* typed;
    const char* shown;
    const char* path;
  };
  // The rules behind the rows: a drive letter is dropped, the file name is put in upper case while
  // folders keep theirs, the name is cut to 9 characters and the extension to 3, and a missing
  // extension becomes LIB. A path that starts with a separator stands by itself and others go
  // below the data directory. Backslashes are doubled in the shown text and become slashes in the
  // path.
  const case_ cases[] = {
      {"acme", "Opening {/data/ACME.LIB} for use...", "/data/ACME.LIB"},
      {"C:acme", "Opening {/data/ACME.LIB} for use...", "/data/ACME.LIB"},
      {"  books.db ", "Opening {/data/BOOKS.DB} for use...", "/data/BOOKS.DB"},
      {"abcdefghijkl.lib", "Opening {/data/ABCDEFGHI.LIB} for use..", "/data/ABCDEFGHI.LIB"},
      {"acme.libxy", "Opening {/data/ACME.LIB} for use...", "/data/ACME.LIB"},
      {"sub\\acme", "Opening {sub\\\\ACME.LIB} for use...", "/data/sub/ACME.LIB"},
      {"c:\\co\\data\\acme.lib", "Opening {\\\\co\\\\data\\\\ACME.LIB} for use.",
       "/co/data/ACME.LIB"},
      {"/srv/books/Acme.Dat", "Opening {/srv/books/ACME.DAT} for use..", "/srv/books/ACME.DAT"},
  };
  for (const case_& c : cases) {
    const use_target target = use_name(c.typed, "/data");
    EXPECT_EQ(target.shown, c.shown) << c.typed;
    // The shown text is cut at 39 characters. With ABCDEFGHI.LIB it would have 40, so one of the
    // three closing dots is lost.
    EXPECT_LE(target.shown.size(), 39u) << c.typed;
    EXPECT_EQ(target.path, c.path) << c.typed;
  }
}

TEST_F(TaskPrompt, UseOpensTheDatabaseOfTheDataDirectory) {
  // The file is found whatever the case of its name.
  const std::string made = path_of("acme.lib");
  ASSERT_TRUE(record::create_database(made));
  user({typed("USE  acme"), key(enter)});
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  const std::vector<shown_message> shown = messages();
  ASSERT_THAT(shown, SizeIs(1));
  EXPECT_EQ(shown[0].flags, 0x100C00u);
  // The test directory's path can be long, so the expected text is cut to the same 39 characters.
  EXPECT_EQ(shown[0].text, ("Opening {" + path_of("ACME.LIB") + "} for use...").substr(0, 39));
  EXPECT_EQ(shown[0].row, 15);
  EXPECT_EQ(shown[0].column, 20);
  // USE leaves the database open as a data file, and 0 would mean that there is none.
  const int db = basecore::data_file_at({}, 1, 0);
  ASSERT_NE(db, 0);
  EXPECT_EQ(gbl().slots[db].path, made);
  // The file stays open after the prompt has closed, so the test has to close it.
  record::obxclose(db);
}

TEST_F(TaskPrompt, AnUnknownNameIsAskedForAgainWithoutAMessage) {
  user({typed("NOSUCH"), key(enter), key(esc)});
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  // Two boxes: one for the unknown name and one for the repeated question, which Esc ends.
  EXPECT_THAT(boxes(), SizeIs(2));
  EXPECT_THAT(messages(), IsEmpty());
  // An unknown program, and a program without that entry, likewise.
  user({typed("nosuch,record"), key(enter), key(esc)});
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  user({typed("testmodule,nosuch"), key(enter), key(esc)});
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(test_module().take_calls(), IsEmpty());
  // Drops the boxes of the two tries above, so that the next count covers the list key alone.
  boxes();
  // The list key asks for the directory of task names, which has no entries yet.
  user({typed("quo"), key(star), key(esc)});
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  EXPECT_THAT(boxes(), SizeIs(2));
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(TaskPrompt, AProgramsEntryIsCalledThroughTheDispatcher) {
  // Neither letter case nor the blanks around the comma matter.
  user({typed("TestModule , Record"), key(enter)});
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  const std::vector<test_call> calls = test_module().take_calls();
  ASSERT_THAT(calls, SizeIs(1));
  EXPECT_EQ(calls[0].module, test_module_number);
  EXPECT_EQ(calls[0].function, test_handler::record);
  EXPECT_EQ(calls[0].call_arg, 0);
  // The call is also left in the task as text: module, function and the number of arguments.
  EXPECT_STREQ(task.pmt_modules, "90");
  EXPECT_STREQ(task.pmt_functions, "1");
  EXPECT_STREQ(task.pmt_numargs, "0");
  EXPECT_FALSE(has_flag(task, goto_prompt));
  // A handler that stops the lists: the screen ends.
  user({typed("testmodule,stop"), key(enter)});
  // The answer 0 comes from the stop_lists flag that the handler set, which is cleared again
  // below.
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 0);
  clear_flag(task, stop_lists);
}

TEST_F(TaskPrompt, RunHandsTheReportsNameOnAsTyped) {
  std::vector<std::string> notices;
  basecore::observe_notices([&](const std::string& notice) {
    // Other notices may pass through the observer, so just those of run_report are kept.
    if (notice.starts_with("run_report")) notices.push_back(notice);
  });
  user({typed("RUN iat155"), key(enter)});
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  // The observer refers to the local vector and is removed before that goes out of scope.
  basecore::observe_notices({});
  EXPECT_THAT(notices, ElementsAre("run_report(iat155)"));
  EXPECT_THAT(::shown(), ElementsAre("30 ?Can't find report iat155"));
}

TEST_F(TaskPrompt, OnlyOneTaskPromptIsOpenInTheProcess) {
  int16_t second = -1;
  keyentry::set_input_source([&](PWS& asking) -> std::optional<input_event> {
    // The nested prompt would ask this same source. The test of the asking task and of second
    // starts it just once, while the first prompt is waiting for input.
    if (&asking == &task && second == -1) {
      as_other_task([&] { second = jmpscreen(0, 0, 0, 0); });
    }
    return std::nullopt;
  });
  EXPECT_EQ(jmpscreen(0, 0, 0, 0), 1);
  // The other task is turned away with 0 while the first prompt is open.
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(gbl().run_flags.has(task_busy));
  // Once it has closed another task may open one.
  as_other_task([&] { second = jmpscreen(0, 0, 0, 0); });
  // Now the prompt does open, and the source's empty answer cancels it, hence 1.
  EXPECT_EQ(second, 1);
}

TEST_F(TaskPrompt, TheBoxFollowsTheScalesAndItsArguments) {
  struct case_ {
    uint16_t h_scale, v_scale;
    int y, x, width;
    rectangle box;
  };
  // Left and right follow the horizontal scale, top and bottom the vertical one. In the last row x
  // = 20 and width 300 at 200 percent give 40 and 640, and y = 100 with a height of 30 at 50
  // percent gives 50 and 65.
  const case_ cases[] = {
      {0, 0, 0, 0, 0, standard_box},
      {50, 50, 0, 0, 0, {2, 237, 390, 252}},
      {50, 100, 0, 0, 0, {2, 474, 390, 504}},
      {100, 100, 100, 20, 300, {20, 100, 320, 130}},
      {200, 50, 100, 20, 300, {40, 50, 640, 65}},
  };
  for (const case_& c : cases) {
    task.h_scale = c.h_scale;
    task.v_scale = c.v_scale;
    // With no input at all the box is painted once and then cancelled.
    user({});
    EXPECT_EQ(jmpscreen(c.y, c.x, c.width, 0), 1);
    EXPECT_THAT(boxes(), ElementsAre(c.box)) << c.h_scale << " " << c.x;
  }
}

TEST_F(TaskPrompt, DoTaskOpensTheBoxAtFullScaleAndEndsTheScreen) {
  task.h_scale = 50;
  task.v_scale = 70;
  task.popup_mode = 1;
  user({});
  EXPECT_EQ(do_task(), 0);  // no button is held
  // The uneven scales are set to 100 before painting and stay there. The box is 600 wide and 30
  // high from (1, 1).
  EXPECT_THAT(boxes(), ElementsAre(rectangle{1, 1, 601, 31}));
  EXPECT_EQ(task.h_scale, 100);
  EXPECT_EQ(task.v_scale, 100);
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(task.popup_mode, 0);
  // With the left button held it answers the button's key state, the high bit of 16.
  clear_flag(task, close_screen);
  set_mouse_hooks({.left_button_down = [] { return true; }});
  user({});
  // As a signed 16-bit number this is -32768, hence the cast.
  EXPECT_EQ(do_task(), static_cast<int16_t>(0x8000));
  // The hooks are not part of the task, so they are taken out by hand.
  set_mouse_hooks({});
}

TEST_F(TaskPrompt, TheTaskKeyAtTheLoopOpensIt) {
  // The prompt loop opens the Task prompt for key 327; a cancel goes back to the screen, GO ends
  // it.
  keyentry::press_key(task, task_key);
  // All keys are queued before scrnexec runs, because it returns only when the screen ends. Esc
  // closes the first Task prompt, and GO in the second ends the loop, which makes the two boxes
  // counted below.
  keyentry::press_key(task, esc);
  keyentry::press_key(task, task_key);
  keyentry::type_text(task, "GO");
  keyentry::press_key(task, enter);
  scrnexec();
  EXPECT_EQ(task.flag_word_0.bits() & restart_bits, restart_bits);
  EXPECT_THAT(boxes(), SizeIs(2));
}

}  // namespace
