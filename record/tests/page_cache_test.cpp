/*
 * Checks a page cache in front of a database file that several stations write: which reads come
 * from memory, when the journal names changed pages, and whose turn it is to write. A write
 * through obxout reaches the file at once, while its page numbers gather in dirty_keys until the
 * list is full or the batch ends, and then go to the journal. A station holds a lock on the
 * journal while its batch is open, so others wait for it. The tests reach behind the cache with
 * peek_bytes and poke_bytes, use other_station as a second writer, and move time by hand with
 * test_clock.
 */
#include "record/page_cache.h"

#include <filesystem>

#include "platform/keyentry/keyentry.h"
#include "platform/os/range_lock.h"
#include "record/cache_writer.h"
#include "record/locks.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/task_thread.h"
#include "tests/support/test_clock.h"

namespace {

using namespace record;

struct PageCache : database_test {
  // The body runs after the members are set up, so the database is reopened with the writer in
  // place and the record at address already stored. The writer is built from journal, which must
  // stay declared before it.
  PageCache() { reopen(); }  // with the cache on

  std::string read(int64_t position, size_t size = 4) const {
    std::string bytes(size, '\0');
    obxin(db, position, size, bytes.data());
    return bytes;
  }
  static std::vector<uint32_t> dirty_keys() {
    const std::scoped_lock guard(gbl().cache.cache_lock);
    return gbl().cache.dirty_keys;
  }
  // Tries to lock the last possible byte of the journal through a second handle, which fails with
  // held_elsewhere while a batch is open. If the try succeeds, that lock goes with the handle on
  // return.
  bool batch_is_locked() const {
    const os::unique_handle file(os::open(journal, {.write = true}).file);
    return os::lock_range(file.get(), ~uint64_t{0}, 1) == os::lock_result::held_elsewhere;
  }

  const dma address = add(5, {"first"});
  const std::string journal = path_of("journal");
  record::cache_writer writer{journal, record::cache_writer::batches::ended_by_caller};
};

TEST_F(PageCache, ChangedPagesGoToTheJournalWhenTheBatchEnds) {
  read(10'240, 2048);
  EXPECT_FALSE(batch_is_locked());
  // These bytes equal the cached zeros, so no page counts as changed and no batch is needed.
  obxout(db, 10'240, 4, "\0\0\0\0");
  EXPECT_THAT(dirty_keys(), IsEmpty());
  // Pages are 1024 bytes. Position 11'262 is byte 1022 of page 10, so four bytes reach into page
  // 11, and 5'000'000'000 lies in page 4'882'812.
  obxout(db, 11'262, 4, "span");
  obxout(db, 5'000'000'000, 4, "high");
  EXPECT_THAT(dirty_keys(), ElementsAre(10, 11, 4'882'812));
  EXPECT_TRUE(batch_is_locked());
  EXPECT_EQ(peek_bytes(11'262, 4), "span");
  EXPECT_EQ(read(5'000'000'000), "high") << "the end of the file cuts that page short";

  end_cache_batch();
  EXPECT_EQ(read_whole_file(journal),
            "\xFE\xFF\xFF\xFF"
            "\x0A\0\0\0"
            "\x0B\0\0\0"
            "\x7C\x81\x4A\0"
            "\xFF\xFF\xFF\xFF"s);
  EXPECT_FALSE(batch_is_locked());
  // The cache does not notice this change, so the old bytes are read until setup_cache starts
  // afresh.
  poke_bytes(11'262, "disk");
  EXPECT_EQ(read(11'262), "span");
  setup_cache();
  EXPECT_EQ(read(11'262), "disk");
}

TEST_F(PageCache, AFullListIsWrittenBeforeTheWriteGoesOn) {
  const std::string pages(900 * 1024, 'x');
  obxout(db, 102'400, pages.size(), pages.data());
  // The write changes 900 pages. A list of 799 keys goes out behind one marker word, 3200 bytes in
  // all, and the other 101 keys stay in memory.
  EXPECT_EQ(std::filesystem::file_size(journal), 4u * (1 + 799));
  EXPECT_THAT(dirty_keys(), SizeIs(101));
}

TEST_F(PageCache, AFailedWriteIsNotCached) {
  const std::string before = read(10'240);
  const fault_scope full([](const system_call& call) {
    return call.what == system_call::write && call.position == 10'240 ? ENOSPC : 0;
  });
  EXPECT_FALSE(obxout(db, 10'240, 4, "lost"));
  EXPECT_THAT(shown(), SizeIs(1));
  EXPECT_EQ(read(10'240), before);
}

TEST_F(PageCache, AnotherStationsWriteIsSeenOnceTheJournalIsRead) {
  other_station bob(path, journal);
  {
    test_clock clock;
    EXPECT_EQ(text_of(address), "first");
    bob.ask("put", address, "other");
    bob.ask("end_batch");
    EXPECT_EQ(text_of(address), "first");
    clock.elapsed_ms += 15'000;
    EXPECT_EQ(text_of(address), "other");
  }
  bob.ask("put", address, "third");
  EXPECT_EQ(field::fld_text(unique_buf(rcredl(db, address)).get(), 1, 1), "third")
      << "a locked read is always current";
}

TEST_F(PageCache, AReadNeverMixesOldPagesWithNewOnes) {
  const dma neighbour = add(5, {"neighbour"}), large = add(5, {std::string(3000, 'a')});
  // Ends the batch that the two adds opened, since bob can't start his own while it is held.
  end_cache_batch();
  other_station bob(path, journal);
  bob.ask("start_batch");
  for (const char letter : {'b', 'c'}) {
    obxclose(db);
    ASSERT_EQ(obxopen(path), db);
    text_of(neighbour);  // and with it the start of the large record
    // The cache may now hold the old start of the large record but not its end. The b round reads
    // before bob's batch ends and the c round after it, so the old page must be noticed in both
    // states of the journal.
    bob.ask("put", large, std::string(3000, letter));
    if (letter == 'c') bob.ask("end_batch");
    EXPECT_EQ(text_of(large), std::string(3000, letter));
    bob.ask("end_batch");
  }
}

TEST_F(PageCache, TheWaitForATurnHasAnEnd) {
  other_station bob(path, journal);
  bob.ask("start_batch");
  test_clock clock;
  EXPECT_TRUE(TestLock(db, address, 0));
  // Escape goes down after seven seconds of waiting and makes the add give up. It is let go below
  // so that the key does not stay down.
  clock.on_wait = [&] { keyentry::set_key_down(keyentry::key::escape, clock.elapsed_ms > 7000); };
  EXPECT_EQ(add(5, {"x"}), 0);
  keyentry::set_key_down(keyentry::key::escape, false);
  EXPECT_THAT(shown(),
              ElementsAre(HasSubstr("Another station is writing"), HasSubstr("Can't write")));
}

TEST_F(PageCache, ASoleWritersBatchEndsWithItsTask) {
  start_cache_batch();
  release_task_locks(&task);
  EXPECT_FALSE(batch_is_locked());
}

TEST_F(PageCache, APartialKeyIsLeftForTheNextReading) {
  test_clock clock;
  read(10'240);
  poke_bytes(10'240, "disk");
  for (const auto& [keys, expected] :
       {std::pair{"\x0A\0"s, "\0\0\0\0"s}, {"\x0A\0\0\0"s, "disk"s}}) {
    // Two bytes are half a key, so the first round leaves page 10 cached. The second round
    // completes key 10, the page is dropped and the file's bytes are read.
    write_whole_file(journal, keys);
    clock.elapsed_ms += 15'000;
    EXPECT_EQ(read(10'240), expected);
  }
}

TEST_F(PageCache, StationsTakeTurnsAndADeadOnesPagesAreNotTrusted) {
  other_station bob(path, journal);
  EXPECT_EQ(text_of(address), "first");
  bob.ask("start_batch");
  bob.ask("put", address, "other");
  test_clock clock;
  clock.on_wait = [&] {
    // The wait must stop at exactly 500 ms for this to fire. Bob dies with his batch open, so the
    // cached "first" has to go although he never ended the batch in the journal.
    if (clock.elapsed_ms == 500) bob.kill();
  };
  EXPECT_EQ(field::fld_text(unique_buf(rcredl(db, address)).get(), 1, 1), "other");
  EXPECT_GE(clock.elapsed_ms, 500u);
}

TEST_F(PageCache, UnlocksWaitForTheEndOfTheBatchAndASoleWriterTakesNoLocks) {
  const os::unique_handle other(os::open(path, {.write = true}).file);
  const auto is_held = [&](uint64_t offset) {
    return os::lock_range(other.get(), offset, 1) != os::lock_result::taken ||
           !os::unlock_range(other.get(), offset, 1);
  };
  rcdlok(db, address);
  rcdunlok(db, address);
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(LockWait(get_hdl_number(db), 77, 1, true));
    EXPECT_TRUE(UnlockWait(get_hdl_number(db), 77, 1));
  }
  // ~77 becomes the offset 2^64 - 78. The ranges are still held although the task itself no longer
  // counts a lock.
  EXPECT_TRUE(is_held(lock_range_base + address) && is_held(~77));
  EXPECT_FALSE(WarnPWSLockSet() || TestLock(db, address, 0));
  for (int n = 0; n < 150; ++n) ASSERT_NE(add(5, {"pending locks make room"}), 0);
  end_cache_batch();
  EXPECT_FALSE(is_held(lock_range_base + address) || is_held(~77));

  start_cache_batch();
  EXPECT_EQ(rcdlok(db, address), 1);
  EXPECT_FALSE(is_held(lock_range_base + address));
  EXPECT_TRUE(rcdunlok(db, address));
}

// No other station writes while one is the sole writer, but its own screens still must not: a
// screen beside the holder is kept out by the lock table alone.
TEST_F(PageCache, ASoleWriterKeepsItsScreensApartWithoutRanges) {
  const os::unique_handle other(os::open(path, {.write = true}).file);
  const auto range_is_held = [&] {
    return os::range_is_held(other.get(), lock_range_base + address, 1);
  };
  start_cache_batch();
  task_thread holder(task), beside(task);
  holder.run([&] { EXPECT_EQ(rcdlok(db, address), 1); });
  EXPECT_FALSE(range_is_held());
  beside.run([&] {
    const flag_scope no_wait(*find_pws(), lock_no_wait);
    EXPECT_EQ(rcdlok(db, address), lock_contended);
    EXPECT_EQ(rcredl(db, address), nullptr);
  });
  holder.run([&] { EXPECT_TRUE(rcdunlok(db, address)); });
  beside.run([&] {
    EXPECT_EQ(rcdlok(db, address), 1);
    EXPECT_TRUE(rcdunlok(db, address));
  });
  end_cache_batch();

  // Once the station is no longer the sole writer, the next count of such a lock takes its range.
  holder.run([&] {
    start_cache_batch();
    EXPECT_EQ(rcdlok(db, address), 1);
    end_cache_batch();
  });
  EXPECT_FALSE(range_is_held());
  // The lock taken as sole writer outlived its batch without a range. Its count goes from 1 to 2
  // here, and that is when the range is taken.
  holder.run([&] { EXPECT_EQ(rcdlok(db, address), 2); });
  EXPECT_TRUE(range_is_held());
  holder.run([&] {
    EXPECT_TRUE(rcdunlok(db, address));
    EXPECT_TRUE(rcdunlok(db, address));
  });
  end_cache_batch();
  EXPECT_FALSE(range_is_held());
}

TEST_F(PageCache, TheLongestUnusedPagesMakeRoom) {
  os::set_length(get_hdl_number(db), 80 << 20);
  read(10'240);
  read(20'480);
  poke_bytes(10'240, "disk");
  poke_bytes(20'480, "disk");
  // Reads 69'900 other pages. Page 20 is used again every thousand pages and stays cached, while
  // page 10 is not used and has to make room.
  for (int64_t page = 100; page < 70'000; ++page) {
    read(page * 1024);
    if (page % 1000 == 0) read(20'480);
  }
  EXPECT_EQ(read(10'240), "disk");
  EXPECT_EQ(read(20'480), "\0\0\0\0"s);
}

}  // namespace
