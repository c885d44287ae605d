/*
 * Checks how database files are created, found, opened, read, written and grown, and then the
 * plain file calls. The database fixture already has one database open in slot 1, so further
 * openings start at slot 2. System errors are produced by hooks that live for a scope, and the
 * messages shown are compared after each step, since a refusal must give the right reason and not
 * merely fail. Many tests also compare the file's bytes before and after, to prove that a refused
 * call changed nothing.
 */
#include <filesystem>

#include "record/locks.h"
#include "record/plain_files.h"
#include "record/space.h"
#include "tests/support/faults.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"
#include "tests/support/test_clock.h"

namespace {

using namespace record;
namespace fs = std::filesystem;

struct DatabaseFiles : database_test {
  // Creates the database together with the directories in its name, and leaves it closed.
  std::string make(std::string_view name) const {
    fs::create_directories(fs::path(path_of(name)).parent_path());
    create_database(path_of(name));
    return path_of(name);
  }
  static const std::string& path_in(int slot) { return gbl().slots[slot].path; }
  char bytes[4] = {'a', 'b', 'c', 'd'};
};

TEST_F(DatabaseFiles, ANewDatabaseHasTheHeaderOfTheFormat) {
  // Starts from zeros so that a stray byte anywhere in the header fails the comparison, not just a
  // wrong value in the known places.
  std::string expected(4096, '\0');
  const auto put = [&](size_t at, const std::string& part) {
    expected.replace(at, part.size(), part);
  };
  // The file's size, 0x200000, as the check of the whole file below confirms; at 8 stands the
  // high-water mark, 4096, right behind the header. The s suffix is needed because a plain literal
  // would end at its first zero byte.
  put(0, "\0\0\x20"s);
  put(8, "\0\x10"s);
  put(144, "\1\0\1"s);
  put(144 + 16,
      "\x22\0"
      "\1\0\x08\x40\x1E\0\0\0"
      "\xFE\xFF\2\0\2\0\0\0"
      "\xFA\xFF\2\0\2"s);
  put(328, "\1\0\2"s);
  put(328 + 16,
      "\6\0"
      "\xFE\xFF\2\0\2\0\0\0"
      "\xFC\xFF\2\0\2\0\0\0"
      "\xFA\xFF\2\0\2"s);
  put(522, "1.0(A)");
  const std::string file = read_whole_file(make("fresh.db"));
  EXPECT_EQ(file.substr(0, 4096), expected);
  EXPECT_EQ(file.size(), 0x200000u);

  // The path already has the fixture's database, which must not be replaced.
  EXPECT_FALSE(create_database(path));
  EXPECT_THAT(shown(), ElementsAre(join("4 CreateFile() failed for ", path, "\rwith error ", EEXIST,
                                        " (File exists)")));
}

TEST_F(DatabaseFiles, OnlyTheFirstOpenStampsTheFile) {
  // Zero means not yet stamped.
  poke<uint16_t>(532, 0);
  test_clock clock;
  // Moves the clock so that the low 16 bits of its ticks are 77. If they were 100, the cast gives
  // 65'513, and the sum 65'613 is 65'536 + 77.
  clock.elapsed_ms += static_cast<uint16_t>(77 - clock.ticks_ms());
  obxclose(obxopen(path));
  clock.elapsed_ms += 5;
  obxclose(obxopen(path));
  EXPECT_EQ(peek<uint16_t>(532), 77);
}

TEST_F(DatabaseFiles, ADamagedHeaderIsRefusedAndLeftAlone) {
  // Two blocks are enough for a sound file here, as the high-water mark of a new database is 4096.
  const std::string sound = read_whole_file(make("sound.db")).substr(0, 8192);
  // The first case ends inside the 4096 bytes of the header. The last turns the mark's bytes from
  // 0x1000 into 0x0100, or 256, which would lie within the header.
  const std::pair<std::string, const char*> cases[] = {
      {sound.substr(0, 1500), "its header is incomplete"},
      {std::string(sound).replace(522, 3, "9.9"), "its version is unknown"},
      {std::string(sound).replace(9, 1, "\1"), "its high-water mark is damaged"}};
  for (const auto& [contents, reason] : cases) {
    write_whole_file(path_of("bad.db"), contents);
    EXPECT_EQ(obxopen("bad.db"), 0);
    EXPECT_THAT(shown(),
                ElementsAre(join("4 ", path_of("bad.db"), " is not a usable database: ", reason)));
    EXPECT_EQ(read_whole_file(path_of("bad.db")), contents);
    // Slot 2 would have been the next one given out, so it must have been released after the
    // refusal.
    EXPECT_EQ(get_hdl_number(2), -1);
  }
}

TEST_F(DatabaseFiles, NamesAreFoundInTheConfiguredDirectories) {
  const std::string first = make("Mixed.Db"), second = make("second/only.db");
  make("second/Mixed.Db");
  gbl().station.second_directory = path_of("second");
  // Both directories hold this name; the first is preferred, and case does not matter.
  EXPECT_EQ(path_in(obxopen("MIXED.DB")), first);
  EXPECT_EQ(path_in(obxopen("only.db")), second);
  // Backslashes in a full path are accepted as separators.
  EXPECT_EQ(path_in(obxopen(directory + "\\second\\only.db")), second);
  EXPECT_EQ(field::fld_text(gbl().open_database_record, 1, 2), text::text_upper(first));

  // A name that is found nowhere gives 0 without a message, unlike a file that exists but fails to
  // open.
  EXPECT_EQ(obxopen("$grln$.lib"), 0);
  EXPECT_THAT(shown(), IsEmpty());
  // An error on the preferred copy must end the search. Going on to the second directory would
  // silently open a different database of the same name.
  const fault_scope flaky([&](const system_call& call) { return call.path == first ? EIO : 0; });
  EXPECT_EQ(obxopen("Mixed.Db"), 0) << "the other copy was opened";
  EXPECT_THAT(shown(), ElementsAre(join("4 CreateFile() failed for ", first, "\rwith error ", EIO,
                                        " (Input/output error)")));
}

TEST_F(DatabaseFiles, SlotsRunOutBeforeTheTemporaryLibrarys) {
  // The same file may be opened many times, each opening taking a slot of its own. Slot 23 is kept
  // for the temporary index library, so the 21 openings here use up the rest.
  for (int slot = 2; slot <= 22; ++slot) ASSERT_EQ(obxopen(path), slot);
  EXPECT_EQ(obxopen(path), 0);
  EXPECT_FALSE(obxclose(26));
  EXPECT_THAT(shown(), ElementsAre(StartsWith("4 Too many databases"),
                                   "800000 Invalid OMBRIX file handle in OBXCLOSE"));
  EXPECT_TRUE(obxclose(7));
  // The lowest free slot is given out again.
  EXPECT_EQ(obxopen(path), 7);
}

TEST_F(DatabaseFiles, LibrariesAreWrittenOnlyInMaintenanceAndWithAPermit) {
  const std::string library = make("corvanta.lib");
  const std::string before = read_whole_file(library);
  ASSERT_EQ(obxopen("CORVANTA.LIB"), 24);
  // The first opening of this library takes slot 24, a later one an ordinary slot, and the current
  // database stays 24.
  ASSERT_EQ(obxopen("corvanta.lib"), 2);
  EXPECT_EQ(dbselect::current_database(), 24);
  EXPECT_FALSE(os::is_writable(get_hdl_number(24)));
  EXPECT_FALSE(obxout(24, 5000, 4, bytes));
  EXPECT_FALSE(obxout(2, 5000, 4, bytes));
  EXPECT_EQ(obxexpand(24, 200'000), 0);
  // Outside maintenance the permit does not help, since the file itself was opened for reading;
  // the message differs accordingly.
  set_flag(task, library_write_once);
  EXPECT_FALSE(obxout(24, 5000, 4, bytes));
  EXPECT_THAT(shown(),
              ElementsAre("800004 Database number (handle) is invalid",
                          "800004 Attempt to write to .LIB file!\nFile=2, " + library,
                          "800005 Attempt to expand system library!\nFile=24, corvanta.lib",
                          "800005 Fatal attempt to write to .LIB file (read only)"));
  EXPECT_EQ(read_whole_file(library), before);

  // Maintenance has to be on when the library is opened, so it is closed and opened again.
  obxclose(24);
  gbl().station.maintenance = true;
  ASSERT_EQ(obxopen("CORVANTA.LIB"), 24);
  // The permit covers one write: the second, right after it, is refused.
  set_flag(task, library_write_once);
  EXPECT_TRUE(obxout(24, 5000, 4, bytes));
  EXPECT_FALSE(obxout(24, 5000, 4, bytes));
  EXPECT_THAT(shown(), SizeIs(1));
  // Here ".lib" appears within a directory's name, and the database is still opened for writing.
  EXPECT_TRUE(gbl().slots[obxopen(make("my.library/plain.db"))].writable);
}

// A database that the system will not open for writing is opened to be read; a write to it is
// refused at once with the system's reason, never taken for a library's or for damage.
TEST_F(DatabaseFiles, AFileOpenedReadOnlyRefusesWritesAtOnce) {
  obxclose(db);
  const std::string before = read_whole_file(path);
  {
    // The hook ends with this block. The refusals below thus come from the reason kept at the
    // opening, not from a new failure of the system.
    const auto read_only = failing(system_call::open_to_write, EACCES);
    ASSERT_EQ(obxopen(path), 1);
  }
  EXPECT_EQ(write_refusal(1), EACCES);
  EXPECT_FALSE(obxout(1, 5000, 4, bytes));
  EXPECT_EQ(obxexpand(1, 200'000), 0);
  EXPECT_THAT(shown(), ElementsAre("800004 " + path + " cannot be written: Permission denied",
                                   "800004 " + path + " cannot be written: Permission denied"));
  EXPECT_EQ(read_whole_file(path), before);
  obxclose(1);
  EXPECT_EQ(obxopen(path, access::read_only), 1);
  // Zero, because the system refused nothing; the caller chose this access.
  EXPECT_EQ(write_refusal(1), 0) << "read-only as asked";
}

// A file that ends before its high-water mark has lost what lay there: its opening says so.
TEST_F(DatabaseFiles, AFileCutShortIsToldAsDamagedWhenOpened) {
  ASSERT_NE(dbalc(db, true, 2000), 0);  // the mark moves 2000 bytes past the header
  obxclose(db);
  const int64_t mark = peek(8);
  ASSERT_EQ(mark, 4096 + 2000);
  {
    const os::unique_handle file(os::open(path, {.write = true}).file);
    // 5000 lies past the header but before the mark at 6096, so the header is whole and just the
    // data behind it is cut.
    ASSERT_TRUE(os::set_length(file.get(), 5000));
  }
  // The database still opens, so that what is left can be read; the damage is told in a message.
  EXPECT_NE(obxopen(path, access::read_only), 0);
  EXPECT_THAT(shown(),
              ElementsAre(join("2800000 ", path,
                               " is damaged: it ends at 5000, before its high-water mark ", mark)));
}

TEST_F(DatabaseFiles, ADirectoryIsNoDatabase) {
  const std::string folder = path_of("folder.db");
  fs::create_directory(folder);
  // Linux opens a directory for reading without complaint and gives EISDIR just for writing, so
  // the read-only opening has to find this out for itself. Both must end in the same message.
  EXPECT_EQ(obxopen(folder, access::read_only), 0);
  EXPECT_EQ(obxopen(folder), 0);
  EXPECT_THAT(shown(), ElementsAre(join("4 CreateFile() failed for ", folder, "\rwith error ",
                                        EISDIR, " (Is a directory)"),
                                   join("4 CreateFile() failed for ", folder, "\rwith error ",
                                        EISDIR, " (Is a directory)")));
}

TEST_F(DatabaseFiles, TransfersAreGuarded) {
  // The limits are tested one step beyond: 16'000'000'000 is still a valid position, and 4095 is
  // the header's last byte. Slots 0 and 26 lie outside the range, while 20 is within it but not
  // open.
  const struct {
    bool write;
    int db;
    int64_t position;
    const char* message;
  } cases[] = {
      {false, 0, 0, "800004 Database number (handle) is invalid"},
      {false, 26, 0, "800004 Database number (handle) is invalid"},
      {false, 1, 16'000'000'001,
       "800004 Attempt to read from position greater than 16 GBytes, file=1"},
      {false, 1, -2, "800004 Attempt to read from negative file position, file=1"},
      {true, 0, 5000, "800004 Database number (handle) is invalid"},
      {true, 20, 5000, "800004 Database is not open.\nFile=20, "},
      {true, 1, 16'000'000'001, "800004 Attempt to write to position greater than 16 GBytes"},
      {true, 1, -2, "800004 Attempt to write to negative file position"},
      {true, 1, 4095, "a00006 Unauhorized attempt to write to database header"},
  };
  const std::string before = read_whole_file(path);
  for (const auto& [write, slot, position, message] : cases) {
    EXPECT_FALSE(write ? obxout(slot, position, 4, bytes)
                       : obxin(slot, position, 4, bytes) != nullptr);
    EXPECT_THAT(shown(), ElementsAre(StartsWith(message)));
  }
  EXPECT_EQ(read_whole_file(path), before);
}

TEST_F(DatabaseFiles, TheHeaderPermitServesOneWrite) {
  // The permit is used up by the first write, so the second fails and "ok" stays in the file.
  task.flag_word_9.set(0x100);
  EXPECT_TRUE(obxout(db, 532, 2, "ok"));
  EXPECT_FALSE(obxout(db, 532, 2, "no"));
  EXPECT_THAT(shown(), SizeIs(1));
  EXPECT_EQ(peek_bytes(532, 2), "ok");
}

TEST_F(DatabaseFiles, PositionsAreSixtyFourBitAndTheEndGivesZeros) {
  // The position needs more than 32 bits, so one cut short anywhere would reach the wrong place.
  ASSERT_TRUE(obxout(db, 16'000'000'000, 4, "wxyz"));
  EXPECT_EQ(obxin(db, 16'000'000'000, 4, bytes), bytes);
  EXPECT_EQ(std::string(bytes, 4), "wxyz");
  EXPECT_EQ(gbl().slots[db].file_position, 16'000'000'004);
  char longer[8] = "stale";
  // Four of the eight bytes exist, yet the read fails as a whole and clears the buffer. A caller
  // that ignores the result then sees zeros, not a mixture with "stale".
  EXPECT_EQ(obxin(db, 16'000'000'000, 8, longer), nullptr);
  EXPECT_EQ(std::string(longer, 8), std::string(8, '\0'));
}

TEST_F(DatabaseFiles, ALostConnectionIsReopenedTwiceAndKeepsItsLocks) {
  rcdlok(db, 5000);
  for (const auto kind : {system_call::read, system_call::write}) {
    // Two failures are overcome by two reopenings and a third try. With failures left over, the
    // next transfer also reopens twice and then gives up, which makes four openings in all.
    int failures = 2, opens = 0;
    const fault_scope faults([&](const system_call& call) {
      opens += call.what == system_call::open_to_write;
      return call.what == kind && failures-- > 0 ? EIO : 0;
    });
    const auto transfer = [&] {
      return kind == system_call::read ? obxin(db, 5000, 4, bytes) != nullptr
                                       : obxout(db, 5000, 4, "data");
    };
    EXPECT_TRUE(transfer());
    failures = 100;
    EXPECT_FALSE(transfer());
    EXPECT_EQ(opens, 4);
  }
  // One message for each kind of transfer: those that succeeded after reopening said nothing.
  EXPECT_THAT(
      shown(),
      ElementsAre(
          AllOf(StartsWith("800004 Read error\r" + path + "\rFile=1, Bytes read=0, File handle="),
                EndsWith(
                    "\rFile pointer=5000, File size=2097152, Read error=5, Network connection OK")),
          "800004 Error writing record\r" + path +
              "\rFile=1, File pointer=5000 Error=5, Network connection OK"));
  // Closing a handle drops its locks, so the lock on 5000 has to be taken again on every new one.
  // Another process still sees it after all the reopenings.
  EXPECT_EQ(other_station(path).ask("is_locked", 5000), "1");
}

TEST_F(DatabaseFiles, AFileThatIsGoneStopsTheRun) {
  // An open file stays readable on Linux after its name is removed, so a failing read is needed to
  // bring about the reopening, which then finds no file.
  fs::remove(path);
  {
    const auto broken = failing(system_call::read, EIO);
    EXPECT_EQ(obxin(db, 5000, 4, bytes), nullptr);
  }
  EXPECT_EQ(std::string(bytes, 4), std::string(4, '\0'));
  EXPECT_EQ(gbl().run_state, 1);
  // The hook is gone by now; the write fails because the slot was left without an open file.
  EXPECT_FALSE(obxout(db, 5000, 4, bytes));
  EXPECT_THAT(shown(), ElementsAre("4 reopen_file() failed for " + path +
                                       "\rwith error 2 (No such file or directory)\r\rVexil can't "
                                       "continue. Press [Enter] to "
                                       "exit now.",
                                   StartsWith("800004 Read error"), HasSubstr("not open")));
}

TEST_F(DatabaseFiles, GrowthIsRoundedAndHalvedOnAFullDrive) {
  const test_clock clock;
  constexpr int64_t start = 2'097'152;
  EXPECT_TRUE(same_size(db));
  // Too small a growth: the size stays as it was.
  EXPECT_EQ(obxexpand(db, 50'000), start);
  EXPECT_THAT(shown(), ElementsAre("800004 Error expanding database 1, test.db"));
  // Growth is rounded down to whole blocks of 4096: 103'000 becomes 25 of them, 102'400.
  EXPECT_EQ(obxexpand(db, 103'000), start + 102'400);
  EXPECT_FALSE(same_size(db));

  int64_t room = 800'000;
  const fault_scope full([&](const system_call& call) {
    return call.what == system_call::allocate && call.size > room ? ENOSPC : 0;
  });
  // 3'000'000 and its half do not fit into the 800'000 left. A quarter, 750'000, does, and gives
  // 183 blocks, or 749'568.
  EXPECT_EQ(obxexpand(db, 3'000'000), start + 102'400 + 749'568);
  // Halving would have to go far below the 50'000 refused above before a size fitted, so nothing
  // is added.
  room = 10'000;
  EXPECT_EQ(obxexpand(db, 3'000'000), start + 102'400 + 749'568);
  EXPECT_THAT(
      shown(),
      AllOf(SizeIs(2), Each("800004 Almost out of room on server drive!\n!!!MAKE MORE SPACE!!!")));
  EXPECT_TRUE(task.flag_word_1.has(0x4000));
}

using PlainFiles = task_test;

TEST_F(PlainFiles, ModesNeverGiveMoreAccessThanAsked) {
  const auto can_write = [&](const char* name, unsigned mode) {
    const os::unique_handle file(open_file(path_of(name), mode));
    EXPECT_TRUE(file) << name;
    // Tries an actual write, since the handle alone does not show what access was given. A
    // successful one replaces the file's first byte with "x".
    return write_file(file.get(), "x", 1) == 1;
  };
  write_whole_file(path_of("a.txt"), "text");
  write_whole_file(path_of("b.Lib"), "text");
  // Finds "a.txt" in spite of the case and turns "text" into "xext", the one change this file may
  // undergo in the test.
  EXPECT_TRUE(can_write("A.TXT", 0));
  EXPECT_FALSE(can_write("a.txt", 0x2));
  EXPECT_FALSE(can_write("b.lib", 0));
  // This mode would empty the file, so a library must be refused before anything is done to it.
  EXPECT_EQ(open_file(path_of("b.lib"), 0x4), -1);
  EXPECT_EQ(read_whole_file(path_of("b.Lib")), "text");
  EXPECT_EQ(open_file(path_of("missing"), 0), -1);
  {
    // When writing is denied the file is opened for reading instead. The reverse below is not
    // allowed: a caller who asked to read gets no handle for writing.
    const auto read_only = failing(system_call::open_to_write, EACCES);
    EXPECT_FALSE(can_write("a.txt", 0));
  }
  {
    const auto write_only = failing(system_call::open_to_read, EACCES);
    EXPECT_EQ(open_file(path_of("a.txt"), 0x2), -1);
  }
  const os::unique_handle alone(open_file(path_of("a.txt"), 0x20));
  // The file is held exclusively, so the refusal has to come before the emptying; the contents
  // below prove it.
  EXPECT_EQ(open_file(path_of("a.txt"), 0x4), -1);
  EXPECT_EQ(read_whole_file(path_of("a.txt")), "xext");
}

TEST_F(PlainFiles, ReadWriteSeekTruncateAndDelete) {
  write_whole_file(path_of("f"), "old contents");
  // 0x4 empties the existing file, as the seek from the end below shows, and 0x40 has it deleted
  // with its last handle.
  const os::handle file = open_file(path_of("f"), 0x4 | 0x40);
  EXPECT_EQ(write_file(file, "abcdef", 6), 6u);
  // From the end: 6 - 4 is 2. The next seek goes from the current position, 2 + 1.
  EXPECT_EQ(lseek_file(file, -4, 2), 2);
  EXPECT_EQ(lseek_file(file, 1, 1), 3);
  // The copy shares the position and outlives the original: it reads on from 3 and gets the last
  // three bytes, although seven were asked for.
  const os::handle copy = dup_file(file);
  EXPECT_TRUE(close_handle(file));
  char bytes[8] = {};
  EXPECT_EQ(read_file(copy, bytes, 7), 3u);
  EXPECT_STREQ(bytes, "def");
  // Empties the file whatever the position, which stands at 6 after the read.
  EXPECT_TRUE(truncate_file(copy));
  EXPECT_EQ(fs::file_size(path_of("f")), 0u);
  close_handle(copy);
  EXPECT_FALSE(delete_file(path_of("f"))) << "it goes with its last handle";
  EXPECT_EQ(dup_file(copy), 0);
}

TEST_F(PlainFiles, TheSearchMatchesWithoutRegardToCase) {
  for (const char* name : {"a.BMP", "b.bmp", "c[1].txt", "README"})
    write_whole_file(path_of(name), "");
  // "*.*" also takes a name without a dot, and brackets are ordinary characters, not a set. Names
  // come in byte order, capitals first.
  const std::pair<const char*, texts> cases[] = {{"*.*", {"README", "a.BMP", "b.bmp", "c[1].txt"}},
                                                 {"?.bmp", {"a.BMP", "b.bmp"}},
                                                 {"c[1].*", {"c[1].txt"}},
                                                 {"*.jpg", {}}};
  for (const auto& [pattern, expected] : cases) {
    texts found;
    std::string name = "stale";
    // A search that finds nothing must clear the name: "stale" would otherwise enter the loop as a
    // match.
    EXPECT_EQ(find_file(path_of(pattern), name), expected.empty() ? -1 : 0);
    for (; !name.empty(); next_file(name)) found.push_back(name);
    EXPECT_EQ(found, expected) << pattern;
  }
}

}  // namespace
