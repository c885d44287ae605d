/*
 * Checks lookups of settings and rights against a small settings file written beside the test
 * database. The expected values take the station's user to be ANN, except where a test changes the
 * name.
 */
#include "platform/userprefs/userprefs.h"

#include <filesystem>

#include "tests/support/fixtures.h"

namespace {

using userprefs::installation_scope;
using userprefs::user_scope;

class UserSettings : public database_test {
 protected:
  // Runs before each test, so a test may delete the file or change the user without upsetting the
  // next. The text mixes cases and blanks and has a line without an equals sign, which the reader
  // must pass over.
  UserSettings() {
    write_whole_file(path_of(userprefs::settings_file_name),
                     "# settings\n"
                     "hide dormant =  Y \n"
                     "CUSTBOX_WAIT=N\n"
                     "no equals sign here\n"
                     "[ann]\n"
                     "CUSTBOX_WAIT = Y\n"
                     "RIGHT 3,120 = 5\n"
                     "[BOB]\n"
                     "NAMEBOX_WAIT = Y\n");
  }
};

TEST_F(UserSettings, TheUsersOwnComeFirstAndTheInstallationsAreTheFallback) {
  struct setting_case {
    int scope;
    const char* key;
    const char* value;
  };
  // CUSTBOX_WAIT stands in both places and shows which one wins; "hide dormant" stands only in the
  // installation's part and shows the fallback.
  for (const setting_case& each : {setting_case{installation_scope, "HIDE DORMANT", "Y"},
                                   setting_case{installation_scope, "CUSTBOX_WAIT", "N"},
                                   setting_case{user_scope, "CUSTBOX_WAIT", "Y"},
                                   setting_case{user_scope, "hide dormant", "Y"},
                                   setting_case{user_scope, "NAMEBOX_WAIT", ""},  // Bob's
                                   setting_case{installation_scope, "MISSING", ""}}) {
    EXPECT_EQ(userprefs::user_setting(0, each.scope, each.key), each.value) << each.key;
  }
}

TEST_F(UserSettings, RightsAreTheUsersBits) {
  // The file grants 5, which is 0x4 and 0x1, so 0x2 is refused.
  EXPECT_TRUE(userprefs::user_right(3, 120, 0x4));
  EXPECT_FALSE(userprefs::user_right(3, 120, 0x2));
  EXPECT_FALSE(userprefs::user_right(3, 121, 0x1));
  // BOB has a section but no such right in it, and ANN's must not reach him.
  gbl().station.user_name = "BOB";
  EXPECT_FALSE(userprefs::user_right(3, 120, 0x4));
}

TEST_F(UserSettings, WithoutAFileNothingIsSet) {
  // A file that cannot be opened must read as one without settings.
  std::filesystem::remove(path_of(userprefs::settings_file_name));
  EXPECT_EQ(userprefs::user_setting(0, user_scope, "CUSTBOX_WAIT"), "");
}

}  // namespace
