/*
 * Checks how records are written, read, moved, deleted and repaired, often against the raw bytes
 * of the file. A record has a 32-byte entry, which keeps its address when the record is rewritten,
 * and a data block that the entry points to and that may move. The entries of a file number form a
 * chain from newest to oldest with a count beside it, and rcwrt has to keep chain, count and index
 * keys in step. The data holds the address of its entry, so a read can compare the two. Many tests
 * damage one of these links or make a system call fail, then compare the messages that shown()
 * hands over.
 */
#include <thread>

#include "record/locks.h"
#include "record/multi_list.h"
#include "record/space.h"
#include "record/store/entries.h"
#include "screen/task/thread_entries.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/test_clock.h"

namespace {

using namespace record;
using field::fld_put;
using field::fld_text;

struct Records : database_test {
  // The counts are eight bytes each, so that of file 5 is at 3064 + 40 = 3104.
  int64_t count_of(int file) const { return peek(3064 + 8 * file); }
  std::vector<dma> chain(int file) const {
    std::vector<dma> entries;
    // A step of 1 leads to the next older entry, a negative step to newer ones, and 0 marks the
    // end of the chain.
    for (dma at = mlfirst(db, file); at != 0; at = mlget(db, at, 1)) entries.push_back(at);
    return entries;
  }
  test_clock clock;
};

// The size an entry gives is kept for the thread that read it: another thread serving the same
// work space (a filing thread behind its screen) reads its own records in between without
// changing the size this thread's next read or write of its record goes by.
TEST_F(Records, TheSizeReadFromAnEntryIsTheReadingThreadsOwn) {
  const auto write = [&](std::string_view text) {
    const unique_buf buffer(rcalc(db, 5));
    fld_put(buffer.get(), 1, 1, text);
    return rcwrt(db, buffer.get());
  };
  const dma small = write("short");
  const dma large = write(std::string(300, 'x'));
  ASSERT_NE(small, 0);
  ASSERT_NE(large, 0);
  ASSERT_NE(mlpdma(db, small), 0);
  const uint32_t small_size = size_hint();
  uint32_t other_size = 0;
  std::thread other([&] {
    // Gives the new thread the same work space as this one, so a size kept per work space rather
    // than per thread would be overwritten.
    screen::PutPWS(&task);
    if (mlpdma(db, large) != 0) other_size = size_hint();
  });
  other.join();
  EXPECT_GE(other_size, 300u);
  EXPECT_LT(small_size, 100u);
  EXPECT_EQ(size_hint(), small_size);
}

TEST_F(Records, TheFirstRecordOfAFile) {
  const unique_buf buffer(rcalc(db, 5));
  fld_put(buffer.get(), 1, 1, "twelve chars");  // 37 bytes
  ASSERT_EQ(rcwrt(db, buffer.get()), 4096);
  EXPECT_EQ(peek_bytes(4096, 32),
            "\0\0\0\0\0\0\0\0"
            "\x20\4\0\0\0\0\0\0"
            "\x20\x10\0\0\0\0\0\0"
            "\x26\0\0\0"
            "\x3E\x30\0\0"s);
  // The header takes 24 bytes, and with twelve characters and a terminator that makes 37, stored
  // as 38 to stay even. The block follows its entry directly, so the mark ends at 4096 + 32 + 38 =
  // 4166.
  EXPECT_EQ(peek_bytes(4128, 38),
            "\x26\0\0\0"
            "\0\0\0\0"
            "\0\x10\0\0\0\0\0\0"
            "\5\0\0\0"
            "\x18\0\0\0"
            "twelve chars\0\0"s);
  EXPECT_EQ(std::tuple(peek(1056), count_of(5), peek(8)), std::tuple(4096, 1, 4166));
  EXPECT_EQ(std::tuple(buffer->kind, buffer->stored_dma), std::tuple(0x4, 4129));
  EXPECT_TRUE(TestLock(db, 4096, 0));
  EXPECT_FALSE(task.flag_word_0.has(0x100000));
}

TEST_F(Records, ChainsRunFromTheNewestAndCloseOverDeletions) {
  const dma a = add(5, {"a"}), b = add(5, {"b"}), c = add(5, {"c"});
  EXPECT_THAT(chain(5), ElementsAre(c, b, a));
  EXPECT_EQ(std::tuple(mlget(db, a, -2), mlget(db, a, -3), mlget(db, b, 0)), std::tuple(c, 0, b));
  EXPECT_EQ(dmamlp(db, mlpdma(db, b)), b);

  EXPECT_TRUE(rcdel(db, rcredl(db, b)));
  // A freed entry is overwritten, so that a later lookup by its address finds no record.
  EXPECT_EQ(peek_bytes(b, 32), std::string(24, '\xFF') + std::string(8, '\0'));
  EXPECT_EQ(mlpdma(db, b), 0);
  EXPECT_EQ(rcred(db, b), nullptr);
  EXPECT_EQ(std::tuple(mlget(db, a, -1), count_of(5)), std::tuple(c, 2));
  EXPECT_TRUE(rcdel(db, rcredl(db, c)));
  // Deleting through an unlocked read is reported but still done. The mlfre after it fails because
  // the entry is already free.
  EXPECT_TRUE(rcdel(db, rcred(db, a)));
  EXPECT_FALSE(mlfre(db, a));
  EXPECT_THAT(shown(), ElementsAre("2800000 Record is not locked", "2800000 Can't free MLE"));
  EXPECT_EQ(std::tuple(mlfirst(db, 5), count_of(5)), std::tuple(0, 0));
  EXPECT_FALSE(WarnPWSLockSet());
}

TEST_F(Records, ANeighbourThatDoesNotPointBackIsReported) {
  const dma a = add(5, {"a"}), b = add(5, {"b"}), c = add(5, {"c"});
  // Entry c is newer than b and leads to it at offset 0; entry a is older and leads back to it at
  // offset 8. With both links cleared, freeing b reports each side once and still succeeds.
  poke(c, 0);
  poke(a + 8, 0);
  EXPECT_TRUE(mlfre(db, b));
  EXPECT_THAT(shown(),
              ElementsAre("2800000 MLE pointer error [1]", "2800000 MLE pointer error [3]"));
}

// The live counts move with the record, so that they always match the chains.
TEST_F(Records, ANewFileNumberMovesTheEntryItsKeysAndItsCount) {
  define_names({"ID;0;1,8,10"});
  const dma stays = add(5, {"stays"}), moves = add(5, {"moves"}), other = add(7, {"other"});
  buf_block* const buffer = rcredl(db, moves);
  record_header::file_number.store(buffer->record(), 7);
  EXPECT_EQ(rcwrtd(db, buffer), moves);
  EXPECT_THAT(chain(5), ElementsAre(stays));
  // The moved entry goes to the head of its new chain, ahead of one that was added later, because
  // it is the newest arrival there.
  EXPECT_THAT(chain(7), ElementsAre(moves, other));
  EXPECT_THAT(scan(name_index(1)), ElementsAre(stays));
  EXPECT_EQ(std::tuple(count_of(5), count_of(7)), std::tuple(1, 2));
}

TEST_F(Records, ARecordMovesOnlyWhenItsSizeChanges) {
  const dma address = add(5, {"0123456789A"});
  const dma first_place = data_of(address);
  // Eleven characters need 24 + 11 + 1 = 36 bytes before and after, so the data is written in
  // place. Thirteen need 38, so the data goes to a new block right behind the old one, and the old
  // one becomes the head of the first free chain.
  EXPECT_EQ(rewrite(address, 1, "A9876543210"), address);
  EXPECT_EQ(data_of(address), first_place);
  EXPECT_EQ(rewrite(address, 1, "0123456789ABC"), address);
  EXPECT_EQ(std::tuple(data_of(address), peek<int32_t>(address + 24), peek(24)),
            std::tuple(first_place + 36, 38, first_place));
  EXPECT_EQ(text_of(address), "0123456789ABC");
}

TEST_F(Records, PaddingDoesNotPileUp) {
  const unique_buf buffer(rcalc(db, 5));
  field::fld_put_num(buffer.get(), 1, 1, 7);
  for (int edit = 0; edit < 20; ++edit) {
    fld_put(buffer.get(), 1, 1, edit % 2 ? "a" : "ab");
    rcwrt(db, buffer.get());
    // One and two characters must both come to 40 bytes. If the byte that evens out the shorter
    // text were kept on each write, twenty edits would make the record grow.
    ASSERT_EQ(rcsize(buffer.get()), 40);
  }
}

TEST_F(Records, AWriteFailsWhenTheStoredRecordCannotBeRead) {
  const dma address = add(5, {"old"});
  const dma place = data_of(address);
  const unique_buf buffer(rcredl(db, address));
  fld_put(buffer.get(), 1, 1, "new");
  // Set up after the locked read, so the read that fails is the one rcwrt makes of the stored
  // record. The fault is still in force in the last check, which therefore peeks at place + 24,
  // where the text begins, and not at place.
  const fault_scope unreadable([&](const system_call& call) {
    return call.what == system_call::read && call.position == place ? EIO : 0;
  });
  EXPECT_EQ(rcwrt(db, buffer.get()), 0);
  EXPECT_THAT(shown(), Contains("2800000 Can't write record"));
  EXPECT_EQ(std::tuple(data_of(address), peek_bytes(place + 24, 3)), std::tuple(place, "old"));
}

TEST_F(Records, AMoveBetweenFilesHoldsNoKeyWhileItWaitsForALowerOne) {
  const unique_buf buffer(rcredl(db, add(5, {"moves"})));
  record_header::file_number.store(buffer->record(), 7);
  other_station other(path);
  other.ask("lock", lock_key::file_indexes(5));
  clock.on_wait = [&] {
    if (clock.elapsed_ms != 100) return;
    // The move needs the index keys of files 5 and 7. Holding 7 while waiting for 5 could block
    // for good against a station that moves a record the other way.
    EXPECT_EQ(other.ask("is_locked", lock_key::file_indexes(7)), "0");
    other.ask("unlock", lock_key::file_indexes(5));
  };
  EXPECT_NE(rcwrt(db, buffer.get()), 0);
  EXPECT_EQ(clock.elapsed_ms, 100u);
}

TEST_F(Records, AStaleCopyDoesNotOverwriteItsNeighboursOrLeaveKeys) {
  define_names({"ID;0;1,8,10"});
  const dma address = add(5, {"a rather long first text"});
  const unique_buf stale(rcredl(db, address));
  rewrite(address, 1, "short");
  const dma neighbour = add(5, {"neighbour"});
  // The new text has the 24 characters of the first one, so by the stale buffer's own view the
  // size is unchanged. Written to the place it remembers, it could land on the neighbour, since
  // that space was freed by the rewrite. The write has to go by the entry as it is now, and remove
  // the key of "short".
  fld_put(stale.get(), 1, 1, "A RATHER LONG THIRD TEXT");
  EXPECT_EQ(rcwrt(db, stale.get()), address);
  EXPECT_EQ(text_of(neighbour), "neighbour");
  EXPECT_THAT(scan(name_index(1)), ElementsAre(address, neighbour));
  EXPECT_TRUE(test_freechains(db));
}

TEST_F(Records, WhatCannotBeStoredIsRefused) {
  const unique_buf deleted(rcredl(db, add(5, {"gone"})));
  rcdel(db, rcredl(db, ml_dma_of(deleted.get())));
  // Taken after the deletion, so the comparison below covers just the refused calls. The messages
  // further down stand in the order of those calls.
  const std::string before = read_whole_file(path);
  EXPECT_EQ(rcwrt(db, nullptr), 0);
  EXPECT_EQ(add(0, {"x"}), 0);
  EXPECT_EQ(add(129, {"x"}), 0);
  EXPECT_EQ(add(1128, {"x"}), 0);
  EXPECT_EQ(rcwrt(db, deleted.get()), 0);
  EXPECT_FALSE(rcdel(db, deleted.get()));
  EXPECT_FALSE(rcdel(db, unique_buf(rcalc(db, 5)).get()));
  EXPECT_FALSE(rcdel(db, unique_buf(rcalc(db, 1003)).get()));
  EXPECT_THAT(shown(),
              ElementsAre("2800000 Uninitialized MMD", "2800000 Record file number is null",
                          "2800000 Record file number 129 is outside 1 to 128",
                          "2800000 One-of-a-kind record 128 is outside 0 to 127",
                          "2800000 Can't write record", "2800000 Can't delete record",
                          "2800000 Record doesn't reference its MLE",
                          "2800000 Can't delete one-of-a-kind records"));
  EXPECT_EQ(read_whole_file(path), before);

  // File number 128 is still valid, but the header brings the record above the 10'000'000 bytes
  // that one allocation may have. Neither chain nor count may show a trace of the attempt.
  EXPECT_EQ(add(128, {std::string(10'000'000, 'x')}), 0);
  EXPECT_THAT(shown(),
              ElementsAre("800004 Invalid allocation request size", "2800000 Can't write record"));
  EXPECT_EQ(std::tuple(mlfirst(db, 128), count_of(128)), std::tuple(0, 0));
}

// Each write to the file that an operation makes is made to fail in turn.
TEST_F(Records, AFailedWriteLeavesTheOldRecordOrSaysSo) {
  define_names({"ID;0;1,8,200", "Words;0;2,8,12,K"});
  for (int i = 0; i < 19; ++i) add(5, {join("N", i), "word"});  // the next key splits a block
  const dma changed = add(7, {"unindexed"});

  for (const bool is_new : {true, false}) {
    // Round n lets n writes through and fails the next one, until the record is stored. A round
    // whose failure is never reached has writes <= doomed and must show no message, while the
    // others must show one.
    for (int doomed = 0;; ++doomed) {
      const std::vector<dma> before = chain(5);
      const unique_buf buffer(is_new ? rcalc(db, 5) : rcredl(db, changed));
      fld_put(buffer.get(), 1, 1, "a new and longer text");
      fld_put(buffer.get(), 2, 1, "two words");
      int writes = 0;
      // The lambda ends the fault scope before the checks below, which read the file themselves.
      const dma result = [&] {
        const fault_scope faults([&](const system_call& call) {
          return call.what == system_call::write && writes++ == doomed ? ENOSPC : 0;
        });
        return rcwrt(db, buffer.get());
      }();
      SCOPED_TRACE(doomed);
      EXPECT_EQ(shown().empty(), writes <= doomed);
      ASSERT_TRUE(test_freechains(db) && ixcheck(db, name_index(1)) && ixcheck(db, name_index(2)));
      ASSERT_EQ(scan(name_index(1)).size(), chain(5).size());
      ASSERT_EQ(count_of(5), std::ssize(chain(5)));
      if (result != 0) {
        EXPECT_EQ(text_of(result), "a new and longer text");
        // Success has to come after at least three failed rounds, which proves that the faults did
        // strike.
        EXPECT_GT(doomed, 2);
        break;
      }
      ASSERT_EQ(chain(5), before);
      ASSERT_EQ(text_of(changed), "unindexed");
      // Nineteen records give one key each for "word". The new record then adds two for "two
      // words", so 21 stand while the unindexed record is being changed.
      ASSERT_THAT(scan(name_index(2)), SizeIs(is_new ? 19 : 21));
    }
  }
}

TEST_F(Records, OneOfAKindRecordsAreMadeOnFirstReadExceptTheDefaults) {
  const unique_buf made(rcone(db, 3));
  EXPECT_EQ(std::tuple(file_number_of(made.get()), ml_dma_of(made.get()), made->owner.load()),
            std::tuple(1003, 3, nullptr));
  // The slots of these records are eight bytes each from 2048, so number 3 has 2048 + 24 = 2072.
  // It holds the address of the data itself, which carries the file number 1003 at offset 16.
  EXPECT_EQ(peek<uint16_t>(peek(2072) + 16), 1003);
  buf_block* const locked = rconel(db, 3);
  EXPECT_TRUE(TestLock(db, 106, 0));
  fld_put(locked, 1, 1, "longer than before");
  const dma moved_to = rcwrtd(db, locked);
  EXPECT_EQ(moved_to, peek(2072));
  EXPECT_EQ(fld_text(unique_buf(rcone(db, 3)).get(), 1, 1), "longer than before");

  // Number 10 is the defaults record and is not made by reading it. With dataset 2 number 4 is not
  // made either, and both slots stay zero.
  EXPECT_EQ(rcone(db, 10), nullptr);
  task.dataset = 2;
  EXPECT_EQ(rcone(db, 4), nullptr);
  EXPECT_EQ(std::tuple(peek(2128), peek(2080)), std::tuple(0, 0));
}

TEST_F(Records, TheSystemDefaultsAreNeverMadeOrShrunkByAWrite) {
  EXPECT_EQ(add(1010, {std::string(200, 'x')}), 0);
  create_defaults();
  // 24 + 97 + 1 = 122 bytes are refused and 24 + 99 + 1 = 124 are accepted, so the smallest size
  // allowed lies between them.
  EXPECT_EQ(add(1010, {std::string(97, 'x')}), 0);  // 122 bytes
  EXPECT_THAT(shown(), AllOf(SizeIs(2), Each("2800000 System Defaults record may be damaged")));
  EXPECT_NE(add(1010, {std::string(99, 'x')}), 0);
}

TEST_F(Records, AFaultyReadIsTriedElevenTimes) {
  const auto expect_each_time = [&](buf_block* result, const std::string& message) {
    EXPECT_EQ(result, nullptr);
    EXPECT_THAT(shown(), AllOf(SizeIs(11), Each(message)));
  };
  const dma address = add(5, {"text"});
  const std::string where = join("mldma: ", address, " db=1");
  expect_each_time(rcred(db, 0), "2800000 mlDMA is zero file=1");
  expect_each_time(rcredlf(db, address, 6),
                   "2800000 File number mismatch (was:5, should be 6)file: , " + where);
  // The locked read that failed must not leave its lock behind.
  EXPECT_FALSE(WarnPWSLockSet());
  poke<int32_t>(address + 24, 24);
  expect_each_time(rcred(db, address), "2800000 Record size invalid, " + where);
  // The size is still the invalid 24 from above, yet the address is what gets reported, so the
  // address is checked first.
  poke(address + 16, 100);
  expect_each_time(rcred(db, address), "2800000 Record's DMA too low, " + where);

  gbl().no_read_retry = 1;
  EXPECT_EQ(rcred(db, address), nullptr);
  gbl().no_read_retry = 0;
  EXPECT_THAT(shown(), SizeIs(1));
}

TEST_F(Records, ADamagedTerminatorOrHeaderIsMendedInTheBuffer) {
  const dma address = add(5, {"abc"});
  // The text is at offsets 24 to 26, so offset 27 is its terminator. The header length at offset
  // 20 should be 24.
  poke<char>(data_of(address) + 27, 'd');
  poke<int32_t>(data_of(address) + 20, 999);
  EXPECT_EQ(text_of(address), "abc");
  EXPECT_THAT(shown(), ElementsAre("2800000 (S) Record terminator not NULL, mldma: 4096 db=1",
                                   "800004 Record header invalid, mldma: 4096 db=1"));
}

TEST_F(Records, AReadRepairsAnEntryOnlyUnderTheLocksOfAWrite) {
  const dma address = add(5, {"abc"});
  // The true size is 24 + 3 + 1 = 28. Entry and data now disagree on the size, and the data no
  // longer names its entry.
  poke<int32_t>(address + 24, 40);
  poke(data_of(address) + 8, 9000);
  other_station writer(path);
  // Either lock in another station's hands is enough to stop the repair, because that station may
  // be in the middle of a write. The read then fails and leaves the entry as it was.
  for (const int64_t key : {address, lock_key::file_indexes(5)}) {
    writer.ask("lock", key);
    EXPECT_EQ(rcred(db, address), nullptr);
    EXPECT_THAT(shown(), ElementsAre("800004 Can't read record, mldma: 4096 db=1"));
    EXPECT_EQ(peek<int32_t>(address + 24), 40);
    writer.ask("unlock", key);
  }
  EXPECT_EQ(text_of(address), "abc");
  EXPECT_EQ(std::tuple(peek<int32_t>(address + 24), peek(data_of(address) + 8)),
            std::tuple(28, address));
}

TEST_F(Records, AReadNeverStampsAnotherRecordsData) {
  const dma damaged = add(5, {"abc"}), sound = add(5, {"def"});
  // Two entries now lead to one block. Mending the block's back reference to suit the damaged
  // entry would cut off the sound one, so the read has to fail instead.
  poke(damaged + 16, data_of(sound));
  EXPECT_EQ(rcred(db, damaged), nullptr);
  EXPECT_THAT(shown(), SizeIs(1));
  EXPECT_EQ(peek(data_of(sound) + 8), sound);
}

TEST_F(Records, AReadRidesOutARecordThatMovesUnderIt) {
  const dma address = add(5, {"before the move"});
  const dma old_place = data_of(address);
  other_station writer(path);
  const fault_scope between([&](const system_call& call) {
    if (call.what == system_call::read && call.position == old_place) {
      // The hook returns 0 and causes no fault; it uses the moment between the read of the entry
      // and the read of the data. The longer text makes the record move, so the reader is left
      // with an old address and has to start again from the entry.
      writer.ask("put", address, "after_the_move_elsewhere");
    }
    return 0;
  });
  EXPECT_EQ(text_of(address), "after_the_move_elsewhere");
}

TEST_F(Records, BuffersComeAsTheTaskAsks) {
  const dma address = add(5, {"abc"});
  const size_t in_use = basecore::buf_count();
  {
    task.flag_word_0.set(0x2000000);
    const unique_buf locked(rcredl(db, address)), plain(rcred(db, address));
    EXPECT_EQ(std::tuple(locked->record() - locked->data, plain->record() - plain->data),
              std::tuple(96, 0));
    EXPECT_EQ(plain->capacity, 28u + 2048);
    EXPECT_EQ(std::tuple(locked->kind, locked->twin->kind), std::tuple(0x4, 0x8));
    EXPECT_EQ(rccmp(locked.get(), plain.get()), 0);
    fld_put(locked.get(), 1, 1, "xyz");
    // The twin keeps the record as it was read, so it still equals the plain copy after the edit.
    // The write brings it up to date.
    EXPECT_EQ(rccmp(locked->twin, plain.get()), 0);
    rcwrt(db, locked.get());
    EXPECT_EQ(rccmp(locked->twin, locked.get()), 0);
  }
  EXPECT_EQ(basecore::buf_count(), in_use);

  task.flag_word_7.set(0x80000);
  buf_block* const reused = rcred(db, address);
  // The flag serves one read and has to be set again. The read after it, without the flag, gets a
  // buffer of its own.
  task.flag_word_7.set(0x80000);
  EXPECT_EQ(rcred(db, address), reused);
  EXPECT_NE(unique_buf(rcred(db, address)).get(), reused);
  rcdmp(reused);
  EXPECT_EQ(task.read_buffer, nullptr);
}

TEST_F(Records, ACopyKeepsItsIdentityAndInheritsALock) {
  const dma from = add(5, {std::string(5000, 's'), "", "3"}), to = add(6, {"d"});
  task.flag_word_0.set(0x2000000);
  const unique_buf source(rcredl(db, from)), destination(rcred(db, to)), screen_data(rctmp());
  rccpy(source.get(), destination.get());
  // The destination was read without a lock and can be written because the copy passed on the lock
  // of its source. It keeps its own entry and file number 6.
  EXPECT_EQ(rcwrt(db, destination.get()), to);
  EXPECT_EQ(std::tuple(text_of(to, 3), file_number_of(destination.get())), std::tuple("3", 6));

  task.data_record = screen_data.get();
  // A destination of 0 stands for the task's data record, here screen_data.
  rccpy(source.get(), 0);
  field::fld_put_num(0, 2, 3, 1);
  field_counts counts;
  EXPECT_EQ(CountFields(db, 0, screen_data.get(), &counts), 1000);
  // The end values are one past the last field used: text field 3 gives 4 and number field 2 gives
  // 3. The number was put in occurrence 3.
  EXPECT_EQ(std::tuple(counts.text_end, counts.most_text_occurrences, counts.number_end,
                       counts.most_number_occurrences),
            std::tuple(4, 1, 3, 3));
  EXPECT_TRUE(rcclr(0));
  EXPECT_EQ(std::tuple(rcsize(screen_data.get()), rcsize(0), task.dirty_prompts[0]),
            std::tuple(25, 0, 0b1011));
}

TEST_F(Records, MakingRoomMovesTheCursorAndTheCachedPositions) {
  for (const bool with_prefix : {false, true}) {
    // Set before rcalc, since the buffer gets its prefix when it is made.
    assign_flag(task, want_field_prefix, with_prefix);
    const unique_buf owner(rcalc(db, 5));
    buf_block* const buffer = owner.get();
    fld_put(buffer, 1, 1, "0123456789");
    const auto cached = [&](int k) { return buffer->prefix() + 12 * k + 8; };
    if (with_prefix) {
      store_le<int32_t>(cached(0), 25);
      store_le<int32_t>(cached(1), 33);
    }
    uint8_t* cursor = buffer->record() + 30;
    // Opens 5000 bytes at offset 26 of a 35-byte record. The data may move to a larger block, so
    // the call returns the new position and moves the cursor along to the same character, the 6.
    uint8_t* position = rcxpd(1, buffer, buffer->record() + 26, 5000, &cursor);
    EXPECT_EQ(std::tuple(position - buffer->record(), *cursor, rcsize(buffer)),
              std::tuple(26, '6', 5035));
    EXPECT_EQ(buffer->capacity, with_prefix ? 4192u + 3072 : 200u + 6912);
    rcxpd(1, buffer, position, -5000);
    if (with_prefix) {
      EXPECT_EQ(load_le<int32_t>(cached(1)), 33);
    }
    // Removes offsets 29 to 33, the characters 5 to 9. The cached position 25 lies before the gap
    // and stays, while 33 lies inside it and is reset to 0.
    rcxpd(1, buffer, buffer->record() + 29, -5);
    EXPECT_EQ(fld_text(buffer, 1, 1), "01234");
    if (with_prefix) {
      EXPECT_EQ(std::tuple(load_le<int32_t>(cached(0)), load_le<int32_t>(cached(1))),
                std::tuple(25, 0));
    }
    // Changes the byte just past the capacity, as an overrun would. The buffer is refused from
    // then on.
    buffer->data[buffer->capacity] ^= 1;
    EXPECT_EQ(rcxpd(1, buffer, buffer->record() + 24, 1), nullptr);
    EXPECT_FALSE(rcclr(buffer));
    EXPECT_THAT(shown(), ElementsAre("800000 Memory module overflow has occurred in RCXPD_S",
                                     "2800000 Invalid access handle"));
  }
}

}  // namespace
