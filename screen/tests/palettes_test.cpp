/*
 * Stores palettes in two databases and checks how they are found by name, loaded into the colour
 * tables and listed for picking. HARVEST is in both databases with different colours, so the
 * colour loaded tells which one was read, while OLD and the name that begins with byte 85 hex are
 * there to be left out of the list. No user picks anything: a test scripts the choice first, calls
 * getcolor, then takes the recorded lists and looks at the input text.
 */
#include "screen/graphics/palettes.h"

#include "platform/dbselect/pick_list.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/graphics/colour_text.h"
#include "tests/support/fixtures.h"

namespace {

struct stored_palette {
  std::string name, format, first_colour;
};

class Palettes : public database_test {
 protected:
  Palettes() {
    store(db, {{"HARVEST", "V2", "RGB(1,2,3"},
               {"SLATE", "V2", "BLUE"},
               {"OLD", "V1", "RED"},
               {"\x85HIDDEN", "V2", "RED"}});
    const std::string second_path = path_of("second.db");
    record::create_database(second_path);
    second = dbselect::open_database(second_path);
    store(second, {{"HARVEST", "V2", "RGB(9,9,9"}, {"AUTUMN", "V2", "ORANGE"}});
    // store() selects the database it writes to, so the first one has to be selected again after
    // the second is filled.
    dbselect::select_database(db);
    kept_tables = gbl().colour_tables;
    task.style_label.fill(0);
    task.data_record = record::rctmp();
    task.cur_prompt = task.cur_line = 1;
  }
  ~Palettes() override {
    basecore::buf_free(std::exchange(task.data_record, nullptr));
    // A test may leave a recorded list behind, and the next one counts the lists it finds. The
    // global tables and palette name are put back for the same reason.
    dbselect::take_pick_lists();
    gbl().colour_tables = kept_tables;
    gbl().palette_name.clear();
  }

  static void store(int database, const std::vector<stored_palette>& palettes) {
    dbselect::select_database(database);  // where a missing one is made
    unique_buf(record::rcone(database, screen::colour_palettes_record));  // made when missing
    const unique_buf record(record::rconel(database, screen::colour_palettes_record));
    ASSERT_TRUE(record);
    for (size_t i = 0; i < palettes.size(); ++i) {
      const int occurrence = static_cast<int>(i) + 1;
      field::fld_put(record.get(), screen::palette_field::name, occurrence, palettes[i].name);
      field::fld_put(record.get(), screen::palette_field::format, occurrence, palettes[i].format);
      field::fld_put(record.get(), screen::palette_field::first_element, occurrence,
                     palettes[i].first_colour);
      // Element 9 is green among white ones, so a test can tell that it reached its own place,
      // style_value[3]. The first element carries the palette's own colour.
      for (int n = 2; n <= 26; ++n) {
        field::fld_put(record.get(), screen::palette_field::first_element + n - 1, occurrence,
                       n == 9 ? "GREEN" : "WHITE");
      }
    }
    ASSERT_NE(record::rcwrt(database, record.get()), 0);
  }

  int second = 0;
  std::array<display_style, 4> kept_tables;
};

TEST_F(Palettes, APaletteIsLoadedByNameFromTheFirstDatabaseThatHasIt) {
  EXPECT_EQ(screen::set_system_colors("harvest", 0), 0);
  // A COLORREF has red in its low byte, so 1, 2, 3 read 030201 below the top byte. HARVEST of the
  // second database would show 090909 there.
  EXPECT_EQ(task.style_label[2], 0x02030201u);  // Display patch top, from the own database
  EXPECT_EQ(task.style_value[3], standard_named_colours[green - 1]);  // Display mask text
  EXPECT_EQ(task.style_value[4], screen::rgb_adjust(standard_named_colours[green - 1], 25));
  EXPECT_EQ(gbl().colour_tables[0][2], 0x02030201u);
  EXPECT_EQ(gbl().style_bang_value[0], 0xFFFFFFu);  // Background center

  // Cleared so that the colour checked next can't be left over from HARVEST. AUTUMN is in the
  // second database only.
  task.style_label.fill(0);
  EXPECT_EQ(screen::set_system_colors("AUTUMN", 0), 0);
  EXPECT_EQ(task.style_label[2], standard_named_colours[orange - 1]);
}

TEST_F(Palettes, AMissingPaletteLeavesTheDefaultScheme) {
  EXPECT_EQ(screen::set_system_colors("NOPE", 0), 1);
  EXPECT_EQ(screen::set_system_colors("OLD", 0), 1);  // not in the format read
  EXPECT_EQ(task.style_label[2], standard_named_colours[white - 1]);
  task.input_text[0] = '\0';
  gbl().palette_name.clear();
  EXPECT_EQ(screen::getcolor(), 1);  // nothing named, nothing typed
}

TEST_F(Palettes, TheListHoldsEachPaletteOnce) {
  // The names of both databases are merged in alphabetical order. OLD is missing because its
  // format is V1.
  EXPECT_THAT(screen::palette_names("*"), ElementsAre("AUTUMN", "HARVEST", "SLATE"));
  EXPECT_THAT(screen::palette_names("s*"), ElementsAre("SLATE"));
  EXPECT_THAT(screen::palette_names("?ARVEST"), ElementsAre("HARVEST"));
  EXPECT_THAT(screen::palette_names("X*"), IsEmpty());
}

using dbselect::scripted_pick;

TEST_F(Palettes, TheListKeyListsThePalettesOfBothDatabases) {
  // Scripted rows count from 1: of AUTUMN, HARVEST and SLATE, row 2 is HARVEST.
  dbselect::script_pick({dbselect::pick_kind::row, 2});
  // With this key the whole list is offered, whatever has been typed.
  task.last_key = 42;
  std::strcpy(task.input_text, "typed");
  EXPECT_EQ(screen::getcolor(), 0);
  const auto lists = dbselect::take_pick_lists();
  ASSERT_THAT(lists, SizeIs(1));
  EXPECT_EQ(lists[0].titles.at(0), "Color Palette");
  EXPECT_THAT(lists[0].titles, ElementsAre("Color Palette"));
  ASSERT_THAT(lists[0].rows, SizeIs(3));
  EXPECT_THAT(lists[0].rows[1].texts, ElementsAre("HARVEST"));
  EXPECT_EQ(lists[0].rows[2].value, 3);
  EXPECT_STREQ(task.input_text, "HARVEST");
  EXPECT_EQ(field::fld_text(0, 1, 1), "HARVEST");
  EXPECT_EQ(task.pick_list->pick_state, 0);

  // The key is still 42, so the list comes up again. Picking nothing also answers 0, but leaves
  // the input empty.
  dbselect::script_pick({dbselect::pick_kind::none});
  EXPECT_EQ(screen::getcolor(), 0);
  EXPECT_STREQ(task.input_text, "");  // the "*" goes again
}

TEST_F(Palettes, ATypedPatternListsTheNamesThatFitIt) {
  // Picks by a piece of the row's text: LAT is found in SLATE.
  dbselect::script_pick({dbselect::pick_kind::text, 0, "LAT"});
  std::strcpy(task.input_text, "?LATE");
  EXPECT_EQ(screen::getcolor(), 0);
  EXPECT_STREQ(task.input_text, "SLATE");
  const auto lists = dbselect::take_pick_lists();
  ASSERT_THAT(lists, SizeIs(1));
  EXPECT_THAT(lists[0].rows, SizeIs(1));

  dbselect::script_pick({dbselect::pick_kind::close_after, 1});
  task.last_key = 42;
  EXPECT_EQ(screen::getcolor(), 0);  // closed by the user: the wait ends without a choice
  EXPECT_STREQ(task.input_text, "");
  EXPECT_TRUE(dbselect::take_pick_lists().at(0).closed_early);

  // With the key still at 42 the typed pattern would not decide what is listed.
  task.last_key = 0;
  std::strcpy(task.input_text, "X*");
  EXPECT_EQ(screen::getcolor(), 1);  // nothing to list
  EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
}

}  // namespace
