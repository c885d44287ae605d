/*
 * Fills a list box from the section headings of the style file beside the database and checks the
 * list, the prompt's attributes and the return value. The signed-on user is ANN, which decides the
 * entries that she may see.
 */
#include "common/prompt_item.h"
#include "get/frame.h"
#include "get/style_box.h"
#include "tests/support/fixtures.h"

namespace {

// Serves both as the prompt's place in the task's table and as the occurrence of screen field 32
// that holds its list.
constexpr uint16_t form_prompt = 3;

class StyleBox : public database_test {
 protected:
  StyleBox() {
    get::ini_G_get();
    const int file = dbselect::define_file(db, "SCREENS", 20, texts{"Name;0;1,8,20,U"});
    screen.reset(record::rcalc(db, file));
    task.screen_record = screen.get();
    task.prompt_items[form_prompt] = &item;
    // An old list is there from the start, so a list that was emptied can be told from one that
    // was never touched.
    field::fld_put(screen.get(), 32, form_prompt, "old list");
  }
  ~StyleBox() override {
    // Screen record and prompt item belong to the fixture, so the task must let go of them before
    // they are destroyed.
    task.screen_record = nullptr;
    task.prompt_items[form_prompt] = nullptr;
  }

  std::string list() const { return field::fld_text(screen.get(), 32, form_prompt); }
  void style(const std::string& text) const { write_whole_file(path_of("test.INI"), text); }

  unique_buf screen;
  prompt_item item{};
};

TEST_F(StyleBox, ListsTheAllowedEntriesHighestFirstAsAnAutomaticListBox) {
  // D is dropped because its list leaves out ANN, and E because the list of those who can't
  // outweighs the one of those who can. F stays but loses its description, which has no at sign.
  // The heading with an empty name is skipped.
  style(
      "[FORMS/A]\n"
      "FORM_DESCRIPTION_RW=@|Invoice form|\n"
      "[FORMS/C]   ; the newest\n"
      "  form_owner_rw=@ BOB\n"
      "[OTHER/Z]\n"
      "[FORMS/B]\n"
      "WHO_CAN_RW=@ann/joe\n"
      "[FORMS/D]\n"
      "WHO_CAN_RW=@JOE,SUE\n"
      "[FORMS/E]\n"
      "WHO_CAN_RW=@ANN\n"
      "WHO_CANT_RW=@SUE, Ann\n"
      "[FORMS/F]\n"
      "FORM_DESCRIPTION_RW=no at sign\n"
      "[FORMS/]\n");
  EXPECT_EQ(get::FillStyleBox("[FORMS", form_prompt), 0);
  EXPECT_EQ(list(), "F\xFE" "C; - [BOB]\xFE" "B\xFE" "A; - Invoice form");
  // Starting from 0, both 0x80000 and 0x2000000 are added. The next test starts with 0x80000
  // already set, and there nothing is added.
  EXPECT_EQ(item.attribute_word, 0x2080000u);
  EXPECT_TRUE(task.flag_word_10.has(0x8000));
}

TEST_F(StyleBox, AListBoxKeepsItsAttributesAndALowerCaseKeyFindsNothing) {
  style("[FORMS/A]\n[FORMS/C]\n[FORMS/B]\n");
  item.attribute_word = 0x80000;
  get::FillStyleBox("[FORMS ", form_prompt);  // trimmed for a second search
  EXPECT_EQ(list(), "C\xFE" "B\xFE" "A");
  EXPECT_EQ(item.attribute_word, 0x80000u);
  item.attribute_word = 0;
  // Finding no entry still returns 0, unlike a missing file, which returns -1.
  EXPECT_EQ(get::FillStyleBox("[forms", form_prompt), 0);
  EXPECT_EQ(list(), "");
  EXPECT_EQ(item.attribute_word, 0u);
}

TEST_F(StyleBox, AMissingStyleFileEmptiesTheList) {
  EXPECT_EQ(get::FillStyleBox("[FORMS", form_prompt), -1);
  EXPECT_EQ(list(), "");
}

TEST(StyleFile, ReplacesTheExtensionOfTheFileNameOnly) {
  // Dots in directory names stay. In the file name everything from the first dot on is replaced,
  // and a name without a dot gets the extension added.
  EXPECT_EQ(get::style_file_of("data/a.b/company.db"), "data/a.b/company.INI");
  EXPECT_EQ(get::style_file_of("data/a.b/COMPANY"), "data/a.b/COMPANY.INI");
  EXPECT_EQ(get::style_file_of("COMPANY.DB.OLD"), "COMPANY.INI");
}

}  // namespace
