/*
 * Checks how stored printer profiles and station settings become the printer list that selections
 * work on. Free functions for type bits, session suffixes and ids are tested first on plain
 * values. The fixture tests then store profiles in the database, build or sort the list, and read
 * it back entry by entry through the shared global state. Station settings decide which profiles
 * are listed and which one is the default.
 */
#include "platform/acctutil/acctutil.h"
#include "platform/printout/directory.h"
#include "platform/string/compare.h"
#include "printer_fixture.h"
#include "printers/select_lock.h"
#include "screen/task/work_space.h"

using namespace printers;
namespace lf = list_field;
namespace pf = profile_field;

namespace {

class Profiles : public printer_test {};

TEST(PrinterTypes, MapNumbersToBits) {
  const std::pair<int, uint32_t> cases[] = {
      {2, 0x8000},     {3, 0x10000},    {4, 0x20000},  {5, 0x80000},    {6, 0x100000},
      {7, 0x200000},   {8, 0x400000},   {9, 0x800000}, {10, 0x1000000}, {11, 0x80000},
      {12, 0x2000000}, {13, 0x4000000}, {1, 0x100},    {14, 0x100},     {-3, 0x100}};
  // Types 5 and 11 share one bit, so the mapping cannot be reversed. Numbers outside 2 to 13,
  // negative ones included, fall to 0x100.
  for (const auto& [type, bit] : cases) EXPECT_EQ(type_bit(type), bit) << type;
}

TEST(SessionSuffixes, AreCutWithoutRegardToCase) {
  const std::tuple<std::string, bool, std::string> cases[] = {
      {"Laser (from HOST) in session 4", false, "Laser"},
      {"Laser in Session 4", false, "Laser"},
      {"Laser in session", false, "Laser in session"},
      {"Laser in session", true, "Laser"},
      {"Laser/Session 2", false, "Laser"},
      {"Laser (Redirected 3)", false, "Laser"},
      {"Plain", true, "Plain"}};
  // The flag matters only for a bare "in session" with no number after it: that is cut when the
  // flag is true and kept when it is false.
  for (const auto& [name, selection, cut] : cases) {
    EXPECT_EQ(cut_session_suffix(name, selection), cut) << name;
  }
}

TEST(ProfileIds, HashTheUserAndTheTime) {
  EXPECT_EQ(text::text_hash(""), 2166136261u);
  EXPECT_EQ(text::text_hash("a"), 0xE40C292Cu);
  EXPECT_EQ(new_profile_id("ANN", 1000), new_profile_id("ANN", 1000)) << "same second, same id";
  EXPECT_NE(new_profile_id("ANN", 1000), new_profile_id("BOB", 1000));
  // Only the low 32 bits of the time count: 0x100000005 adds 5 to the hash, and the sum is taken
  // as a signed 32-bit id.
  EXPECT_EQ(new_profile_id("ANN", 0x100000005), static_cast<int32_t>(text::text_hash("ANN") + 5));
}

TEST_F(Profiles, ANewIdAlreadyHeldIsRaisedUntilFree) {
  store_profiles({{{pf::printer, "PDF"}, {pf::id, "41"}}, {{pf::printer, "PDF"}, {pf::id, "42"}}});
  const unique_buf record(record::rcone(db, printers::printer_profiles_record));
  // 41 and 42 are both held, so the search has to step twice; 7 is free and comes back unchanged.
  EXPECT_EQ(unique_profile_id(record.get(), 41), 43);
  EXPECT_EQ(unique_profile_id(record.get(), 7), 7);
  EXPECT_EQ(unique_profile_id(record.get(), 0), 1) << "0 is no id";
}

TEST_F(Profiles, SortingIsDescendingAndStableAndDropsThreeFields) {
  set_list({{{lf::listed_name, "Beta"}, {lf::description, "first beta"}, {lf::spec_2, "x"}},
            {{lf::listed_name, "Alpha"}, {lf::unused, "y"}, {lf::id, "7"}},
            {{lf::listed_name, "Gamma"}, {lf::spec_3, "z"}, {lf::cached_dc, "0"}},
            {{lf::listed_name, "Beta"}, {lf::description, "second beta"}}});
  // Cleared first, so that the 1 read afterwards can only come from the sort.
  gbl().printer_list_sorted = 0;
  sort_printer_list();
  EXPECT_EQ(gbl().printer_list_sorted, 1);
  texts names, descriptions;
  for (int k = 1; k <= 4; ++k) {
    names.push_back(list(k, lf::listed_name));
    descriptions.push_back(list(k, lf::description));
    // The joined text is empty only when all three fields are, so one check covers them.
    EXPECT_EQ(list(k, lf::spec_2) + list(k, lf::spec_3) + list(k, lf::unused), "");
  }
  EXPECT_THAT(names, ElementsAre("Gamma", "Beta", "Beta", "Alpha"));
  EXPECT_THAT(descriptions, ElementsAre("", "first beta", "second beta", ""));
  EXPECT_EQ(list(4, lf::id), "7");
  EXPECT_EQ(list(1, lf::cached_dc), "0");
}

TEST_F(Profiles, ShowAllListsEveryProfileAndMarksThoseNotHere) {
  store_profiles({{{pf::printer, "PDF"},
                   {pf::description, "Office"},
                   {pf::id, "5"},
                   {pf::attributes, "256"},
                   {pf::bottom, "30"},
                   {pf::quality, "4"}},
                  {{pf::printer, "Elsewhere"},
                   {pf::description, "Remote"},
                   {pf::id, "6"},
                   {pf::station, "S2"}}});
  // The stored attributes have the default bit, 256, on profile 5, while the default id names
  // profile 6. The list must move the bit: entry 1 reads 0 and entry 2 reads 256.
  gbl().default_profile_id = 6;
  build_show_all_list(db);
  EXPECT_THAT(shown(), ElementsAre(StartsWith("44 You have checked the Show All Printers")));
  // Sorted: "PDF" before "Elsewhere".
  EXPECT_EQ(list(1, lf::listed_name), "PDF");
  EXPECT_EQ(list(1, lf::present), "1");
  EXPECT_EQ(list(1, lf::attributes), "0") << "the default bit follows the default id";
  EXPECT_EQ(list(1, lf::bottom), "30");
  EXPECT_EQ(list(1, lf::quality), "4");
  EXPECT_EQ(list(2, lf::listed_name), "Elsewhere");
  EXPECT_EQ(list(2, lf::present), "0");
  EXPECT_EQ(list(2, lf::attributes), "256");
  EXPECT_EQ(list(2, lf::station), "S2");
  build_show_all_list(db);
  EXPECT_THAT(shown(), IsEmpty()) << "the notice comes once a process";
}

TEST_F(Profiles, TheDirectoryListsThisStationsUnhiddenProfilesThenPlainPrinters) {
  printers->add(office_laser("LASER"));
  printers->add(office_laser("HIDDEN"));
  // Each profile meets a different rule. The first has no station and is listed; the second
  // belongs to S2 and is left out; the third matches S1 although it is stored as "s1". The fourth
  // is hidden by the station setting, and the last names a printer that is not installed.
  store_profiles(
      {{{pf::printer, "PDF"}, {pf::description, "Office"}, {pf::id, "5"}},
       {{pf::printer, "LASER"}, {pf::description, "Theirs"}, {pf::station, "S2"}},
       {{pf::printer, "LASER"}, {pf::description, "Ours"}, {pf::station, "s1"}, {pf::id, "9"}},
       {{pf::printer, "HIDDEN"}, {pf::description, "Hidden"}},
       {{pf::printer, "GONE"}, {pf::description, "Gone"}}});
  ASSERT_TRUE(acctutil::put_station_setting("STATION ID", "S1"));
  ASSERT_TRUE(acctutil::put_station_setting("HIDE PRINTERS", "|HIDDEN|"));
  ASSERT_TRUE(acctutil::put_station_setting("DEFAULT PRINTER", "9"));
  ASSERT_TRUE(printout::request_printer_directory(db));
  texts entries;
  for (int k = 1; k <= list_count(); ++k) {
    entries.push_back(list(k, lf::description) + "/" + list(k, lf::listed_name));
  }
  // HIDDEN is missing from the plain printers too, so the setting hides the printer and not just
  // its profile. A printer with a profile still gets a plain entry of its own.
  EXPECT_THAT(entries, ElementsAre("Office/PDF", "Ours/LASER", "/LASER", "/PDF"));
  EXPECT_EQ(gbl().default_profile_id, 9);
  EXPECT_EQ(gbl().station_text.get(), "S1");
  EXPECT_EQ(gbl().printer_list_sorted, 0);
}

TEST_F(Profiles, ASelectionThatHoldsTheLockGetsItsListWithoutADeadlock) {
  store_profiles({{{pf::printer, "PDF"}, {pf::description, "Office"}}});
  // The lock is taken on this same thread before the directory is requested, so a request that
  // waited for it would never return.
  const selection_lock held(task, state());
  ASSERT_TRUE(held.took());
  ASSERT_TRUE(printout::request_printer_directory(db));
  EXPECT_EQ(list(1, lf::description), "Office");
  EXPECT_TRUE(selection_lock_held_here()) << "the directory left the lock to its holder";
}

TEST_F(Profiles, AnUnreadableProfileRecordLeavesTheListAsItIs) {
  set_list({{{lf::listed_name, "KEPT"}}});
  // The request answers true even though the record cannot be read; the failure shows only in the
  // message and in the untouched list.
  ASSERT_TRUE(printout::request_printer_directory(db + 1));  // a slot with no database open
  EXPECT_EQ(list(1, lf::listed_name), "KEPT");
  EXPECT_THAT(shown(), ElementsAre("800004 Invalid file handle"));
}

TEST_F(Profiles, StationSettingsAreReplacedWholeAndNeverOverAnUnreadableFile) {
  ASSERT_TRUE(acctutil::put_station_setting("DEFAULT PRINTER", "12"));
  ASSERT_TRUE(acctutil::put_station_setting("HIDE PRINTERS", "|A|"));
  // An empty value removes the key, so only the other line is left in the file.
  ASSERT_TRUE(acctutil::put_station_setting("DEFAULT PRINTER", ""));
  const std::string path = acctutil::station_settings_path();
  EXPECT_EQ(read_whole_file(path), "HIDE PRINTERS=|A|\n");
  // A size of 3 gives back two characters, so the closing bar of the stored text is lost.
  EXPECT_EQ(acctutil::station_setting("HIDE PRINTERS", 3), "|A");
  // A setting is one line of the file, so a key with a line break is refused.
  EXPECT_FALSE(acctutil::put_station_setting("BAD\nKEY", "x"));
  write_whole_file(path, "not a setting\n");
  EXPECT_FALSE(acctutil::put_station_setting("STATION ID", "S1"));
  EXPECT_THAT(shown(), ElementsAre(HasSubstr("cannot be read")));
  // The refused write must leave the bytes as they were, since rewriting a file that could not be
  // parsed would lose its contents.
  EXPECT_EQ(read_whole_file(path), "not a setting\n");
  EXPECT_EQ(acctutil::station_setting("STATION ID", 40), "");
}

}  // namespace
