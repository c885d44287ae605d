/*
 * Drives the dispatcher by module and function number and by export name, against a test module
 * that records the calls it receives. The tests compare the return code, the recorded calls and
 * the messages shown, and several check that call_busy is free again. Other modules are registered
 * as needed to cover absent libraries, unusable handler tables and tables found through a
 * dependency.
 */
#include "platform/basecore/dispatcher.h"

#include "tests/support/fixtures.h"
#include "tests/support/test_module.h"

namespace {

using namespace basecore;

struct Dispatcher : task_test {
  Dispatcher() {
    register_test_module();
    // Drops calls left over from an earlier test, so that each test counts only its own.
    test_module().take_calls();
  }

  // Claims call_busy before filling in the call fields, as a caller has to. The claim succeeds on
  // repeated calls only because run_prompt_handler gives it back, on failure too.
  int call(int16_t module, int16_t function, int16_t argument = 0) {
    EXPECT_TRUE(claim_call_busy(task));
    task.call_module = module;
    task.call_function = function;
    task.call_arg = argument;
    return run_prompt_handler(&task);
  }
};

TEST_F(Dispatcher, CallsAHandlerByNumberOnTheCallingThreadAndGivesBackCallBusy) {
  EXPECT_EQ(call(test_module_number, test_handler::record, 12), call_ran);
  // The recorded thread id equals this thread's, so the handler did not run on another one.
  EXPECT_THAT(test_module().take_calls(),
              ElementsAre(test_call{test_module_number, test_handler::record, 12, "",
                                    os::thread_id(), false, 1}));
  EXPECT_EQ(task.call_busy, 0);
  EXPECT_EQ(task.call_busy_owner, 0u);
}

TEST_F(Dispatcher, CallsAHandlerByExportNameWithItsTextAndPutsTheCallersBack) {
  // The first call carries its own text, which the handler sees in place of "mine"; the second
  // carries none, so the handler sees "mine". The upper-case module name also shows that case is
  // ignored.
  std::strcpy(task.entry_arg, "mine");
  EXPECT_EQ(call_export(test_module_name, "record", "AB"), call_ran);
  EXPECT_EQ(call_export("TESTMODULE", "record"), call_ran);
  const auto calls = test_module().take_calls();
  ASSERT_THAT(calls, SizeIs(2));
  EXPECT_EQ(calls[0].entry_arg, "AB");
  EXPECT_EQ(calls[1].entry_arg, "mine");
  EXPECT_STREQ(task.entry_arg, "mine");
  EXPECT_EQ(task.call_busy, 0);
}

// A module with a number whose library is not there.
constexpr int16_t absent_module = 91;
constexpr char absent_module_name[] = "nosuchlibrary";

TEST_F(Dispatcher, AMissingModuleOrFunctionIsToldOncePerProcess) {
  ASSERT_TRUE(register_module(absent_module, absent_module_name));
  EXPECT_EQ(call(77, 3), no_module);
  EXPECT_EQ(call(77, 3), no_module);
  EXPECT_EQ(call(absent_module, 13), no_module);  // registered, its library absent
  EXPECT_EQ(call(test_module_number, 99), no_function);
  EXPECT_EQ(call(test_module_number, 99), no_function);
  // Five failing calls give three messages, because the repeats of 77/3 and 90/99 stay silent.
  EXPECT_THAT(shown(), ElementsAre("4 ?Can't find function 3 of module 77",
                                   "4 ?Can't find function 13 of module 91",
                                   "4 ?Can't find function 99 of module 90"));
  // Failures by export name are told by the return code alone, with no message.
  EXPECT_EQ(call_export("nosuchmodule", "record"), no_module);
  EXPECT_EQ(call_export("../testmodule", "record"), no_module);
  EXPECT_EQ(call_export(test_module_name, "nosuch"), no_function);
  EXPECT_EQ(call_export("tailorcode", "ini"), no_module);  // named, but absent
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_EQ(task.call_busy, 0);
  // A name with a path in it and a negative number are refused at registration.
  EXPECT_FALSE(register_module(5, "../evil"));
  EXPECT_FALSE(register_module(-2, "fine"));
}

TEST_F(Dispatcher, AHandlerThatThrowsEndsItsCallOnly) {
  // A throwing handler still counts as run: the fault becomes a message and call_busy is given
  // back.
  EXPECT_EQ(call(test_module_number, test_handler::fail), call_ran);
  EXPECT_THAT(shown(), ElementsAre("800004 A task ended with a fault: the test handler failed"));
  EXPECT_EQ(task.call_busy, 0);
}

TEST_F(Dispatcher, ATableFoundThroughAnotherLibraryIsNotUsed) {
  // A symbol lookup through a library's handle also searches its dependencies, so testshell yields
  // the test module's table. Accepting it would run that module's handlers under number 92.
  ASSERT_TRUE(register_module(92, "testshell"));
  EXPECT_EQ(call(92, test_handler::record), no_module);
  EXPECT_THAT(shown(), ElementsAre("4 ?Can't find function 1 of module 92"));
  EXPECT_THAT(test_module().take_calls(), IsEmpty());
  const auto modules = list_modules();
  const auto shell = std::ranges::find(modules, std::string("testshell"), &module_listing::name);
  ASSERT_NE(shell, modules.end());
  EXPECT_EQ(shell->state, "has no handler table");
}

TEST_F(Dispatcher, AModuleTableIsAnsweredOnlyFromTheModulesOwnLibrary) {
  const auto* table =
      static_cast<const test_call_table*>(module_table(test_module_name, "test_calls"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->version, test_calls_version);
  // An unknown table, a null table name and an unknown module all give null, without a message.
  EXPECT_EQ(module_table(test_module_name, "no_such_table"), nullptr);
  EXPECT_EQ(module_table(test_module_name, nullptr), nullptr);
  EXPECT_EQ(module_table("nosuchmodule", "test_calls"), nullptr);
  // A library without handlers of its own finds the table only through its dependency.
  ASSERT_TRUE(register_module(93, "testshell"));
  EXPECT_EQ(module_table("testshell", "test_calls"), nullptr);
  EXPECT_EQ(module_table("testshell", "testshell_marker"), nullptr);
  EXPECT_THAT(shown(), IsEmpty());
}

void first() {}
void second() {}

// The first three tables each break one rule: a repeated number, a repeated name, a number below
// 1. The fourth keeps them all and runs.
TEST_F(Dispatcher, ATableWithARepeatedOrBadEntryMakesItsModuleMissing) {
  static const module_handler repeated_number[] = {{1, "a", first}, {1, "b", second}};
  static const module_handler repeated_name[] = {{1, "a", first}, {2, "a", second}};
  static const module_handler below_one[] = {{0, "a", first}};
  static const module_handler sound[] = {{1, "a", first}, {2, "b", second}};
  // Static storage keeps the tables valid beyond this test, as the registry is given pointers to
  // them.
  static const module_handler_table tables[] = {
      {2, repeated_number}, {2, repeated_name}, {1, below_one}, {2, sound}};
  const int expected[] = {no_module, no_module, no_module, call_ran};
  for (int16_t i = 0; i < 4; ++i) {
    const int16_t number = 80 + i;
    register_builtin_module(number, join("table", i), &tables[i]);
    EXPECT_EQ(call(number, 1), expected[i]) << i;
    // Takes the message about the missing module, so that it does not pile up for the next round.
    if (expected[i] != call_ran) shown();
  }
  EXPECT_EQ(handler_number(83, "b"), 2);
  EXPECT_EQ(module_number("TABLE3"), 83);
}

TEST_F(Dispatcher, ListsTheModulesWithTheirHandlers) {
  const auto modules = list_modules();
  const auto test =
      std::ranges::find(modules, std::string(test_module_name), &module_listing::name);
  // Ends the test here if the module is not listed, since the iterator is dereferenced next.
  ASSERT_NE(test, modules.end());
  EXPECT_EQ(test->number, test_module_number);
  EXPECT_EQ(test->state, "present");
  EXPECT_EQ(test->handlers.at(0).name, std::string("record"));
  ASSERT_TRUE(register_module(absent_module, absent_module_name));
  // The first list was made before this registration, so a new one is needed.
  const auto listed = list_modules();
  const auto absent =
      std::ranges::find(listed, std::string(absent_module_name), &module_listing::name);
  ASSERT_NE(absent, listed.end());
  EXPECT_EQ(absent->number, absent_module);
  EXPECT_EQ(absent->state, "absent");
}

}  // namespace
