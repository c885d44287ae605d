/*
 * Drives the account and job look-up from typed text to its outcome: the returned address, the
 * links in the account value, the rewritten input text, the result bits and the messages. A test
 * scripts the answer of a pick list first, then runs the look-up, then takes the lists and
 * messages that came up. Task block, global result bits, scripts and transcripts are shared state,
 * so results have to be read before the next look-up, and flags a test sets stay on until it
 * clears them. The last tests run the handlers that show a stored entry again.
 */
#include "get/ledger_lookup.h"

#include "get/task_block.h"
#include "get/tests/ledger_fixture.h"
#include "platform/basecore/notices.h"

namespace {

using dbselect::pick_kind;
using namespace get;

// Without the box, the messages left are those of the verdict and of the add offer. The input text
// is still rewritten under these flags: "401" becomes "4010".
constexpr uint32_t quiet = gl_flags::no_box | gl_flags::no_write_back;

class LedgerLookup : public ledger_test {
 protected:
  // Starts each look-up from the same state. `goto_prompt` is cleared so that a test finding it
  // set afterwards knows that this call set it.
  dma lookup(std::string_view typed, uint32_t flags, account_value* out = nullptr) {
    std::memcpy(task.input_text, typed.data(), typed.size());
    // A string_view carries no terminator, so one is added by hand. The text must leave room for
    // it in `input_text`.
    task.input_text[typed.size()] = '\0';
    task.exit_code = 1;
    task.last_key = 0;
    clear_flag(task, goto_prompt);
    return getgl(flags, out);
  }

  std::string input() const { return task.input_text; }
  // Reads the shared result bits, so it speaks of the latest look-up and must be asked before
  // another one runs.
  bool failed() const { return gbl().lookup_result.has(lookup_failed); }

  std::vector<std::string> column(const dbselect::shown_list& list, size_t at) const {
    std::vector<std::string> texts;
    for (const auto& row : list.rows) texts.push_back(row.texts.at(at));
    return texts;
  }
};

// J1 belongs to centre .20 and its master M to .10. The master's centre comes first, so "4010+j1"
// turns into "4010.10.20+J1", with the job number in its stored upper case.
TEST_F(LedgerLookup, AJobUnderAMasterBringsBothCentres) {
  std::vector<std::string> notices;
  basecore::observe_notices([&](const std::string& notice) { notices.push_back(notice); });
  account_value value{};
  // Eight bytes are the seven characters and the terminator. The fields are set here rather than
  // through lookup() because the test starts with exit code 0 and expects the call to make it 1.
  std::memcpy(task.input_text, "4010+j1", 8);
  task.exit_code = 0;
  task.last_key = 0;
  EXPECT_EQ(getgl(quiet, &value), accounts.at("4010"));
  // The observer holds a reference to the local `notices`, so it is taken off before the test goes
  // on and the vector goes out of scope.
  basecore::observe_notices({});
  EXPECT_EQ(input(), "4010.10.20+J1");
  EXPECT_EQ(value.levels, (std::array<dma, 4>{accounts.at(".10"), accounts.at(".20"), 0, 0}));
  EXPECT_EQ(value.job, job.at("J1"));
  EXPECT_EQ(task.exit_code, 1);
  EXPECT_FALSE(has_flag(task, goto_prompt));
  EXPECT_THAT(notices, Contains("rt_misc_45(0, 1)").Times(1));

  // A centre the text has already is not added twice; under 0x20000000 none is added.
  EXPECT_EQ(lookup("4010.20+J1", quiet, &value), accounts.at("4010"));
  // The typed .20 keeps its place and the missing .10 is put behind it, so the order differs from
  // the one above.
  EXPECT_EQ(input(), "4010.20.10+J1");
  EXPECT_EQ(lookup("4010+J1", quiet | gl_flags::no_job_centres, &value), accounts.at("4010"));
  EXPECT_EQ(input(), "4010+J1");
  EXPECT_EQ(value.levels[0], 0);
}

TEST_F(LedgerLookup, ACycleOfMastersEnds) {
  // J1 already has M as its master, so this link closes the ring J1, M, J1. The walk has to stop
  // by itself, and the result is the same as without the ring.
  link(job.at("M"), 6, 1, job.at("J1"));
  EXPECT_EQ(lookup("4010+J1", quiet), accounts.at("4010"));
  EXPECT_EQ(input(), "4010.10.20+J1");
}

TEST_F(LedgerLookup, DirectSearches) {
  struct search_case {
    const char* typed;
    const char* found;  // an account number, "" for none
    const char* input;
  };
  // With the offer off, a search that finds nothing ends without a question. The flag stays set
  // for the rest of the test.
  task.flag_word_1.set(no_add_offer.mask);
  for (const search_case& each : {
           search_case{"4010", "4010", "4010"},
           search_case{"401", "4010", "4010"},           // widened to 401*
           search_case{"sales", "4010", "4010"},         // by description
           search_case{"5500", "", "5500"},              // dormant
           search_case{"4010.chem", "4010", "4010.20"},  // a level by its description
           search_case{".20", "", ".20"},                // a centre alone
       }) {
    SCOPED_TRACE(each.typed);
    account_value value{};
    const dma found = lookup(each.typed, quiet | gl_flags::no_posting_rules, &value);
    EXPECT_EQ(found, *each.found ? accounts.at(each.found) : 0);
    EXPECT_EQ(input(), each.input);
    // Taking the lists also empties the store, so this proves for each case by itself that the
    // search was settled without a list.
    EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
  }
  EXPECT_EQ(lookup("401", quiet), accounts.at("4010"));
  EXPECT_EQ(gbl().lookup_result.bits(), lookup_unique);
  // Reading the messages removes them, which is what lets the table tests below check one case at
  // a time.
  shown();
}

TEST_F(LedgerLookup, AnAmbiguousStartOpensTheList) {
  // The pick has to be scripted before the look-up, which opens the list and needs the answer
  // while it runs. "40" begins both 4010 and 4020, so neither is taken without asking.
  dbselect::script_pick({pick_kind::text, 0, "4020"});
  EXPECT_EQ(lookup("40", quiet), accounts.at("4020"));
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].titles, (texts{"Account", "Description"}));
  EXPECT_THAT(column(lists[0], 0), ElementsAre("4010", "4020"));
  EXPECT_EQ(input(), "4020");
  EXPECT_TRUE(gbl().lookup_result.has(lookup_unique | lookup_list_open));
  EXPECT_TRUE(task.flag_word_2.has(0x1));
  EXPECT_FALSE(has_flag(task, goto_prompt));
}

TEST_F(LedgerLookup, NothingFoundIsWidenedShortenedAndOfferedForAdding) {
  EXPECT_EQ(lookup("95", gl_flags::no_write_back), 0);
  EXPECT_THAT(shown(), ElementsAre("520 ?Account not found - add it now"));
  EXPECT_EQ(input(), "95");
  EXPECT_TRUE(failed());
  EXPECT_TRUE(has_flag(task, goto_prompt));

  // Found only after shortening: the list is shown.
  dbselect::script_pick({pick_kind::none});
  // Nothing begins with 4099 or 409. Cut down to 40, the text matches two accounts, which are
  // listed instead of one being taken.
  EXPECT_EQ(lookup("4099", quiet), 0);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(column(lists[0], 0), ElementsAre("4010", "4020"));

  // No offer under `no_add_offer`, nor with the screen's add screens off.
  task.flag_word_1.set(no_add_offer.mask);
  EXPECT_EQ(lookup("95", quiet), 0);
  task.flag_word_1.clear(no_add_offer.mask);
  set_flag(task, no_add_screen);
  EXPECT_EQ(lookup("95", quiet), 0);
  clear_flag(task, no_add_screen);
  // Nothing has read the messages since the first offer, so this one check covers both calls above
  // and the shortened search before them.
  EXPECT_THAT(shown(), IsEmpty());
}

// Each case pairs a text with flags and fixes the whole outcome. The same text appears with and
// without a flag to show which rule the flag lifts: 1000 is refused under 0 and accepted under
// 0x800. A refused closed job empties the input, while an unknown level or job is cut off and the
// main account stays.
TEST_F(LedgerLookup, TheVerdict) {
  struct verdict_case {
    const char* typed;
    uint32_t flags;
    const char* message;  // "" for none
    bool found, failed, cursor_kept;
    const char* input;
  };
  // Keeps the add offer out of the messages, so that a case with an empty `message` can demand
  // that nothing at all was shown.
  task.flag_word_1.set(no_add_offer.mask);
  for (const verdict_case& each : {
           verdict_case{".20", 0, "800 Profit center may not be used alone", false, true, true,
                        ".20"},
           verdict_case{".20", 0x8, "", false, false, false, ".20"},
           verdict_case{".20", 0x800, "", false, false, false, ".20"},
           verdict_case{"4010+J2", 0, "44 Job J2 is closed. Select a different job", false, true,
                        true, ""},
           verdict_case{"4010+J2", 0x200000, "", true, false, false, "4010+J2"},
           verdict_case{"6200", 0, "44 Profit/cost center required", false, true, true, "6200"},
           verdict_case{"6200.10", 0, "", true, false, false, "6200.10"},
           verdict_case{"1000", 0, "44 This account is non-postable", false, true, true, "1000"},
           verdict_case{"1000", 0x800, "", true, false, false, "1000"},
           verdict_case{"7000.5", 0, "800 Profit center may not be used with this account", false,
                        true, true, "7000.5"},
           verdict_case{"7000.10", 0, "", true, false, false, "7000.10"},
           verdict_case{"4010.5.20", 0, "", true, false, false, "4010.5.20"},
           verdict_case{"4010.99", 0, "", false, true, true, "4010"},  // ".*" lists, none picked
           verdict_case{"4010.99", 0x62800, "", true, false, false, "4010.99"},
           verdict_case{"4010+NOJOB", 0, "", false, true, true, "4010"},  // "NO*" lists J1
           verdict_case{"9999.20", 0, "", false, true, true, "9999.20"},
           verdict_case{"", 0, "", false, true, true, ""},
           verdict_case{"", 0x2000, "", false, false, false, ""},
       }) {
    SCOPED_TRACE(testing::Message() << each.typed << " " << std::hex << each.flags);
    // Scripted in each round although just two of the cases open a list. All the scripts are
    // alike, so it does not matter which one a list uses, and clear_picks() drops the rest at the
    // end.
    dbselect::script_pick({pick_kind::none});
    const dma found = lookup(each.typed, each.flags | quiet);
    EXPECT_EQ(found != 0, each.found);
    EXPECT_EQ(failed(), each.failed);
    EXPECT_EQ(has_flag(task, goto_prompt), each.cursor_kept);
    EXPECT_EQ(input(), each.input);
    // Kept in a variable because a second call would find the messages gone.
    const texts messages = shown();
    if (*each.message) {
      EXPECT_THAT(messages, ElementsAre(each.message));
    } else {
      EXPECT_THAT(messages, IsEmpty());
    }
  }
  // The lists have gathered over the whole loop. The first comes from "4010.99" with flags 0, the
  // second from "4010+NOJOB", where "NO" reaches J1 through its title, North Field.
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_THAT(column(lists[0], 0), ElementsAre(".10", ".20", ".5"));
  EXPECT_THAT(column(lists[1], 0), ElementsAre("J1"));
  dbselect::clear_picks();
}

TEST_F(LedgerLookup, DormantAccountsOnlyWithListAll) {
  task.flag_word_1.set(no_add_offer.mask);
  EXPECT_EQ(lookup("5500", quiet | gl_flags::no_posting_rules), 0);
  // The flag opens the way to dormant accounts but does not lift the posting rules: 5500 is
  // returned while those are off and refused when they are on.
  task.flag_word_1.set(list_all.mask);
  EXPECT_EQ(lookup("5500", quiet | gl_flags::no_posting_rules), accounts.at("5500"));
  EXPECT_EQ(lookup("5500", quiet), 0);  // dormant is non-postable
  EXPECT_THAT(shown(), ElementsAre("44 This account is non-postable"));

  dbselect::script_pick({pick_kind::none});
  // The centre .5 does not match, as its number begins with the point. That leaves 5500, whose
  // description gets the dormant mark in front.
  lookup("5*", quiet);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_THAT(column(lists[0], 1), ElementsAre("[DORMANT] Old Sales"));
}

TEST_F(LedgerLookup, TheListKeyAndPatterns) {
  // The list key lists everything but the centres, unless the text begins with "." or "+".
  dbselect::script_pick({pick_kind::none});
  // Set by hand because lookup() would put its own exit code and key in place of these two. The
  // key is back at 0 afterwards, so it counts as used up.
  std::strcpy(task.input_text, "4010");
  task.exit_code = 13;
  task.last_key = 42;
  getgl(quiet, nullptr);
  EXPECT_EQ(task.last_key, 0);
  auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 1u);
  // Of the nine accounts, the three centres and the dormant 5500 are missing.
  EXPECT_THAT(column(lists[0], 0), ElementsAre("1000", "4010", "4020", "6200", "7000"));

  // A level pattern lists the centres; 0x8 with 0x80000000 lists centres for the main part.
  dbselect::script_pick({pick_kind::text, 0, ".5"});
  EXPECT_EQ(lookup("4010.*", quiet), accounts.at("4010"));
  EXPECT_EQ(input(), "4010.5");
  dbselect::script_pick({pick_kind::none});
  lookup("*", quiet | 0x8 | 0x80000000);
  dbselect::script_pick({pick_kind::none});
  lookup("*", quiet | 0x8);
  lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_THAT(column(lists[0], 0), ElementsAre(".10", ".20", ".5"));
  EXPECT_THAT(column(lists[1], 0), ElementsAre(".10", ".20", ".5"));
  // With 0x8 alone the centres stand beside the other accounts: nine less the dormant 5500 make
  // eight.
  EXPECT_EQ(lists[2].rows.size(), 8u);
  EXPECT_EQ(input(), "");  // a main text that stays: its trailing "*" is dropped
  shown();
}

TEST_F(LedgerLookup, TheBalanceColumnNeedsTheRight) {
  write_whole_file(path_of("SETTINGS.TXT"), "[ANN]\nRIGHT 1,3 = 1\n");
  dbselect::script_pick({pick_kind::none});
  lookup("40*", quiet);
  // This flag hides the column although the right in the settings file still stands. It is cleared
  // again after the one look-up that needs it.
  task.flag_word_3.set(0x10000);
  dbselect::script_pick({pick_kind::none});
  lookup("40*", quiet);
  task.flag_word_3.clear(0x10000);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].titles, (texts{"Account", "Description", "Balance"}));
  // Balances are stored in hundredths. A negative one is put in angle brackets, so -50'00 reads
  // <50.00>.
  EXPECT_EQ(lists[0].rows[0].texts, (texts{"4010", "Sales", "12,345.67"}));
  EXPECT_EQ(lists[0].rows[1].texts, (texts{"4020", "Service Income", "<50.00>"}));
  EXPECT_EQ(lists[1].titles, (texts{"Account", "Description"}));
  shown();
}

// A job alone names no account, so the posting rules are switched off and the job link in `value`
// is checked instead of the returned address. Job classes stay hidden unless a flag asks for them,
// and `job_classes_only` hides ordinary jobs in turn.
TEST_F(LedgerLookup, JobSearchesAndTheirFilters) {
  struct job_case {
    const char* typed;
    uint32_t flags;
    const char* job;  // "" for none
  };
  for (const job_case& each : {
           job_case{"+J1001", 0, "J1001"}, job_case{"+CL", 0, ""},
           job_case{"+CL", gl_flags::job_classes_too, "CL"},
           job_case{"+CL", gl_flags::job_classes_only, "CL"},
           job_case{"+J1001", gl_flags::job_classes_only, ""},
           job_case{"+spring", 0, "J1001"},  // by title
       }) {
    SCOPED_TRACE(each.typed);
    account_value value{};
    lookup(each.typed, each.flags | quiet | gl_flags::no_posting_rules, &value);
    EXPECT_EQ(value.job, *each.job ? job.at(each.job) : 0);
  }
  EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());

  // The "," filter looks through the job's texts, its masters' and their labels.
  dbselect::script_pick({pick_kind::none});
  // "team" stands in the label of M alone. M passes by its own label and J1 by that of its master,
  // which gives two rows.
  lookup("+*,team", quiet | gl_flags::no_posting_rules);
  dbselect::script_pick({pick_kind::text, 0, "J1"});
  account_value value{};
  // One matching word is enough: "seed" is found through J1's master and "nothing" nowhere, yet J1
  // is listed. M has the word too but does not begin with J.
  lookup("+J,seed,nothing", quiet | gl_flags::no_posting_rules, &value);
  EXPECT_EQ(value.job, job.at("J1"));
  const auto lists = dbselect::take_pick_lists();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].titles, (texts{"Number", "Class", "Sub", "Description"}));
  constexpr char mark[] = "{{v4,b=checkmark,w.16,d.08}}";
  EXPECT_EQ(lists[0].rows.size(), 2u);
  // The mark under "Sub" goes with having a master, and the master's label is added to the title.
  // M has no master and shows its own title alone.
  EXPECT_EQ(lists[0].rows[0].texts, (texts{"J1", "", mark, "North Field, Seed Team"}));
  EXPECT_EQ(lists[0].rows[1].texts, (texts{"M", "", "", "Seed Division"}));
  EXPECT_THAT(column(lists[1], 0), ElementsAre("J1"));
  EXPECT_EQ(input(), "+J1");

  dbselect::script_pick({pick_kind::none});
  lookup("+*", quiet | gl_flags::no_posting_rules | gl_flags::job_classes_only);
  const auto classes = dbselect::take_pick_lists();
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].rows.at(0).texts, (texts{"CL", mark, "", "Spraying Jobs"}));
}

// The box has one line for each account part and one for the job, with \xFE between the lines. The
// centres that J1 brings get lines as well. 4010 has notes, but in the first box they are absent
// because the last account part there is .20, which has none.
TEST_F(LedgerLookup, TheInformationBox) {
  lookup("4010+J1", gl_flags::no_write_back);
  lookup("1000.10", gl_flags::no_write_back | gl_flags::no_posting_rules);
  const texts boxes = shown();
  const auto at = [](dma address) { return std::to_string(address); };
  EXPECT_THAT(boxes,
              ElementsAre("d00 {{hot}}{4010;dd=gl," + at(accounts.at("4010")) +
                              "} - Sales\xFE{{hot}}{.10;dd=gl," + at(accounts.at(".10")) +
                              "} - Seed Department\xFE{{hot}}{.20;dd=gl," + at(accounts.at(".20")) +
                              "} - Chemical Department\xFE{{hot}}{J1;dd=job," + at(job.at("J1")) +
                              "} - Seed Team, North Field",
                          "d00 {{hot}}{1000;dd=gl," + at(accounts.at("1000")) +
                              "} - Assets  !Non-postable\xFE{{hot}}{.10;dd=gl," +
                              at(accounts.at(".10")) + "} - Seed Department"));

  // The notes of the last account part close the account lines.
  lookup("4010", gl_flags::no_write_back);
  EXPECT_THAT(shown(),
              ElementsAre("d00 {{hot}}{4010;dd=gl," + at(accounts.at("4010")) +
                          "} - Sales\xFE[line]\xFE{{c=green}}Post seed sales by department"));
}

}  // namespace

namespace {

// The handlers that show the account or job of the current prompt again.
class ShowAgain : public LedgerLookup {
 protected:
  // The handlers take the entry from the data record at the current prompt and line, so run()
  // writes to the same place, field 1, occurrence 1.
  ShowAgain() {
    task.data_record = record::rctmp();
    task.cur_prompt = 1;
    task.cur_line = 1;
  }
  // The pointer is emptied before the buffer is freed, so the base destructors, which run
  // afterwards, do not meet a stale address.
  ~ShowAgain() override { basecore::buf_free(std::exchange(task.data_record, nullptr)); }

  std::string run(void (*handler)(), std::string_view value, uint16_t exit_code = 1) {
    field::fld_put(task.data_record, 1, 1, value);
    // A marker: if it is still there after a call, the handler has left the input text as it found
    // it.
    std::strcpy(task.input_text, "typed");
    task.exit_code = exit_code;
    task.last_key = 0;
    handler();
    return field::fld_text(task.data_record, 1, 1);
  }

  std::string at(dma address) const { return std::to_string(address); }
};

TEST_F(ShowAgain, TheAccountAndTheJobAreShownAndTheFlagsComeBack) {
  EXPECT_EQ(run(showgl, "4010+J1"), "4010+J1");  // no job centres are added
  EXPECT_THAT(shown(), ElementsAre("20202c00 {{hot}}{4010;dd=gl," + at(accounts.at("4010")) +
                                   "} - Sales\xFE[line]\xFE{{c=green}}Post seed sales by "
                                   "department\xFE{{hot}}{J1;dd=job," +
                                   at(job.at("J1")) + "} - Seed Team, North Field"));
  EXPECT_FALSE(has_flag(task, list_all));
  EXPECT_FALSE(has_flag(task, no_add_offer));

  // Dormant accounts are found meanwhile, and closed jobs stand.
  task.flag_word_1.set(list_all.mask);
  EXPECT_EQ(run(showgl, "5500+J2"), "5500+J2");
  EXPECT_THAT(shown(), ElementsAre("20202c00 {{hot}}{5500;dd=gl," + at(accounts.at("5500")) +
                                   "} - [DORMANT] Old Sales  !Non-postable\xFE{{hot}}{J2;dd=job," +
                                   at(job.at("J2")) + "} - Old Job"));
  EXPECT_TRUE(has_flag(task, list_all));
  task.flag_word_1.clear(list_all.mask);

  // A job entry has no account part, so the field comes back with "+" in front. The class is found
  // although the caller passes no flag for it.
  EXPECT_EQ(run(showjob, "CL"), "+CL");
  EXPECT_THAT(shown(),
              ElementsAre("40062c00 {{hot}}{CL;dd=job," + at(job.at("CL")) + "} - Spraying Jobs"));
  // Not found: no add offer, nothing shown.
  EXPECT_EQ(run(showgl, "9999"), "9999");
  EXPECT_FALSE(has_flag(task, no_add_offer));
}

TEST_F(ShowAgain, NothingIsDoneWithoutAnEntry) {
  struct skip_case {
    void (*handler)();
    const char* value;
    uint16_t exit_code;
  };
  for (const skip_case& each : {skip_case{showgl, "4010", 0}, skip_case{showgl, "4010", 6},
                                skip_case{showgl, "0", 1}, skip_case{showjob, "", 1}}) {
    SCOPED_TRACE(each.value);
    EXPECT_EQ(run(each.handler, each.value, each.exit_code), each.value);
    EXPECT_STREQ(task.input_text, "typed");
  }
  // run() would write its marker over this text, so the handler is called directly.
  std::strcpy(task.input_text, "(ALL)");
  task.exit_code = 1;
  showgl();
  EXPECT_STREQ(task.input_text, "(ALL)");
  EXPECT_THAT(shown(), IsEmpty());
}

}  // namespace
