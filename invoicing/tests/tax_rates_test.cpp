// The tax-rate look-up over the demo company's rates: IA at 6.5 %, MN changing on 07/01/2026.
#include "invoicing/tests/header_fixture.h"
#include "platform/basecore/int64.h"
#include "platform/index/index.h"
#include "platform/taxrates/taxrates.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace {

struct TaxRates : header_test {
  struct found {
    int64_t rate;
    uint16_t exempt;
    std::string code;
    account_value account;
  };
  // An empty ship_to is passed as link 0, meaning none.
  found rate_of(std::string_view name, std::string_view ship_to, const char* day) {
    found result{};
    std::string work;
    // The code starts as "XX", so a case that expects an empty code proves that the look-up
    // cleared it.
    char code[10] = "XX";
    result.rate = taxrates::get_tax_rate(db, name_of(name), ship_to.empty() ? 0 : name_of(ship_to),
                                         text::text_to_date(day), work, result.exempt, code,
                                         sizeof code, &result.account);
    result.code = code;
    return result;
  }
  // The fallback rate is read from the defaults record, so the expected value follows the demo
  // data instead of repeating it.
  int64_t defaults_rate() const {
    const unique_buf defaults(record::rcone(db, defaults_record));
    return basecore::text_to_int64(field::fld_text(defaults.get(), 2, 11));
  }
};

TEST_F(TaxRates, TheShipTosCodeWinsAndTheRowIsTheLastOnOrBeforeTheDay) {
  // A rate of -1 is this table's own mark for "expect the defaults' rate"; the look-up doesn't
  // return it. For S201 the day decides: 06/30 still gives 68,750, or 6.875 percent, and 07/01
  // gives 72,500, or 7.25 percent.
  const struct {
    const char *name, *ship_to, *day;
    int64_t rate;
    const char* code;
    uint16_t exempt;
  } cases[] = {
      {"C100", "", "03/01/2026", 65'000, "IA", 0},
      {"C100", "S201", "06/30/2026", 68'750, "MN", 0},  // the ship-to's area
      {"C100", "S201", "07/01/2026", 72'500, "MN", 0},  // the new rate from its day on
      {"C100", "S201", "01/01/2019", -1, "", 0},        // before every row: the defaults
      {"C800", "", "03/01/2026", 65'000, "IA", 1},      // exempt, its code still found
      {"C200", "", "03/01/2026", -1, "", 0},            // no code
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(c.name, " ", c.ship_to, " ", c.day));
    const found result = rate_of(c.name, c.ship_to, c.day);
    EXPECT_EQ(result.rate, c.rate < 0 ? defaults_rate() : c.rate);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.exempt, c.exempt);
    EXPECT_EQ(result.account.main, 0);
  }
}

TEST_F(TaxRates, TheAuthoritysAccountAndARowWithoutAValidDay) {
  const int file = record::locate_file(db, taxrates::file_name).file_number;
  ASSERT_NE(file, 0);
  index_key key = key_of("IA");
  buf_block* const ia =
      record::rcredl(db, record::ixexac(db, indexes::index_open(db, file, 1), key));
  ASSERT_NE(ia, nullptr);
  // Only row 2 is spoiled, and its rate of 99000 differs from row 1's 65,000, so using it by
  // mistake would show in the result.
  field::fld_put(ia, taxrates::from_day_field, 2, "13/45/2026");
  field::fld_put(ia, taxrates::rate_field, 2, "99000");
  // Six different numbers show which place each part lands in: 101 is the main account, 102 to 105
  // are the four levels and 106 is the job.
  for (int n = 1; n <= 6; ++n) field::fld_put_num(ia, taxrates::account_field, n, 100 + n);
  ASSERT_NE(record::rcwrt(db, ia), 0);
  basecore::buf_free(ia);

  const found result = rate_of("C100", "", "03/01/2026");
  // The bad row is reported once, and the look-up still goes on to an answer.
  EXPECT_THAT(shown(),
              ElementsAre("4 Tax code IA has a rate without a valid date: \"13/45/2026\""));
  EXPECT_EQ(result.rate, 65'000);  // the bad row is passed over
  EXPECT_EQ(result.account.main, 101);
  EXPECT_EQ(result.account.levels[3], 105);
  EXPECT_EQ(result.account.job, 106);
}

}  // namespace
