/*
 * Runs picture_format over a table of pictures, text and number alike, and compares the whole
 * result, so that blanks and widths are checked along with the digits.
 */
#include "platform/using/using.h"

#include <gtest/gtest.h>

namespace {

struct picture_case {
  const char *picture, *value, *expected;
};

// Adds nothing of its own; it only ties the cases to the test.
class PictureFormat : public testing::TestWithParam<picture_case> {};

TEST_P(PictureFormat, FillsThePlaces) {
  std::string out;
  pictures::picture_format(GetParam().picture, GetParam().value, out);
  EXPECT_EQ(out, GetParam().expected);
}

// The shorter telephone number shows filling from the right, with "/" left in place. "-5" shows
// zeros supplied around the point and the minus in the last place, where "1234567" leaves a blank.
// The last case has one whole digit too many and must show stars.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureFormat,
    testing::Values(picture_case{"'       /   -   '", "5155551234", "     515/555-1234"},
                    picture_case{"'       /   -   '", "5551234", "        /555-1234"},
                    picture_case{"    SS No.: `  -  -   `", "123456789", "    SS No.: 123-45-6789"},
                    picture_case{"Current balance is $$##,###,###^##-", "1234567",
                                 "Current balance is      $12,345.67 "},
                    picture_case{"Current balance is $$##,###,###^##-", "-5",
                                 "Current balance is           $0.05-"},
                    picture_case{"Credit limit is    $$##,###,###^##", "5000000",
                                 "Credit limit is         $50,000.00"},
                    picture_case{"Blanket discount is      ###^####%", "25000",
                                 "Blanket discount is        2.5000%"},
                    picture_case{"###^##", "123456", "***.**"}));

}  // namespace
