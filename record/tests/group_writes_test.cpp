// Groups of writes that are all or nothing, in one station: their end, their giving up, a fault at
// each of their writes.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <thread>

#include "platform/os/range_lock.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/store/bracket.h"
#include "record/store/intents.h"
#include "screen/task/thread_entries.h"
#include "screen/task/work_space.h"
#include "tests/support/fixtures.h"
#include "tests/support/task_thread.h"

namespace {

using namespace record;

struct GroupWrites : database_test {
  GroupWrites() {
    define_names({"ID;0;1,8,200"});
    for (const char* text : {"alpha", "beta", "gamma", "delta"}) kept.push_back(add(names, {text}));
  }

  std::string images_file() const { return join(path, ".intents.", own_intent_slot(db)); }
  // The mark of the own slot in the intents file.
  uint32_t mark() const {
    const std::string bytes = read_whole_file(path + ".intents");
    const size_t at = own_intent_slot(db) * stored_intent::slot_bytes + 4;
    return load_le<uint32_t>(reinterpret_cast<const uint8_t*>(&bytes[at]));
  }
  texts all_texts() const { return keys_in(name_index(1)); }

  // The group's writes, one by one: rewrites, an add, a delete, a second rewrite of one record.
  // Write `bad`, counted from 0, is made to fail.
  bool writes(int bad) const {
    const auto step = [&](int n, auto write) {
      return n == bad ? rcwrtd(db, rcalc(db, 999)) != 0 : write();
    };
    return step(0, [&] { return rewrite(kept[0], 1, "alpha-2") != 0; }) &&
           step(1, [&] { return add(names, {"epsilon"}) != 0; }) &&
           step(2, [&] { return rewrite(kept[1], 1, "beta-2-with-a-longer-text") != 0; }) &&
           step(3, [&] { return rcdel(db, rcredl(db, kept[2])); }) &&
           step(4, [&] { return rewrite(kept[0], 1, "alpha-3") != 0; });
  }

  std::vector<dma> kept;
  const texts before{"alpha", "beta", "delta", "gamma"};
};

TEST_F(GroupWrites, TheEndMakesEveryWriteStand) {
  start_delayed_write();
  EXPECT_EQ(mark(), stored_intent::bracket_mark);
  EXPECT_TRUE(std::filesystem::exists(images_file()));
  ASSERT_TRUE(writes(-1));
  EXPECT_TRUE(end_delayed_write());
  EXPECT_THAT(all_texts(), ElementsAre("alpha-3", "beta-2-with-a-longer-text", "delta", "epsilon"));
  EXPECT_EQ(mark(), 0u);
  EXPECT_FALSE(std::filesystem::exists(images_file()));
  EXPECT_FALSE(TestLock(db, lock_key::posting_turn, 0)) << "the turn is given back";
}

TEST_F(GroupWrites, NestedGroupsEndWithTheOutermost) {
  start_delayed_write();
  start_delayed_write();
  ASSERT_TRUE(writes(-1));
  EXPECT_TRUE(end_delayed_write());
  EXPECT_EQ(mark(), stored_intent::bracket_mark) << "the outer group is still open";
  EXPECT_TRUE(end_delayed_write());
  EXPECT_EQ(mark(), 0u);
  EXPECT_TRUE(end_delayed_write()) << "an end without a start does nothing";
}

TEST_F(GroupWrites, GivingUpPutsEveryRecordBackAtItsAddress) {
  start_delayed_write();
  ASSERT_TRUE(writes(-1));
  abort_delayed_write();
  EXPECT_THAT(all_texts(), testing::ElementsAreArray(before));
  EXPECT_EQ(text_of(kept[2]), "gamma") << "the deleted record is back at its old address";
  EXPECT_EQ(scan(name_index(1)).size(), 4u);
  EXPECT_EQ(rcwrtd(db, rcalc(db, names)), 0) << "a group given up writes no more";
  EXPECT_FALSE(end_delayed_write());
  EXPECT_EQ(mark(), 0u);
  EXPECT_NE(add(names, {"after"}), 0) << "after the end, writes go on";
  shown();
}

// The dispatcher gives up what a handler left open; an outer group then ends undone as well.
TEST_F(GroupWrites, AGroupLeftOpenByItsHandlerIsUndone) {
  start_delayed_write();
  const int outer = delayed_write_depth();
  start_delayed_write();
  ASSERT_TRUE(writes(-1));
  close_delayed_writes(outer);
  EXPECT_EQ(delayed_write_depth(), outer);
  EXPECT_FALSE(end_delayed_write());
  EXPECT_THAT(all_texts(), testing::ElementsAreArray(before));
  EXPECT_THAT(shown(), ElementsAre("2800000 A filing was left unfinished and has been undone"));
  close_delayed_writes(0);
  EXPECT_THAT(shown(), IsEmpty()) << "nothing is open";
}

// A work space's background thread opens the work space's group on its own thread: a handler
// that returns on the screen's thread meanwhile neither counts nor closes it, and the group ends
// whole.
TEST_F(GroupWrites, AGroupOpenedByAnotherThreadOfTheTaskIsNotTheHandlersToClose) {
  std::atomic<int> step{0};
  const auto wait_for = [&](int wanted) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (step.load() < wanted && std::chrono::steady_clock::now() < bound) {
      std::this_thread::yield();
    }
    return step.load() >= wanted;
  };
  bool ended = false;
  std::thread background([&] {
    screen::PutPWS(&task);
    start_delayed_write();
    step = 1;
    if (!wait_for(2)) return;
    ended = writes(-1) && end_delayed_write();
  });
  ASSERT_TRUE(wait_for(1));
  EXPECT_EQ(delayed_write_depth(), 0);
  close_delayed_writes(0);  // as the dispatcher does after a handler
  step = 2;
  background.join();
  EXPECT_TRUE(ended);
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_THAT(all_texts(), ElementsAre("alpha-3", "beta-2-with-a-longer-text", "delta", "epsilon"));
}

// A filing that runs on a thread of its own for a screen's task gives the posting turn back
// without flipping the task's bit that also stops the screen's function lists: the screen's prompt
// loop, which reads that bit all the while, must never see it set (it would leave the screen).
TEST_F(GroupWrites, GivingTheTurnBackLeavesTheScreensStopBitAlone) {
  constexpr uint32_t stop_bit = 0x4000;  // of `flag_word_2`: the function lists' stop
  constexpr int groups = 300;
  std::atomic<bool> filing{true};
  std::atomic<int> filed{0};
  std::thread background([&] {
    screen::PutPWS(&task);
    for (int n = 0; n < groups; ++n) {
      start_delayed_write();
      if (rewrite(kept[0], 1, join("alpha-", n)) != 0 && end_delayed_write()) ++filed;
    }
    filing = false;
  });
  int seen_set = 0;
  while (filing.load()) seen_set += task.flag_word_2.has(stop_bit);
  background.join();
  EXPECT_EQ(filed.load(), groups);
  EXPECT_EQ(seen_set, 0);
  EXPECT_FALSE(task.flag_word_2.has(stop_bit));
  EXPECT_THAT(shown(), IsEmpty());
}

// A fault at any write of the group leaves every record as it was before the group.
TEST_F(GroupWrites, AFaultAtAnyWriteUndoesTheWholeGroup) {
  for (int bad = 0; bad < 5; ++bad) {
    SCOPED_TRACE(join("fault at write ", bad));
    start_delayed_write();
    EXPECT_FALSE(writes(bad));
    EXPECT_FALSE(end_delayed_write());
    EXPECT_THAT(all_texts(), testing::ElementsAreArray(before));
    EXPECT_EQ(text_of(kept[0]), "alpha");
    EXPECT_THAT(shown(), Contains(HasSubstr("Record file number 999")));
  }
}

// Inside a group a lock held by another task is tried for a while, then the group is undone.
TEST_F(GroupWrites, ALockHeldElsewhereGivesTheGroupUp) {
  std::atomic<bool> held = false, done = false;
  std::thread holder([&] {
    const unique_buf locked(rcredl(db, kept[3]));
    held = true;
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  start_delayed_write();
  ASSERT_NE(rewrite(kept[0], 1, "alpha-2"), 0);
  const auto began = std::chrono::steady_clock::now();
  EXPECT_EQ(rcredl(db, kept[3]), nullptr);
  EXPECT_GE(std::chrono::steady_clock::now() - began, group_lock_patience);
  EXPECT_FALSE(end_delayed_write());
  done = true;
  holder.join();
  EXPECT_EQ(text_of(kept[0]), "alpha");
  EXPECT_THAT(shown(), Contains(HasSubstr("stayed locked by another user; the filing was undone")));
}

// A task whose work space another thread serves too (a filing thread behind its screen) has a
// group on each thread. One database's own slot holds one group's images: the second group is
// refused there, and the first keeps its images and its writes.
TEST_F(GroupWrites, AnotherThreadOfTheTaskKeepsOutOfTheSlotOfItsOpenGroup) {
  start_delayed_write();
  ASSERT_NE(rewrite(kept[0], 1, "alpha-2"), 0);
  const std::string images_before = read_whole_file(images_file());
  bool written = true, ended = true;
  std::thread other([&] {
    screen::PutPWS(&task);
    start_delayed_write();
    written = rewrite(kept[1], 1, "beta-2") != 0;
    ended = end_delayed_write();
  });
  other.join();
  EXPECT_FALSE(written);
  EXPECT_FALSE(ended);
  EXPECT_EQ(text_of(kept[1]), "beta");
  EXPECT_EQ(read_whole_file(images_file()), images_before) << "the open group's images stand";
  EXPECT_EQ(mark(), stored_intent::bracket_mark);
  EXPECT_TRUE(end_delayed_write());
  EXPECT_EQ(text_of(kept[0]), "alpha-2");
  EXPECT_THAT(shown(), Contains(HasSubstr(
                           "Another screen of this station is filing in this database; nothing was filed")));
}

// A station killed inside its group: the system gives its lock on its slot back a moment after the
// process is gone. The next station to open the database waits for that slot and undoes the group
// as it opens, before it reads anything; passed over, the slot's half-made group would be read,
// and built on, until a later write of that station came upon it.
TEST_F(GroupWrites, TheOpeningUndoesTheGroupOfAStationWhoseSlotIsStillBeingFreed) {
  const int dead_slot = own_intent_slot(db);
  const std::string images = images_file();
  const std::string intents = path + ".intents";
  start_delayed_write();
  ASSERT_NE(rewrite(kept[0], 1, "alpha-2"), 0);
  ASSERT_NE(add(names, {"epsilon"}), 0);
  // The files as the killed station leaves them, its group open.
  std::map<std::string, std::string> left;
  for (const std::string& file : {path, intents, images}) left[file] = read_whole_file(file);
  abort_delayed_write();
  EXPECT_FALSE(end_delayed_write());
  record::obxclose(db);

  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  std::string& slots = left[intents];
  store_le(reinterpret_cast<uint8_t*>(&slots[dead_slot * stored_intent::slot_bytes]),
           static_cast<uint32_t>(ended));
  for (const auto& [file, bytes] : left) write_whole_file(file, bytes);

  const os::open_result held = os::open(intents, {.write = true});
  ASSERT_NE(held.file, os::no_handle);
  ASSERT_EQ(
      os::lock_range(held.file, dead_slot * stored_intent::slot_bytes, stored_intent::slot_bytes),
      os::lock_result::taken);
  std::thread freeing([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    os::close(held.file);
  });
  db = dbselect::open_database(path);
  freeing.join();
  EXPECT_NE(own_intent_slot(db), dead_slot) << "the slot was held as the database was opened";
  EXPECT_EQ(text_of(kept[0]), "alpha");
  EXPECT_THAT(all_texts(), testing::ElementsAreArray(before));
  EXPECT_FALSE(std::filesystem::exists(images));
  EXPECT_THAT(shown(),
              Contains(AllOf(HasSubstr("Interrupted filing of "), EndsWith("rolled back"))));
}

// A group that finds another one queued for the turn lets it go first, even with the turn free:
// so a station filing group after group hands the turn to the one waiting instead of taking it
// back at once each time.
TEST_F(GroupWrites, AGroupLetsTheOneQueuedForTheTurnGoFirst) {
  task_thread queued(task), filing(task);
  queued.run([&] { ASSERT_EQ(rcdlok(db, lock_key::turn_queue), 1); });
  std::future<void> filed = filing.start([&] {
    start_delayed_write();
    EXPECT_NE(rewrite(kept[0], 1, "alpha-2"), 0);
    EXPECT_TRUE(end_delayed_write());
  });
  EXPECT_EQ(filed.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  EXPECT_EQ(text_of(kept[0]), "alpha") << "the group waits while another is queued";
  queued.run([&] { EXPECT_TRUE(rcdunlok(db, lock_key::turn_queue)); });
  filed.get();
  EXPECT_EQ(text_of(kept[0]), "alpha-2");
  EXPECT_THAT(shown(), IsEmpty());
  EXPECT_FALSE(TestLock(db, lock_key::turn_queue, 0)) << "the queue is left with the turn taken";
}

}  // namespace
