/*
 * Checks how file names and numbers resolve in a database's dictionary, how definitions missing
 * there are copied from library databases, and how a database of an older version is upgraded on
 * opening. The fixture first makes a library beside the test database, so a failed lookup there
 * can still find its definition. Expected messages are read with `shown()`, which also empties the
 * list, so each check sees just what came after the one before.
 */
#include "record/dictionary.h"

#include <filesystem>

#include "platform/index/index.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/test_clock.h"

namespace {

using namespace record;
using dbselect::define_file;
using field::fld_text;

struct Dictionary : database_test {
  Dictionary() {
    make_library("corvanta.lib", {{"CROP", "Standard;0;1,8,10"}, {"NAME", "ID;0;1,8,20"}});
  }

  // Its files get the numbers 40, 41, ...
  void make_library(const char* name,
                    std::vector<std::pair<const char*, std::string>> files) const {
    // The library is built under a scratch name and renamed after it is closed, so a test can make
    // a second one the same way.
    create_database(path_of("new.db"));
    const int library = obxopen("new.db");
    int number = 40;
    for (const auto& [file, index] : files) define_file(library, file, number++, texts{index});
    obxclose(library);
    std::filesystem::rename(path_of("new.db"), path_of(name));
  }
  std::string first_index_of(const char* name) const {
    return fld_text(unique_buf(deffil(db, name)).get(), 11, 1);
  }
};

TEST_F(Dictionary, NamesAndNumbersResolveBothWays) {
  const std::string long_name = "A_NAME_OF_THIRTY_FIVE_CHARACTERS_XY";
  ASSERT_EQ(define_file(db, "Pest", 7, {}), 7);
  // Number 7 already belongs to PEST, so the file gets the free number 2 instead of the one asked
  // for.
  ASSERT_EQ(define_file(db, long_name, 7, {}), 2);
  EXPECT_EQ(dadfil(db, "  pest "), 7);
  // Just the first 30 characters count in a lookup: another ending after them still finds file 2.
  EXPECT_EQ(dadfil(db, long_name.substr(0, 30) + "OTHER"), 2);
  uint16_t number = 0;
  EXPECT_EQ(fld_text(unique_buf(dadfilEX(db, "pest", &number)).get(), 1, 1), "PEST");
  EXPECT_EQ(number, 7);

  const dma pest = add(7, {"aphid"});
  EXPECT_EQ(dadname(db, 2), long_name);
  EXPECT_EQ(dadname(db, pest, true), "PEST");
  EXPECT_EQ(dadname(db, 0) + dadname(db, 3), "");

  const test_clock clock;
  // The record is of file 7 but is read as one of file 2, so no buffer comes back.
  EXPECT_EQ(rcredf(db, pest, 2), nullptr);
  EXPECT_THAT(shown(), Contains(join("2800000 File mismatch (was: PEST, should be: ", long_name,
                                     ")file: ", long_name, ", mldma: ", pest, " db=1")));
  EXPECT_EQ(dadfil(db, "pes"), 0);
  EXPECT_THAT(shown(), ElementsAre("4 Can't read PES file definition"));
}

TEST_F(Dictionary, AMissingDefinitionIsCopiedOnFirstUse) {
  EXPECT_EQ(deffil(db, "name"), nullptr);
  // With this bit set a lookup leaves the library alone. `deffil` above did not copy NAME either,
  // so the definition is still missing when the bit is cleared.
  gbl().run_flags.set(0x4);
  EXPECT_EQ(dadfil(db, "name"), 0);
  gbl().run_flags.clear(0x4);
  EXPECT_THAT(shown(), ElementsAre("4 Can't read NAME file definition"));

  // The record occupies number 40 without a definition. CROP must not take it over, so it becomes
  // file 2, while NAME keeps its library number 41.
  add(40, {"a record that has the library's number for CROP"});
  EXPECT_EQ(dadfil(db, "name"), 41);
  EXPECT_EQ(dadfil(db, "crop"), 2);
  // Copying opens the library, and the current database must be the caller's again afterwards.
  EXPECT_EQ(dbselect::current_database(), db);
  const dma address = add(41, {"C100"});
  EXPECT_THAT(scan(name_index(1)), ElementsAre(address));
}

TEST_F(Dictionary, TheEditionsLibraryComesFirstWhenTheEditionIsActive) {
  make_library("$GRLN$.LIB", {{"CROP", "Edition;0;1,8,12"}, {"VARIETY", "Edition;0;1,8,12"}});
  EXPECT_EQ(dadfil(db, "variety"), 0);
  EXPECT_THAT(shown(), SizeIs(1));
  gbl().station.seed_edition = true;
  EXPECT_EQ(dadfil(db, "crop"), 40);
  // The edition has no NAME, so the other library supplies it. Its number 41 is VARIETY's in the
  // edition, but VARIETY was never copied and 41 is free.
  EXPECT_EQ(dadfil(db, "name"), 41);
  EXPECT_THAT(first_index_of("crop"), StartsWith("Edition;"));
  EXPECT_THAT(first_index_of("name"), StartsWith("ID;"));
}

TEST_F(Dictionary, AKeyThatIsTooLongIsRefusedWhenItIsDefined) {
  // The segments add up to 200 + 41 = 241 bytes, one more than a key may have. Nothing is stored,
  // so number 9 stays without a name.
  EXPECT_EQ(define_file(db, "WIDE", 9, texts{"Wide;0;1,8,200;2,8,41"}), 0);
  EXPECT_THAT(shown(),
              ElementsAre("4 Index 1 of WIDE is refused: its key is longer than 240 bytes"));
  EXPECT_EQ(dadname(db, 9), "");
}

TEST_F(Dictionary, ADictionaryMadeByAnotherStationIsFound) {
  // This handle is opened before the definition exists, yet a write through it must still enter
  // the key in the index.
  const int earlier = dbselect::open_database(path);
  define_names({"ID;0;1,8,20"});
  buf_block* const buffer = rcalc(earlier, names);
  const dma address = rcwrtd(earlier, buffer);
  EXPECT_THAT(scan(name_index(1)), ElementsAre(address));
}

struct OldDatabase : Dictionary {
  // Definitions and records without any index, under the old version text.
  OldDatabase() {
    // Added while file 9 has no definition, so neither record gets an index key.
    wheat = add(9, {"wheat"});
    corn = add(9, {"corn"});
    buf_block* const defined = rcalc(db, 1);
    field::fld_put(defined, 1, 1, "CROP");
    field::fld_put(defined, 11, 0, "Name;0;1,8,10\xFFLetter;4096;1,8,1");  // a root that is none
    field::fld_put_num(defined, -2, 2, 2);
    field::fld_put_num(defined, -6, 2, 9);
    rcwrtd(db, defined);
    // The file is closed before its bytes are changed, and the next opening reads them afresh.
    obxclose(db);
    poke_bytes(144, std::string(368, '\0'));
    poke_bytes(522, "VER C/S0");
  }
  dma wheat, corn;
};

TEST_F(OldDatabase, IsUpgradedWhenItIsOpened) {
  ASSERT_EQ(obxopen(path), db);
  // The new text is shorter than the old one; the zeros show that nothing of the old is left
  // behind it.
  EXPECT_EQ(peek_bytes(522, 10), "1.0(A)\0\0\0\0"s);
  EXPECT_EQ(std::tuple(dadfil(db, "crop"), dadname(db, 9)), std::tuple(9, "CROP"));
  for (int number : {1, 2}) {
    // Wheat was added first, so this order can come just from rebuilt keys.
    EXPECT_THAT(scan(unique_buf(indexes::index_open(db, 9, number)).get()),
                ElementsAre(corn, wheat));
  }
  EXPECT_EQ(text_of(wheat), "wheat");
}

TEST_F(OldDatabase, StaysOldUntilAnUpgradeSucceeds) {
  const std::string refusal = "4 " + path + " is of version VER C/S0 and could not be upgraded";
  EXPECT_EQ(obxopen(path, access::read_only), 0);
  EXPECT_THAT(shown(), ElementsAre(refusal));
  {
    int writes = 0;
    // The first 12 writes succeed and each later one finds the disk full, which stops the upgrade
    // midway.
    const fault_scope full([&](const system_call& call) {
      return call.what == system_call::write && ++writes > 12 ? ENOSPC : 0;
    });
    EXPECT_EQ(obxopen(path), 0);
  }
  EXPECT_THAT(shown(), Contains(refusal));
  // The old version text must outlast a failed upgrade, because it makes the next opening try
  // again.
  EXPECT_EQ(peek_bytes(522, 8), "VER C/S0");
  ASSERT_EQ(obxopen(path), db);
  EXPECT_THAT(scan(unique_buf(indexes::index_open(db, 9, 1)).get()), ElementsAre(corn, wheat));
}

}  // namespace
