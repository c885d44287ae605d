// The account mask over an account value, on the demo company's ledger.
#include <gtest/gtest.h>

#include <tuple>

#include "common/gbl.h"
#include "get/account_value.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/linked_text.h"
#include "screen/task/company.h"
#include "tests/support/fixtures.h"
#include "tests/support/processes.h"

namespace {

struct LinkedText : task_test {
  LinkedText() : company(path_of("company")) {
    EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
    EXPECT_TRUE(screen::open_company(company));
    db = dbselect::current_database();
    task.dataset = static_cast<uint16_t>(db);
    // A short number, for a mask that cuts the account's number.
    buf_block* const short_account = record::rcalc(db, record::dadfil(db, "GL"));
    field::fld_put(short_account, 1, 1, "601");
    field::fld_put(short_account, 2, 1, "Supplies, short");
    short_link = record::rcwrtd(db, short_account);
  }
  // The link of an account, or of a centre (which parses as a level).
  dma account(const char* number) const {
    account_value value{};
    const dma main = get::defaccount(number, &value);
    return main ? main : value.levels[0];
  }
  std::string company;
  int db = 0;
  dma short_link = 0;
};

TEST_F(LinkedText, TheMaskLaysItsCharactersOverTheNumber) {
  const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
      // mask, the account it names, the text, what the case shows
      {"*", "6010", "6010", "one star keeps the account"},
      {"5*", "5010", "5010", "a character replaces, the star keeps the rest"},
      {"?1??", "6010", "typed", "a number that does not exist changes nothing"},
      {"4???", "4010", "4010", "question marks keep the account's characters"},
      {"???", "601", "601", "a shorter mask cuts the number, which exists"},
      {"??", "6010", "typed", "a shorter number that does not exist changes nothing"},
      {"9*", "6010", "typed", "a number that does not exist changes nothing"},
      {"", "6010", "typed", "an empty mask changes nothing"},
  };
  for (const auto& [mask, named, shown, what] : cases) {
    SCOPED_TRACE(what);
    account_value value{};
    value.main = account("6010");
    value.job = 77;  // the levels and the job are never changed
    std::string text = "typed";
    sales::merge_linked_text(db, value, mask, text, 40);
    const dma wanted = std::string_view(named) == "601" ? short_link : account(named);
    ASSERT_NE(wanted, 0) << named;
    EXPECT_EQ(value.main, wanted);
    EXPECT_EQ(text, shown);
    EXPECT_EQ(value.job, 77);
  }
}

TEST_F(LinkedText, WithACentreTheTextIsThePrintedValue) {
  account_value value{};
  value.main = account("6010");
  value.levels[0] = account(".20");
  std::string text;
  sales::merge_linked_text(db, value, "5*", text, 40);
  EXPECT_EQ(value.main, account("5010"));
  EXPECT_EQ(value.levels[0], account(".20"));
  EXPECT_EQ(text, "5010.20");
  // A value without a main account, and a text of one character: nothing, and the cut.
  account_value empty{};
  std::string kept = "kept";
  sales::merge_linked_text(db, empty, "5*", kept, 40);
  EXPECT_EQ(kept, "kept");
  account_value plain{};
  plain.main = account("6010");
  std::string cut;
  sales::merge_linked_text(db, plain, "5*", cut, 3);
  EXPECT_EQ(cut, "50");
}

}  // namespace
