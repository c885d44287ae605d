// Two stations, each a process of its own on one company, filing jobs in rounds: in each round
// both make their screen ready, wait for one release, and file at once. The filing key and the
// record locks between the processes must give the same numbers and the same job tree as filings
// one after the other: every number filed once, every master listing each sub-job once, no job
// under two masters, the counter as the filings moved it, and a sound database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include "common/gbl.h"
#include "common/job_records.h"
#include "jobs/job/commands.h"
#include "jobs/job/tests/job_fixture.h"
#include "platform/string/compare.h"
#include "platform/acctutil/acctutil.h"
#include "platform/dbselect/dbselect.h"
#include "platform/os/clock.h"
#include "record/locks.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "screen/task/company.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

using namespace jobs;
namespace jr = job_record;

namespace {

// A station's company; set, the program is a station of the tests below.
constexpr char station_variable[] = "OMBRIX_JOB_STATION";
// The user a station runs as, when it is not the tests' own.
constexpr char station_user_variable[] = "OMBRIX_JOB_STATION_USER";
constexpr size_t description_size = 9000;
constexpr uint32_t announce_age_ms = 5000;
constexpr int rounds = 6;
// The flags of the box shown while a lock is waited for, as `shown` gives them.
constexpr std::string_view wait_box_flags = "300c00 ";

// A station's answer to a round: what its screen proposed, when its filing began and ended, and
// the messages it was shown ("FLAGS TEXT"), then "NU NUMBER" when it was told anything.
struct round_answer {
  std::string proposed;
  timed_filing filing;
  texts told;
};

std::string escaped(std::string text) {
  std::ranges::replace(text, '\t', ' ');
  std::ranges::replace(text, '\n', ' ');
  std::ranges::replace(text, '\r', ' ');
  return text;
}

struct JobStations : job_test {
  // A free job of the test's own, written directly.
  dma make_job(std::string_view number) const {
    const unique_buf made(record::rcalc(db, record::dadfil(db, "JOB")));
    field::fld_put(made.get(), jr::number, 1, number);
    field::fld_put(made.get(), jr::title, 1, text::join("Job ", number));
    return record::rcwrt(db, made.get());
  }

  // The station's side of a round: "new BARRIER", "sub BARRIER NUMBER MASTER" or
  // "take BARRIER NUMBER SUBJOB"; answers "READY PROPOSED" once its screen is typed, and
  // "DONE BEGAN ENDED" followed by a tab before each message once it has filed.
  void station_round(const std::string& command) {
    std::istringstream words(command);
    std::string what, barrier, number, other;
    words >> what >> barrier >> number >> other;
    const std::string proposed = text(nu);
    if (what == "sub") {
      put(nu, number);
      put(mj, other);
      put_link(mj, job(other));
    } else if (what == "take") {
      put(nu, number);
      put(sj, other);
      put_link(sj, job(other));
    }
    put(ti, join("Job ", text(nu)));
    shown();
    std::printf("READY %s\n", proposed.c_str());
    std::fflush(stdout);
    ASSERT_TRUE(wait_for_release(barrier, 120'000));
    timed_filing filing;
    filing.began_us = monotonic_us();
    jobs::file();
    filing.ended_us = monotonic_us();
    // A filing that waits long for the other's filing key shows the box of a lock waited for;
    // whether it comes depends on the machine's load, so it is no part of the answer.
    texts told;
    for (std::string& each : shown()) {
      if (!each.starts_with(wait_box_flags)) told.push_back(std::move(each));
    }
    if (!told.empty()) told.push_back("NU " + text(nu));
    std::printf("DONE %lld %lld", static_cast<long long>(filing.began_us),
                static_cast<long long>(filing.ended_us));
    for (const std::string& each : told) std::printf("\t%s", escaped(each).c_str());
    std::printf("\n");
    std::fflush(stdout);
    // The next round starts from a new job, as the clerk told would start again.
    if (!told.empty()) {
      reset_job(task, db);
      shown();
    }
  }

  // The station's side of a step of a clerk at the screen, answered with one line:
  //   "show NUMBER"      shows the stored job: "SHOWN MODE"
  //   "change TEXT"      types TEXT over the title: "CHANGED EDITING TITLE"
  //   "announce"         publishes the station's locks at once: "ANNOUNCED"
  //   "file"             files the job shown: "FILED MODE"
  //   "many BARRIER N"   after the release, files N new jobs with long descriptions: "MADE N"
  //   "walk BARRIER"     after the release, steps with `next` to the end: "WALKED SEEN TORN"
  // each followed by a tab before each message it was shown.
  void station_step(const std::string& command) {
    std::istringstream words(command);
    std::string what, argument, count;
    words >> what;
    std::string answer;
    if (what == "show") {
      words >> argument;
      basecore::buf_free(std::exchange(block().loaded_record, nullptr));
      block().loaded_address = job(argument);
      block().editing = 0;
      block().unsaved = 0;
      load_job(task, block());
      answer = "SHOWN " + text(mode_label);
    } else if (what == "change") {
      std::getline(words >> std::ws, argument);
      task.cur_prompt = prompt(ti);
      task.cur_line = 1;
      task.last_key = 13;
      text::copy_text(task.old_input, sizeof task.old_input, text(ti));
      put(ti, argument);
      did_it_change();
      answer = join("CHANGED ", block().editing, " ", text(ti));
    } else if (what == "announce") {
      // What the keep-alive thread publishes of the station's locks after a few seconds, now.
      {
        const std::scoped_lock guard(gbl().lock_table.rec_lock_serial);
        for (lock_entry& entry : gbl().lock_table.entries) {
          entry.created = os::ticks_ms() - announce_age_ms;
        }
      }
      record::refresh_lock_registry();
      answer = "ANNOUNCED";
    } else if (what == "file") {
      jobs::file();
      answer = "FILED " + text(mode_label);
    } else if (what == "many") {
      words >> argument >> count;
      ASSERT_TRUE(wait_for_release(argument, 120'000));
      const int total = std::stoi(count);
      for (int n = 0; n < total; ++n) {
        const std::string number = text(nu);
        put(ti, "Job " + number);
        put(de, long_description(number));
        jobs::file();
      }
      answer = "MADE " + count;
    } else if (what == "walk") {
      words >> argument;
      ASSERT_TRUE(wait_for_release(argument, 120'000));
      int seen = 0, torn = 0;
      reset_job(task, db);
      for (jobs::next(); block().loaded_address != 0; jobs::next()) {
        ++seen;
        const std::string number = text(nu);
        const std::string title_shown = text(ti);
        // The jobs the other station makes carry their number in the title and description.
        if (title_shown.starts_with("Job ") && (title_shown != "Job " + number ||
                                                text(de, 0) != long_description(number))) {
          ++torn;
        }
      }
      answer = join("WALKED ", seen, " ", torn);
    }
    for (const std::string& each : shown()) answer += "\t" + escaped(each);
    std::printf("%s\n", answer.c_str());
    std::fflush(stdout);
  }

  // A description of several pages, made of the job's number.
  static std::string long_description(const std::string& number) {
    std::string text;
    while (text.size() < description_size) text += number + " ";
    return text;
  }

  // Two stations on the test's company; each runs as the user named for it, when one is.
  void start_stations(const std::array<const char*, 2>& users = {nullptr, nullptr}) {
    setenv(station_variable, company.c_str(), 1);
    for (size_t who = 0; who < stations.size(); ++who) {
      if (users[who]) setenv(station_user_variable, users[who], 1);
      stations[who] = std::make_unique<child_process>(
          std::vector<std::string>{"job_tests", "--gtest_filter=JobStations.OneStation"});
      unsetenv(station_user_variable);
    }
    unsetenv(station_variable);
  }

  // A step on one station and its answer's words after `word`, the messages after a tab each.
  texts step(int who, const std::string& command, std::string_view word) {
    stations[who]->send(command);
    std::istringstream parts(line_of(*stations[who], word, output[who]));
    texts answer;
    for (std::string each; std::getline(parts, each, '\t');) answer.push_back(each);
    return answer;
  }

  // The station's next line that begins with `word`; empty when its test ended first (its
  // summary line, or its output ended: then every line reads empty).
  static std::string line_of(child_process& station, std::string_view word, std::string& seen) {
    for (int empty = 0; empty < 1000;) {
      const std::string line = station.receive();
      seen += line + "\n";
      if (line.starts_with(word)) return line.substr(word.size());
      if (line.starts_with("[  PASSED  ]") || line.starts_with("[  FAILED  ]")) break;
      empty = line.empty() ? empty + 1 : 0;
    }
    ADD_FAILURE() << "the station ended before " << word << ":\n" << seen;
    return "";
  }

  // One round: each station gets its command (with the round's barrier), and both file at once
  // once both are ready.
  std::array<round_answer, 2> round(int number, const std::array<std::string, 2>& commands) {
    station_barrier barrier(path_of(join("go.", number)));
    std::array<round_answer, 2> answers;
    for (int who = 0; who < 2; ++who) {
      std::string what = commands[who];
      what.insert(what.find(' ') == std::string::npos ? what.size() : what.find(' '),
                  " " + barrier.path());
      stations[who]->send(what);
    }
    for (int who = 0; who < 2; ++who) {
      answers[who].proposed = line_of(*stations[who], "READY ", output[who]);
    }
    barrier.release();
    for (int who = 0; who < 2; ++who) {
      std::istringstream parts(line_of(*stations[who], "DONE ", output[who]));
      long long began = 0, ended = 0;
      parts >> began >> ended;
      answers[who].filing.began_us = began;
      answers[who].filing.ended_us = ended;
      std::string each;
      std::getline(parts, each, '\t');  // what is left of the times
      while (std::getline(parts, each, '\t')) answers[who].told.push_back(each);
    }
    if (answers[0].filing.began_us < answers[1].filing.ended_us &&
        answers[1].filing.began_us < answers[0].filing.ended_us) {
      ++overlapped;
    }
    return answers;
  }

  // Ends the stations, each passing; then the database is sound.
  void finish_stations() {
    for (int who = 0; who < 2; ++who) {
      std::string rest;
      EXPECT_EQ(stations[who]->finish(&rest), 0) << output[who] << rest;
      stations[who].reset();
    }
    // How often the two filings really ran at one time is shown, never asserted: it depends on
    // the machine's load.
    std::printf("filings that ran at one time: %d of %d rounds\n", overlapped, rounds);
    const program_result verified = run_program({"dbtool", "verify", company + "/COMPANY.DB"});
    EXPECT_EQ(verified.status, 0) << verified.output;
  }

  std::array<std::unique_ptr<child_process>, 2> stations;
  std::array<std::string, 2> output;
  int overlapped = 0;
};

// One station of the tests below, run as a program of its own: the rounds come on its input.
TEST_F(JobStations, OneStation) {
  const char* const given = std::getenv(station_variable);
  if (!given) GTEST_SKIP() << "a station of the two-station tests";
  // The settings are the test's, written before the stations started.
  if (const char* const user = std::getenv(station_user_variable)) gbl().station.user_name = user;
  ASSERT_TRUE(screen::open_company(given));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  start();
  shown();
  for (std::string command; std::getline(std::cin, command) && !command.empty();) {
    const std::string what = command.substr(0, command.find(' '));
    if (what == "new" || what == "sub" || what == "take") {
      station_round(command);
    } else {
      station_step(command);
    }
    if (HasFatalFailure()) return;
  }
}

std::string number_after(std::string number, int steps) {
  for (int n = 0; n < steps; ++n) EXPECT_TRUE(acctutil::next_number(number));
  return number;
}

TEST_F(JobStations, TheSameProposedNumberIsFiledOnceAndTheOtherStationIsTold) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  start_stations();
  std::set<std::string> filed;
  for (int r = 0; r < rounds; ++r) {
    SCOPED_TRACE(r);
    const std::string expected = number_after("J1003", r);
    const auto answers = round(r, {"new", "new"});
    int refused = 0;
    for (const round_answer& each : answers) {
      EXPECT_EQ(each.proposed, expected) << "both screens propose the counter's number";
      if (each.told.empty()) {
        filed.insert(each.proposed);
        continue;
      }
      ++refused;
      EXPECT_EQ(each.told, (texts{"400 ?Job number has been used", "NU " + expected}))
          << "the job stays on the screen";
    }
    EXPECT_EQ(refused, 1);
    const dma stored = job(expected);
    ASSERT_NE(stored, 0);
    EXPECT_EQ(stored_text(stored, jr::title), "Job " + expected);
  }
  finish_stations();
  EXPECT_EQ(filed.size(), static_cast<size_t>(rounds));
  EXPECT_EQ(counter(), number_after("J1003", rounds));
}

TEST_F(JobStations, TwoSubJobsOfOneMasterFiledAtOnceAreBothListedOnce) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  const dma master = job("M100");
  ASSERT_NE(master, 0);
  std::vector<int64_t> listed = stored_links(master, jr::subjob_links);
  start_stations();
  for (int r = 0; r < rounds; ++r) {
    SCOPED_TRACE(r);
    const std::string first = number_after("J1003", 2 * r), second = number_after(first, 1);
    const auto answers = round(r, {"sub " + first + " M100", "sub " + second + " M100"});
    EXPECT_THAT(answers[0].told, IsEmpty());
    EXPECT_THAT(answers[1].told, IsEmpty());
    for (const std::string& number : {first, second}) {
      const dma sub = job(number);
      ASSERT_NE(sub, 0) << number;
      EXPECT_EQ(static_cast<dma>(stored_number(sub, jr::master_link)), master) << number;
      listed.push_back(static_cast<int64_t>(sub));
    }
    std::vector<int64_t> stored = stored_links(master, jr::subjob_links);
    std::ranges::sort(stored);
    std::vector<int64_t> expected = listed;
    std::ranges::sort(expected);
    EXPECT_EQ(stored, expected) << "each sub-job listed once, none lost";
  }
  finish_stations();
  // Numbers typed ahead of the counter move it past the highest, whichever was filed first.
  EXPECT_EQ(counter(), number_after("J1003", 2 * rounds));
}

TEST_F(JobStations, OneJobTakenUnderTwoMastersAtOnceHasOneOfThem) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  std::vector<std::string> free{"J1002"};
  for (int r = 1; r < rounds; ++r) {
    free.push_back(join("J19", 10 + r));
    ASSERT_NE(make_job(free.back()), 0);
  }
  start_stations();
  for (int r = 0; r < rounds; ++r) {
    SCOPED_TRACE(r);
    const std::string first = number_after("J1003", 2 * r), second = number_after(first, 1);
    const auto answers =
        round(r, {"take " + first + " " + free[r], "take " + second + " " + free[r]});
    const dma sub = job(free[r]);
    const dma a = job(first), b = job(second);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    const dma holder = static_cast<dma>(stored_number(sub, jr::master_link));
    ASSERT_TRUE(holder == a || holder == b) << "its master is one of the two";
    EXPECT_EQ(stored_links(holder, jr::subjob_links), std::vector<int64_t>{sub});
    EXPECT_THAT(stored_links(holder == a ? b : a, jr::subjob_links), IsEmpty());
    EXPECT_THAT(answers[holder == a ? 0 : 1].told, IsEmpty());
    // The other is told.
    EXPECT_EQ(answers[holder == a ? 1 : 0].told,
              (texts{join("44 Job ", free[r], " is already a sub-job of another job"),
                     "NU " + number_after("J1003", 2 * r + 2)}))
        << "filed without it, and the screen proposes the next number";
  }
  finish_stations();
  EXPECT_EQ(counter(), number_after("J1003", 2 * rounds));
}

// A edits J1001; B's first change is told who holds it and keeps the stored job on its screen; once
// A has filed, B's change takes the lock.
TEST_F(JobStations, AJobOneStationChangesIsKeptFromTheOtherUntilItIsFiled) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  settings("", "RIGHT 2048,35 = 17\n[LARSEN]\nRIGHT 2048,35 = 17\n");
  start_stations({"LARSEN", nullptr});
  EXPECT_EQ(step(0, "show J1001", "SHOWN "), texts{"Select:"});
  EXPECT_EQ(step(1, "show J1001", "SHOWN "), texts{"Select:"});
  EXPECT_EQ(step(0, "change Spring Spraying A", "CHANGED "), texts{"1 Spring Spraying A"});
  step(0, "announce", "ANNOUNCED");
  EXPECT_EQ(step(1, "change Spring Spraying B", "CHANGED "),
            (texts{"0 Spring Spraying",
                   "2000000 User LARSEN has this record locked. Try editing later."}))
      << "B keeps the stored job on its screen";
  EXPECT_EQ(step(0, "file", "FILED "), texts{"Add:"});
  EXPECT_EQ(stored_text(job("J1001"), jr::title), "Spring Spraying A");
  EXPECT_EQ(step(1, "change Spring Spraying B", "CHANGED "), texts{"1 Spring Spraying B"})
      << "the lock is free again";
  EXPECT_EQ(step(1, "file", "FILED "), texts{"Add:"});
  EXPECT_EQ(stored_text(job("J1001"), jr::title), "Spring Spraying B");
  finish_stations();
}

// B steps through the jobs with `next` while A files new ones with descriptions of several pages:
// every job B lands on is shown whole, its title and description of one version.
TEST_F(JobStations, EveryJobABrowseLandsOnWhileAnotherStationFilesReadsWhole) {
  if (std::getenv(station_variable)) GTEST_SKIP();
  constexpr int made = 40;
  start_stations();
  station_barrier barrier(path_of("go.walk"));
  stations[0]->send("many " + barrier.path() + " " + std::to_string(made));
  stations[1]->send("walk " + barrier.path());
  barrier.release();
  std::istringstream walked(line_of(*stations[1], "WALKED ", output[1]));
  int seen = 0, torn = 0;
  walked >> seen >> torn;
  std::istringstream filed(line_of(*stations[0], "MADE ", output[0]));
  int count = 0;
  filed >> count;
  EXPECT_EQ(count, made);
  EXPECT_GE(seen, 6) << "at least the demo's jobs";
  EXPECT_EQ(torn, 0) << output[1];
  finish_stations();
  EXPECT_EQ(counter(), number_after("J1003", made));
}

}  // namespace
