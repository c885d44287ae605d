/*
 * Sets the rate through a real settings file and checks both directions of the conversion, the
 * fallback to one to one and the overflow case.
 */
#include "platform/exchange/exchange.h"

#include "platform/userprefs/userprefs.h"
#include "tests/support/fixtures.h"

namespace {

using exchange::currency_convert;
using exchange::direction::to_document;
using exchange::direction::to_home;

class Exchange : public database_test {
 protected:
  // Replaces the whole file, so that no rate from an earlier case remains.
  void rate(std::string_view line) {
    write_whole_file(path_of(userprefs::settings_file_name), join(line, "\n"));
  }
};

TEST_F(Exchange, TheSettingsRateMultipliesToHomeAndDividesBack) {
  // At 1250000, -333 gives -416.25 to home and -266.4 to the document, so -416 and -266. At 3, one
  // unit gives 0.000003 to home, which is 0, and 333333 back.
  const struct {
    const char* setting;
    int64_t amount, home, document;
  } cases[] = {
      {"EXCHANGE RATE = 1250000", 1000, 1250, 800},
      {"EXCHANGE RATE = 1250000", -333, -416, -266},  // halves away from zero
      {"EXCHANGE RATE = 3", 1, 0, 333333},
      {"", 1000, 1000, 1000},                     // unset: one to one
      {"EXCHANGE RATE = abc", 1000, 1000, 1000},  // no number
      {"EXCHANGE RATE = -5", 1000, 1000, 1000},   // not above 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.setting, " ", c.amount));
    rate(c.setting);
    EXPECT_EQ(currency_convert(db, 0, 0, c.amount, 0, to_home), c.home);
    EXPECT_EQ(currency_convert(db, 0, 0, c.amount, 0, to_document), c.document);
  }
}

TEST_F(Exchange, AnAmountThatWouldOverflowStaysUnconverted) {
  rate("EXCHANGE RATE = 4000000");
  // Four times half the maximum is about twice what 64 bits hold, so the amount comes back
  // unchanged.
  EXPECT_EQ(currency_convert(db, 0, 0, INT64_MAX / 2, 0, to_home), INT64_MAX / 2);
  EXPECT_EQ(exchange::currency_check(db, 0), 1);
}

}  // namespace
