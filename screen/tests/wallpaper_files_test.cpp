/*
 * Checks that open_wallpapers opens the label and value files named by two environment variables,
 * and that a file it cannot use leaves its set without a handle and gives one message. The sets
 * are in GBL and the variables belong to the process, so the fixture resets both after each test.
 */
#include "screen/graphics/wallpaper_files.h"

#include <cstdlib>
#include <fstream>

#include "common/gbl.h"
#include "platform/gfx/gfx.h"
#include "record/plain_files.h"
#include "tests/support/fixtures.h"

namespace {

using namespace screen;

struct Wallpapers : task_test {
  ~Wallpapers() override {
    for (wallpaper_set& set : gbl().wallpapers) {
      // A handle of 0 means that no file is open, so just real handles and bitmaps are released
      // before the set is cleared.
      if (set.file != 0) record::close_handle(set.file);
      if (set.bitmap != gdi_handle::none) gfx::DeleteObject(set.bitmap);
      set = wallpaper_set{};
    }
    unsetenv("OMBRIX_WALLPAPER_LABEL");
    unsetenv("OMBRIX_WALLPAPER_VALUE");
  }
};

TEST_F(Wallpapers, TheHostOpensTheFilesTheEnvironmentNames) {
  // The file header takes 14 bytes, BM and 12 more, which leaves the data_length of 66 expected
  // below. The short file ends right after its header and is refused.
  std::ofstream(path_of("label.bmp"), std::ios::binary) << "BM" << std::string(12 + 66, 'x');
  std::ofstream(path_of("short.bmp"), std::ios::binary) << "BM" << std::string(12, 'x');
  setenv("OMBRIX_WALLPAPER_LABEL", path_of("label.bmp").c_str(), 1);
  setenv("OMBRIX_WALLPAPER_VALUE", path_of("short.bmp").c_str(), 1);
  open_wallpapers();
  const wallpaper_set& label = gbl().wallpapers[0];
  EXPECT_GT(label.file, 0);
  EXPECT_EQ(label.data_length, 66);
  EXPECT_EQ(gbl().wallpapers[1].file, 0);  // no more than a file header
  const int32_t file = label.file;
  open_wallpapers();  // a set keeps the file it has, and a refusal is told once
  EXPECT_EQ(gbl().wallpapers[0].file, file);
  EXPECT_THAT(shown(), ElementsAre(join("44 OMBRIX_WALLPAPER_VALUE=", path_of("short.bmp"),
                                        " is no BMP file; the prompts have no wallpaper")));
}

// A wallpaper that names nothing, or a file that is no BMP, is one message, and no wallpaper.
TEST_F(Wallpapers, AFileThatCannotBeUsedIsToldOnce) {
  // At 100 bytes this file is long enough, so it is the missing BM at the start that gets it
  // refused.
  std::ofstream(path_of("text.bmp"), std::ios::binary) << std::string(100, 'x');
  setenv("OMBRIX_WALLPAPER_LABEL", path_of("none.bmp").c_str(), 1);
  setenv("OMBRIX_WALLPAPER_VALUE", path_of("text.bmp").c_str(), 1);
  open_wallpapers();
  // The second call repeats neither message.
  open_wallpapers();
  EXPECT_EQ(gbl().wallpapers[0].file, 0);
  EXPECT_EQ(gbl().wallpapers[1].file, 0);
  EXPECT_THAT(shown(),
              ElementsAre(join("44 OMBRIX_WALLPAPER_LABEL=", path_of("none.bmp"),
                               " cannot be opened: No such file or directory; the prompts have "
                               "no wallpaper"),
                          join("44 OMBRIX_WALLPAPER_VALUE=", path_of("text.bmp"),
                               " is no BMP file; the prompts have no wallpaper")));
}

}  // namespace
