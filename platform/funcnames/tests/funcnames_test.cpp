/*
 * Checks how typed task names resolve, how the global function records get into the dictionary,
 * and how "RUN" passes its text on. The fixture registers a test module, writes the global records
 * and adds a screen "QUOTE" numbered 7, so each kind of name has something to find. `lookup`
 * gathers the result and all outputs of `task_name_lookup` in one `found`, which the table of
 * cases compares as a whole.
 */
#include "platform/funcnames/funcnames.h"

#include "platform/basecore/notices.h"
#include "record/file_format.h"
#include "screen/prompt/function_lists.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_module.h"

namespace {

using namespace funcnames;

struct TaskNames : database_test {
  TaskNames() {
    register_test_module();
    EXPECT_TRUE(write_global_function_records(db));
    add_screen("QUOTE", 7);
  }

  // Pass the name in capitals, as lookups convert the typed name to capitals before searching.
  void add_screen(std::string_view name, uint16_t number) const {
    using namespace record::definition;
    const unique_buf screen(record::rcalc(db, dictionary_file));
    field::fld_put(screen.get(), name_field, 1, name);
    field::fld_put_num(screen.get(), kind_value, 2, record::definition::screen_kind);
    field::fld_put_num(screen.get(), number_value, 2, number);
    EXPECT_NE(record::rcwrt(db, screen.get()), 0);
  }

  struct found {
    int result;
    int16_t module, function, argument;
    std::string text;
    bool operator==(const found&) const = default;
  };

  static found lookup(std::string_view name) {
    // The -9s and "old" are markers: after a failed lookup the numbers must be untouched and the
    // text emptied.
    found got{0, -9, -9, -9, {}};
    char text[100] = "old";
    got.result = task_name_lookup(name, got.module, got.function, got.argument, nullptr, text);
    got.text = text;
    return got;
  }
};

TEST_F(TaskNames, EachFormOfANameResolves) {
  // Two spellings of the report name show that its case is kept. "run" alone resolves through the
  // dictionary, hence its empty text.
  const std::pair<const char*, found> cases[] = {
      {"run iat155", {1, 0, run_function, 1, "iat155"}},
      {"  RUN   IAT155 ", {1, 0, run_function, 1, "IAT155"}},
      {"run", {1, 0, run_function, 1, ""}},
      {"testmodule,record", {1, test_module_number, test_handler::record, 0, ""}},
      {"TESTMODULE , NEST", {1, test_module_number, test_handler::nest, 0, ""}},
      {"quote", {1, 0, nested_screen_function, 7, ""}},
      {"testmodule,nosuch", {0, -9, -9, -9, ""}},
      {"nosuch,record", {0, -9, -9, -9, ""}},
      {"nosuch", {0, -9, -9, -9, ""}},
      {"", {0, -9, -9, -9, ""}},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(lookup(name), expected) << name;
}

TEST_F(TaskNames, TheGlobalFunctionRecordsAreWrittenOnce) {
  // The constructor has already written the records, so this second call must find and skip them.
  EXPECT_TRUE(write_global_function_records(db));
  EXPECT_EQ(dictionary_number("RUN", global_function_kind), run_function);
  int records = 0;
  // Walks the whole name index, since a lookup by name would stop at the first match and hide a
  // duplicate.
  for (const dma address : scan(gbl().screen_name_index[db])) {
    const unique_buf read(record::rcred(db, address));
    records += field::fld_text(read.get(), 1, 1) == "RUN";
  }
  EXPECT_EQ(records, 1);
}

TEST_F(TaskNames, RunHandsTheTextToTheReportRunner) {
  std::vector<std::string> notices;
  basecore::observe_notices([&](const std::string& notice) { notices.push_back(notice); });
  gbl().pending_call.function = run_function;
  gbl().pending_call.argument = 1;
  task.exit_code = 0;
  screen::pmtfunc("", "-3", "", "IAT155", "", 0, nullptr);
  // The observer captures the local `notices` by reference, so it must be removed before the test
  // returns. The pending call is global and is reset for the same reason: later tests would see
  // it.
  basecore::observe_notices({});
  gbl().pending_call.function = 0;
  EXPECT_THAT(notices, Contains("run_report(IAT155)"));
  EXPECT_THAT(notices, Contains("run_prompt_handler(0, 1, 1, \"IAT155\") = 0"));
  EXPECT_THAT(shown(), ElementsAre("30 ?Can't find report IAT155: no screen has that name, and "
                                   "OMBRIX_PROGRAM_DIR is not set"));
}

}  // namespace
