/*
 * Pins the script language: the steps parse_key_script makes of a text, each with its line number,
 * and the exact message for a line it refuses. Steps are mostly compared whole, and the same
 * fields carry different things by step: number may be a row, an exit code, a width or a mouse x,
 * and code the key, height or mouse y that goes with it. Other tests cover the names of keys,
 * loading from a file and the escaping of bytes in shown values. An empty error marks a script
 * that parsed.
 */
#include "host/key_script.h"

#include "platform/string/text.h"
#include "tests/support/fixtures.h"

namespace {

using namespace host;

TEST(KeyScript, ParsesEveryStepOfAScript) {
  const std::string script =
      "# The demo screen\n"
      "screen KEYDEMO\n"
      "  type \"12 \\\"A\\\" \\\\ \\xe9*\"   # a comment after a step\n"
      "type 7.5\n"
      "clear\r\n"
      "caret 3\n"
      "\n"
      "key enter TAB pgdn F10 Backspace Star 65535 1\n"
      "exitcode 39\n"
      "exitcode 28 501\n"
      "answer \"Abandon your changes\" Y\n"
      "answer Password \"two words\"\n"
      "expect 0x800004 \"A task ended\"\n"
      "expect 4 \"\"\n"
      "allow 44 \"Customer has prepayments\"\n"
      "end";
  const key_script parsed = parse_key_script("demo.script", script);
  EXPECT_EQ(parsed.error, "");
  // Escapes are resolved in quoted text, while a bare word such as 7.5 stays text. Key names match
  // in any case and mix with plain codes up to 65535. For exitcode the first number goes to number
  // and the optional key to code. Flags are read as hexadecimal with or without 0x, so "allow 44"
  // gives 0x44, which is 68; an empty expected text is allowed.
  EXPECT_THAT(
      parsed.steps,
      ElementsAre(script_step{step_word::screen, 2, "KEYDEMO"},
                  script_step{step_word::type, 3, "12 \"A\" \\ \xE9*"},
                  script_step{step_word::type, 4, "7.5"}, script_step{step_word::clear, 5},
                  script_step{step_word::caret, 6, "", "", {}, 3},
                  script_step{step_word::key, 8, "", "", {13, 9, 304, 320, 8, 42, 65535, 1}},
                  script_step{step_word::exitcode, 9, "", "", {}, 39},
                  script_step{step_word::exitcode, 10, "", "", {}, 28, 501},
                  script_step{step_word::answer, 11, "Abandon your changes", "Y"},
                  script_step{step_word::answer, 12, "Password", "two words"},
                  script_step{step_word::expect, 13, "A task ended", "", {}, 0, 0, 0x800004},
                  script_step{step_word::expect, 14, "", "", {}, 0, 0, 4},
                  script_step{step_word::allow, 15, "Customer has prepayments", "", {}, 0, 0, 0x44},
                  script_step{step_word::end, 16}));
}

// Builds the expected mouse step: x lies in number and y in code. For a click on a label, x
// carries the label's line instead, and 0 means that none was given.
script_step mouse_at(int line, mouse_kind kind, uint16_t x, uint16_t y, std::string label = "") {
  script_step step{step_word::mouse, line, std::move(label), "", {}, x, y};
  step.mouse = kind;
  return step;
}

TEST(KeyScript, MouseStepsTakeAPointOrAClickALabel) {
  const key_script parsed = parse_key_script(
      "m.script",
      "click 0 32767\npress 10 20\nmove 1 2\ndrag 3 4\nrelease 5 6\nrclick 7 8\n"
      "dblclick 9 10\nclick NA\nclick IT 3\nclick \"12\" 2\n");
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.file, "m.script");
  EXPECT_FALSE(is_host_step(step_word::mouse));
  EXPECT_THAT(parsed.steps,
              ElementsAre(mouse_at(1, mouse_kind::click, 0, 32767),
                          mouse_at(2, mouse_kind::press, 10, 20),
                          mouse_at(3, mouse_kind::move, 1, 2), mouse_at(4, mouse_kind::drag, 3, 4),
                          mouse_at(5, mouse_kind::release, 5, 6),
                          mouse_at(6, mouse_kind::rclick, 7, 8),
                          mouse_at(7, mouse_kind::dblclick, 9, 10),
                          mouse_at(8, mouse_kind::click, 0, 0, "NA"),
                          mouse_at(9, mouse_kind::click, 3, 0, "IT"),
                          mouse_at(10, mouse_kind::click, 2, 0, "12")));
}

TEST(KeyScript, PickStepsChooseARowATextNoneOrCloseTheList) {
  const key_script parsed =
      parse_key_script("p", "pick 3\npick \"Smyth\"\npick none\npick \"none\"\npick close after 2");
  EXPECT_EQ(parsed.error, "");
  // The tests below index the steps, so a wrong count has to end the test here.
  ASSERT_THAT(parsed.steps, SizeIs(5));
  const auto kinds = [&](size_t n) { return parsed.steps[n].pick; };
  EXPECT_EQ(kinds(0), pick_kind::row);
  EXPECT_EQ(parsed.steps[0].number, 3);
  EXPECT_EQ(kinds(1), pick_kind::text);
  EXPECT_EQ(parsed.steps[1].text, "Smyth");
  EXPECT_EQ(kinds(2), pick_kind::none);
  EXPECT_EQ(kinds(3), pick_kind::text);  // a quoted word is a text
  EXPECT_EQ(kinds(4), pick_kind::close_after);
  EXPECT_EQ(parsed.steps[4].number, 2);
}

// Marking shares the word pick with the list steps and differs only in its kind. The row is a
// number or a text, and the quantity stays text in answer, so "2.5" keeps its form and a missing
// quantity is "".
TEST(KeyScript, MarkStepsMarkARowWithAQuantityUnmarkAndEndTheList) {
  const key_script parsed =
      parse_key_script("p", "mark 1 3\nmark \"L2402\" 2.5\nmark 3\nunmark 3\npick done");
  EXPECT_EQ(parsed.error, "");
  ASSERT_THAT(parsed.steps, SizeIs(5));
  EXPECT_EQ(parsed.steps[0].pick, pick_kind::mark);
  EXPECT_EQ(parsed.steps[0].number, 1);
  EXPECT_EQ(parsed.steps[0].answer, "3");
  EXPECT_EQ(parsed.steps[1].pick, pick_kind::mark);
  EXPECT_EQ(parsed.steps[1].text, "L2402");
  EXPECT_EQ(parsed.steps[1].answer, "2.5");
  EXPECT_EQ(parsed.steps[2].answer, "");
  EXPECT_EQ(parsed.steps[3].pick, pick_kind::unmark);
  EXPECT_EQ(parsed.steps[3].number, 3);
  EXPECT_EQ(parsed.steps[4].pick, pick_kind::done);
  for (const script_step& each : parsed.steps) EXPECT_EQ(each.word, step_word::pick);
}

// Of these steps only type is not a host step. A task may come with or without a text.
TEST(KeyScript, MenuAndWaitAreHostSteps) {
  const key_script parsed = parse_key_script(
      "menu.script", "menu \"Customer Contact\"\ntype Ann\nwait\nscreen X\ntask\ntask \"RUN A\"\n");
  EXPECT_EQ(parsed.error, "");
  EXPECT_THAT(parsed.steps,
              ElementsAre(script_step{step_word::menu, 1, "Customer Contact"},
                          script_step{step_word::type, 2, "Ann"}, script_step{step_word::wait, 3},
                          script_step{step_word::screen, 4, "X"}, script_step{step_word::task, 5},
                          script_step{step_word::task, 6, "RUN A"}));
  std::vector<bool> host_steps;
  for (const script_step& step : parsed.steps) host_steps.push_back(is_host_step(step.word));
  EXPECT_THAT(host_steps, ElementsAre(true, false, true, true, true, true));
  // Two bare words are one too many for task, and the text of a task is held to the same rule on
  // control bytes as typed text.
  EXPECT_EQ(parse_key_script("t.script", "task a b\n").error, "t.script:1: usage: task [\"TEXT\"]");
  EXPECT_EQ(parse_key_script("t.script", "task \"a\\x01\"\n").error,
            "t.script:1: a typed text holds the control byte \\x01");
}

// The quotes let the path hold a blank.
TEST(KeyScript, TogetherNamesTheFileThatLetsTheRunGoOn) {
  const key_script parsed = parse_key_script("t.script", "together \"/tmp/go now\"\n");
  EXPECT_EQ(parsed.error, "");
  EXPECT_THAT(parsed.steps, ElementsAre(script_step{step_word::together, 1, "/tmp/go now"}));
  EXPECT_FALSE(is_host_step(step_word::together)) << "the screen asking for input waits";
}

// Names match in any case, as "sHIFTtAB" shows. The function keys run on from 311, so F12 is 311 +
// 11 = 322; F13, a name with a trailing digit and the empty name all answer 0, the sign of an
// unknown key.
TEST(KeyScript, EveryKeyNameHasItsCode) {
  const std::pair<const char*, uint16_t> names[] = {
      {"Enter", 13},       {"Esc", 27},       {"Tab", 9},          {"Star", 42},
      {"LineDown", 300},   {"Up", 301},       {"PgUp", 302},       {"Down", 303},
      {"PgDn", 304},       {"Left", 305},     {"Right", 306},      {"Home", 307},
      {"End", 308},        {"ShiftTab", 309}, {"PrevColumn", 310}, {"DeleteLine", 290},
      {"InsertLine", 291}, {"JoinLine", 292}, {"CopyLine", 293},   {"CopyOwnLine", 294},
      {"NextPage", 295},   {"PrevPage", 296}, {"F1", 311},         {"F2", 312},
      {"F9", 319},         {"F10", 320},      {"Task", 327},       {"Backspace", 8},
      {"sHIFTtAB", 309},   {"F11", 321},      {"F12", 322},        {"F13", 0},
      {"Enter2", 0},       {"", 0},
  };
  for (const auto& [name, code] : names) EXPECT_EQ(key_named(name), code) << name;
}

// Each row pairs a line with the reason expected after the file name and line number. A new step
// word or a changed wording needs its rows here.
TEST(KeyScript, ABadLineIsNamedWithItsReasonAndNothingRuns) {
  // Several rows pin an edge. Step words are matched by exact case, unlike key names. A code of
  // twenty digits must be reported as out of range, not wrap round to a valid one. Nine
  // hexadecimal digits are too many for flags. An escaped quote does not close a text. When both
  // sides of a resize are too large, the width is named. Bytes appear in messages with capital
  // digits, so a script's \x0d is reported as \x0D, and a raw tab is refused like an escaped byte.
  const std::pair<const char*, const char*> lines[] = {
      {"jump 3", "unknown step \"jump\""},
      {"Screen KEYDEMO", "unknown step \"Screen\""},
      {"\"screen\" KEYDEMO", "unknown step \"screen\""},
      {"pick", "usage: pick N|\"TEXT\"|none|done|close after N"},
      {"pick close 3", "usage: pick N|\"TEXT\"|none|done|close after N"},
      {"mark", "usage: mark N|\"TEXT\" [QUANTITY]"},
      {"mark 1 2 3", "usage: mark N|\"TEXT\" [QUANTITY]"},
      {"mark 1 2x", "quantity \"2x\" is not a quantity"},
      {"mark 1 1.2.3", "quantity \"1.2.3\" is not a quantity"},
      {"unmark \"L2401\"", "\"L2401\" is not a number"},
      {"unmark", "usage: unmark N"},
      {"pick 0", "row 0 is outside 1 to 65535"},
      {"pick close after x", "\"x\" is not a number"},
      {"menu Sales", "usage: menu \"TEXT\""},
      {"click", "usage: click X Y | click LABEL [LINE]"},
      {"click 10", "usage: click X Y | click LABEL [LINE]"},
      {"click 10 20 30", "usage: click X Y | click LABEL [LINE]"},
      {"click 10 A", "y \"A\" is not a coordinate (0 to 32767)"},
      {"click 10 32768", "y \"32768\" is not a coordinate (0 to 32767)"},
      {"click NA 0", "line 0 is outside 1 to 65535"},
      {"click NA 2 3", "usage: click X Y | click LABEL [LINE]"},
      {"press NA", "usage: press X Y"},
      {"move 1", "usage: move X Y"},
      {"dblclick -1 5", "usage: dblclick X Y"},
      {"png", "usage: png PATH"},
      {"png a.png b.png", "usage: png PATH"},
      {"together", "usage: together PATH"},
      {"together a b", "usage: together PATH"},
      {"resize 800", "usage: resize WIDTH HEIGHT"},
      {"resize 800 0", "height 0 is outside 1 to 8192, the largest window side"},
      {"resize 30000 30000", "width 30000 is outside 1 to 8192, the largest window side"},
      {"resize 8192 8193", "height 8193 is outside 1 to 8192, the largest window side"},
      {"wait 3", "usage: wait"},
      {"key Enter Return", "unknown key \"Return\""},
      {"key \"Enter\"", "a key is a name or a code, not a text"},
      {"key 0", "key code 0 is outside 1 to 65535"},
      {"key 65536", "key code 65536 is outside 1 to 65535"},
      {"key -1", "key code -1 is outside 1 to 65535"},
      {"key 99999999999999999999", "key code 99999999999999999999 is outside 1 to 65535"},
      {"key", "usage: key NAME|CODE ..."},
      {"exitcode 28 0", "key code 0 is outside 1 to 65535"},
      {"exitcode 0", "exit code 0 is outside 1 to 65535"},
      {"exitcode 1 2 3", "usage: exitcode N [CODE]"},
      {"exitcode x", "\"x\" is not a number"},
      {"caret", "usage: caret N"},
      {"caret 0", "caret 0 is outside 1 to 65535"},
      {"caret \"3\"", "\"3\" is not a number"},
      {"screen", "usage: screen NAME"},
      {"screen \"\"", "usage: screen NAME"},
      {"screen A B", "usage: screen NAME"},
      {"clear now", "usage: clear"},
      {"end 1", "usage: end"},
      {"answer \"Abandon\"", "usage: answer \"QUESTION\" TEXT"},
      {"expect \"Saved\"", "usage: expect FLAGS \"TEXT\""},
      {"expect 12g \"Saved\"", "flags \"12g\" are not hexadecimal"},
      {"expect 123456789 \"Saved\"", "flags \"123456789\" are not hexadecimal"},
      {"expect 0x \"Saved\"", "flags \"0x\" are not hexadecimal"},
      {"allow \"Saved\"", "usage: allow FLAGS \"TEXT\""},
      {"allow 4x \"Saved\"", "flags \"4x\" are not hexadecimal"},
      {"type \"abc", "a text has no closing quote"},
      {"type \"abc\\\"", "a text has no closing quote"},
      {"type \"abc\"def", "a text must be followed by a blank"},
      {"type ab\"c\"", "a quote inside a word"},
      {"type \"a\\tb\"", "unknown escape \\t in a text"},
      {"type \"a\\x4\"", "\\x needs two hexadecimal digits"},
      {"type \"a\\x0d\"", "a typed text holds the control byte \\x0D"},
      {"type \"a\tb\"", "a typed text holds the control byte \\x09"},
      {"type \"\\xFE\"", "a typed text holds the byte \\xFE, which cannot be typed"},
      {"type \"\\xff\"", "a typed text holds the byte \\xFF, which cannot be typed"},
      {"type a b", "usage: type TEXT"},
  };
  for (const auto& [line, reason] : lines) {
    // The bad line comes third, after a valid step and a comment, so the message must count the
    // comment line to say 3.
    const key_script parsed =
        parse_key_script("k.script", "screen KEYDEMO\n# two\n" + std::string(line));
    EXPECT_EQ(parsed.error, "k.script:3: "s + reason) << line;
    EXPECT_THAT(parsed.steps, IsEmpty()) << line;
  }
}

TEST(KeyScript, LoadsAScriptFile) {
  const std::string path = testing::TempDir() + "load.script";
  // The file holds two plain lines, so the steps must carry the line numbers 1 and 2 just as text
  // parsed directly does.
  write_whole_file(path, "screen KEYDEMO\nkey Esc\n");
  EXPECT_THAT(load_key_script(path).steps,
              ElementsAre(script_step{step_word::screen, 1, "KEYDEMO"},
                          script_step{step_word::key, 2, "", "", {27}}));
  std::remove(path.c_str());
}

TEST(KeyScript, AScriptThatCannotBeReadIsAnError) {
  // The message joins the path as given with the system's own reason.
  EXPECT_EQ(load_key_script("/nonexistent/k.script").error,
            "/nonexistent/k.script cannot be read: No such file or directory");
  // A folder exists and yet cannot be read as a script, so this reaches a different failure from
  // the missing file above.
  const std::string folder = testing::TempDir();
  EXPECT_EQ(load_key_script(folder).error, folder + " cannot be read: Is a directory");
}

// The bound itself is allowed on both sides at once; the table of bad lines refuses 8193. The
// width is in number and the height in code.
TEST(KeyScript, TheLargestWindowIsTaken) {
  const key_script parsed = parse_key_script("k.script", "resize 8192 8192\n");
  EXPECT_EQ(parsed.error, "");
  ASSERT_THAT(parsed.steps, SizeIs(1));
  EXPECT_EQ(parsed.steps[0].number, 8192);
  EXPECT_EQ(parsed.steps[0].code, 8192);
}

TEST(KeyScript, ValuesShowTheirControlBytesEscaped) {
  // The literal is split after \x01 because a hexadecimal escape takes every digit that follows:
  // \x01b would be the single byte 0x1B. Bytes below 0x20 and the bytes 0xFE and 0xFF come out
  // escaped, while 0x20, 0x7F and 0xE9 pass unchanged. A backslash is not doubled, so an escaped
  // byte cannot be told from the same characters typed out.
  EXPECT_EQ(text::shown_value("a\x01"
                        "b\x1F\x20~\x7F\xE9\xFE\xFF\\x"),
            "a\\x01b\\x1F ~\x7F\xE9\\xFE\\xFF\\x");
  EXPECT_EQ(text::shown_value(""), "");
}

}  // namespace
