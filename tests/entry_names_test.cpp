// Names in the function-list entries of screen files: resolved to numbers as a file is read.
#include <algorithm>
#include <map>

#include "platform/basecore/dispatcher.h"
#include "platform/funcnames/funcnames.h"
#include "record/multi_list.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/test_module.h"
#include "tools/screen_text/screen_library.h"
#include "tools/screen_text/screen_text.h"

namespace {

using field::fld_text;
using screen_text::screen_file;

// '|' stands for the occurrence separator 0xFF, '^' for the item separator 0xFE.
std::string stored(std::string text) {
  // Both separators are single bytes outside ASCII. Writing them as '|' and '^' keeps the expected
  // tables readable, but no expected text can then hold either character itself.
  std::ranges::replace(text, '|', '\xFF');
  std::ranges::replace(text, '^', '\xFE');
  return text;
}

struct EntryNames : task_test {
  // Has to run before any parse, because a module name resolves only once the module is
  // registered. The tests expect it under number 90.
  EntryNames() { register_test_module(); }

  // The screens that `screen:` may name here.
  const screen_text::screen_resolver screens = [](std::string_view name) -> std::optional<int> {
    // Keys are in upper case because the name sought is folded to upper case first, so "Menu" and
    // "menu" both give 12. BIG is 16384, one more than the largest number an entry's argument can
    // carry.
    static const std::map<std::string, int> numbers = {{"MENU", 12}, {"BIG", 0x4000}};
    const auto found = numbers.find(text::text_upper(name));
    return found == numbers.end() ? std::nullopt : std::optional(found->second);
  };
};

TEST_F(EntryNames, NamesBecomeTheNumbersOfTheirEntries) {
  // Each way of writing an entry appears once: module by name in either case, module by number,
  // function by name or number, a screen, the bare word run, and an entry without a key.
  const std::string text =
      "screen \"S\" 1\n"
      "list start screen:Menu\n"
      "list end run\n"
      "prompt \"A\"\n"
      "  list e1 testmodule:record arg 4 \"x\"\n"
      "  list e2 TESTMODULE:Nest\n"
      "  list e3 90:leave\n"
      "  list e4 testmodule:5\n"
      "  list e5 screen:menu \"t\"\n"
      "  list - run \"IAT155\"\n"
      "  list e6 funcnames:run\n"
      "  list e7 35:13 arg -5\n";
  const screen_text::parsed_screen screen = screen_text::parse(text, "S.screen", screens);
  ASSERT_EQ(screen.fault, "");
  // Fields 3 to 6 describe the start and end entries. Fields 24 to 28 run in parallel, one
  // occurrence for each prompt entry in order. The fifth, e5 screen:menu "t", is therefore read
  // across as module 0, function -1, argument 12, text t and key bit 16. The sixth has "-" for its
  // key and leaves field 28 blank, so e6 gets 32 and e7 gets 64.
  const std::pair<int, std::string> expected[] = {
      {3, "0|0"},
      {4, "-1|-3"},
      {5, "12"},
      {6, ""},
      {24, "90^90^90^90^0^0^0^35"},
      {25, "1^6^3^5^-1^-3^1^13"},
      {26, "4^^^^12^^^-5"},
      {27, "x^^^^t^IAT155^^"},
      {28, "1^2^4^8^16^^32^64"},
  };
  for (const auto& [field, text] : expected) {
    EXPECT_EQ(fld_text(screen.record.get(), field, 0), stored(text)) << field;
  }

  // The record holds numbers, and so does its text.
  const std::string printed = screen_text::print(screen.record.get());
  EXPECT_THAT(printed, AllOf(HasSubstr("list start 0:-1 arg 12\nlist end 0:-3\n"),
                             HasSubstr("  list e1 90:1 arg 4 \"x\"\n  list e2 90:6\n"),
                             HasSubstr("  list - 0:-3 \"IAT155\"\n  list e6 0:1\n")));
  // No resolver is passed this time: the printed text holds the screen as 0:-1 arg 12, so nothing
  // is left to look up.
  const screen_text::parsed_screen again = screen_text::parse(printed, "S.screen");
  ASSERT_EQ(again.fault, "");
  EXPECT_EQ(screen_text::print(again.record.get()), printed);
  // Comparing the stored fields as well catches a difference that printing would not show.
  for (int field = 3; field <= 28; ++field) {
    EXPECT_EQ(fld_text(again.record.get(), field, 0), fld_text(screen.record.get(), field, 0));
  }
}

TEST_F(EntryNames, ANameThatDoesNotResolveIsAFault) {
  // A module with a number whose library is not there.
  ASSERT_TRUE(basecore::register_module(91, "nosuchlib"));
  // Each pair is an entry and the fault it must give, without the file and line. A module given by
  // number still has its function name checked, as 96:nosuch shows, and 7x is faulted as a
  // malformed number, not as an unknown handler.
  const std::pair<std::string, std::string> cases[] = {
      {"nosuch:record", "no module with a number is named \"nosuch\""},
      {"zb:file", "no module with a number is named \"zb\""},
      {"run:1", "no module with a number is named \"run\""},
      {"nosuchlib:name", "module 91 (nosuchlib) cannot be used: absent"},
      {"96:nosuch", "module 96 (screen) has no handler \"nosuch\""},
      {"testmodule:nosuch", "module 90 (testmodule) has no handler \"nosuch\""},
      {"1:record", "no module has the number 1"},
      {"testmodule:7x", "\"7x\" is not a number from -32768 to 65535"},
      {"testmodule:", "\"testmodule:\" is not MODULE:FUNCTION"},
      {":record", "\":record\" is not MODULE:FUNCTION"},
      {"record", "\"record\" is not MODULE:FUNCTION"},
      {"screen:NOSUCH", "no screen is named \"NOSUCH\""},
      {"screen:", "screen: takes the name of a screen"},
      {"screen:big",
       "screen \"big\" has number 16384, which an entry's argument cannot carry (0 to 16383)"},
      {"screen:MENU arg 3", "screen:MENU takes no arg: its argument is the screen's number"},
  };
  for (const auto& [entry, fault] : cases) {
    // The entry under test is on the third line of the text, which is why each fault begins with
    // S.screen:3.
    const std::string text = "screen \"S\" 1\nprompt \"A\"\n  list e1 " + entry + "\n";
    const screen_text::parsed_screen screen = screen_text::parse(text, "S.screen", screens);
    EXPECT_EQ(screen.record, nullptr) << entry;
    EXPECT_EQ(screen.fault, "S.screen:3: " + fault) << entry;
  }
  const screen_text::parsed_screen alone =
      screen_text::parse("screen \"S\" 1\nlist start screen:MENU\n", "S.screen");
  EXPECT_EQ(alone.record, nullptr);
  EXPECT_EQ(alone.fault,
            "S.screen:2: screen:MENU names a screen, and there are no screens to find it in");
}

// A library's screens name one another; the files written together take the place of the
// database's screens of their names.
struct NamedScreensInALibrary : database_test {
  bool write(const std::vector<screen_file>& files) {
    // The string is shared by all calls in a test, so an earlier message must not be mistaken for
    // one from this write.
    fault.clear();
    return screen_text::write_screens(db, files, fault);
  }
  std::string field_of(std::string_view screen, int field) const {
    // The temporary buffer lives until the whole return expression is evaluated, so the text is
    // taken before the record is freed.
    return fld_text(unique_buf(record::rcred(db, screen_text::find_screen(db, screen))).get(),
                    field, 0);
  }

  std::string fault;
};

TEST_F(NamedScreensInALibrary, AScreenIsFoundAmongTheFilesAndThenInTheDatabase) {
  ASSERT_TRUE(
      write({{"QUOTE.screen", "screen \"QUOTE\" 7\n"}, {"OLD.screen", "screen \"OLD\" 3\n"}}))
      << fault;
  // Names are matched against the whole set of files before the database. OLD is only in the
  // database and gives 3; quote gives 8 from the new file, not the stored 7; B gives 21 although
  // its file comes after A; and A finds itself as 20.
  ASSERT_TRUE(write({{"A.screen",
                      "screen \"A\" 20\nlist e1 screen:old\nlist e2 screen:quote\n"
                      "list e3 screen:B\nlist e4 screen:A\n"},
                     {"B.screen", "screen \"B\" 21\n"},
                     {"Quote.screen", "screen \"Quote\" 8\n"}}))
      << fault;
  EXPECT_EQ(field_of("A", 4), stored("-1|-1|-1|-1"));
  EXPECT_EQ(field_of("A", 5), stored("3|8|21|20"));

  const std::string before = read_whole_file(path);
  // B.screen is sound and would change B from 21 to 22, but the unknown D in C.screen must stop
  // the whole set, so neither file may be written.
  EXPECT_FALSE(write({{"C.screen", "screen \"C\" 30\nlist e1 screen:B\nlist e2 screen:D\n"},
                      {"B.screen", "screen \"B\" 22\n"}}));
  EXPECT_EQ(fault, "C.screen:3: no screen is named \"D\"");
  // Compared inside EXPECT_TRUE so that a failure does not print two whole databases.
  EXPECT_TRUE(read_whole_file(path) == before) << "the database was changed";
}

// What mkcompany makes: the screens, and the records by which the global functions are found.
struct MadeLibrary : task_test {
  // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
  // does not allow.
  MadeLibrary() { EXPECT_EQ(run_program({"mkcompany", "--demo", directory}).status, 0); }

  program_result ombrix_task(std::string_view name) const {
    return run_program({"ombrix", "--company", directory, "--task", std::string(name)});
  }
};

TEST_F(MadeLibrary, TheTaskPromptFindsTheGlobalFunctionsAndTheScreens) {
  const int library = record::obxopen(path_of("CORVANTA.LIB"), record::access::read_only);
  ASSERT_NE(library, 0);
  // The lookup is given no library handle. The library is open around it and closed again before
  // the host program runs on the same directory.
  EXPECT_EQ(funcnames::dictionary_number("RUN", funcnames::global_function_kind),
            funcnames::run_function);
  record::obxclose(library);

  // RUN without a name finds the global function, which then finds no report.
  const program_result run = ombrix_task("run");
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output, AllOf(HasSubstr("task run is 0:1,1,\"\"\n"),
                                HasSubstr("?Can't find report : no report is named\n")));
  // The name is found as a screen: function -1 with the screen's number, 1, as its argument.
  const program_result menu = ombrix_task("AccountingMenu");
  EXPECT_EQ(menu.status, 0);
  EXPECT_THAT(menu.output, HasSubstr("task AccountingMenu is 0:-1,1,\"\"\nscreen 1 flags 2\n"));
}

TEST_F(MadeLibrary, RewritingTheScreensResolvesTheLibrarysNamesAndKeepsOneRecordEach) {
  const std::string screens = path_of("screens");
  std::filesystem::create_directory(screens);
  // Only LOGIN is in the directory, so accountingmenu has to be found among the screens already in
  // the library, whatever its case.
  write_whole_file(join(screens, "/LOGIN.screen"),
                   "screen \"LOGIN\" 2\nlist e1 screen:accountingmenu\nlist e2 run \"IAT155\"\n");
  const program_result rewritten = run_program({"mkcompany", "--screens", directory, screens});
  ASSERT_EQ(rewritten.status, 0) << rewritten.output;

  const int library = record::obxopen(path_of("CORVANTA.LIB"), record::access::read_only);
  ASSERT_NE(library, 0);
  const unique_buf login(record::rcred(library, screen_text::find_screen(library, "LOGIN")));
  EXPECT_EQ(fld_text(login.get(), 4, 0), stored("-1|-3"));
  // The menu's number is 1. The run entry has no argument, and the empty last occurrence leaves no
  // separator behind.
  EXPECT_EQ(fld_text(login.get(), 5, 0), stored("1"));
  int run_records = 0;
  // Walks the dictionary's records by address, one step forward at a time, until address 0 marks
  // the end.
  for (dma at = record::mlfirst(library, dictionary_file); at != 0;
       at = record::mlget(library, at, 1)) {
    const unique_buf read(record::rcred(library, at));
    // Adds one for each record named RUN. A rewrite that added the global function's record again
    // instead of keeping the one there would bring the count to 2.
    run_records += fld_text(read.get(), 1, 1) == "RUN";
  }
  EXPECT_EQ(run_records, 1);
  record::obxclose(library);
}

}  // namespace
