/*
 * Runs the function lists of prompts and of the screen through a test module whose handlers record
 * their calls. The fixture writes entries into a screen record as five parallel item lists, a load
 * call copies them into the task's buffers, and a run call walks them against the current event.
 * The checks then read the recorded calls, the return value, the out value and the messages shown.
 * Taking the calls empties the record, so a test with several runs reads it between them. Other
 * tests look at the device context lock, password-protected prompts, nested screens and a second
 * thread that calls into the same task.
 */
#include "screen/prompt/function_lists.h"
#include "screen/prompt/prompt_items.h"

#include "platform/acctutil/acctutil.h"
#include "platform/basecore/dispatcher.h"
#include "screen/prompt/list_items.h"
#include "screen/prompt/nested_screen.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_clock.h"
#include "tests/support/test_module.h"

namespace {

using namespace screen;

// The defaults describe a call of the record handler with argument 0, so a test names only the
// items it varies: run({{}}, 1) is a list of one such entry. An empty when item is itself a case,
// because its meaning depends on the entry's place in the list.
struct entry {
  int16_t function = test_handler::record;
  std::string numarg = "0";
  std::string textarg = "";
  std::string when = "";
  std::string module = std::to_string(test_module_number);
};

// The separator goes between items, so an empty item keeps its place: the items "" and "t" give
// the separator followed by t. That keeps item i of each list with entry i.
std::string joined(const std::vector<entry>& entries, std::string entry::*item, char separator) {
  std::string list;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) list += separator;
    list += entries[i].*item;
  }
  return list;
}

// joined reads string members only, so the function number is written as text into the module
// member of a copy and that member is joined. The caller's entries keep their own modules.
std::string functions_of(const std::vector<entry>& entries) {
  std::vector<entry> as_text = entries;
  for (entry& each : as_text) each.module = std::to_string(each.function);
  return joined(as_text, &entry::module, '\xFE');
}

// The five lists of the entries as a record stores them, items separated by 0xFE.
void put_list(buf_block* record, int first_field, int occurrence,
              const std::vector<entry>& entries) {
  // The five fields follow each other from first_field on, in the order module, function, numeric
  // argument, text argument, when code. The prompt lists and the screen list share this layout.
  field::fld_put(record, first_field, occurrence, joined(entries, &entry::module, '\xFE'));
  field::fld_put(record, first_field + 1, occurrence, functions_of(entries));
  field::fld_put(record, first_field + 2, occurrence, joined(entries, &entry::numarg, '\xFE'));
  field::fld_put(record, first_field + 3, occurrence, joined(entries, &entry::textarg, '\xFE'));
  field::fld_put(record, first_field + 4, occurrence, joined(entries, &entry::when, '\xFE'));
}

// A task on a screen whose record the test fills, with the test module's handlers.
struct FunctionLists : database_test {
  // Calls left by an earlier test are dropped first, or they would be counted in this one. The two
  // records belong to the fixture, which frees them in its destructor.
  FunctionLists() {
    register_test_module();
    test_module().take_calls();
    task.screen_record = record::rctmp();
    task.data_record = record::rctmp();
    task.cur_prompt = 1;
    task.cur_line = 1;
  }
  ~FunctionLists() override {
    // exchange puts null into the task before the buffer is freed, so the task does not keep a
    // pointer to freed memory.
    basecore::buf_free(std::exchange(task.screen_record, nullptr));
    basecore::buf_free(std::exchange(task.data_record, nullptr));
    take_nested_screen_calls();
  }

  // Prompts 1 to n, with their items.
  void build_prompts(int n) {
    // Occurrence p of the field belongs to prompt p, counted from 1. The labels must be in the
    // record before nullscreenarrays reads it; afterwards task.prompt_items[p] can be used.
    for (int p = 1; p <= n; ++p) field::fld_put(task.screen_record, 8, p, "label");
    nullscreenarrays(task.screen_record);
  }

  // Runs the entries as one list, as the prompt's list is run, on this event.
  int16_t run(const std::vector<entry>& entries, uint16_t event, int16_t selector = 0) {
    // The entries take the whole way through the record: put_list writes them at the current
    // prompt's occurrence and loadpmtfuncs copies them into the task. A test must therefore set
    // cur_prompt before it calls run.
    task.exit_code = task.list_event = event;
    put_list(task.screen_record, list_field::prompt_modules, task.cur_prompt, entries);
    loadpmtfuncs(task.screen_record);
    task.list_kind = selector;
    // -1 shows whether the run wrote out at all: it stays -1 with lists off and becomes 0 after an
    // ordinary call.
    out = -1;
    return run_prompt_entries(task, &out);
  }

  // A thread of this task in a handler that waits until the test lets it end.
  std::thread start_waiting_handler() {
    // Both flags are reset before the thread starts. If waiting were still set from an earlier
    // call, the loop below would end before the handler had been entered.
    test_module().waiting = false;
    test_module().go_on = false;
    std::thread first([this] {
      // pmtfunc takes no task argument, so the new thread is first tied to this task. Module 90 is
      // the test module and function 7 its waiting handler.
      screen::PutPWS(&task);
      pmtfunc("90", "7", "1", "", "", 0, nullptr);
    });
    while (!test_module().waiting) basecore::wait_ms(1);
    // The caller must set go_on and join the thread it receives; destroying a std::thread that is
    // still joinable ends the process.
    return first;
  }

  // Takes the calls out of the test module, so a check sees those made since the previous one.
  std::vector<int16_t> functions_called() {
    std::vector<int16_t> functions;
    for (const test_call& call : test_module().take_calls()) functions.push_back(call.function);
    return functions;
  }

  int16_t out = -1;
};

TEST_F(FunctionLists, TheNumericItemGivesTheArgument) {
  // A number below -8192 has 16384 added: -9000 gives 7384 and -8193 gives 8191. From -8192 on a
  // negative number just loses its sign, so -5 gives 5. 16389 gives 16389 - 16384 = 5.
  const std::pair<const char*, int16_t> cases[] = {
      {"-9000", 7384}, {"-8193", 8191}, {"-8192", 8192}, {"-5", 5}, {"16389", 5}, {"12", 12}};
  for (const auto& [numarg, argument] : cases) {
    EXPECT_EQ(run({{.numarg = numarg}}, 1), 1);
    const auto calls = test_module().take_calls();
    ASSERT_THAT(calls, SizeIs(1)) << numarg;
    EXPECT_EQ(calls[0].call_arg, argument) << numarg;
  }
}

TEST(ListItems, NumbersAreReadWhole) {
  // Apart from blanks round it and a sign, the item must be digits throughout and lie within the
  // bounds passed. 32768 and the long row of nines give no number rather than a wrapped one.
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {"12", 12},       {" -5 ", -5},  {"+7", 7},      {"-32768", -32768},
      {"32767", 32767}, {"32768", {}}, {"-32769", {}}, {"abc", {}},
      {"1x", {}},       {"", {}},      {"-", {}},      {"99999999999999999999", {}},
  };
  for (const auto& [item, number] : cases) {
    EXPECT_EQ(item_number(item, INT16_MIN, INT16_MAX), number) << item;
  }
  // The literal is in two parts because a hex escape takes in all hex digits after it, and 3 is
  // one. The two separators in a row enclose an empty item.
  std::string_view list =
      "1\xFF\xFF"
      "3";
  EXPECT_EQ(take_item(list), "1");
  EXPECT_EQ(take_item(list), "");
  EXPECT_EQ(take_item(list), "3");
  // A used-up list gives the same empty result as an empty item in the middle, so the result alone
  // does not tell a caller that the list has ended.
  EXPECT_EQ(take_item(list), "");
}

TEST_F(FunctionLists, AModuleItemThatIsNoNumberNamesNoModule) {
  // The item 9x is looked up as module -1, which fails with one message. The two entries after it
  // have function 0 and cause neither a call nor a message.
  run({{.module = "9x"}, {.function = 0, .when = "1"}, {.function = -0, .when = "1"}}, 1);
  EXPECT_THAT(shown(), ElementsAre("4 ?Can't find function 1 of module -1"));
  EXPECT_THAT(functions_called(), IsEmpty());
}

// The key number goes into the bits from 25 up. From 64 on it reaches the sign bit, hence the
// unsigned shift and the negative item text: -1979703296 in the table below is key number 69 with
// 0x2000.
constexpr int32_t key_entry(int key_number, uint32_t more = 0) {
  return static_cast<int32_t>((static_cast<uint32_t>(key_number) << 25) | 0x2000 | more);
}

TEST_F(FunctionLists, AnEntryRunsOnTheEventsItsWhenCodeSelects) {
  struct match_case {
    std::string when;
    uint16_t event;
    bool changed;
    bool follow;
    bool runs;
    int16_t selector = 0;
    uint16_t last_key = 0;
  };
  // The low bits stand for events counted from 1, so 4, which is bit 2, runs on event 3 and not on
  // 4. Adding 0x40000 also demands changed data: 262145 is 0x40001 and runs on event 1 only after
  // a change. An empty item has its own rule: it runs on events 1 and 27 in either state and on 28
  // after a change. With event_follow set, event 1 needs a change too.
  const match_case cases[] = {
      {"", 1, false, false, true},
      {"", 1, true, false, true},
      {"0", 1, false, false, true},
      {"-1", 1, false, false, true},
      {"", 25, false, false, false},
      {"", 25, true, false, false},
      {"", 26, true, false, false},
      {"", 27, false, false, true},
      {"", 27, true, false, true},
      {"", 28, false, false, false},
      {"", 28, true, false, true},
      {"", 50, true, false, false},
      {"", 1, false, true, false},
      {"", 1, true, true, true},
      {"", 27, false, true, false},
      {"262145", 1, false, false, false},
      {"262145", 1, true, false, true},
      {"262145", 2, true, false, false},
      {"16384", 3, true, false, true},
      {"16384", 3, false, false, false},
      {"16384", 25, true, false, false},
      {"4", 3, false, false, true},
      {"4", 4, false, false, false},
      {"536879104", 14, false, false, true, 0, 327},
      {"536879104", 14, false, false, false, 0, 328},
      {"-1979703296", 50, false, false, true},
      {"1", 50, true, false, false},
      {"abc", 1, false, false, false},
      {std::to_string(key_entry(61)), 1, false, false, true, key372_entries},
      {std::to_string(key_entry(62)), 1, false, false, false, key372_entries},
      {std::to_string(key_entry(62)), 1, false, false, true, key373_entries},
      {std::to_string(key_entry(76)), 1, false, false, true, key387_entries},
      {"", 1, false, false, false, key372_entries},
      {"1", 1, false, false, false, key387_entries},
      {std::to_string(key_entry(61, 0x40000)), 1, false, false, false, key372_entries},
  };
  // In a code with 0x2000 the key is the key number plus 311: 536879104 holds 16, so on event 14
  // it runs for last_key 327 and not for 328. A key selector picks the entry of its own key, 61
  // for key372_entries, and passes over empty and plain event codes.
  for (const match_case& each : cases) {
    // The flags stay in the task from row to row, so both are assigned each time, whether set or
    // clear.
    assign_flag(task, data_changed, each.changed);
    assign_flag(task, event_follow, each.follow);
    task.last_key = each.last_key;
    EXPECT_EQ(run({{.when = each.when}}, each.event, each.selector), 1);
    EXPECT_EQ(!test_module().take_calls().empty(), each.runs)
        << '"' << each.when << "\" on event " << each.event << (each.changed ? " changed" : "")
        << (each.follow ? " following" : "") << " selector " << each.selector;
  }
}

TEST_F(FunctionLists, SelectorOneRunsTheFirstEntryOnly) {
  run({{.when = "1"}, {.when = "1"}}, 1);
  EXPECT_THAT(functions_called(), SizeIs(2));
  run({{.when = "1"}, {.when = "1"}}, 1, first_entry_only);
  EXPECT_THAT(functions_called(), SizeIs(1));
}

TEST_F(FunctionLists, AnEmptyWhenItemAfterTheFirstEndsTheList) {
  // The first entry may have an empty when item and runs by default. On the second the empty item
  // ends the list, so the third is not reached although its code matches event 1.
  run({{}, {.when = ""}, {.when = "1"}}, 1);
  EXPECT_THAT(functions_called(), SizeIs(1));
}

TEST_F(FunctionLists, ANewExitCodeChangesTheEventOfTheEntriesThatFollow) {
  // set_exit runs on event 1 and makes the exit code 3. Code 4 is the bit of event 3, so the
  // second entry runs only because the event is taken anew from the exit code.
  run({{.function = test_handler::set_exit, .numarg = "3", .when = "1"}, {.when = "4"}}, 1);
  EXPECT_THAT(functions_called(), ElementsAre(test_handler::set_exit, test_handler::record));
}

TEST_F(FunctionLists, TheTextArgumentReachesTheHandlerWithSlashesAsItemEnds) {
  run({{.textarg = "AB/CD"}}, 1);
  const auto calls = test_module().take_calls();
  ASSERT_THAT(calls, SizeIs(1));
  EXPECT_EQ(calls[0].entry_arg,
            "AB\xFF"
            "CD");
  // The argument stands in the task only during the call, so the test has to look at what the
  // handler recorded.
  EXPECT_STREQ(task.entry_arg, "");
  EXPECT_EQ(out, 0);
}

TEST_F(FunctionLists, HandlersSteerTheirList) {
  // Two entries give three calls: the repeat handler runs its entry a second time, then without
  // the text argument, and the next entry follows.
  run({{.function = test_handler::repeat, .textarg = "X"}, {.when = "1"}}, 1);
  const auto calls = test_module().take_calls();
  ASSERT_THAT(calls, SizeIs(3));
  EXPECT_EQ(calls[0].entry_arg, "X");
  EXPECT_EQ(calls[1].function, test_handler::repeat);
  EXPECT_EQ(calls[1].entry_arg, "");

  // Leaving ends this list alone: the run still returns 1, and leave_list is already cleared for
  // the next list.
  EXPECT_EQ(run({{.function = test_handler::leave}, {.when = "1"}}, 1), 1);
  EXPECT_EQ(task.list_left, 1);
  EXPECT_FALSE(has_flag(task, leave_list));
  EXPECT_THAT(functions_called(), ElementsAre(test_handler::leave));

  // A stop makes the run return 0 and its flag outlasts the list, so the next run returns 0 as
  // well until stop_lists is cleared.
  EXPECT_EQ(run({{.function = test_handler::stop}, {.when = "1"}}, 1), 0);
  EXPECT_THAT(functions_called(), ElementsAre(test_handler::stop));
  EXPECT_EQ(run({{.when = "1"}}, 1), 0) << "stopped lists stay stopped";
  clear_flag(task, stop_lists);
}

TEST_F(FunctionLists, AnEntryThatDidNotRunOnEvent54MarksThePrompt) {
  build_prompts(3);
  task.cur_prompt = 3;
  // Code 1 belongs to event 1, so nothing runs on event 54 and the item is marked. The mark is
  // then reset by hand, so that the 0 after the second run shows that an entry which ran, key 385
  // as number 74, sets none.
  run({{.when = "1"}}, 54);
  EXPECT_EQ(task.prompt_items[3]->list_flags, event54_none);
  task.prompt_items[3]->list_flags = 0;
  run({{.when = std::to_string(key_entry(385 - 311))}}, 54);
  EXPECT_EQ(task.prompt_items[3]->list_flags, 0);
  EXPECT_THAT(functions_called(), SizeIs(1));
}

TEST_F(FunctionLists, ListsOffOrAStopFlagRunNothing) {
  set_flag(task, lists_off);
  // The run returns 1 here as it does after a call, so the return value does not tell whether
  // anything ran; out and the recorded calls do.
  EXPECT_EQ(run({{}}, 1), 1);
  EXPECT_EQ(out, -1);
  clear_flag(task, lists_off);
  task.stop_list = 1;
  EXPECT_EQ(run({{}}, 1), 1);
  EXPECT_EQ(out, 1);
  task.stop_list = 0;
  EXPECT_EQ(run({{}}, 39), 1);
  EXPECT_THAT(functions_called(), IsEmpty());
}

TEST_F(FunctionLists, TheHandlerRunsWithoutTheDeviceContextLock) {
  // The list gives the lock up for the handler's call and takes it back afterwards. The thread is
  // the owner again when run returns and still has to unlock.
  ASSERT_EQ(lock_DC(&task), dc_lock_result::taken);
  run({{}}, 1);
  const auto calls = test_module().take_calls();
  ASSERT_THAT(calls, SizeIs(1));
  EXPECT_FALSE(calls[0].dc_lock_held);
  EXPECT_EQ(task.dc_lock_owner, os::thread_id());
  unlock_DC(&task);
}

TEST_F(FunctionLists, HeldListsWaitWithoutTheDeviceContextLock) {
  ASSERT_EQ(lock_DC(&task), dc_lock_result::taken);
  // The list waits while hold_lists is set. Nothing but the third wait clears it here, so without
  // the callback the run would not end. Owner 0 means that no thread holds the lock.
  set_flag(task, hold_lists);
  test_clock clock;
  std::vector<uint32_t> owners_while_waiting;
  clock.on_wait = [&] {
    owners_while_waiting.push_back(task.dc_lock_owner);
    if (owners_while_waiting.size() == 3) clear_flag(task, hold_lists);
  };
  run({{}}, 1);
  EXPECT_THAT(owners_while_waiting, ElementsAre(0u, 0u, 0u));
  EXPECT_THAT(functions_called(), SizeIs(1));
  EXPECT_EQ(task.dc_lock_owner, os::thread_id());
  unlock_DC(&task);
}

// A protected prompt that the user changed: the change stands only with the override password.
struct ProtectedPrompts : FunctionLists {
  // The attribute word, bit 36 alone, has to be in the record before build_prompts makes the items
  // from it. The defaults record holds a hash of the password, while the scripted answers are
  // plain text.
  ProtectedPrompts() {
    const unique_buf defaults(record::rctmp());
    field::fld_put(defaults.get(), 2, 44, acctutil::hash_password("open sesame"));
    EXPECT_TRUE(record::create_defaults_record(db, defaults.get()));
    task.cur_prompt = 2;
    field::fld_put(task.screen_record, list_field::attribute_word, 2, "68719476736");
    build_prompts(3);
    set_flag(task, data_changed);
    std::strcpy(task.old_input, "old");
    std::strcpy(task.input_text, "new");
  }
};

TEST_F(ProtectedPrompts, AWrongPasswordPutsTheOldValueBack) {
  error::script_answer("Override password", "guess");
  EXPECT_EQ(run({{}}, 1), 1);
  EXPECT_THAT(shown(), ElementsAre("2 Override password"));
  EXPECT_THAT(functions_called(), IsEmpty());
  // A refused change is undone in the input text and in the stored field, and stop_list is set,
  // yet the run returns 1.
  EXPECT_STREQ(task.input_text, "old");
  EXPECT_EQ(field::fld_text(0, 2, 1), "old");
  EXPECT_EQ(task.exit_code, 1);
  EXPECT_EQ(task.stop_list, 1);
  EXPECT_EQ(task.refuse_guard, 0);
}

TEST_F(ProtectedPrompts, TheRightPasswordLetsTheListRun) {
  error::script_answer("Override password", "open sesame");
  EXPECT_EQ(run({{}}, 1), 1);
  EXPECT_THAT(shown(), ElementsAre("2 Override password"));
  EXPECT_THAT(functions_called(), SizeIs(1));
  EXPECT_STREQ(task.input_text, "new");
  // With protection off no question is asked: no answer is scripted for this run, and nothing is
  // shown.
  set_flag(task, protect_off);
  EXPECT_EQ(run({{}}, 1), 1);
  EXPECT_THAT(functions_called(), SizeIs(1));
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(FunctionLists, TheScreenListIsLoadedWholeAndOnlyWithModules) {
  // The screen's list stands at occurrence 0, the prompts' lists at their own numbers. The 9 put
  // into pmt_modules shows that loading the screen list empties the prompt list.
  put_list(task.screen_record, list_field::screen_modules, 0,
           {{.numarg = "5", .when = "1"}, {.function = 2, .textarg = "t"}});
  std::strcpy(task.pmt_modules, "9");
  loadscrfuncs(task.screen_record);
  EXPECT_STREQ(task.scr_modules,
               "90\xFF"
               "90");
  EXPECT_STREQ(task.scr_functions,
               "1\xFF"
               "2");
  EXPECT_STREQ(task.scr_numargs,
               "5\xFF"
               "0");
  // The task's buffers separate items with 0xFF where the record has 0xFE. An empty first item
  // leaves a leading separator and an empty last one a trailing separator.
  EXPECT_STREQ(task.scr_textargs, "\xFFt");
  EXPECT_STREQ(task.scr_whens, "1\xFF");
  EXPECT_STREQ(task.pmt_modules, "");
  EXPECT_EQ(task.idle_screen, 1);

  // Only the module list is emptied. The other four fields still hold items, but without modules
  // none of them is loaded.
  field::fld_put(task.screen_record, list_field::screen_modules, 0, "");
  loadscrfuncs(task.screen_record);
  for (const char* list : {task.scr_modules, task.scr_functions, task.scr_numargs,
                           task.scr_textargs, task.scr_whens}) {
    EXPECT_STREQ(list, "");
  }
}

TEST_F(FunctionLists, APromptListIsCutAtItsCapacity) {
  task.cur_prompt = 4;
  field::fld_put(task.screen_record, list_field::prompt_modules, 4, std::string(60, '1'));
  field::fld_put(task.screen_record, list_field::prompt_modules + 4, 4, std::string(200, '2'));
  loadpmtfuncs(task.screen_record);
  // 39 of the 60 characters and 159 of the 200 are kept. Prompts 5 and 0 have no list, so loading
  // them must clear what prompt 4 left.
  EXPECT_EQ(std::string(task.pmt_modules), std::string(39, '1'));
  EXPECT_EQ(std::string(task.pmt_whens), std::string(159, '2'));
  task.cur_prompt = 5;
  loadpmtfuncs(task.screen_record);
  EXPECT_STREQ(task.pmt_whens, "");
  task.cur_prompt = 0;
  loadpmtfuncs(task.screen_record);
  EXPECT_STREQ(task.pmt_modules, "");
}

TEST_F(FunctionLists, TheMarkedEntriesRunOneByOne) {
  // Bits 22, 23 and 24 mark entries for the start, the end and an arrival. 4194305 is bit 22 with
  // the bit of event 1 and still counts as a start entry. Key number 64 is key 375, which
  // sreentryfnc runs. The numeric arguments serve as names for the entries.
  put_list(task.screen_record, list_field::screen_modules, 0,
           {{.numarg = "1", .when = "4194304"},
            {.numarg = "2", .when = "8388608"},
            {.numarg = "3", .when = "16777216"},
            {.numarg = "4", .when = "4194305"},
            {.numarg = "5", .when = std::to_string(key_entry(64))}});
  loadscrfuncs(task.screen_record);
  const auto arguments = [] {
    std::vector<int16_t> seen;
    for (const test_call& call : test_module().take_calls()) seen.push_back(call.call_arg);
    return seen;
  };
  task.list_event = task.exit_code = 1;
  EXPECT_EQ(run_start_entries(task, &out), 1);
  EXPECT_THAT(arguments(), ElementsAre(1, 4));
  EXPECT_EQ(run_end_entries(task, &out), 1);
  EXPECT_THAT(arguments(), ElementsAre(2));
  EXPECT_EQ(run_arrival_entries(task, &out), 1);
  EXPECT_THAT(arguments(), ElementsAre(3));
  EXPECT_EQ(sreentryfnc(), 1);
  EXPECT_THAT(arguments(), ElementsAre(5));
  EXPECT_FALSE(has_flag(task, running_key375));
}

TEST_F(FunctionLists, AStopEndsTheWalkOfStartEntries) {
  put_list(task.screen_record, list_field::screen_modules, 0,
           {{.function = test_handler::stop, .when = "4194304"}, {.when = "4194304"}});
  loadscrfuncs(task.screen_record);
  EXPECT_EQ(run_start_entries(task, &out), 0);
  EXPECT_THAT(functions_called(), ElementsAre(test_handler::stop));
  clear_flag(task, stop_lists);
}

TEST_F(FunctionLists, NestedScreensAreStartedByNumberAndTheListReloaded) {
  // Functions -1 and -2 start a screen instead of a handler, with the numeric argument as its
  // number; -2 starts it modal. Screen 8 is logged first because pmtfunc is called before the list
  // runs.
  put_list(task.screen_record, list_field::prompt_modules, 1, {{.function = -1, .numarg = "7"}});
  loadpmtfuncs(task.screen_record);
  int16_t result_out = -1;
  EXPECT_EQ(pmtfunc("0", "-2", "8", "", "", 0, &result_out), 1);
  EXPECT_EQ(result_out, 0);
  EXPECT_EQ(run_prompt_entries(task, &out), 1);
  EXPECT_THAT(take_nested_screen_calls(),
              ElementsAre(nested_screen_call{&task, 8, nested_by_number_modal},
                          nested_screen_call{&task, 7, nested_by_number}));
  EXPECT_STREQ(task.pmt_functions, "-1");
}

TEST_F(FunctionLists, AHandlerMayRunAListOnItsOwnWorkSpace) {
  // The handler runs a list while its own call is still in progress, hence the greater busy depth
  // of the inner call. call_busy must be back at 0 once both have ended.
  run({{.function = test_handler::nest, .numarg = "7"}}, 1);
  const auto calls = test_module().take_calls();
  ASSERT_THAT(calls, SizeIs(2));
  EXPECT_EQ(calls[0].function, test_handler::nest);
  EXPECT_EQ(calls[1].function, test_handler::record);
  EXPECT_EQ(calls[1].call_arg, 7);
  EXPECT_GT(calls[1].busy_depth, calls[0].busy_depth);
  EXPECT_EQ(task.call_busy, 0);
}

TEST_F(FunctionLists, ASecondThreadWaitsForTheCallOfTheFirst) {
  std::thread first = start_waiting_handler();
  std::atomic<bool> second_done{false};
  std::atomic<bool> second_has_dc{false};
  std::thread second([&] {
    screen::PutPWS(&task);
    // The second thread takes the lock on purpose, so that the owner of 0 checked below shows that
    // waiting for the call gives it up.
    second_has_dc = lock_DC(&task) == dc_lock_result::taken;
    pmtfunc("90", "1", "2", "", "", 0, nullptr);
    unlock_DC(&task);
    second_done = true;
  });
  while (!second_has_dc) basecore::wait_ms(1);
  // second_has_dc is set before pmtfunc is entered, so the pause gives the thread time to reach
  // its wait.
  basecore::wait_ms(30);
  EXPECT_FALSE(second_done);
  EXPECT_EQ(task.dc_lock_owner, 0u) << "the waiting thread lets go of the device contexts";
  EXPECT_THAT(functions_called(), ElementsAre(test_handler::wait));
  test_module().go_on = true;
  first.join();
  second.join();
  EXPECT_THAT(functions_called(), ElementsAre(test_handler::record));
  EXPECT_EQ(task.call_busy, 0);
}

TEST_F(FunctionLists, AWaitingThreadGivesUpAtShutDown) {
  std::thread first = start_waiting_handler();
  gbl().run_state = run_state_shutdown;
  std::thread([&] {
    screen::PutPWS(&task);
    pmtfunc("90", "1", "2", "", "", 0, nullptr);
  }).join();
  // The second thread has been joined by now, while the first handler was still waiting. It
  // therefore returned because of the shutdown state, without having its function run.
  test_module().go_on = true;
  first.join();
  EXPECT_THAT(functions_called(), ElementsAre(test_handler::wait));
}

}  // namespace
