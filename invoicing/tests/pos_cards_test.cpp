// Payment cards on the point-of-sale screen, against the card library's stand-in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "invoicing/card_payments.h"
#include "invoicing/pos.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/cardgate/cardgate.h"
#include "platform/field/field.h"
#include "printers/printer_state.h"

namespace {

using namespace invoicing;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the card handlers of the point-of-sale screen and checks what they leave on the screen, in
// the messages and in the card gate's log. `SetUp` gives the merchant, user and password both to
// the gate's configuration and to the task's printer state; `sale_of` then puts a total, a tender
// and a card on the block, where the handlers find them. Results are read back with `text` and
// `shown`. A message taken by one `shown` call does not come back in the next, so the bare calls
// have to stay ahead of the step whose messages are compared.
constexpr const char* visa = "4111111111111111";

struct card_test : invoice_test {
  void SetUp() override {
    start("POS");
    // The configuration holds the password hashed while the printer state below holds it as typed,
    // so both have to be changed together.
    write_whole_file(cardgate::config_path(), "MERCHANT=M100\nUSER=POSUSER\nPASSWORD=" +
                                                  acctutil::hash_password("s3cret") + "\n");
    printers::printer_state& state = *printers::state_of(task);
    std::snprintf(state.card_merchant_id, sizeof state.card_merchant_id, "M100");
    std::snprintf(state.card_user_id, sizeof state.card_user_id, "POSUSER");
    std::snprintf(state.card_password, sizeof state.card_password, "s3cret");
    std::snprintf(state.card_clerk, sizeof state.card_clerk, "ANN");
    std::snprintf(state.register_id, sizeof state.register_id, "REG1");
    // Unit prices carry four implied decimals, so 500000 is 50.0000; amounts and totals carry two,
    // so 5000 is 50.00.
    block()->up_decimals = 4;
    put_slot(*block(), zb, "1004");
    // Takes the messages that starting the screen may have left, so that a test sees only its own.
    shown();
  }
  void sale_of(std::string_view total, std::string_view number = visa) {
    put_slot(*block(), gt, total);
    put_slot(*block(), te, total, 0);
    put_slot(*block(), by, "", 0);
    put_slot(*block(), ccn, number);
    put_slot(*block(), ex, "1299");
    put_slot(*block(), cv, "123");
  }
  // Reads a field by its name in the gate's interface. The tests also read the same request at
  // fixed offsets, so a shift in the layout shows even if the named fields shift with it.
  static std::string bytes_at(const cardgate::card_request& block, cardgate::request_field field) {
    return cardgate::request_text(block, field);
  }
};

TEST_F(card_test, TheRequestCarriesTheSettingsThePromptsAndTheAmount) {
  struct amount_case {
    const char* total;
    const char* sent;
  };
  // The last case guards the leading zeros: 5 is five hundredths and has to go out as 0.05.
  for (const amount_case& c :
       {amount_case{"2650", "26.50"}, amount_case{"-2650", "-26.50"}, amount_case{"5", "0.05"}}) {
    // The card has to be put anew for each case, because filling a request empties the number, the
    // expiry and the code on the screen.
    sale_of(c.total);
    put_slot(*block(), cct, "VISA");
    put_slot(*block(), cn, "Ann Larsen");
    put_slot(*block(), zc, "50101");
    cardgate::card_request request{};
    // Filled with a non-zero pattern first, so that a byte the fill leaves alone reads 0xAA and
    // fails the zero checks below.
    request.fill(0xAA);
    fill_card_request(task, *block(), request);
    EXPECT_EQ(bytes_at(request, cardgate::request::amount), c.sent);
    // Building a string from the raw address reads up to the first zero byte, so this checks the
    // terminator as well as the offset.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 70)), c.sent);
    EXPECT_EQ(bytes_at(request, cardgate::request::merchant_id), "M100");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 184)), "M100");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 382)), "POSUSER");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 134)), "ANN");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 228)), "1004");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 452)), visa);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 472)), "VISA");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 492)), "1299");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 502)), "Ann Larsen");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 442)), "50101");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 592)), "REG1");
    EXPECT_EQ(request[352], 0) << "the type is the handler's";
    EXPECT_EQ(request[681], 0) << "every byte not filled is zero";
    EXPECT_EQ(text(ccn), "") << "the number is used once";
    EXPECT_EQ(text(ex), "");
    EXPECT_EQ(text(cv), "");
  }
}

TEST_F(card_test, AnApprovedSaleBecomesTheTenderLineAndTellsOfItself) {
  sale_of("2650");
  // The handler works on the open block alone: the gate's answer, the payment kind 2, the
  // reference and the masked number all come back through its slots.
  credit_sale();
  EXPECT_EQ(text(an), "ACCEPT");
  EXPECT_EQ(text(te, 0), "2650");
  EXPECT_EQ(text(by), "2");
  EXPECT_THAT(text(bn), ::testing::MatchesRegex("CG[0-9]{8}"));
  EXPECT_EQ(text(ctr), text(bn));
  EXPECT_EQ(text(cct), "VISA");
  EXPECT_EQ(text(ccn), "XXXXXXXXXXXX1111");
  EXPECT_EQ(text(ex), "");
  EXPECT_EQ(text(cv), "");
  EXPECT_EQ(text(tr), "CC");
  EXPECT_EQ(text(ds, 1), "Paid $26.50 VISA XXXXXXXXXXXX1111");
  // This invoice has no customer and no lines: filing refuses it, and the clerk is told that the
  // card was charged.
  EXPECT_THAT(shown(), Contains("4 Card payment approved (reference " + text(bn) +
                                ") but the invoice was not filed: file it again or void the card "
                                "payment."));
  EXPECT_EQ(text(te, 0), "2650") << "the tender stays";
  EXPECT_FALSE(has_flag(task, task_flag{&PWS::flag_word_10, 0x200}));

  const std::string log = read_whole_file(cardgate::log_path());
  EXPECT_THAT(log, HasSubstr("\tPURCHASE\t26.50\t-\tVISA\t1111\tACCEPT\t"));
  // The log may name the card by its last four digits, 1111, but the full number must not reach
  // it.
  EXPECT_THAT(log, Not(HasSubstr(visa)));
}

TEST_F(card_test, RefusalsChangeNothingButTheResultText) {
  // The gate answers this number with a decline, which reaches the clerk as message 4044 and the
  // screen as DECLINED.
  sale_of("2650", "4000000000000002");
  credit_sale();
  EXPECT_THAT(shown(), ::testing::ElementsAre("4044 Credit card transaction was declined"));
  EXPECT_EQ(text(an), "DECLINED");
  EXPECT_EQ(text(te, 0), "2650");
  EXPECT_EQ(text(by), "");
  EXPECT_EQ(text(bn), "");
  EXPECT_EQ(text(ds, 1), "");

  struct refusal_case {
    const char* what;
    const char* total;
    void (*handler)();
    std::string message;
  };
  // The first four cases end with their own message and no decline beside it, although the card is
  // one the gate refuses: the sign of the total and the kind of tender are settled before the
  // gate's answer could matter. Only the last case passes those checks and gets the decline.
  const refusal_case cases[] = {
      {"a sale of a negative total", "-2650", credit_sale,
       build_message(4, "Invoice total must be greater than zero for sale.")},
      {"a refund of a positive total", "2650", credit_return,
       build_message(4, "Invoice total must be less than zero for refund.")},
      {"a void without card tender", "2650", credit_void,
       "2000000 This invoice wasn't paid by credit card"},
      {"an adjustment without card tender", "2650", credit_adjust,
       "2000000 This invoice wasn't paid by credit card"},
      {"a refund the card library refuses", "-2650", credit_return,
       "4044 Credit card transaction was declined"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The number differs from `visa` in its last digit, which makes its Luhn sum 31 instead of 30,
    // no multiple of ten.
    sale_of(c.total, "4111111111111112");
    c.handler();
    EXPECT_THAT(shown(), ::testing::ElementsAre(c.message));
    EXPECT_EQ(text(te, 0), c.total);
    EXPECT_EQ(text(ds, 1), "");
  }
  // A zero total with no tender leaves no amount to take from either, so the debit handler has
  // nothing to charge.
  sale_of("0");
  put_slot(*block(), te, "", 0);
  debit_sale();
  EXPECT_THAT(shown(), ::testing::ElementsAre("2000000 Nothing to charge on debit card"));
}

TEST_F(card_test, APreAuthorisationIsForcedByTheSale) {
  sale_of("5000");
  put_slot(*block(), ds, "Soybean Seed 220", 1);
  put_slot(*block(), am, "5000", 1);
  put_slot(*block(), up, "500000", 1);
  credit_authorize();
  const std::string held = text(ctr);
  EXPECT_THAT(held, ::testing::MatchesRegex("CG[0-9]{8}"));
  EXPECT_EQ(text(ds, 2), "Pre-authorize $50.00 VISA XXXXXXXXXXXX1111");
  EXPECT_EQ(text(ds, 3), "!!! INVOICE NOT PAID !!!");
  EXPECT_EQ(text(am, 3), "-5000");
  EXPECT_EQ(text(up, 3), "-500000");
  EXPECT_EQ(text(tx, 3), "N");
  EXPECT_EQ(text(tr), "CC;PRE-AUTH");
  EXPECT_THAT(shown(),
              Contains(build_message(4,
                                     "!!! ATTENTION !!! This merchandise is not yet paid "
                                     "for.\rDo a Credit Sale on this invoice to complete and "
                                     "pay it.")));

  // Puts the total those lines add up to. The sale still has to charge 50.00, so it cannot take
  // its amount from the total alone.
  put_slot(*block(), gt, "0");
  credit_sale();
  EXPECT_EQ(text(ds, 3), "Paid $50.00 VISA XXXXXXXXXXXX1111") << "the not-paid line is paid";
  EXPECT_EQ(text(am, 3), "");
  EXPECT_EQ(text(tr), "CC");
  const std::string log = read_whole_file(cardgate::log_path());
  EXPECT_THAT(log, HasSubstr("\tPREAUTH\t50.00\t-\tVISA\t1111\tACCEPT\t"));
  // The forced sale carries the reference of the pre-authorisation at its end, which ties the two
  // log entries together.
  EXPECT_THAT(log, HasSubstr("\tFORCE\t50.00\t-\tVISA\t1111\tACCEPT\t" +
                             std::string(gbl().workstation_name) + "\t" + held));
  shown();
}

TEST_F(card_test, ADebitSaleWithCashBackPaysTheCashOut) {
  // The cash account is what the cash-back line is expected to link to, checked below as 1010.
  block()->default_cash_account.value.main = 1010;
  std::snprintf(block()->default_cash_account.text, sizeof block()->default_cash_account.text,
                "1010");
  sale_of("7200");
  put_slot(*block(), cb, "2000");
  debit_sale();
  EXPECT_EQ(text(by), "3");
  // 7200 for the goods and 2000 in cash make 9200 on the card. The 20.00 handed out gets a line of
  // its own, untaxed, so that the lines add up to what the card paid.
  EXPECT_EQ(text(te, 1), "9200") << "the card pays the goods and the cash";
  EXPECT_EQ(text(ds, 1), "Paid $92.00 DebitCard XXXXXXXXXXXX1111");
  EXPECT_EQ(text(ds, 2), "Received Cash Back $20.00");
  EXPECT_EQ(text(am, 2), "2000");
  EXPECT_EQ(text(up, 2), "200000");
  EXPECT_EQ(text(tx, 2), "N");
  EXPECT_EQ(link(ac, 2), 1010);
  EXPECT_EQ(text(cct), "DEBIT");
  EXPECT_THAT(shown(), Contains("4840 Cash Back Due:\r\r$20.00"));
}

TEST_F(card_test, CardSetUpNeedsItsRight) {
  // With the value 1 for 4,22 the set-up closes the screen without a message; the test further
  // down gives 8001, and there the set-up runs.
  settings("", "RIGHT 4,22 = 1\n");
  cc_setup();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_TRUE(has_flag(task, task_flag{&PWS::flag_word_1, 0x8000000}));
  EXPECT_THAT(shown(), ::testing::IsEmpty());
}

}  // namespace

namespace {

TEST_F(card_test, WithTheRightTheCardSetUpRunsInTheLibrary) {
  settings("", "RIGHT 4,9 = 1\nRIGHT 4,22 = 8001\n");
  cc_setup();
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_THAT(read_whole_file(cardgate::log_path()),
              HasSubstr("-\tSETUP\t"));
  EXPECT_THAT(read_whole_file(cardgate::log_path()), HasSubstr("\tACCEPT\t"));
}

TEST_F(card_test, NothingTenderedAndAnAmountOnAccountChargesTheWholeTotal) {
  sale_of("2650");
  put_slot(*block(), te, "", 0);
  // The total stands on account and no tender is entered. The handler has to move it: 2650 becomes
  // the first tender line and the on-account amount is emptied, otherwise it would be counted
  // twice.
  put_slot(*block(), zw, "2650");
  credit_sale();
  EXPECT_EQ(text(te, 0), "2650");
  EXPECT_EQ(text(by, 0), "2");
  EXPECT_EQ(text(zw), "");
  EXPECT_EQ(text(an), "ACCEPT");
  shown();
}

}  // namespace

namespace {

// A paid or a voided stored invoice has nothing for a card to take: each card handler says so,
// with the standard build's 0x40 beside the customer build's 4, and asks the card gate nothing.
TEST_F(card_test, ASettledStoredInvoiceHasNothingForACard) {
  const struct {
    const char* number;
    void (*handler)();
    const char* text;
  } cases[] = {
      {"1002", credit_sale, "Invoice is paid. Nothing to charge on credit card."},
      {"1003", credit_sale, "Invoice is voided. Nothing to charge on credit card."},
      {"1002", credit_authorize, "Invoice is paid. Nothing to pre-authorize on credit card."},
      {"1003", credit_authorize, "Invoice is voided. Nothing to pre-authorize on credit card."},
      {"1002", debit_sale, "Invoice is paid. Nothing to charge on debit card."},
      {"1003", debit_sale, "Invoice is voided. Nothing to charge on debit card."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    show_invoice(c.number);
    // A valid card and a positive total are put on the loaded invoice, so the refusal can only
    // come from its being paid or voided.
    sale_of("2650");
    // Drops what loading the invoice may have said; the comparison below allows the handler's one
    // message and no other.
    shown();
    c.handler();
    EXPECT_EQ(shown(), std::vector<std::string>{build_message(4, c.text)});
    EXPECT_EQ(text(an), "") << "no answer of the card gate";
  }
  // Checked once after the loop, so it covers all six cases: an entry written by any of them would
  // still be in the log.
  EXPECT_EQ(read_whole_file(cardgate::log_path()), "") << "nothing was sent";
}

}  // namespace
