/*
 * Drives the document counters through next_doc_number and store_doc_number, on a database whose
 * counter file the fixture defines afresh for each case that uses it. Most cases then read the raw
 * records back through counters(), so that a duplicate or stray record shows up as well as a wrong
 * number. Two cases race callers: threads that make the same counter, and stations that store into
 * one. The last case checks the overlap helper, without which the race between stations could pass
 * although they merely took turns.
 */
#include "platform/docnumber/docnumber.h"

#include <latch>
#include <set>
#include <thread>

#include "platform/dbselect/dbselect.h"
#include "record/multi_list.h"
#include "tests/support/barrier.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using docnumber::next_doc_number;
using docnumber::store_doc_number;

struct DocNumbers : database_test {
  DocNumbers() {
    const std::string index = "File, counter, mode;0;1,8,10,U;2,8,10,U;3,8,4,U";
    file = dbselect::define_file(db, docnumber::file_name, 16, std::span(&index, 1));
  }
  // The counters: "FILE COUNTER MODE = NUMBER".
  texts counters() const {
    // Walks the record list until the address 0, and each buffer is released before the next
    // record is read. The lines come in the list's order, so a case with several counters compares
    // them unordered.
    texts all;
    for (dma at = record::mlfirst(db, file); at != 0; at = record::mlget(db, at, 1)) {
      const unique_buf counter(record::rcred(db, at));
      all.push_back(
          join(field::fld_text(counter.get(), 1, 1), " ", field::fld_text(counter.get(), 2, 1), " ",
               field::fld_text(counter.get(), 3, 1), " = ", field::fld_text(counter.get(), 4, 1)));
    }
    return all;
  }
  // Set by define_file in the constructor; counters() walks the list of this file.
  int file = 0;
};

TEST_F(DocNumbers, AMissingCounterIsMadeOnceAndNumbersAreOnlyRead) {
  EXPECT_EQ(next_doc_number(db, "zb", "zb", 0, "S1"), "1");
  EXPECT_EQ(next_doc_number(db, "ZB", "Zb", 0, "S2"), "1");  // codes in any case; stations alike
  EXPECT_THAT(counters(), ElementsAre("ZB ZB 0 = 1"));
  // A store sets the number that the next read gives back, so "1005" is answered as it is and not
  // as 1006.
  EXPECT_TRUE(store_doc_number(db, "zb", "zb", 0, "S1", "1005"));
  EXPECT_EQ(next_doc_number(db, "zb", "zb", 0, "S1"), "1005");
  EXPECT_EQ(next_doc_number(db, "zb", "zb", 0, "S1"), "1005");     // nothing reserved
  EXPECT_TRUE(store_doc_number(db, "zr", "zr", 1, "S1", "SO-9"));  // made by the store itself
  EXPECT_EQ(next_doc_number(db, "zb", "zb", 1, "S1"), "1");        // another mode, another counter
  EXPECT_THAT(counters(),
              testing::UnorderedElementsAre("ZB ZB 0 = 1005", "ZR ZR 1 = SO-9", "ZB ZB 1 = 1"));
}

TEST_F(DocNumbers, BadNumbersAreRefusedAndADamagedCounterIsToldOnceAndKept) {
  EXPECT_FALSE(store_doc_number(db, "zb", "zb", 0, "", ""));
  // 21 characters are one case of a refused length, the empty text above is the other.
  EXPECT_FALSE(store_doc_number(db, "zb", "zb", 0, "", std::string(21, '9')));
  // The store takes a text that is not a number; it is the read below that reports it.
  ASSERT_TRUE(store_doc_number(db, "qq", "qq", 0, "", "12A4"));
  EXPECT_EQ(next_doc_number(db, "qq", "qq", 0, ""), "12A4");
  EXPECT_THAT(shown(), ElementsAre("4 Document counter QQ holds no number: 12A4"));
  EXPECT_EQ(next_doc_number(db, "qq", "qq", 0, ""), "12A4");
  // The second read still answers the damaged text but must add no message.
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_THAT(counters(), ElementsAre("QQ QQ 0 = 12A4"));
  // A number behind a prefix of letters is one; letters alone, or after the digits, are not.
  for (const char* number : {"SO1005", "Q7"}) {
    ASSERT_TRUE(store_doc_number(db, "zr", "zr", 0, "", number));
    EXPECT_EQ(next_doc_number(db, "zr", "zr", 0, ""), number);
  }
  EXPECT_THAT(shown(), IsEmpty());
  ASSERT_TRUE(store_doc_number(db, "pp", "pp", 0, "", "SO"));
  EXPECT_EQ(next_doc_number(db, "pp", "pp", 0, ""), "SO");
  EXPECT_THAT(shown(), ElementsAre("4 Document counter PP holds no number: SO"));
}

TEST_F(DocNumbers, WithoutTheFileThereAreNoNumbers) {
  // The two calls fail differently: the read answers an empty text, the store answers false.
  EXPECT_EQ(next_doc_number(db + 1, "zb", "zb", 0, ""), "");
  EXPECT_FALSE(store_doc_number(99, "zb", "zb", 0, "", "1"));
}

TEST_F(DocNumbers, TwoTasksThatMakeTheSameCounterMakeOneRecord) {
  constexpr int rounds = 40;
  for (int round = 0; round < rounds; ++round) {
    // A new code in each round makes both threads start without a counter.
    const std::string code = join("C", round);
    // Neither thread passes the latch before both have arrived, so that the two calls start close
    // together.
    std::latch start(2);
    // Each thread writes its own element and both are joined before the reading, so no lock is
    // needed.
    std::string answers[2];
    auto make = [&](int who) {
      start.arrive_and_wait();
      answers[who] = next_doc_number(db, code, "x", 0, "");
    };
    std::thread first(make, 0), second(make, 1);
    first.join();
    second.join();
    EXPECT_EQ(answers[0], "1");
    EXPECT_EQ(answers[1], "1");
  }
  std::set<std::string> distinct;
  // A second record for one code fails the insertion here; a missing record fails the size check
  // below.
  for (const std::string& each : counters()) EXPECT_TRUE(distinct.insert(each).second) << each;
  EXPECT_EQ(distinct.size(), static_cast<size_t>(rounds));
}

TEST_F(DocNumbers, TwoStationsStoreTheirNumbersAtOnceUnderTheRecordLock) {
  // The counter exists before the stations start, so they contend for changing it, not for making
  // it.
  ASSERT_TRUE(store_doc_number(db, "zb", "zb", 0, "", "1"));
  record::obxclose(db);  // the stations share the file from now on
  other_station odd(path), even(path);
  station_barrier barrier(path_of("go"));
  // The two series interleave and share no number: 1 + 999 * 2 = 1999 ends the odd one and 2 + 999
  // * 2 = 2000 the even one.
  odd.start(barrier.command("store_numbers 1 1000 2"));
  even.start(barrier.command("store_numbers 2 1000 2"));
  barrier.release();
  const std::vector<critical_step> steps{step_of(odd.receive()), step_of(even.receive())};
  EXPECT_EQ(steps[0].answer, "1000");
  EXPECT_EQ(steps[1].answer, "1000");
  // Stations that ran one after the other would prove nothing about the lock.
  EXPECT_TRUE(steps_overlapped(steps)) << steps[0].began_us << "-" << steps[0].ended_us << " "
                                       << steps[1].began_us << "-" << steps[1].ended_us;
  odd.finish();
  even.finish();
  // The file was closed before the race, and counters() needs an open database again.
  db = dbselect::open_database(path);
  // One counter, holding the last number one of them stored.
  EXPECT_THAT(counters(),
              testing::AnyOf(ElementsAre("ZB ZB 0 = 1999"), ElementsAre("ZB ZB 0 = 2000")));
}

TEST(Barrier, OverlapNeedsEveryStepToBeginBeforeAnyEnds) {
  EXPECT_TRUE(steps_overlapped({{0, 10, ""}, {5, 20, ""}}));
  // The second step begins at 10, just when the first ends; touching is not overlapping. Above, 5
  // lies before both ends, 10 and 20.
  EXPECT_FALSE(steps_overlapped({{0, 10, ""}, {10, 20, ""}}));
  EXPECT_FALSE(steps_overlapped({{0, 10, ""}}));
  // A text without times gives a step that cannot count as overlapping.
  EXPECT_FALSE(steps_overlapped({step_of("no release"), {0, 5, ""}}));
  const critical_step step = step_of("12 34 an answer");
  EXPECT_EQ(step.began_us, 12);
  EXPECT_EQ(step.ended_us, 34);
  EXPECT_EQ(step.answer, "an answer");
}

}  // namespace
