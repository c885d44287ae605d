// Voiding, un-voiding and deleting a stored seed order, and leaving the screen.
#include "common/gbl.h"
#include "platform/error/transcript.h"
#include "record/dictionary.h"
#include "record/locks.h"
#include "record/multi_list.h"
#include "seed_orders/tests/seed_fixture.h"
#include "tests/support/processes.h"

namespace {

using namespace seed_orders;

// The stored status picks the question: 7000 is live and is asked to void, 6999 is voided and is
// asked to un-void.
constexpr char void_question[] = "Void, Delete or Quit (V/D/Q)";
constexpr char unvoid_question[] = "Un-void, Delete or Quit (U/D/Q)";

struct SeedCommands : seed_test {
  // The change-log entries: tag, what, mode.
  std::vector<std::string> log() const {
    // Walks the whole change log from its first entry until mlget() gives 0. One entry becomes one
    // text such as "ZR 7000 2", so a test can count exact matches.
    std::vector<std::string> entries;
    const int file = record::dadfil(db, "EE");
    for (dma at = record::mlfirst(db, file); at != 0; at = record::mlget(db, at, 1)) {
      const unique_buf entry(record::rcred(db, at));
      entries.push_back(join(field::fld_text(entry.get(), 1, 1), " ",
                             field::fld_text(entry.get(), 3, 1), " ",
                             field::fld_num(entry.get(), -6, 2)));
    }
    return entries;
  }
  std::string stored_status(std::string_view number) const {
    const dma address = order(number);
    // "(none)" keeps a deleted order apart from a live one, whose status is the empty text; a
    // voided one gives "0".
    if (!address) return "(none)";
    const unique_buf stored(record::rcred(db, address));
    return stored ? field::fld_text(stored.get(), seed_order::status, 1) : "(none)";
  }
};

TEST_F(SeedCommands, DeletTakesTheRightsAndTheAnswer) {
  // The cases run on one company, so their order counts: the deletion of 7000 has to be the last
  // row, as nothing below can bring the order back.
  const struct {
    const char* rights;
    const char* number;
    const char* answer;  // null: nothing is asked
    const char* status_after;
    std::vector<std::string> calls;
    bool logged;
  } cases[] = {
      {"1FF", "7000", "V", "0", {"release_contract_order 0", "unpost_order"}, true},
      {"1FF", "7000", "Q", "", {}, false},
      {"1FF", "6999", "U", "", {"post_order"}, true},
      {"1F", "7000", "D", "", {}, false},     // deleting needs 0x80
      {"17", "7000", "V", "", {}, false},     // voiding needs 0x8
      {"7", "7000", nullptr, "", {}, false},  // neither 0x8 nor 0x10: not even asked
      {"1FF", "7000", "D", "(none)", {"release_contract_order 0", "unpost_order"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.rights, " ", c.number, " ", c.answer ? c.answer : "-"));
    settings("", join("RIGHT 4,27 = ", c.rights, "\n"));
    start();
    show_order(c.number);
    // Looked up before delet(), because a deleted order can no longer be found by its number,
    // while the expected unpost_order call still names its address.
    const dma address = order(c.number);
    // Drops the calls made while the order was being shown, so that those compared below come from
    // delet() alone.
    take_recorded_calls();
    if (c.answer) {
      error::script_answer(std::string(c.number) == "6999" ? unvoid_question : void_question,
                           c.answer);
    }
    // Entries of earlier cases stay in the log, so the test compares the growth in this order's
    // mode 2 entries and not their total.
    const auto logged = [&] { return std::ranges::count(log(), join("ZR ", c.number, " 2")); };
    const auto logged_before = logged();
    delet();
    if (c.answer) {
      EXPECT_THAT(shown(), ElementsAre(HasSubstr("Quit")));
    }
    // An answer still waiting here would mean that the question scripted for this order's status
    // never came.
    EXPECT_THAT(error::untaken_answers(), IsEmpty());
    std::vector<std::string> calls = take_recorded_calls();
    for (std::string& call : calls) {
      // The address is known only at run time: it is checked here and then cut off, so that the
      // table can list the bare name.
      if (call.starts_with("unpost_order ")) {
        EXPECT_EQ(call, join("unpost_order ", address));
        call = "unpost_order";
      }
    }
    EXPECT_EQ(calls, c.calls);
    // In a case that logs nothing, an empty status_after stands for "unchanged": 7000 keeps its
    // empty status and 6999 would keep "0". In a logged case the table's value is taken literally.
    EXPECT_EQ(stored_status(c.number), c.status_after == std::string("") && !c.logged
                                           ? (std::string(c.number) == "6999" ? "0" : "")
                                           : c.status_after);
    EXPECT_EQ(logged(), logged_before + (c.logged ? 1 : 0));
    // A command carried out leaves the screen on a fresh, unstored order; a refused one, or Quit,
    // leaves the order in place. No case files an order, so the next number is 7002 each time.
    if (c.logged) {
      EXPECT_EQ(text(on), "7002");  // a new order
      EXPECT_EQ(wb().order_address, 0);
      EXPECT_EQ(task.cur_prompt, zr_screen::on);
    } else {
      EXPECT_EQ(text(on), c.number);
    }
    EXPECT_FALSE(record::WarnPWSLockSet());
    // A second station on the same database asks for the lock, which shows what other users would
    // meet. A deleted order has no record left to ask about.
    other_station bob(join(company, "/COMPANY.DB"));
    if (c.status_after != std::string("(none)")) {
      EXPECT_EQ(bob.ask("is_locked", address), "0");
    }
    // Each case on the company as it was.
    if (c.logged && std::string(c.number) == "7000") {
      if (c.status_after == std::string("(none)")) break;  // the last deletion ends the table
      change(address, [](buf_block* r) { field::fld_put(r, seed_order::status, 1, ""); });
    }
    if (c.logged && std::string(c.number) == "6999") {
      change(address, [](buf_block* r) { field::fld_put(r, seed_order::status, 1, "0"); });
    }
  }
}

TEST_F(SeedCommands, VoidingReleasesTheContractThatCcHeld) {
  // The contract needs a stored record of its own, because the order refers to it by address and
  // CC shows the number read from it.
  const dma contract = [&] {
    const unique_buf made(record::rcalc(db, record::dadfil(db, "CONTRACT")));
    field::fld_put(made.get(), sales_contract::number, 1, "K100");
    return record::rcwrt(db, made.get());
  }();
  change(order("7000"),
         [&](buf_block* r) { field::fld_put_num(r, seed_order::contracts, 1, contract); });
  start();
  show_order("7000");
  EXPECT_EQ(text(cc), "K100");
  take_recorded_calls();
  error::script_answer(void_question, "V");
  delet();
  shown();
  std::vector<std::string> calls = take_recorded_calls();
  // An order without a contract records this call with 0, as in the table above; here it has to
  // carry the contract's address. Contains() leaves room for the other calls of a voiding.
  EXPECT_THAT(calls, Contains(join("release_contract_order ", contract)));
  EXPECT_EQ(stored_status("7000"), "0");
}

TEST_F(SeedCommands, QuitAsksForChangesAndGivesBackTheHandOverTexts) {
  const struct {
    bool changed;
    const char* answer;
    bool closes;
  } cases[] = {{false, nullptr, true}, {true, "Y", true}, {true, "N", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.changed, " ", c.answer ? c.answer : "-"));
    PWS& opener = make_opener();
    opener.handover_record = order("7001");
    opener.opener_prompt = {12, 3};
    std::snprintf(task.handover_text, sizeof task.handover_text, "FROM OPENER");
    // The same task serves all three cases, so the close flag of an earlier one must be cleared or
    // the "N" case would seem to close.
    task.flag_word_1.store(0);
    clear_flag(task, close_screen);
    start();
    EXPECT_EQ(text(on), "7001");
    // This mark is what makes quit() ask; without it the screen closes at once, as in the first
    // case.
    if (c.changed) wb().entry_made = 1;
    if (c.answer) error::script_answer("Abandon your changes", c.answer);
    quit();
    if (c.answer) {
      EXPECT_THAT(shown(), ElementsAre("400 Abandon your changes"));
    }
    EXPECT_EQ(has_flag(task, close_screen), c.closes);
    // Closing gives the opener its text back, clears its prompt and leaves no record pointers in
    // the work block. After "N" the screen's own text, 7001, and the opener's prompt 12 must still
    // stand.
    if (c.closes) {
      EXPECT_EQ(std::string(task.handover_text), "FROM OPENER");
      EXPECT_EQ(opener.opener_prompt.prompt, 0);
      EXPECT_EQ(wb().loaded_order, nullptr);
      EXPECT_EQ(wb().events, nullptr);
      EXPECT_EQ(wb().defaults.record, nullptr);
    } else {
      EXPECT_EQ(std::string(task.handover_text), "7001");
      EXPECT_EQ(opener.opener_prompt.prompt, 12);
      EXPECT_EQ(gbl().run_state.load(), run_state_running);
    }
    screen::PutPWS(&task);
  }
}

TEST_F(SeedCommands, QuitInChangeModeLeavesNoLock) {
  start();
  show_order("7000", true);
  wb().entry_made = 1;
  error::script_answer("Abandon your changes", "Y");
  quit();
  shown();
  // Asked from another station, since a lock left behind by an abandoned change would keep others
  // from the order.
  other_station bob(join(company, "/COMPANY.DB"));
  EXPECT_EQ(bob.ask("is_locked", order("7000")), "0");
}

}  // namespace
