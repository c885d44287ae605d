#include <string>

#include "common/gbl.h"
#include "platform/userprefs/userprefs.h"
#include "screen/task/company.h"
#include "tests/support/fixtures.h"

namespace {

using OptionWords = database_test;

// The installation's option words are hexadecimal settings; anything that is not one whole
// hexadecimal word of 32 bits leaves its word 0.
TEST_F(OptionWords, AreReadAsHexadecimalWordsAndAnythingElseIsZero) {
  struct word_case {
    const char* text;
    uint32_t word;
  };
  for (const word_case& each : {word_case{"1F", 0x1F}, word_case{" c0000001 ", 0xC0000001},
                                word_case{"", 0}, word_case{"zz", 0}, word_case{"0x10", 0},
                                word_case{"-1", 0}, word_case{"123456789", 0}}) {
    write_whole_file(path_of(userprefs::settings_file_name),
                     std::string("OPTION BITS = ") + each.text + "\nINSTALL OPTIONS = 7\n");
    screen::read_option_words();
    EXPECT_EQ(gbl().option_bits.bits(), each.word) << '"' << each.text << '"';
    EXPECT_EQ(gbl().install_options.bits(), 7u);
    EXPECT_EQ(gbl().install_options2.bits(), 0u);
  }
  gbl().option_bits.store(0);
  gbl().install_options.store(0);
}

}  // namespace
