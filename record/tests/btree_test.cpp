/*
 * Checks the B-tree index calls against a real database file, both by what they return and by the
 * bytes they leave in its blocks. The fixture builds an index whose long keys split blocks after
 * few insertions. Its numbered keys carry addresses that follow from the number, so expected
 * results can be worked out by hand. Other stations, stalled tasks and half-made changes are
 * imitated with a second process, hooks on system calls, a test clock and direct pokes into the
 * file. The tests at the end use the plain database fixture and turn to the temporary index
 * library in slot 23.
 */
#include <filesystem>
#include <random>
#include <set>

#include "platform/index/index.h"
#include "record/locks.h"
#include "record/space.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/test_clock.h"

namespace {

using namespace record;

// Keys of 240 bytes: 16 elements to a leaf and 15 to an internal block, so trees grow tall fast.
struct BTree : database_test {
  BTree() {
    define_names({"Long;0;1,8,240"});
    index = name_index(1);
    root = descriptor_of(index).root;
  }

  // The address takes part in the order after the text. An element with address 0 therefore lies
  // before the others of its text and serves as a search key for the first of them.
  index_key element(std::string_view text, dma address) const {
    index_key key = key_of(text);
    descriptor_of(index).set_address_in(key.data(), address);
    return key;
  }
  // Adding 100'000 keeps the digits at six for the numbers used here, so the texts sort as the
  // numbers do. numbered(3) is "K100003" with address 8.
  index_key numbered(int n) const { return element(join("K", 100'000 + n), 2 * n + 2); }
  void fill(int count) const {
    for (int n = 0; n < count; ++n) ASSERT_TRUE(ixela(db, index, numbered(n)));
  }
  // The count includes the block's own 4 leading bytes: three leaf elements of 248 bytes give 748.
  int used(dma block) const { return peek<uint16_t>(block); }
  // An internal element is a leaf element of 248 bytes followed by the address of the child block,
  // hence the stride of 256.
  dma child(dma block, int n) const { return peek(block + 4 + 256 * n + 248); }

  index_handle index;
  // Read once and kept: the root stays at its address while the tree grows and shrinks.
  dma root;
};

TEST_F(BTree, SearchesFindTheFirstElementAtOrAfterTheKey) {
  index_key key = element("A", 0);
  // In an empty index the search must also leave the caller's key as it was.
  EXPECT_EQ(ixbest(db, index, key), 0);
  EXPECT_EQ(key, element("A", 0));
  for (const int n : {-1, 0, 1}) EXPECT_EQ(ixstep(db, index, key = {}, n), 0);

  for (const auto& [text, address] : {std::pair{"B", 2}, {"A", 9}, {"A", 5}}) {
    ixela(db, index, element(text, address));
  }
  // The first two bytes are 0x02EC, or 748: 4 + 3 * 248. The next two are the key length, 240,
  // without the 0x8000 that marks an internal block. The "A" shows that the elements were sorted,
  // as "B" went in first.
  EXPECT_EQ(peek_bytes(root, 5), "\xEC\2\xF0\0A"s);
  // A wanted address of 0 accepts any address of the text, so ("A", 0) finds ("A", 5) and counts
  // as exact. Another address must be met itself: ("A", 6) goes on to ("A", 9) and is not exact.
  // Past the last element the key comes back empty.
  const struct {
    index_key wanted, found;
    bool exact;
  } cases[] = {{element("A", 0), element("A", 5), true},
               {element("A", 6), element("A", 9), false},
               {element("A", 9), element("A", 9), true},
               {element("AA", 0), element("B", 2), false},
               {element("C", 0), element("", 0), false}};
  for (const auto& [wanted, found, exact] : cases) {
    const dma address = descriptor_of(index).address_in(found.data());
    EXPECT_EQ(ixbest(db, index, key = wanted), address);
    EXPECT_EQ(key, found);
    EXPECT_EQ(gbl().lookup_result.has(0x40000000), exact);
    // Unlike ixbest, ixexac leaves the key untouched when it finds no exact match.
    EXPECT_EQ(ixexac(db, index, key = wanted), exact ? address : 0);
    EXPECT_EQ(key, exact ? found : wanted);
  }
  // The flag serves one search: that one passes over both elements of "A" and finds "B", while the
  // next finds ("A", 5) again.
  task.flag_word_5.set(0x10);
  EXPECT_EQ(ixbest(db, index, key = element("A", 0)), 2);
  EXPECT_EQ(ixbest(db, index, key = element("A", 0)), 5);
}

TEST_F(BTree, StepsCrossLeavesAndStopAtBothEnds) {
  fill(40);
  index_key key{};
  // A zero key stands before the first element for a step forward and after the last for a step
  // back: 80 is the address of number 39.
  EXPECT_EQ(ixstep(db, index, key, -1), 80);
  EXPECT_EQ(ixstep(db, index, key, 1), 0);
  // A step off the end leaves the text of the last element in the key but clears its address.
  EXPECT_EQ(key, element("K100039", 0));
  EXPECT_EQ(ixstep(db, index, key = {}, 0), 2);
  EXPECT_EQ(ixstep(db, index, key, -1), 0);
  EXPECT_EQ(key, element("K100000", 0));

  // Ascending insertion leaves 16 elements in a leaf, so leaves begin at 0, 16 and 32. Going from
  // 14 to 17 and back crosses one boundary, and from 0 to 39 two.
  const int cases[][2] = {{14, 3}, {17, -3}, {0, 39}, {39, -39}, {20, 0}};
  for (const auto& [from, n] : cases) {
    ixstep(db, index, key = numbered(from), n);
    EXPECT_EQ(key, numbered(from + n));
  }
  // A key that is not in the index steps from the gap where it would lie: forward to number 21,
  // back to number 20.
  EXPECT_EQ(ixstep(db, index, key = element("K100020x", 0), 1), 44);
  EXPECT_EQ(ixstep(db, index, key = element("K100020x", 0), -1), 42);
  EXPECT_EQ(ixstep(db, index, key = element("Z", 0), -1), 80);
}

TEST_F(BTree, TheRootKeepsItsAddressAndEmptyBlocksAreFreed) {
  fill(17);
  // The seventeenth element overflows the one leaf, so the root becomes an internal block with two
  // children. Its last four bytes count the changes, one for each insertion.
  EXPECT_EQ(std::tuple(used(root), peek<uint16_t>(root + 2), peek<uint32_t>(root + 4092)),
            std::tuple(4 + 2 * 256, 0x8000 | 240, 17u));
  const dma full = child(root, 0), single = child(root, 1);
  EXPECT_EQ(std::tuple(used(full), used(single)), std::tuple(4 + 16 * 248, 4 + 248));
  // The root's element for a child repeats the greatest element of that child.
  EXPECT_EQ(peek_bytes(root + 4, 248), peek_bytes(full + 4 + 15 * 248, 248));

  ASSERT_TRUE(ixeld(db, index, numbered(16), 5, 1));
  // The emptied leaf heads the chain of free blocks at 80 and is itself marked with -1 and its
  // size. The root remains an internal block, now with one child.
  EXPECT_EQ(std::tuple(peek(80), peek<int32_t>(single), peek<int32_t>(single + 16), used(root)),
            std::tuple(single, -1, 4096, 4 + 256));
  for (int n = 0; n < 16; ++n) ASSERT_TRUE(ixeld(db, index, numbered(n), 5, 1));
  // With its last child gone the root is an empty leaf again, in the same place.
  EXPECT_EQ(peek_bytes(root, 4), "\4\0\xF0\0"s);
  EXPECT_EQ(peek(80), full);
}

TEST_F(BTree, RandomChangesAgreeWithASortedModel) {
  std::mt19937 random(11);
  std::multiset<int> model;
  size_t tallest = 0;
  for (int batch = 0; batch < 24; ++batch) {
    // About 4200 elements remain after the growing half, more than the 16 * 15 * 15 = 3600 that
    // three levels can hold. The second half then deletes most of them, so blocks are emptied at
    // several levels.
    const unsigned percent_inserts = batch < 12 ? 85 : 10;
    for (int i = 0; i < 500; ++i) {
      const int n = random() % 50'000;
      if (const auto victim = model.lower_bound(n);
          random() % 100 >= percent_inserts && !model.empty()) {
        // The victim is the first element at or after n, or the smallest when none follows. The
        // test for an empty model above keeps begin() valid.
        const int gone = model.extract(victim == model.end() ? model.begin() : victim).value();
        ASSERT_TRUE(ixeld(db, index, numbered(gone), 5, 1));
      } else if (!model.contains(n)) {
        ASSERT_TRUE(ixela(db, index, numbered(*model.insert(n))));
      }
    }
    const auto summary = ixcheck(db, index);
    ASSERT_TRUE(summary && test_freechains(db));
    ASSERT_EQ(summary->elements, model.size());
    tallest = std::max(tallest, summary->levels);

    index_key key{};
    for (const int n : model) ASSERT_EQ(ixstep(db, index, key, 1), 2 * n + 2);
    ASSERT_EQ(ixstep(db, index, key, 1), 0);
    key = {};
    for (auto n = model.rbegin(); n != model.rend(); ++n)
      ASSERT_EQ(ixstep(db, index, key, -1), 2 * *n + 2);
    ASSERT_EQ(ixstep(db, index, key, -1), 0);
  }
  EXPECT_GE(tallest, 4u);
  EXPECT_THAT(shown(), Each(StartsWith("800006 Expand database")));
}

TEST_F(BTree, ACallerCanDriveAnInsertionLevelByLevel) {
  std::vector<dma> expected;
  for (int i = 0; i < 900; ++i) {
    // 37 and 500 have no common factor, so the 500 later rounds give each odd number below 1000
    // once. For i = 400, 14'800 % 500 is 300 and n is 601.
    const int n = i < 400 ? 2 * i : 2 * (i * 37 % 500) + 1;  // ascending, then in between
    expected.push_back(2 * n + 2);
    index_key key = numbered(n);
    // The depth is read anew for each key, as the previous insertion may have added a level. Work
    // starts at the deepest level and goes up towards level 0, the result of each call being the
    // mode of the next.
    int16_t level = ixcheck(db, index).value().levels - 1;
    for (int mode = put_insert; level >= 0; --level) {
      const put_result result = putkey(db, mode, key, index, level);
      ASSERT_FALSE(task.index_fault);
      if (result == put_result::done) break;
      mode = static_cast<int>(result);
    }
  }
  std::ranges::sort(expected);
  EXPECT_EQ(scan(index), expected);
  shown();
}

TEST_F(BTree, ADeleteAndStepLoopVisitsEveryRecord) {
  std::vector<dma> added, visited;
  for (int n = 0; n < 40; ++n) added.push_back(add(names, {join("K", 100 + n)}));
  other_station other(path);
  index_key key{};
  // The key names an element that has just been deleted, by this station or the other in turn, so
  // the step must find its place from the key's value.
  while (const dma address = ixstep(db, index, key, 1)) {
    visited.push_back(address);
    EXPECT_TRUE(visited.size() % 2 ? rcdel(db, rcredl(db, address))
                                   : other.ask("delete", address) == "1");
  }
  EXPECT_EQ(visited, added);
}

TEST_F(BTree, AScanEndsOnIdenticalElementsWhateverHappensInBetween) {
  for (int i = 0; i < 20; ++i) ixela(db, index, numbered(1));
  ixela(db, index, numbered(2));
  EXPECT_THAT(scan(index), SizeIs(21));
  std::vector<dma> visited;
  for (index_key key{}, other; const dma address = ixstep(db, index, key, 1);) {
    visited.push_back(address);
    // This search takes the index away from the scan's place. The next step has just the key to go
    // by and passes over the other 19 copies; returning to the first of them would repeat forever.
    ixbest(db, index, other = element("Z", 0));
  }
  EXPECT_THAT(visited, ElementsAre(4, 6));
}

TEST_F(BTree, AnotherStationsSplitDoesNotHideARecord) {
  std::vector<dma> added;
  for (int n = 0; n < 32; ++n) added.push_back(add(names, {join("K", 100 + n)}));
  const dma leaf = child(root, 0);
  other_station other(path);
  bool split = false;
  const fault_scope between([&](const system_call& call) {
    // The exchange lets the hook act on the first read of the leaf alone. "K110x" falls into that
    // full leaf, so inserting it forces a split while the search still relies on the root it read
    // before.
    if (call.what == system_call::read && call.position == leaf && !std::exchange(split, true)) {
      other.ask("put", added[31],
                "K110x");  // the front of the leaf moves out after we read the root
    }
    return 0;
  });
  index_key key = key_of("K103");
  EXPECT_EQ(ixexac(db, index, key), added[3]);
  EXPECT_TRUE(split);
}

TEST_F(BTree, AHalfWrittenChangeIsWaitedOutAndADeadStationsMarkCleared) {
  fill(3);
  test_clock clock;
  // Imitates a change under way: the top bit marks the count and the root is one element short.
  // The first wait completes it, and the search must then see number 2, whose address is 6.
  poke<uint32_t>(root + 4092, 0x80000004);
  poke<uint16_t>(root, 4 + 2 * 248);
  clock.on_wait = [&] {
    poke<uint16_t>(root, 4 + 3 * 248);
    poke<uint32_t>(root + 4092, 4);
  };
  index_key key = numbered(2);
  EXPECT_EQ(ixexac(db, index, key), 6);

  clock.on_wait = [] {};
  // Now nobody finishes the change. The search gives up waiting, clears the mark and moves the
  // count on from 5 to 6.
  poke<uint32_t>(root + 4092, 0x80000005);
  EXPECT_EQ(ixexac(db, index, key), 6);
  EXPECT_EQ(peek<uint32_t>(root + 4092), 6u);
}

TEST_F(BTree, FaultsAreToldApartFromNotFound) {
  fill(17);
  const auto expect_fault = [&](index_handle handle, const std::string& message) {
    index_key key = numbered(0);
    // Zero is also the answer for a key that is not there, so the fault flag is what tells the two
    // apart.
    EXPECT_EQ(ixbest(db, handle, key), 0);
    EXPECT_TRUE(task.index_fault);
    EXPECT_THAT(shown(), ElementsAre("2800000 " + message));
  };
  expect_fault(nullptr, "Index not open file=1");
  expect_fault(unique_buf(indexes::make_handle({})).get(), "Index doesn't exist file=1");
  {
    // Another task stalls in the middle of a search.
    std::atomic<int> stage = 0;
    const std::jthread stalled([&] {
      const fault_scope stall([&](const system_call&) {
        int first = 0;
        // The first system call of the scan announces the stall and waits while the stage is 1. At
        // stage 2 the exchange fails and the wait returns at once, so later calls run through.
        if (stage.compare_exchange_strong(first, 1)) stage.notify_all();
        stage.wait(1);
        return 0;
      });
      scan(index);
    });
    stage.wait(0);
    const test_clock clock;
    expect_fault(index, "Index is busy file=1");
    EXPECT_EQ(clock.elapsed_ms, 1000u);
    // Must come before the end of the block, where the thread is joined: it would otherwise wait
    // forever.
    stage = 2;
    stage.notify_all();
  }
  // The leaf is still in ascending order, but its last element no longer agrees with the copy in
  // the root.
  poke<char>(child(root, 0) + 4 + 15 * 248, 'Z');
  expect_fault(index, "Index sort error file=1");
  poke(root + 4 + 248, 9'000'000);
  expect_fault(index, "Can't read index block file=1, DMA=9000000, obxin() err");
}

TEST_F(BTree, AnIndexLockIsSeenByOtherOpensOfTheFile) {
  const os::unique_handle other(os::open(path, {.write = true}).file);
  // The lock's offset is ~root cut to 62 bits, and the kernel lists its first and last byte, equal
  // for a range of one byte.
  const uint64_t mapped = (uint64_t{1} << 62) - 1 - root;
  ASSERT_TRUE(ixlok(db, index));
  EXPECT_EQ(descriptor_of(index).flags, 0x20);
  EXPECT_THAT(read_whole_file(join("/proc/self/fdinfo/", get_hdl_number(db))),
              HasSubstr(join(" ", mapped, " ", mapped)));
  // Both handles belong to this process, so the refusal shows that the lock is held by the open
  // file and not by the process.
  EXPECT_FALSE(lock(other.get(), ~root, 1));
  ASSERT_TRUE(ixunlok(db, index));
  EXPECT_TRUE(lock(other.get(), ~root, 1));
}

using TemporaryIndexes = database_test;

TEST_F(TemporaryIndexes, LiveInAPrivateLibrary) {
  gbl().station.station_number = 7;
  for (int round = 0; round < 2; ++round) {
    make_tmpidx_lib();
    std::string header(4096, 'x');
    ASSERT_TRUE(obxin(23, 0, header.size(), header.data()));
    EXPECT_EQ(header, "\0\x10\0\0\0\0\0\0\0\x10"s + std::string(4086, '\0'));
    // The first block lies right behind the header in both rounds, so the second call starts with
    // an empty library.
    EXPECT_EQ(bktalc(23), 4096);
  }
  const std::filesystem::path library = gbl().slots[23].path;
  EXPECT_EQ(library.filename(), "TIX7.TIX");
  EXPECT_FALSE(std::filesystem::exists(library.parent_path())) << "others could reach it";

  const std::string before = read_whole_file(path);
  const index_handle index =
      indexes::temp_index_create({{segment_type::int32}, {segment_type::text, 4}});
  for (int32_t n = 0; n < 1000; ++n) {
    index_key entry{};
    // The numbers fall from 500 to -499 while the addresses rise from 1 to 1000. A scan in signed
    // order must therefore give the addresses descending.
    store_le(entry.data(), 500 - n);
    store_le<dma>(&entry[8], n + 1);
    ASSERT_TRUE(ixela(db, index, entry));
  }
  const std::vector<dma> data = scan(index);
  EXPECT_TRUE(data.size() == 1000 && std::ranges::is_sorted(data, std::greater{}));
  indexes::temp_index_free(index);
  EXPECT_TRUE(test_freechains(23));
  EXPECT_EQ(read_whole_file(path), before);
}

TEST_F(TemporaryIndexes, FallBackOnTheSecondDirectory) {
  // Refuses every place outside the test's directory, so the library can be made only after the
  // second directory is set.
  const fault_scope refused([&](const system_call& call) {
    return call.what == system_call::open_to_write && !call.path.starts_with(directory) ? EACCES
                                                                                        : 0;
  });
  make_tmpidx_lib();
  EXPECT_THAT(shown(),
              ElementsAre(EndsWith(
                  "TIX0.TIX\rwith error 13 (Permission denied)\rTemp index database (tixlib) could "
                  "not be created")));
  EXPECT_EQ(get_hdl_number(23), -1);
  gbl().station.second_directory = directory;
  make_tmpidx_lib();
  EXPECT_THAT(gbl().slots[23].path, StartsWith(directory));
}

}  // namespace
