/*
 * Checks record locks between stations, between the screens of one station, and against the lock
 * on the whole database. A second process, bob, plays the other station, and task threads play
 * further screens; the lock's state is mostly judged by asking bob, since a holder may take its
 * own lock again. Waits run on a test clock whose on_wait hook presses keys, frees locks or kills
 * bob at chosen moments, so long waits pass without real delay. The last fixture covers screens
 * that share a lock and screens that wait for each other, where threads really run side by side.
 */
#include "record/locks.h"

#include <fcntl.h>

#include <chrono>

#include "platform/keyentry/key_codes.h"
#include "platform/keyentry/key_queue.h"
#include "platform/keyentry/keyentry.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/task_thread.h"
#include "tests/support/test_clock.h"

namespace {

using namespace record;
using field::fld_text;
using keyentry::key;

struct Locks : database_test {
  // The members below are initialized before this body runs, so the record exists and bob is
  // running before the defaults are created.
  Locks() { create_defaults(); }

  bool is_locked(int64_t key) { return bob.ask("is_locked", key) == "1"; }

  // The start and length of the first range that anybody has locked in the file.
  std::pair<int64_t, int64_t> locked_range() const {
    // The file is opened afresh because these locks belong to the open file description: asked
    // through the handle that holds the lock, the system would report no conflict. A zero start
    // and length ask about the whole file, and {0, 0} comes back when nothing is locked.
    const os::unique_handle file(os::open(path, {}).file);
    struct flock range {};
    range.l_type = F_WRLCK;
    fcntl(file.get(), F_OFD_GETLK, &range);
    return {range.l_start, range.l_len};
  }

  // The user presses a key once the clock has reached `ms`.
  static void press_at(test_clock& clock, uint32_t ms, key which) {
    clock.on_wait = [&clock, ms, which] {
      if (clock.elapsed_ms != ms) return;
      keyentry::set_key_down(which, true);
      keyentry::set_key_down(which, false);
    };
  }

  // Gives each line of record 1 as key, user and minute stamp, up to the first line without a key.
  texts registry() const {
    const unique_buf record(rcone(db, 1));
    texts lines;
    for (int line = 1; const auto key = field::fld_num_end(record.get(), 1, line); ++line) {
      lines.push_back(
          join(*key, " ", fld_text(record.get(), 1, line), " ", fld_text(record.get(), 2, line)));
    }
    return lines;
  }

  const dma address = add(5, {"first"});
  other_station bob{path};
};

TEST_F(Locks, ALockIsOneByteAndIsCounted) {
  EXPECT_EQ(rcdlok(db, address), 1);
  EXPECT_EQ(rcdlok(-1, address), 2);
  // The locked byte lies 100'000'000'000'000 past the record number, and the second hold adds no
  // further byte.
  EXPECT_EQ(locked_range(), std::pair(100'000'000'000'000 + address, int64_t{1}));
  EXPECT_TRUE(rcdunlok(db, address));
  // One of two holds is still there, so the other station is refused until the second unlock.
  EXPECT_EQ(bob.ask("lock", address), "-1");
  EXPECT_TRUE(rcdunlok(db, address));
  EXPECT_EQ(bob.ask("lock", address), "1");

  const flag_scope no_wait(task, lock_no_wait);
  // With lock_no_wait a lock held elsewhere is answered at once with -1, and a flag records the
  // reason.
  EXPECT_EQ(rcdlok(db, address), -1);
  EXPECT_TRUE(task.flag_word_4.has(0x10000000));
  EXPECT_EQ(rcredl(db, address), nullptr);
  EXPECT_FALSE(WarnPWSLockSet());
}

TEST_F(Locks, MisuseIsReported) {
  EXPECT_EQ(rcdlok(db, 0), 0);
  EXPECT_EQ(rcdlok(9, 4096), 0);
  EXPECT_FALSE(rcdunlok(db, 5000));
  EXPECT_THAT(shown(), ElementsAre("800004 DMA size is invalid", "800004 Invalid file handle",
                                   "2800000 Record lock absent from lock table, record 5000",
                                   "2800000 Record unlocking failed, record 5000"));
}

TEST_F(Locks, AFullTableRefusesALockButNotAWrite) {
  const unique_buf buffer(rcredl(db, address));
  // The buffer's lock and these 99 fill 100 entries.
  for (int n = 1; n < 100; ++n) ASSERT_EQ(rcdlok(db, 10'000 + 2 * n), 1);
  EXPECT_EQ(rcdlok(db, 9000), 0);
  EXPECT_THAT(shown(), ElementsAre("2800000 Lock table is full"));
  EXPECT_FALSE(is_locked(9000));
  // This key already has an entry, so only its count grows and no free place is needed.
  EXPECT_EQ(rcdlok(db, 10'002), 2);
  field::fld_put(buffer.get(), 1, 1, "a text that needs a new block");
  // The longer text needs space and so a lock of the engine's own, which must be had even while
  // the table is full.
  EXPECT_EQ(rcwrt(db, buffer.get()), address);
}

TEST_F(Locks, FreeingALockedCopyReleasesItsOwnHoldByKey) {
  buf_block* buffer = rcredl(db, address);
  field::fld_put(buffer, 1, 1, "a text that needs a new block");
  rcwrt(db, buffer);
  // rcwrt keeps the buffer and its lock even when the data moves; freeing the buffer gives the
  // lock back.
  EXPECT_TRUE(is_locked(address));
  rcdmp(buffer);
  EXPECT_FALSE(is_locked(address));

  buffer = rconel(db, 10);
  EXPECT_TRUE(is_locked(120));
  // The buffer's own hold is given back by hand and a new one is taken on the same key. The count
  // is 1 as before, so freeing the buffer must tell the two holds apart by more than the count.
  rcdunlok(db, 120);
  rcdlok(db, 120);
  rcdmp(buffer);
  EXPECT_TRUE(is_locked(120)) << "a later hold went with the buffer";
}

TEST_F(Locks, UnlockingEverythingConcernsOneTaskInAllItsDatabases) {
  create_database(path_of("second.db"));
  const int second = obxopen("second.db");
  rcdlok(db, 5000);
  rcdlok(db, 6000);
  rcdlok(second, 7000);
  task_thread(task).run([&] { EXPECT_EQ(rcdlok(db, 6000), 2); });  // a screen that this one opened
  // The other screen also took 6000, so this task is warned about that record but not about 5000.
  EXPECT_TRUE(WeBrokeLock(db, 6000));
  EXPECT_FALSE(WeBrokeLock(db, 5000));
  EXPECT_TRUE(WarnPWSLockSet());
  EXPECT_THAT(shown(), ElementsAre("44 You changed this record on another screen. The current "
                                   "changes will not be saved. Re-edit now.",
                                   "4 Record(s) remain locked"));
  // Gives back this task's holds in both databases. Record 6000 stays locked because the other
  // screen's hold on it still counts.
  rcdunlok(-1, 0);
  EXPECT_FALSE(WarnPWSLockSet());
  EXPECT_FALSE(is_locked(5000));
  EXPECT_TRUE(is_locked(6000));
  EXPECT_EQ(other_station(path_of("second.db")).ask("is_locked", 7000), "0");
}

TEST_F(Locks, TestLockReadsAfterLockingAndNamesTheHolder) {
  // With 0 the lock is only tried, and nothing is held afterwards.
  EXPECT_FALSE(TestLock(db, address, 0));
  EXPECT_FALSE(is_locked(address));

  buf_block* viewed = rcred(db, address);
  // bob changes the record after it was viewed. TestLock locks first and then reads again, so the
  // buffer has his text and the later write cannot undo it.
  bob.ask("put", address, "changed_meanwhile");
  EXPECT_FALSE(TestLock(db, address, 3, nullptr, &viewed));
  EXPECT_EQ(fld_text(viewed, 1, 1), "changed_meanwhile");
  // True, although the holder is this very task: its own lock counts as held too.
  EXPECT_TRUE(TestLock(db, address, 0));
  EXPECT_FALSE(WeBrokeLock(db, address));
  EXPECT_EQ(rcwrt(db, viewed), address);

  const dma next = add(6, {"the next document"});
  // The same buffer variable now receives another record, so the write below must go to that one
  // and leave the first untouched.
  EXPECT_FALSE(TestLock(db, next, 3, nullptr, &viewed));
  EXPECT_EQ(rcwrtd(db, viewed), next);
  EXPECT_EQ(text_of(address), "changed_meanwhile");

  ASSERT_EQ(bob.ask("lock", address), "1");
  // The name in the message comes from the lock registry, so bob has to be listed there first.
  bob.ask("announce");
  std::string holder;
  buf_block* loaded = nullptr;
  EXPECT_TRUE(TestLock(db, address, 3, &holder, &loaded));
  // The record is loaded even though another station holds it; the temporary unique_buf frees it
  // after the comparison.
  EXPECT_EQ(std::tuple(holder, unique_buf(loaded)->kind), std::tuple("BOB", 0));
  EXPECT_THAT(shown(), ElementsAre("2000000 User BOB has this record locked. Try editing later."));
}

TEST_F(Locks, TheWaitBoxBlinksUntilTheLockIsFree) {
  bob.ask("lock", address);
  bob.ask("announce");
  rcdlok(db, 9000);
  test_clock clock;
  std::vector<uint32_t> times;
  error::observe_messages([&](const error::message&) { times.push_back(clock.elapsed_ms); });
  clock.on_wait = [&] {
    // The lock is freed between the box at 8000 and the next one, so exactly four boxes are seen.
    if (clock.elapsed_ms != 8100) return;
    EXPECT_TRUE(task.flag_word_1.has(0x20000000));
    // A waiting screen must not hold up the other tasks of its station.
    as_other_task([&] { EXPECT_NE(add(5, {"other tasks go on"}), 0); });
    bob.ask("unlock", address);
  };
  EXPECT_EQ(rcdlok(db, address), 1);
  // The observer refers to local variables and has to be removed before they go.
  error::observe_messages({});
  // The box is shown again at each 2000 ms mark and 250 ms after it, changing colour each time;
  // nothing appears before 4250.
  EXPECT_THAT(times, ElementsAre(4250, 6000, 6250, 8000));
  EXPECT_FALSE(task.flag_word_1.has(0x20000000));
  const auto box = [&](const char* colour) {
    return join("300c00  \xFE  {{c=", colour, "}}The record you need (", address,
                ") is locked by BOB, - please wait   \xFE {{c=", colour, "}}Our locks: 9000,\xFE ");
  };
  EXPECT_THAT(shown(), ElementsAre(box("BLACK"), box("WHITE"), box("BLACK"), box("WHITE")));
}

TEST_F(Locks, EscapeOrF9EndsAWaitOnceTheBoxIsUp) {
  bob.ask("lock", address);
  for (const key which : {key::escape, key::f9}) {
    test_clock clock;
    press_at(clock, 100, which);
    // press_at replaces the hook, so the early key press is copied here and both are called from
    // one hook below. The press at 100 comes before the first box at 4250 and must not end the
    // wait; the one at 5000 does.
    const auto typed_ahead = clock.on_wait;
    press_at(clock, 5000, which);
    clock.on_wait = [typed_ahead, answer = clock.on_wait] { typed_ahead(), answer(); };
    EXPECT_EQ(rcredl(db, address), nullptr);
    EXPECT_EQ(clock.elapsed_ms, 5000u);
    EXPECT_THAT(shown(), SizeIs(1));
    EXPECT_FALSE(WarnPWSLockSet());
  }
}

TEST_F(Locks, TheDatabaseLockWaitsForEveryRecordLock) {
  const auto expect_refused = [&] {
    test_clock clock;
    // Just after the first box, so that only one box is shown before the attempt is given up.
    press_at(clock, 4300, key::escape);
    EXPECT_EQ(lock_database(db, "Year end"), 1);
    EXPECT_THAT(shown(), ElementsAre("300c00  \xFE {{c=BLACK}}You are attempting to lock the "
                                     "entire database,  \xFE {{c=BLACK}}but "
                                     "other users already have records locked.  \xFE "
                                     "{{c=BLACK}}Press [{{c=IRED}}F9{{c=BLACK}}] or "
                                     "[{{c=IRED}}Esc{{c=BLACK}}] to stop trying. \xFE "));
  };
  const auto holder_and_reason = [&] {
    const unique_buf defaults(rcone(db, 10));
    return fld_text(defaults.get(), 2, 52) + "/" + fld_text(defaults.get(), 2, 60);
  };
  bob.ask("lock", address);
  expect_refused();
  bob.ask("unlock", address);
  // The station's own record lock stands in the way just as bob's did.
  rcdlok(db, address);
  expect_refused();
  rcdunlok(db, address);

  ASSERT_EQ(lock_database(db, "Year end"), 0);
  EXPECT_EQ(holder_and_reason(), "ANN/Year end");
  EXPECT_EQ(rewrite(address, 1, "written without a lock of its own"), address);
  // A single range from key 2 onward covers the record locks, including the byte for this record.
  EXPECT_EQ(locked_range(), std::pair(100'000'000'000'002, 100'000'000'000'000));
  // The database lock belongs to the task that took it, so even another task of this station finds
  // the record locked.
  as_other_task([&] { EXPECT_TRUE(TestLock(db, address, 0)); });

  create_database(path_of("second.db"));
  rcdlok(obxopen("second.db"), 7000);
  EXPECT_EQ(other_station(path_of("second.db")).ask("is_locked", 7000), "1");

  unlock_database(db);
  EXPECT_EQ(holder_and_reason(), "/");
  EXPECT_FALSE(task.flag_word_4.has(0x2));
  EXPECT_FALSE(is_locked(address));
}

TEST_F(Locks, AWriteWaitsForTheDatabaseLockAndSaysWhoHasIt) {
  ASSERT_EQ(bob.ask("lock_database", 0, "{Year}_end"), "0");
  test_clock clock;
  // After the second box at 6000 and before the one due at 6250, so both colours appear once. Only
  // the second leaves out the braces of the reason.
  press_at(clock, 6100, key::f9);
  EXPECT_EQ(add(5, {"x"}), 0);
  EXPECT_THAT(
      shown(),
      ElementsAre("300c00  \xFE {{c=BLACK}}The database is locked for exclusive use by BOB \xFE "
                  "{{c=BLACK}}{Year}_end \xFE Please Wait \xFE ",
                  "300c00  \xFE {{c=WHITE}}The database is locked for exclusive use by BOB \xFE "
                  "{{c=WHITE}}Year_end \xFE {{c=white}}Please Wait \xFE {{c=white}}",
                  "2800000 Can't write record"));
}

// A write keeps the space key from its first allocation to its end, but gives it up before it
// waits for another station, which may need space meanwhile: here for the new record's lock, which
// the other station holds until it has added a record of its own.
TEST_F(Locks, AWriteGivesUpTheSpaceKeyBeforeItWaits) {
  // The high-water mark is the number that the next new record will get.
  const dma next_entry = peek(file_header::high_water.offset);
  ASSERT_EQ(bob.ask("lock", next_entry), "1");
  test_clock clock;
  bool waited = false, space_was_free = false;
  std::string bobs_record;
  clock.on_wait = [&] {
    // The hook runs at each step of the wait, but bob must add and unlock only once.
    if (std::exchange(waited, true)) return;
    space_was_free = !is_locked(lock_key::space);
    // If the space key were still held, bob's add would wait for it while this thread waits for
    // bob, so he is asked only when it is free.
    if (space_was_free) bobs_record = bob.ask("add", 7, "bobs");
    bob.ask("unlock", next_entry);
  };
  const unique_buf mine(rcalc(db, 5));
  field::fld_put(mine.get(), 1, 1, "mine");
  // The number was settled before the wait, so bob's record takes a different one.
  EXPECT_EQ(rcwrt(db, mine.get()), next_entry);
  ASSERT_TRUE(space_was_free);
  ASSERT_NE(bobs_record, "0");
  EXPECT_EQ(bob.ask("get", std::stoll(bobs_record)), "bobs");
  EXPECT_FALSE(is_locked(lock_key::space));
}

// `rcwrtd` frees the buffer at once: the record it adds is not locked for it, and another
// station's lock on that number does not hold it up.
TEST_F(Locks, AWriteThatFreesItsBufferTakesNoLockForANewRecord) {
  const dma next_entry = peek(file_header::high_water.offset);
  ASSERT_EQ(bob.ask("lock", next_entry), "1");
  const test_clock clock;
  EXPECT_EQ(add(5, {"mine"}), next_entry);
  EXPECT_EQ(clock.elapsed_ms, 0u);
  // This lock is still bob's, as his successful unlock below confirms.
  EXPECT_TRUE(is_locked(next_entry));
  EXPECT_EQ(bob.ask("unlock", next_entry), "1");
}

TEST_F(Locks, AKilledStationLeavesNoLocks) {
  bob.ask("lock", address);
  bob.ask("lock", 8);
  test_clock clock;
  // The system drops the file locks of a process when it ends, so the waiting lock goes through
  // without an unlock.
  clock.on_wait = [&] { bob.kill(); };
  EXPECT_EQ(rcdlok(db, 8), 1);
  EXPECT_EQ(peek<uint16_t>(540), 1);
  EXPECT_FALSE(TestLock(db, address, 0));
}

TEST_F(Locks, TheRegistryListsOldLocksAndDropsStaleLines) {
  using namespace std::chrono;
  // The stamp counts minutes with years of 365 days: for 1 January 2026, 01:02, it is (739491 * 24
  // + 1) * 60 + 2 = 1064867102.
  EXPECT_EQ(minute_stamp(sys_days(2026y / January / 1) + 1h + 2min),
            ((2026 * 365 + 1) * 24 + 1) * 60 + 2);
  test_clock clock;
  const int64_t start = minute_stamp(clock.utc_now());
  const auto refresh_at = [&](uint32_t ms) {
    clock.elapsed_ms = ms;
    refresh_lock_registry();
    return registry();
  };
  rcdlok(db, 5000);
  // A lock is listed once it is 4000 ms old, and a later refresh renews the stamp of its line.
  EXPECT_THAT(refresh_at(3999), IsEmpty());
  EXPECT_THAT(refresh_at(4000), ElementsAre(join("5000 ANN ", start)));
  EXPECT_THAT(refresh_at(60'000), ElementsAre(join("5000 ANN ", start + 1)));
  rcdunlok(db, 5000);
  rcdlok(db, 6000);
  // Record 5000 is no longer locked, but its line, stamped start + 1, is just 60 minutes old and
  // stays. One minute later it is dropped.
  EXPECT_THAT(refresh_at(61 * 60'000),
              ElementsAre(join("6000 ANN ", start + 61), join("5000 ANN ", start + 1)));
  EXPECT_THAT(refresh_at(62 * 60'000), ElementsAre(join("6000 ANN ", start + 62)));
  EXPECT_FALSE(is_locked(102));
}

// A write that takes long holds its file's key, which the engine takes for itself: that is
// announced too, so that the box of a station that waits for it names the holder.
TEST_F(Locks, TheEnginesOwnLocksAreAnnouncedToo) {
  const int64_t key = lock_key::file_indexes(5);
  EXPECT_TRUE(while_defining(db, 5, [] {  // which holds the key as a write does
    {
      // The ages are set back by 5000 ms to pass the 4000 ms limit without waiting. The block ends
      // before the refresh, so the refresh runs with this mutex free.
      const std::scoped_lock guard(gbl().lock_table.rec_lock_serial);
      for (lock_entry& entry : gbl().lock_table.entries) entry.created = os::ticks_ms() - 5000;
    }
    refresh_lock_registry();
    return true;
  }));
  EXPECT_THAT(registry(), Contains(StartsWith(join(key, " ANN "))));
}

TEST_F(Locks, TheKeepAliveThreadAnnouncesALockByItself) {
  bob.ask("lock", address);
  // Real time, up to 30 seconds: bob is not told to announce, so the line can only come from his
  // background thread.
  for (int waited = 0; registry().empty() && waited < 300; ++waited) os::sleep_ms(100);
  EXPECT_THAT(registry(), ElementsAre(StartsWith(join(address, " BOB "))));
}

// Within one station a lock lets in its holder's line of screens: the screens that opened the
// holder, and those that it opened. Every other screen waits for it as for another station.
struct StationLocks : Locks {
  // The box of a screen that waits for `key`, which another screen of this station holds, while
  // the station's locks are `ours`.
  static std::string box(int64_t key, const std::string& ours) {
    return join("300c00  \xFE  {{c=BLACK}}The record you need (", key,
                ") is locked by ANN on this station, - please wait   \xFE {{c=BLACK}}Our locks: ",
                ours, ",\xFE ");
  }

  // Whether a task of this station waits for the key on its entry.
  static bool waited_for(int64_t key) {
    const std::scoped_lock guard(gbl().lock_table.rec_lock_serial);
    return std::ranges::any_of(gbl().lock_table.entries, [&](const lock_entry& entry) {
      // The entry itself has one reference to released, so a count above 1 means that a waiting
      // task has another.
      return entry.key == key && entry.released && entry.released.use_count() > 1;
    });
  }

  template <typename Ready>
  static bool eventually(Ready ready) {
    // Real time limits the polling to 20 seconds, so a thread that never gets there fails the test
    // and does not hang it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

TEST_F(StationLocks, TheScreensOfOneLineShareALock) {
  ASSERT_EQ(rcdlok(db, address), 1);
  task_thread opened(task);
  opened.run([&] { EXPECT_EQ(rcdlok(db, address), 2); });
  task_thread nested(opened.task());
  nested.run([&] {
    // The count is shared along the line: task, opened and nested make 3.
    EXPECT_EQ(rcdlok(db, address), 3);
    std::string holder;
    EXPECT_TRUE(TestLock(db, address, test_lock::keep | test_lock::name_holder, &holder));
    EXPECT_EQ(holder, "ANN");
    // Only the nested screen's own holds go; the two others keep the record locked.
    rcdunlok(-1, 0);
    EXPECT_FALSE(WarnPWSLockSet());
  });
  opened.run([&] { EXPECT_TRUE(rcdunlok(db, address)); });
  // Still true after the others have let go, because they held the lock while this task did.
  EXPECT_TRUE(WeBrokeLock(db, address));
  EXPECT_THAT(shown(), ElementsAre("2000000 User ANN has this record locked. Try editing later.",
                                   "44 You changed this record on another screen. The current "
                                   "changes will not be saved. Re-edit now."));
  EXPECT_TRUE(is_locked(address));
  EXPECT_TRUE(rcdunlok(db, address));
  EXPECT_FALSE(is_locked(address));

  // The caller locks what a screen that it opened holds.
  opened.run([&] { EXPECT_EQ(rcdlok(db, address), 1); });
  EXPECT_EQ(rcdlok(db, address), 2);
  EXPECT_TRUE(rcdunlok(db, address));
  opened.run([&] { EXPECT_TRUE(rcdunlok(db, address)); });
  EXPECT_FALSE(is_locked(address));
}

TEST_F(StationLocks, AScreenBesideTheHolderIsKeptOutUntilTheLockIsGivenBack) {
  task_thread holder(task), beside(task);
  holder.run([&] { ASSERT_EQ(rcdlok(db, address), 1); });
  beside.run([&] {
    // Flags belong to a screen, so the one set here must be that of the thread that runs this
    // code, not the fixture's task.
    PWS& self = *find_pws();
    {
      const flag_scope no_wait(self, lock_no_wait);
      EXPECT_EQ(rcdlok(db, address), lock_contended);
      EXPECT_TRUE(self.flag_word_4.has(0x10000000));
      EXPECT_EQ(rcredl(db, address), nullptr);
    }
    EXPECT_TRUE(TestLock(db, address, 0));
    std::string named;
    EXPECT_TRUE(TestLock(db, address, test_lock::keep | test_lock::name_holder, &named));
    EXPECT_EQ(named, "ANN");
    EXPECT_FALSE(WarnPWSLockSet()) << "a test that found the record held keeps nothing";
    EXPECT_FALSE(rcdunlok(db, address)) << "the holder's count is not the neighbour's to give";
  });
  EXPECT_THAT(shown(),
              ElementsAre("2000000 User ANN has this record locked. Try editing later.",
                          join("2800000 Record lock absent from lock table, record ", address),
                          join("2800000 Record unlocking failed, record ", address)));
  EXPECT_TRUE(is_locked(address));

  std::future<void> waited = beside.start([&] {
    EXPECT_EQ(rcdlok(db, address), 1);
    EXPECT_TRUE(rcdunlok(db, address));
  });
  // Waiting until the other screen is seen on the entry makes sure that the unlock below meets a
  // real waiter.
  ASSERT_TRUE(eventually([&] { return waited_for(address); }));
  EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  const auto given_back = std::chrono::steady_clock::now();
  holder.run([&] { EXPECT_TRUE(rcdunlok(db, address)); });
  waited.get();
  // The limit is far below the time of the first box, so the waiter must have been woken by the
  // unlock.
  EXPECT_LT(std::chrono::steady_clock::now() - given_back, std::chrono::seconds(1));
  EXPECT_THAT(shown(), IsEmpty()) << "it went on before a box was due";
  EXPECT_FALSE(is_locked(address));
}

// Esc or F9 typed into the waiting screen's own window; what was typed before the box came up is
// no answer to it.
TEST_F(StationLocks, EscOrF9InTheWaitBoxGivesUpAndTakesNothing) {
  task_thread holder(task), beside(task);
  holder.run([&] { ASSERT_EQ(rcdlok(db, address), 1); });
  // The codes of the function keys follow one another, so F9 is F1 + 8.
  constexpr uint16_t esc = keyentry::key_code::esc, f9 = keyentry::key_code::f1 + 8;
  for (const uint16_t pressed : {esc, f9}) {
    beside.run([&] {
      test_clock clock;
      clock.on_wait = [&] {
        if (clock.elapsed_ms == 100 || clock.elapsed_ms == 5000) {
          keyentry::press_key(*find_pws(), pressed);
        }
      };
      EXPECT_EQ(rcdlok(db, address), lock_refused);
      EXPECT_EQ(clock.elapsed_ms, 5000u);
      EXPECT_FALSE(WarnPWSLockSet());
    });
    // The list of locks is that of the whole station, so it names the record that the neighbour
    // holds.
    EXPECT_THAT(shown(), ElementsAre(box(address, join(address))));
  }
  holder.run([&] { EXPECT_TRUE(rcdunlok(db, address)); });
  EXPECT_FALSE(is_locked(address));
}

// Each of two screens holds one record and asks for the other's: both wait, as two stations would,
// until the user gives up in one of the boxes. That screen gives its record back, and the other
// finishes.
TEST_F(StationLocks, TwoScreensWaitingForEachOtherArePartedByTheWaitBox) {
  const dma other = add(5, {"second"});
  task_thread first(task), second(task);
  buf_block* first_held = nullptr;
  buf_block* second_held = nullptr;
  first.run([&] {
    first_held = rcredl(db, address);
    field::fld_put(first_held, 1, 1, "first's");
    EXPECT_EQ(rcwrt(db, first_held), address);
  });
  second.run([&] {
    second_held = rcredl(db, other);
    field::fld_put(second_held, 1, 1, "second's");
    EXPECT_EQ(rcwrt(db, second_held), other);
  });
  const auto slowly = [](test_clock& clock) {
    // The test clock costs no real time, so without this pause a waiting screen could race through
    // a great many boxes before the other thread got its turn.
    clock.on_wait = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
  };
  std::future<void> first_done = first.start([&] {
    test_clock clock;
    slowly(clock);
    const unique_buf wanted(rcredl(db, other));
    ASSERT_NE(wanted, nullptr);
    field::fld_put(wanted.get(), 1, 1, fld_text(wanted.get(), 1, 1) + ", then first's");
    EXPECT_EQ(rcwrt(db, wanted.get()), other);
    rcdmp(first_held);
  });
  std::future<void> second_done = second.start([&] {
    test_clock clock;
    slowly(clock);
    EXPECT_EQ(rcredl(db, address), nullptr);
    // Freeing this buffer releases the record that the first screen waits for; without it that
    // wait would go on.
    rcdmp(second_held);  // a screen that gives up gives back what it holds
  });
  // Both boxes must be up before the key is pressed, since a key typed earlier would not count as
  // an answer.
  ASSERT_TRUE(eventually([&] {
    return has_flag(first.task(), lock_wait_box_up) && has_flag(second.task(), lock_wait_box_up);
  }));
  keyentry::press_key(second.task(), keyentry::key_code::esc);
  second_done.get();
  first_done.get();

  EXPECT_EQ(text_of(address), "first's");
  // The first screen read the record only after it had the lock, so its text builds on what the
  // second one had written.
  EXPECT_EQ(text_of(other), "second's, then first's");
  EXPECT_FALSE(is_locked(address));
  EXPECT_FALSE(is_locked(other));
  const texts boxes = shown();
  const std::string ours = join(address, ", ", other);
  // How many boxes each screen shows depends on thread timing, so their kinds are checked and not
  // their number.
  EXPECT_THAT(boxes, AllOf(Contains(box(other, ours)), Contains(box(address, ours)),
                           Each(StartsWith("300c00 "))));
}

}  // namespace
