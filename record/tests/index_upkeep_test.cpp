/*
 * Checks that writing and deleting records keeps the indexes in step with the data, both in normal
 * use and when an index, a record or a descriptor is damaged. The first fixture defines three
 * indexes over one file; its tests change records and then compare the keys, the stored text and
 * the messages. The second fills two indexes with seven names and runs wildcard searches over them
 * by calling idxwld until it returns 0. Messages collect until shown() takes them, so a check on
 * them belongs right after the step it concerns.
 */
#include "platform/index/index.h"
#include "platform/keyentry/keyentry.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

using namespace record;

struct IndexUpkeep : database_test {
  IndexUpkeep() { define_names({"ID;0;1,8,4,U", "Each;0;2,8,8,OE;0,12,2", "Words;0;3,8,8,K"}); }

  // The number at offset 4092 of an index's root grows by one for a key put in and by one for a
  // key taken out, so an equal value before and after a write shows that the index was left alone.
  std::vector<uint32_t> stamps() const {
    std::vector<uint32_t> all;
    for (int number : {1, 2, 3})
      all.push_back(peek<uint32_t>(descriptor_of(name_index(number)).root + 4092));
    return all;
  }
};

TEST_F(IndexUpkeep, OnlyTheKeysThatChangedAreTouched) {
  const dma address = add(names, {"a1", "x\xFFy\xFFz", "red top"});
  // One key comes from a1, three from the parts x, y and z, and two from the words RED and TOP.
  EXPECT_THAT(stamps(), ElementsAre(1, 3, 2));
  rewrite(address, 1, "A1");
  rewrite(address, 4, "not indexed");
  // Index 1 stores upper case, so a1 and A1 give the same key, and field 4 belongs to no index.
  EXPECT_THAT(stamps(), ElementsAre(1, 3, 2));
  rewrite(address, 1, "b2");
  // A1 went out and B2 came in, so the first number rises from 1 to 3.
  EXPECT_THAT(stamps(), ElementsAre(3, 3, 2));
  rewrite(address, 2, "x\xFFz");
  rewrite(address, 3, "red");
  EXPECT_THAT(keys_in(name_index(1)), ElementsAre("B2"));
  EXPECT_THAT(keys_in(name_index(2)), ElementsAre("x", "z"));
  EXPECT_THAT(keys_in(name_index(3)), ElementsAre("RED"));

  // The stored keys go, whatever has been done to the buffer since.
  buf_block* const edited = rcredl(db, address);
  field::fld_put(edited, 1, 1, "zz");
  EXPECT_TRUE(rcdel(db, edited));
  for (int number : {1, 2, 3}) EXPECT_THAT(scan(name_index(number)), IsEmpty());
}

TEST_F(IndexUpkeep, AFileThatIsNotStandardIsIndexedThroughItsDefinition) {
  const int crops = dbselect::define_file(db, "CROP", 0, texts{"Name;0;1,8,10"});
  const size_t in_use = basecore::buf_count();
  const dma wheat = add(crops, {"wheat"}), corn = add(crops, {"corn"});
  EXPECT_EQ(basecore::buf_count(), in_use);
  // The scan runs in key order, so corn comes before wheat although it was added later.
  EXPECT_THAT(scan(unique_buf(indexes::index_open(db, crops, 1)).get()), ElementsAre(corn, wheat));
}

TEST_F(IndexUpkeep, WritingToANewPlaceDoesNotDoubleTheKeys) {
  const dma address = add(names, {"a1"});
  const dma old_place = data_of(address);
  const flag_scope elsewhere(task, write_to_new_place);
  // The text stays the same but the data moves, so a second entry for the same key would show up
  // in the scan below.
  rewrite(address, 1, "a1");
  EXPECT_NE(data_of(address), old_place);
  EXPECT_THAT(scan(name_index(1)), ElementsAre(address));
}

TEST_F(IndexUpkeep, AWriteOverADamagedRecordTakesTheOldKeysFromItsReferenceCopy) {
  const dma address = add(names, {"OLD"});
  buf_block* const buffer = rcredl(db, address);
  // The buffer was read before this damage, so it still has the old values from which the key OLD
  // can be taken out.
  poke<int32_t>(data_of(address), 3);
  field::fld_put(buffer, 1, 1, "NEW");
  EXPECT_EQ(rcwrtd(db, buffer), address);
  EXPECT_THAT(shown(), ElementsAre("2800000 Can't read original record"));
  EXPECT_THAT(keys_in(name_index(1)), ElementsAre("NEW"));
}

TEST_F(IndexUpkeep, AMissingKeyFailsTheWriteAndTheDelete) {
  const dma address = add(names, {"AB"});
  // Takes the first key out of index 1 behind the record's back: a zeroed key stepped forward once
  // lands on it.
  const auto lose_key = [&] {
    index_key key{};
    ixstep(db, name_index(1), key, 1);
    ixeld(db, name_index(1), key, names, 1);
  };
  char address_bytes[8];
  // The reported key is AB padded to four bytes, followed by the record number in eight bytes,
  // lowest byte first. Only the two lowest bytes are printed here, so the expected text holds for
  // record numbers below 65536.
  std::snprintf(address_bytes, sizeof address_bytes, "%02x %02x", uint8_t(address),
                uint8_t(address >> 8));
  lose_key();
  EXPECT_EQ(rewrite(address, 1, "CD"), 0);
  EXPECT_THAT(shown(),
              ElementsAre("4 Can't delete index element - key not found (file 5, index 1)",
                          join("2 Key was:  41 42 00 00 ", address_bytes, " 00 00 00 00 00 00 ")));
  // The write reports failure, yet the new text and the new key stay: a missing old key does not
  // take the write back.
  EXPECT_EQ(text_of(address), "CD");
  EXPECT_THAT(keys_in(name_index(1)), ElementsAre("CD"));

  lose_key();
  const unique_buf buffer(rcredl(db, address));
  EXPECT_FALSE(rcdel(db, buffer.get()));
  EXPECT_THAT(shown(), SizeIs(2));
  // A failed delete leaves the buffer alive, and unique_buf still has to free it.
  EXPECT_TRUE(basecore::buf_valid(buffer.get()));
}

TEST_F(IndexUpkeep, AKeyThatCannotBeAddedTakesTheWriteBack) {
  const dma address = add(names, {"OLD", "", "old"});
  // Spoils only index 3, so the change to index 1 in the same write has to be undone when index 3
  // refuses its key.
  poke<uint16_t>(descriptor_of(name_index(3)).root, 4095);
  for (const char* word : {"new", "a longer one"}) {  // in place, and moved
    buf_block* const buffer = rcredl(db, address);
    field::fld_put(buffer, 1, 1, "NEW");
    field::fld_put(buffer, 3, 1, word);
    EXPECT_EQ(rcwrtd(db, buffer), 0);
    EXPECT_THAT(shown(), ElementsAre(HasSubstr("Offset err"), "2800000 Can't write record"));
    EXPECT_EQ(text_of(address), "OLD");
    EXPECT_THAT(keys_in(name_index(1)), ElementsAre("OLD"));
  }

  const dma sound_root = descriptor_of(name_index(1)).root;
  ASSERT_TRUE(dbselect::rebuild_indexes(db, names));
  // The rebuild leaves the root of the undamaged index where it was.
  EXPECT_EQ(descriptor_of(name_index(1)).root, sound_root);
  EXPECT_EQ(rewrite(address, 3, "new"), address);
  EXPECT_THAT(keys_in(name_index(3)), ElementsAre("NEW"));
}

// A shared handle whose keyword segment lies beyond its key, as random bytes would leave it.
TEST_F(IndexUpkeep, ADamagedDescriptorRefusesWritesAndBuildsAndWritesNothing) {
  const dma address = add(names, {"OLD", "", "red top"});
  const index_descriptor sound = descriptor_of(name_index(3));
  index_descriptor damaged = sound;
  damaged.key_length = 4;
  ixredefine(name_index(3), damaged);
  const std::string refusal =
      join("2800000 Index 3 of file ", names, " has a damaged descriptor: record ", address,
           " builds more keys than it can have");

  // Only field 1 changes, which index 3 does not cover, but the write is refused all the same.
  EXPECT_EQ(rewrite(address, 1, "NEW"), 0);
  EXPECT_THAT(shown(), Contains(refusal));
  EXPECT_EQ(add(names, {"ANOTHER"}), 0);
  EXPECT_THAT(shown(), Contains(HasSubstr("has a damaged descriptor")));
  EXPECT_FALSE(ixbuild(db, name_index(3)));
  EXPECT_THAT(shown(), ElementsAre(refusal));
  EXPECT_EQ(descriptor_of(name_index(3)).root, sound.root);

  ixredefine(name_index(3), sound);
  EXPECT_EQ(text_of(address), "OLD");
  EXPECT_THAT(keys_in(name_index(1)), ElementsAre("OLD"));
  EXPECT_THAT(keys_in(name_index(3)), ElementsAre("RED", "TOP"));
  // The refused add of ANOTHER must not be counted either. The file number is 5, so the count is
  // read at 3064 + 40 = 3104.
  EXPECT_EQ(peek(3064 + 8 * names), 1) << "one record";
  EXPECT_EQ(rewrite(address, 1, "NEW"), address);
}

TEST_F(IndexUpkeep, AStationThatIsOpenFollowsARebuiltIndex) {
  const dma address = add(names, {"OLD"});
  // Opened before the rebuild, so whatever this station remembers of the index dates from before
  // it.
  other_station other(path);
  poke<uint16_t>(descriptor_of(name_index(1)).root, 7);
  ASSERT_TRUE(dbselect::rebuild_indexes(db, names));
  EXPECT_EQ(other.ask("put", address, "NEW"), "1");
  EXPECT_THAT(keys_in(name_index(1)), ElementsAre("NEW"));
}

TEST_F(IndexUpkeep, TasksShareTheHandles) {
  std::vector<std::jthread> tasks;
  for (int t = 0; t < 4; ++t) {
    tasks.emplace_back([&, t] {
      for (int n = 0; n < 300; ++n) {
        // 7 and 300 have no common factor, so n * 7 % 300 takes each value from 0 to 299 once, out
        // of order. The task digit in front keeps the ids of the four tasks apart, and the
        // longest, such as 3299, just fills the four-byte key.
        const std::string id = join(t, n * 7 % 300);
        const dma address = add(names, {id});
        index_key key = key_of(id);
        ASSERT_EQ(ixexac(db, name_index(1), key), address);
        ixstep(db, name_index(1), key, -1);
      }
    });
  }
  // Destroying the threads joins them, so the count of 4 * 300 = 1200 is taken after the last add.
  tasks.clear();
  EXPECT_EQ(ixcheck(db, name_index(1)).value().elements, 1200u);
}

struct Wildcards : database_test {
  Wildcards() {
    define_names({"Name;0;1,8,12,U", "Kind and name;0;2,2,2;1,8,12,U"});
    for (const char* name : {"SLOAN", "SMART", "SMITH", "SMITHSON", "SMOTE", "SMYTH", "SNOW"}) {
      add(names, {name, name[2] == 'I' ? "63" : "256"});  // as key bytes "?\0" and "\0\1"
    }
  }

  texts matches(const std::string& pattern, int index = 1) {
    // The zeroed search leaves zero bytes after the copied pattern, which is copied without an end
    // mark. Patterns with zero bytes inside must come as std::string, since a plain literal would
    // be cut at the first one.
    wild_search search{};
    search.handle = name_index(index);
    std::ranges::copy(pattern, search.pattern);
    texts found;
    while (const dma address = idxwld(db, &search)) found.push_back(text_of(address));
    EXPECT_TRUE(search.finished);
    return found;
  }
};

TEST_F(Wildcards, Patterns) {
  // A pattern with a wildcard also accepts longer keys, hence SMITHSON here, while one without
  // must equal the whole key: SMIT finds nothing.
  EXPECT_THAT(matches("SM?TH"), ElementsAre("SMITH", "SMITHSON", "SMYTH"));
  EXPECT_THAT(matches("SMI*"), ElementsAre("SMITH", "SMITHSON"));
  EXPECT_THAT(matches("smith"), ElementsAre("SMITH"));
  EXPECT_THAT(matches("SMIT"), IsEmpty());
  EXPECT_THAT(matches("??O*"), ElementsAre("SLOAN", "SMOTE", "SNOW"));
  EXPECT_THAT(matches("*"), SizeIs(7));
  // The second byte decides: it is 0 for the value 63 and 1 for 256.
  EXPECT_THAT(matches("?\0*"s, 2), ElementsAre("SMITH", "SMITHSON"));
  EXPECT_THAT(matches("\0\1SM*"s, 2), ElementsAre("SMART", "SMOTE", "SMYTH"));
}

TEST_F(Wildcards, TheSearchEndsWithThePrefixUnlessToldToScanOn) {
  EXPECT_THAT(matches("SL*"), SizeIs(1));
  // The search stops at the first key past the prefix, and that key stays in wild_key. With the
  // flag set below it runs on to the last key, SNOW.
  EXPECT_EQ(text_in(task.wild_key), "SMART");
  task.flag_word_5.set(0x80);
  EXPECT_THAT(matches("SL*"), SizeIs(1));
  EXPECT_EQ(text_in(task.wild_key), "SNOW");
}

TEST_F(Wildcards, TheInterruptKeyEndsASearch) {
  const fault_scope user([](const system_call&) {
    keyentry::set_key_down(keyentry::key::escape, true);
    keyentry::set_key_down(keyentry::key::escape, false);
    return 0;
  });
  // The helper also expects the finished mark, so an interrupted search counts as finished, not as
  // one to resume.
  EXPECT_THAT(matches("*"), IsEmpty());
}

}  // namespace
