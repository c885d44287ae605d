/*
 * Checks how space in the database file is handed out and taken back. The header holds the
 * allocated size, the mark up to which the file is used, and the heads of fifteen free chains,
 * sorted by block size. rcfre puts a block on the chain for its size, and dbalc takes from a chain
 * or, when that gives nothing or at_end is set, from the mark. The tests damage header or blocks
 * directly and expect dbalc to report it instead of handing out space that is in use.
 */
#include "record/space.h"

#include "record/multi_list.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"

namespace {

using namespace record;

struct Space : database_test {
  dma head(int chain) const { return peek(24 + 8 * chain); }
  dma mark() const { return peek(8); }

  // A record of this size at the mark, freed.
  dma freed_block(int32_t size) const {
    // Allocating with at_end set leaves the free chains alone, so a test can free blocks one by
    // one. dbalc does not fill the block in; the size at offset 0 has to be there for rcfre, and
    // 0x7770 stands in as the entry's address.
    const dma block = dbalc(db, true, size);
    poke<int32_t>(block, size);
    poke(block + 8, 0x7770);
    rcfre(db, block);
    return block;
  }
};

TEST_F(Space, BlocksComeFromTheMarkInEvenSizes) {
  EXPECT_EQ(dbalc(db, false, 25), 4096);
  // 25 bytes are rounded up to 26, hence 4122. The bucket takes 4096 more and brings the mark to
  // 8218.
  EXPECT_EQ(bktalc(db), 4122);
  EXPECT_EQ(dbalc(db, false, 0), 0);
  EXPECT_EQ(dbalc(db, false, 10'000'001), 0);
  EXPECT_EQ(dbalc(0, false, 32), 0);
  EXPECT_EQ(bktalc(9), 0);
  EXPECT_THAT(shown(), ElementsAre("800004 Invalid allocation request size",
                                   "800004 Invalid allocation request size",
                                   "800004 Database number (dbcur) is invalid",
                                   "800004 Database (dbcur) not set"));
  EXPECT_EQ(mark(), 8218);
}

TEST_F(Space, FreedRecordsJoinTheChainOfTheirSize) {
  const dma first = freed_block(33);
  EXPECT_EQ(first, 4096) << "the first block is a block like any other";
  EXPECT_EQ(peek<int32_t>(first), -1);
  // A freed size is rounded down, 33 to 32, so a block never claims a byte it does not have.
  EXPECT_EQ(peek<uint32_t>(first + 16), 32u);
  EXPECT_EQ(dmamlp(db, first), 0x7770);
  const dma second = freed_block(62);
  // The second free of a block must change nothing, or it would become its own successor. The 31
  // bytes freed next round down to 30, too few for a chain, so second stays the head.
  rcfre(db, second);
  freed_block(31);
  EXPECT_EQ(head(0), second);
  EXPECT_EQ(peek(second + 8), first);
  // The sizes fit chains whose smallest block doubles from 32: chain 1 starts at 64, chain 7 at
  // 4096, and chain 14 takes what is larger than chain 13 allows.
  for (const auto& [size, chain] : {std::pair{64, 1}, {4096, 7}, {524'286, 13}, {2'000'000, 14}}) {
    const dma block = freed_block(size);
    EXPECT_EQ(head(chain), block) << size;
  }
  EXPECT_TRUE(test_freechains(db));
  EXPECT_THAT(shown(), Each(StartsWith("800006 Expand database")));
  // The last block freed comes first. It is given whole, since the 30 bytes left of its 62 could
  // not stand as a free block.
  EXPECT_EQ(dbalc(db, false, 32), second);
  EXPECT_EQ(dbalc(db, false, 32), first);

  for (const dma bad : {0, 4094, 4097}) rcfre(db, bad);
  EXPECT_THAT(shown(), ElementsAre("2800000 Attempt to delete a record with zero DMA",
                                   "2800000 Attempt to delete a record within database header",
                                   "2800000 Attempt to delete a record with odd DMA"));
}

TEST_F(Space, AFreeBlockIsSplitTakenWholeOrPassedOver) {
  const dma split = freed_block(100);
  // The request is cut from the tail, so the remaining 60 bytes keep their address. They move from
  // chain 1 to chain 0 and lose the reference to an entry.
  EXPECT_EQ(dbalc(db, false, 40), split + 60);
  EXPECT_EQ(std::tuple(head(0), head(1), peek<uint32_t>(split + 16), peek(split + 24)),
            std::tuple(split, 0, 60u, 0));

  const dma whole = freed_block(90);
  // A request goes to the first chain whose smallest block is large enough. 65 bytes therefore
  // pass over the 90-byte block in chain 1 and come from the mark, and 60 bytes take that block
  // rather than the one of exactly 60 in chain 0.
  for (const auto& [at_end, size] : {std::pair{false, 65}, {true, 60}}) {
    const dma at_mark = mark();
    EXPECT_EQ(dbalc(db, at_end, size), at_mark);
  }
  EXPECT_EQ(dbalc(db, false, 60), whole);
  EXPECT_EQ(std::tuple(head(0), head(1)), std::tuple(split, 0));
}

TEST_F(Space, ADamagedChainIsReportedAndGivenUp) {
  const struct {
    int offset;  // in the block; -1 for the chain's head
    int32_t value;
    std::string allocating, testing = allocating;
  } cases[] = {
      {-1, 900'000, "Free record pointer above high water",
       "Record in free chain extends above high water"},
      {-1, 4094, "Free record pointer within header", "Free record within database header"},
      {-1, 4097, "Free record pointer odd"},
      {0, 64, "Invalid free record marker"},
      {16, 40, "Free record in wrong free chain"},
      {16, 900'000, "Record in free chain extends above high water"},
      {8, 4097, "Free record next pointer odd"},
      {8, 900'000, "Free record next pointer too high[1]"},
      {8, 2000, "Free record next pointer within header"},
  };
  for (const auto& [offset, value, allocating, testing] : cases) {
    const dma block = freed_block(64);
    // 32 is the head of chain 1, at 24 + 8. The test run only reports the damage, so the
    // allocation after it still meets it, empties the chain and goes on at the mark.
    poke<int32_t>(offset < 0 ? 32 : block + offset, value);
    EXPECT_FALSE(test_freechains(db));
    const dma at_mark = mark();
    EXPECT_EQ(dbalc(db, false, 64), at_mark);
    EXPECT_THAT(shown(), ElementsAre("2800000 " + testing, "2800000 " + allocating));
    EXPECT_EQ(head(1), 0);
  }
  const dma block = freed_block(64);
  poke(block + 8, block);
  EXPECT_FALSE(test_freechains(db));
  EXPECT_THAT(shown(), ElementsAre("2800000 Free chain runs in a circle"));
}

TEST_F(Space, TheFileGrowsAMegabyteAheadOfTheMark) {
  const auto set_sizes = [&](int64_t allocated, dma at) {
    os::set_length(get_hdl_number(db), allocated);
    poke(0, allocated);
    poke(8, at);
  };
  set_sizes(8'000'000, 6'951'420);
  // Leaves 1'048'578 bytes above the mark, just over a megabyte. The next call leaves exactly
  // 1'048'576, and that makes the file grow.
  dbalc(db, true, 2);
  EXPECT_EQ(peek(0), 8'000'000);
  dbalc(db, true, 2);
  EXPECT_THAT(shown(), ElementsAre("800006 Expand database, file=1\rOrig size=8000000, "
                                   "Hiwater=6951422, Add bytes=1048576, New size=9048576"));
  EXPECT_TRUE(same_size(db));

  for (const auto& [size, grown] :
       {std::pair{200'000'000, 224'999'936}, {2'000'000'000, 2'104'857'600}}) {
    set_sizes(size, size - 100);
    dbalc(db, true, 2);
    EXPECT_EQ(peek(0), grown);
  }
  shown();
}

TEST_F(Space, NoBlockIsGivenBeyondAFullDiskOrAMarkThatWentBack) {
  {
    const auto full = failing(system_call::allocate, ENOSPC);
    EXPECT_EQ(dbalc(db, true, 3'000'000), 0);
    EXPECT_THAT(shown(), ElementsAre(HasSubstr("Almost out of room"), HasSubstr("No room left")));
  }
  EXPECT_EQ(dbalc(db, true, 100), 4096);
  // The station remembers that it had brought the mark to 4196, so a lower one in the file is
  // refused.
  poke(8, 4096);
  EXPECT_EQ(dbalc(db, true, 100), 0);
  EXPECT_THAT(shown(), ElementsAre("800001 Database new high water is less than old (1), "
                                   "file=1\rNew hiwater=4096, Old hiwater=4196",
                                   "800001 Database new high water is less than old (2), "
                                   "file=1\rNew hiwater=4096, Old hiwater=4196"));
}

TEST_F(Space, AFreeBlockOverLiveDataIsRefusedWithNothingWritten) {
  const struct {
    const char* damage;
    bool grown;       // else the record is freed while its entry still leads to it
    int64_t request;  // served by the chain that the freed record went to
    std::string fault;
  } cases[] = {
      {"a free block grown over the next entry", true, 64, "Free record overlaps an MLE"},
      {"a free block grown over the next record", true, 40, "Free record overlaps a record"},
      {"a record freed while it is live", false, 40, "Free record is still in use"},
  };
  for (const auto& [damage, grown, request, fault] : cases) {
    SCOPED_TRACE(damage);
    const dma first = add(7, {std::string(100, 'a')});
    const dma second = add(7, {"second"});
    const dma block = data_of(first);
    const auto size = peek<int32_t>(block);
    if (grown) {
      rewrite(first, 1, std::string(300, 'b'));
      ASSERT_EQ(peek(block + size), first) << "the entry of the second record follows";
      // 126 bytes become 190 and now cover the 32-byte entry of the second record and the start of
      // its data. Cut from the tail, 64 bytes would begin at block + 126, right on that entry.
      poke<uint32_t>(block + 16, size + 64);
    } else {
      rcfre(db, block);
    }
    const std::string before = read_whole_file(path);
    EXPECT_EQ(dbalc(db, false, request), 0);
    EXPECT_THAT(shown(), ElementsAre(join("2800000 ", fault, ", file=1, DMA=", block)));
    EXPECT_TRUE(read_whole_file(path) == before) << "nothing is written";
    EXPECT_EQ(text_of(second), "second");
    for (int chain = 0; chain < 15; ++chain) poke(24 + 8 * chain, 0);  // for the next case
  }
}

TEST_F(Space, AMarkSetBackBelowLiveBlocksGivesNoSpace) {
  const dma record = add(7, {"kept"});
  poke(8, data_of(record));
  // Opening the file again makes the station forget the higher mark it knew, so the blocks
  // themselves have to show that the space is in use.
  obxclose(db);
  db = obxopen(path);
  const std::string before = read_whole_file(path);
  EXPECT_EQ(dbalc(db, true, 32), 0);
  EXPECT_THAT(shown(), ElementsAre(join("800001 Space above high water is in use, file=", db,
                                        ", Hiwater=", data_of(record))));
  EXPECT_TRUE(read_whole_file(path) == before) << "nothing is written";
  EXPECT_EQ(text_of(record), "kept");
}

TEST_F(Space, ThreadsNeverGetTheSameBlock) {
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int32_t round = 0; round < 200; ++round) {
        // The first word is the size that rcfre reads from the block. Thread and round number make
        // the contents differ, so a block given out twice shows up when it is read back.
        const int32_t written[] = {64, t, round, 0};
        int32_t read[4];
        const dma block = dbalc(db, false, 64);
        obxout(db, block, sizeof written, written);
        std::this_thread::yield();
        obxin(db, block, sizeof read, read);
        ASSERT_THAT(read, testing::ElementsAreArray(written));
        rcfre(db, block);
      }
    });
  }
  // Joins the threads before the chains are checked.
  threads.clear();
  EXPECT_TRUE(test_freechains(db));
  // At most four blocks are in use at a time, so the freed ones must serve the later rounds.
  EXPECT_LE(mark(), 4096 + 4 * 64);
}

}  // namespace
