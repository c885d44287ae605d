/*
 * Runs the font look-up against a small font directory of its own, and checks the list it offers
 * and what the choice does to the prompt. The fixture puts five font files in place and sets up a
 * data record with one prompt. `pick` then scripts the answer, runs `getfont` and returns the list
 * that was shown; the script must come first, because the list is answered while `getfont` runs.
 */
#include <filesystem>

#include "get/font_picker.h"
#include "get/frame.h"
#include "platform/dbselect/pick_list.h"
#include "platform/string/compare.h"
#include "tests/support/fixtures.h"

namespace {

// A bitmap font of one glyph, in the text format that needs no tools to write.
std::string bitmap_font(const std::string& family) {
  // The property count in the header is taken from this list, so lines can be added or removed
  // here without breaking the font. The one glyph is code 65, the letter A, a solid block of 8 by
  // 8 pixels.
  const texts properties = {"FOUNDRY \"Misc\"", "FAMILY_NAME \"" + family + "\"",
                            "WEIGHT_NAME \"Medium\"", "SLANT \"R\"", "SETWIDTH_NAME \"Normal\"",
                            "PIXEL_SIZE 8", "POINT_SIZE 80", "RESOLUTION_X 75", "RESOLUTION_Y 75",
                            "SPACING \"C\"", "AVERAGE_WIDTH 80", "CHARSET_REGISTRY \"ISO10646\"",
                            "CHARSET_ENCODING \"1\"", "FONT_ASCENT 8", "FONT_DESCENT 0",
                            "DEFAULT_CHAR 65"};
  std::string font = "STARTFONT 2.1\nFONT -misc-" + family +
                     "-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
                     "FONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES " +
                     std::to_string(properties.size()) + "\n";
  for (const std::string& each : properties) font += each + "\n";
  return font +
         "ENDPROPERTIES\nCHARS 1\nSTARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\n"
         "BBX 8 8 0 0\nBITMAP\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nENDCHAR\nENDFONT\n";
}

class FontPicker : public task_test {
 protected:
  FontPicker() {
    const std::string fonts = path_of("fonts");
    std::filesystem::create_directories(fonts);
    for (const char* each : {"dejavu/DejaVuSans.ttf", "dejavu/DejaVuSans-Bold.ttf",
                             "liberation2/LiberationSerif-Regular.ttf"})
      std::filesystem::copy_file(std::string("/usr/share/fonts/truetype/") + each,
                                 fonts + "/" + std::filesystem::path(each).filename().string());
    write_whole_file(fonts + "/arcade.bdf", bitmap_font("Arcade"));
    write_whole_file(fonts + "/arrow.bdf", bitmap_font("Arrow"));
    get::use_font_directory(fonts);
    get::ini_G_get();
    task.data_record = record::rctmp();
    task.cur_prompt = 1;
    task.cur_line = 1;
    // Gives the prompt a known value, so that a test can tell a prompt left alone from one that
    // was filled.
    field::fld_put(0, 1, 1, "as it was");
    dbselect::clear_picks();
    // Drops lists left from before, since `pick` expects exactly one and another test expects
    // none.
    dbselect::take_pick_lists();
  }
  ~FontPicker() override {
    get::use_font_directory("");
    dbselect::clear_picks();
    // The task's link is set to null before the record is freed, so the base class, destroyed
    // after this, finds no dangling pointer.
    basecore::buf_free(std::exchange(task.data_record, nullptr));
  }

  dbselect::shown_list pick(const char* typed, uint32_t input_flags, dbselect::scripted_pick choice) {
    text::copy_text(task.input_text, sizeof task.input_text, typed);
    task.input_flags = input_flags;
    // A key that is not 0 lets the look-up open even when the typed text is empty.
    task.last_key = 42;
    dbselect::script_pick(choice);
    get::getfont();
    auto lists = dbselect::take_pick_lists();
    EXPECT_EQ(lists.size(), 1u);
    // The size check above does not end the test when it fails, so an empty result must not reach
    // `front()`.
    return lists.empty() ? dbselect::shown_list{} : lists.front();
  }

  static texts rows(const dbselect::shown_list& list) {
    texts out;
    for (const auto& row : list.rows) out.push_back(row.texts.at(0) + " | " + row.texts.at(1));
    return out;
  }
};

TEST_F(FontPicker, TheTypedTextKeptStartsThePatternAndTheChoiceFillsThePrompt) {
  // Flag 0x4 keeps the typed text, and "ar" finds both faces whatever the case. The script picks
  // the second row, so taking the first by default would fail.
  const auto list = pick("ar", 0x4, {dbselect::pick_kind::text, 0, "Arcade"});
  EXPECT_THAT(list.titles, ElementsAre("Font Name", "Style"));
  EXPECT_THAT(rows(list), ElementsAre("Arrow | Raster ", "Arcade | Raster "));
  EXPECT_EQ(field::fld_text(0, 1, 1), "Arcade");
  EXPECT_FALSE(has_flag(task, goto_prompt));
  EXPECT_TRUE(gbl().lookup_result.has(lookup_unique));
}

TEST_F(FontPicker, WithoutTheKeptTextEveryFaceIsListedHighestFirst) {
  const auto list = pick("ar", 0, {dbselect::pick_kind::none});
  // Five files give four rows: the bold DejaVu Sans shares the row of its family, which shows the
  // Book style.
  EXPECT_THAT(rows(list), ElementsAre("Liberation Serif | {{b=truetype(1)}} Regular",
                                      "DejaVu Sans | {{b=truetype(1)}} Book", "Arrow | Raster ",
                                      "Arcade | Raster "));
  EXPECT_STREQ(task.input_text, "");
  // Nothing chosen: the prompt stays, and the prompt loop comes back to it.
  EXPECT_EQ(field::fld_text(0, 1, 1), "as it was");
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_FALSE(gbl().lookup_result.has(lookup_unique));
}

TEST_F(FontPicker, BitmapFacesShowAsDeviceFacesForThePrinter) {
  text::copy_text(task.entry_arg, sizeof task.entry_arg, "1");
  task.printer_dc = static_cast<dc_handle>(7);
  // The third letter of the pattern rules out Arcade. The handle 7 is made up and is taken back
  // right after the look-up.
  const auto list = pick("ARR*", 0x4, {dbselect::pick_kind::none});
  task.printer_dc = dc_handle::none;
  task.entry_arg[0] = '\0';
  EXPECT_THAT(rows(list), ElementsAre("Arrow | {{b=device(1)}} Regular"));
}

TEST_F(FontPicker, NothingHappensOnTheFunctionKeyOrWithoutTextAndKey) {
  // The key alone would open the list, so only the exit code can stop this first call. It is then
  // reset to 0, so that the second call tests the missing key and text by themselves.
  task.exit_code = 14;
  task.last_key = 42;
  get::getfont();
  task.exit_code = 0;
  task.last_key = 0;
  task.input_text[0] = '\0';
  get::getfont();
  EXPECT_THAT(dbselect::take_pick_lists(), IsEmpty());
}

}  // namespace
