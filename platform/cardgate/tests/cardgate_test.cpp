// The card library's stand-in: its rules, its answers in the request block, its log and its
// references.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/acctutil/acctutil.h"
#include "platform/cardgate/cardgate.h"
#include "tests/support/fixtures.h"

namespace {

using namespace cardgate;

// Passes the Luhn check: doubling every second digit from the right gives 8 + 7 × 2 + 7 × 1 + 1 =
// 30, a multiple of 10. `request` sends it by default, so a case that names no number tests some
// other rule.
constexpr const char* visa = "4111111111111111";

// Writes the configuration before each test body, with the same merchant, user and password that
// `request` sends, so a refusal comes from what the test itself changed. The file holds the
// password's hash, while the block carries the plain text.
struct card_test : task_test {
  card_test() {
    write_whole_file(config_path(), "MERCHANT=M100\nUSER=POSUSER\nPASSWORD=" +
                                        acctutil::hash_password("s3cret") + "\n");
  }

  // Builds a block whose settings match the fixture's configuration; tests then overwrite single
  // fields to break one rule at a time. The block starts zeroed, so the fields not put here, such
  // as cash back and reference, are empty. The default expiry "1299" is MMYY, December 2099.
  card_request request(std::string_view operation, std::string_view amount,
                       std::string_view number = visa, std::string_view expiry = "1299") const {
    card_request block{};
    put_request_text(block, request::merchant_id, "M100");
    put_request_text(block, request::user_id, "POSUSER");
    put_request_text(block, request::password, "s3cret");
    put_request_text(block, request::operation, operation);
    put_request_text(block, request::amount, amount);
    put_request_text(block, request::card_number, number);
    put_request_text(block, request::expiry, expiry);
    return block;
  }
  std::string log() const { return read_whole_file(log_path()); }
};

std::string result_of(const card_request& block) { return request_text(block, request::result); }

// Sends each row in a block of its own and checks the whole answer, not just the result: what must
// be wiped, what must be filled in on "ACCEPT" and what must stay empty on a refusal.
TEST_F(card_test, TheRulesDecide) {
  struct rule_case {
    const char* what;
    const char* operation;
    const char* amount;
    const char* number;
    const char* expiry;
    const char* result;
  };
  // Refused rows stay close to accepted ones, so that one rule decides. 26.51 differs from 26.50
  // only in its cents, and the number ending in 2 lifts the Luhn sum from 30 to 31. The last row
  // takes the shortest length allowed, 13 digits, and shows that an empty expiry does not count as
  // expired.
  const rule_case cases[] = {
      {"a good sale", "PURCHASE", "26.50", visa, "1299", "ACCEPT"},
      {"twelve digits", "PURCHASE", "26.50", "411111111111", "1299", "INVALID"},
      {"twenty digits", "PURCHASE", "26.50", "41111111111111111113", "1299", "INVALID"},
      {"no Luhn", "PURCHASE", "26.50", "4111111111111112", "1299", "INVALID"},
      {"letters", "PURCHASE", "26.50", "4111-1111-1111-1111", "1299", "INVALID"},
      {"the declined card", "PURCHASE", "26.50", "4000000000000002", "1299", "DECLINED"},
      {"cents .51", "PURCHASE", "26.51", visa, "1299", "DECLINED"},
      {"expired", "PURCHASE", "26.50", visa, "0120", "EXPIRED"},
      {"no amount", "PURCHASE", "", visa, "1299", "INVALID"},
      {"a sale of nothing", "PURCHASE", "0.00", visa, "1299", "INVALID"},
      {"an amount that is no number", "PURCHASE", "2x.50", visa, "1299", "INVALID"},
      {"a positive refund", "RETURN", "26.50", visa, "1299", "INVALID"},
      {"a refund", "RETURN", "-26.50", visa, "1299", "ACCEPT"},
      {"a thirteen-digit card", "PURCHASE", "0.05", "4222222222222", "", "ACCEPT"},
  };
  for (const rule_case& c : cases) {
    SCOPED_TRACE(c.what);
    card_request block = request(c.operation, c.amount, c.number, c.expiry);
    if (std::string_view(c.operation) == "RETURN") {
      card_return(block);
    } else {
      card_sale(block);
    }
    EXPECT_EQ(result_of(block), c.result);
    // Checked before the result is looked at, because the wiping must happen on refusals as well
    // as on approvals.
    EXPECT_EQ(request_text(block, request::password), "") << "the secrets are wiped";
    EXPECT_EQ(request_text(block, request::expiry), "");
    if (std::string_view(c.result) == "ACCEPT") {
      EXPECT_EQ(request_text(block, request::card_type), "VISA");
      const std::string number = request_text(block, request::card_number);
      EXPECT_EQ(number,
                "XXXXXXXXXXXX" + std::string(c.number).substr(std::string(c.number).size() - 4));
    } else {
      // A refused block must not hand the number back, not even masked, and gets no reference that
      // a later operation could name.
      EXPECT_EQ(request_text(block, request::card_number), "");
      EXPECT_EQ(request_text(block, request::reference), "");
    }
  }
  // Read after all rows, so the log holds refused operations too; neither kind may leave the
  // number, the password or the expiry in it.
  EXPECT_EQ(log().find("4111111111111111"), std::string::npos);
  EXPECT_EQ(log().find("s3cret"), std::string::npos);
  EXPECT_EQ(log().find("1299"), std::string::npos);
}

// Spoils one setting per row and leaves the other two valid, so that each is shown to be required
// by itself.
TEST_F(card_test, SettingsThatDoNotAuthenticateFail) {
  struct auth_case {
    const char* what;
    const char* merchant;
    const char* user;
    const char* password;
  };
  const auth_case cases[] = {{"no merchant", "", "POSUSER", "s3cret"},
                             {"another merchant", "M200", "POSUSER", "s3cret"},
                             {"no user", "M100", "", "s3cret"},
                             {"no password", "M100", "POSUSER", ""},
                             {"a wrong password", "M100", "POSUSER", "guess"}};
  for (const auth_case& c : cases) {
    SCOPED_TRACE(c.what);
    card_request block = request("PURCHASE", "26.50");
    put_request_text(block, request::merchant_id, c.merchant);
    put_request_text(block, request::user_id, c.user);
    put_request_text(block, request::password, c.password);
    card_sale(block);
    EXPECT_EQ(result_of(block), "AUTHFAIL");
  }
  // The block below carries valid settings, so only the absent file can cause the refusal. The
  // file must go after the loop, or every row above would fail for this reason instead.
  std::remove(config_path().c_str());
  card_request block = request("PURCHASE", "26.50");
  card_setup(block);
  EXPECT_EQ(result_of(block), "AUTHFAIL") << "without CARDGATE.CFG";
}

TEST_F(card_test, CardTypesFollowThePrefix) {
  // MC appears twice because two separate prefix ranges lead to it, one beginning with 5 and one
  // with 2. The AMEX number has 15 digits, so the type must not depend on a length of 16.
  const std::pair<const char*, const char*> cases[] = {{"4111111111111111", "VISA"},
                                                       {"5555555555554444", "MC"},
                                                       {"2221000000000009", "MC"},
                                                       {"378282246310005", "AMEX"},
                                                       {"6011111111111117", "DISC"}};
  for (const auto& [number, type] : cases) {
    card_request block = request("PURCHASE", "1.00", number);
    card_sale(block);
    EXPECT_EQ(request_text(block, request::card_type), type) << number;
  }
  // Uses the default number, which a plain sale reports as VISA: the operation takes precedence
  // over the prefix here.
  card_request debit = request("DEBITPURCHASE", "1.00");
  put_request_text(debit, request::cash_back, "20.00");
  card_debit_sale(debit);
  EXPECT_EQ(result_of(debit), "ACCEPT");
  EXPECT_EQ(request_text(debit, request::card_type), "DEBIT");
  card_request too_much = request("DEBITPURCHASE", "1.00");
  // One cent above the limit of 200.00; the amount itself is valid, so the cash back alone refuses
  // the sale.
  put_request_text(too_much, request::cash_back, "200.01");
  card_debit_sale(too_much);
  EXPECT_EQ(result_of(too_much), "INVALID");
}

// Follows one sale and one pre-authorisation through their lives. The steps depend on each other:
// the adjustment has to precede the void, since a voided sale can no longer be worked on.
TEST_F(card_test, OperationsByReferenceNeedTheirOriginal) {
  card_request sale = request("PURCHASE", "26.50");
  card_sale(sale);
  const std::string sold = request_text(sale, request::reference);
  // Asserted rather than expected, since the later steps use this reference and the log check at
  // the end spells it out.
  ASSERT_EQ(sold, "CG00000001");

  // Sends a masked number and no expiry, which a new sale would refuse as "INVALID"; an "ACCEPT"
  // therefore shows that the card data came from the operation named by the reference.
  const auto by_reference = [&](std::string_view operation, std::string_view reference,
                                std::string_view amount, auto call) {
    card_request block = request(operation, amount, "XXXXXXXXXXXX1111", "");
    put_request_text(block, request::reference, reference);
    call(block);
    return block;
  };
  EXPECT_EQ(result_of(by_reference("VOID", "CG99999999", "26.50", card_void)), "NOTFOUND");
  EXPECT_EQ(result_of(by_reference("ADJUSTMENT", "", "26.50", card_adjust)), "NOTFOUND");
  const card_request adjusted = by_reference("ADJUSTMENT", sold, "20.00", card_adjust);
  EXPECT_EQ(result_of(adjusted), "ACCEPT");
  EXPECT_EQ(request_text(adjusted, request::card_number), "XXXXXXXXXXXX1111");
  EXPECT_EQ(result_of(by_reference("VOID", sold, "26.50", card_void)), "ACCEPT");
  EXPECT_EQ(result_of(by_reference("VOID", sold, "26.50", card_void)), "NOTFOUND")
      << "a sale is voided once";

  // A pre-authorisation is forced once, for no more than it holds.
  card_request held = request("PREAUTH", "50.00");
  card_preauth(held);
  ASSERT_EQ(result_of(held), "ACCEPT");
  const std::string authorised = request_text(held, request::reference);
  // One cent more than the 50.00 held. The refusal must leave the pre-authorisation open, or the
  // force of exactly 50.00 below would fail.
  EXPECT_EQ(result_of(by_reference("FORCE", authorised, "50.01", card_sale)), "NOTFOUND");
  EXPECT_EQ(result_of(by_reference("FORCE", sold, "10.00", card_sale)), "NOTFOUND")
      << "a sale is no pre-authorisation";
  const card_request forced = by_reference("FORCE", authorised, "50.00", card_sale);
  EXPECT_EQ(result_of(forced), "ACCEPT");
  EXPECT_EQ(request_text(forced, request::card_type), "VISA");
  EXPECT_EQ(result_of(by_reference("FORCE", authorised, "50.00", card_sale)), "NOTFOUND");

  // The log tells each operation, its amounts and results, and never the number.
  const std::string written = log();
  // The columns are separated by tabs, and "-" stands for an empty one, here the cash back. The
  // refused "FORCE" further down has "-" for its reference, type and last digits as well.
  EXPECT_NE(written.find("CG00000001\tPURCHASE\t26.50\t-\tVISA\t1111\tACCEPT\t"), std::string::npos)
      << written;
  EXPECT_NE(written.find("\tVOID\t26.50\t-\tVISA\t1111\tACCEPT\t"), std::string::npos);
  EXPECT_NE(written.find("-\tFORCE\t50.01\t-\t-\t-\tNOTFOUND\t"), std::string::npos);
  EXPECT_EQ(written.find(visa), std::string::npos);
}

// Four threads make ten sales each against the same counter, so a number read and written back
// without the lock could be given out twice.
TEST_F(card_test, ReferencesAreUniqueAcrossTasks) {
  std::vector<std::string> references(40);
  std::vector<std::thread> tasks;
  for (int who = 0; who < 4; ++who) {
    // `who` is captured by value because the loop goes on changing it while the thread runs.
    tasks.emplace_back([&, who] {
      for (int i = 0; i < 10; ++i) {
        card_request block = request("PURCHASE", "1.00");
        card_sale(block);
        // Each thread writes only its own ten elements, thread 2 for example 20 to 29, and the
        // vector never grows, so no lock is needed. The joins below come before the first read.
        references[who * 10 + i] = request_text(block, request::reference);
      }
    });
  }
  for (std::thread& each : tasks) each.join();
  const std::set<std::string> distinct(references.begin(), references.end());
  // Duplicates would shrink the set, and an empty text would mean a refused sale. With 40 distinct
  // references, a highest one of 40 also shows that no number was skipped; text order equals
  // numeric order because the digits are padded to a fixed width.
  EXPECT_EQ(distinct.size(), 40u);
  EXPECT_EQ(distinct.count(""), 0u);
  EXPECT_EQ(*distinct.rbegin(), "CG00000040");
}

TEST(card_numbers, AreMaskedToTheirLastFour) {
  EXPECT_EQ(masked_number("4111111111111111"), "XXXXXXXXXXXX1111");
  // Four digits are all "last four", so nothing is masked.
  EXPECT_EQ(masked_number("1111"), "1111");
  EXPECT_TRUE(is_card_number("4111111111111111"));
  // The changed digit is one that Luhn doubles: 2 counts as 4 instead of 2, the sum becomes 32 and
  // the check fails.
  EXPECT_FALSE(is_card_number("4111111111111121"));
}

}  // namespace
