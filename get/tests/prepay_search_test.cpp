/*
 * Builds ledger accounts, receipts and their transactions, runs the prepayment search for a
 * customer and compares the message it shows. FindPrepayReceipts delivers its message later, so
 * the tests wait for the searches to end before they look at what was shown. prepay_message
 * returns the same text directly, without the number in front.
 */
#include "get/frame.h"
#include "get/prepay_search.h"
#include "screen/task/work_space.h"
#include "tests/support/fixtures.h"

namespace {

// Plain numbers used as payers. No name record is built for them, so the search has to work from
// the transactions alone.
constexpr int64_t customer = 0x7000, other_customer = 0x7100;
constexpr uint16_t applied_status_bit = 0x10;  // status letter "4"

struct line_spec {
  const char* account;
  dma applied_to = 0;
};

class PrepaySearch : public database_test {
 protected:
  PrepaySearch() {
    ledger = dbselect::define_file(db, "GL", 6, texts{"Number;0;1,8,20,U"});
    receipts = dbselect::define_file(db, "CR", 10, texts{"Number;0;1,8,20,U"});
    transactions = dbselect::define_file(
        db, "TRANSACTION", 11,
        texts{"Document;0;1,11,8", "Date;0;-2,10,2", "Source, name, date;0;-4,2,2;2,11,8;-2,10,2"});
    get::ini_G_get();
    // The flags decide which accounts count: 0x4 and 0x2 each mark a prepayment account, and 1010
    // with no flag is the ordinary account that must not count.
    account("1010", 0);
    account("2300", 0x4);
    account("2310", 0x2);
  }

  void account(const char* number, uint32_t flags) {
    unique_buf record(record::rcalc(db, ledger));
    field::fld_put(record.get(), 1, 1, number);
    field::fld_put_num(record.get(), -20, 4, flags);
    accounts[number] = record::rcwrt(db, record.get());
  }

  // A receipt whose transaction holds a cash entry first and then one entry per line.
  void receipt(const char* number, int64_t payer, uint16_t date, const std::vector<line_spec>& lines,
               uint16_t status = 0) {
    unique_buf document(record::rcalc(db, receipts));
    field::fld_put(document.get(), 1, 1, number);
    field::fld_put_num(document.get(), -2, 2, status);
    unique_buf transaction(record::rcalc(db, transactions));
    // Source, payer and date are the three parts of the third transaction index, in that order.
    // Within one payer the receipts therefore come out by date.
    field::fld_put_num(transaction.get(), -4, 2, 2);
    field::fld_put_num(transaction.get(), -2, 2, date);
    field::fld_put_num(transaction.get(), 2, 1, payer);
    field::fld_put_num(transaction.get(), 3, 1, accounts.at("1010"));
    int place = 0;
    for (const line_spec& each : lines) {
      ++place;
      field::fld_put(document.get(), 5, place, std::to_string(place + 1));
      field::fld_put_num(document.get(), 2, place, each.applied_to);
      field::fld_put_num(transaction.get(), 3, place + 1, accounts.at(each.account));
    }
    // The receipt is written first because the transaction stores its address.
    const dma document_address = record::rcwrt(db, document.get());
    field::fld_put_num(transaction.get(), 1, 1, document_address);
    record::rcwrt(db, transaction.get());
  }

  // The search is expected to start even when it finds nothing; an empty string then stands for no
  // message at all.
  std::string message_for(int64_t name) {
    EXPECT_NE(get::FindPrepayReceipts(&task, name), 0);
    get::wait_for_prepay_searches();
    const texts lines = shown();
    EXPECT_LE(lines.size(), 1u);
    return lines.empty() ? "" : lines.front();
  }

  int ledger = 0, receipts = 0, transactions = 0;
  std::map<std::string, dma> accounts;
};

TEST_F(PrepaySearch, ListsReceiptsWithUnappliedPrepaymentLinesInIndexOrder) {
  receipt("R100", customer, 100, {{"2300"}});
  EXPECT_EQ(message_for(customer), "44 Customer has prepayments on receipt(s) R100");
  receipt("R200", customer, 200, {{"2310"}});
  receipt("R050", other_customer, 50, {{"2300"}});
  EXPECT_EQ(message_for(customer), "44 Customer has prepayments on receipt(s) R100, R200");
  // Once for each qualifying line.
  receipt("R300", customer, 300, {{"2300"}, {"1010"}, {"2310"}});
  EXPECT_EQ(get::prepay_message(db, customer),
            "Customer has prepayments on receipt(s) R100, R200, R300, R300");
}

TEST_F(PrepaySearch, AppliedLinesAppliedReceiptsAndOtherAccountsNeverCount) {
  // Three ways not to count: a line already applied to something, a receipt whose status says
  // applied, and a line on an account without a prepayment flag.
  receipt("R100", customer, 100, {{"2300", 0x9999}});
  receipt("R200", customer, 200, {{"2300"}}, applied_status_bit);
  receipt("R300", customer, 300, {{"1010"}});
  EXPECT_EQ(message_for(customer), "");
  EXPECT_EQ(message_for(0x1234), "");
}

TEST_F(PrepaySearch, ListAndMessageAreCutAtTheirLimits) {
  // A number and its separator take 17 characters. Five of them fill 85, which leaves room for 14
  // of the sixth number's 15 letters; the other four receipts are not listed.
  const std::string number(15, 'N');
  for (int each = 0; each < 10; ++each) receipt(number.c_str(), customer, 100 + each, {{"2300"}});
  const std::string message = get::prepay_message(db, customer);
  const std::string prefix = "Customer has prepayments on receipt(s) ";
  ASSERT_THAT(message, StartsWith(prefix));
  // Six numbers and their separators fill 99 characters, the last number cut short.
  EXPECT_EQ(message.size(), prefix.size() + 99);
  EXPECT_EQ(message.substr(prefix.size(), 17), number + ", ");
}

TEST_F(PrepaySearch, TheSearchOutlivesTheCallersWorkSpace) {
  receipt("R100", customer, 100, {{"2300"}});
  receipt("R200", customer, 200, {{"2300"}});
  const int database = db;
  as_other_task([database] {
    PWS* const caller = find_pws();
    // The other task has a work space of its own, so it must be told which database to search.
    caller->dataset = static_cast<uint16_t>(database);
    get::FindPrepayReceipts(caller, customer);
    get::FindPrepayReceipts(caller, other_customer);  // a second call keeps the first one's name
  });
  // The cleanup comes before the wait, so the search must not depend on the caller's work space
  // any more. One message is expected, because the other customer has no receipts.
  screen::CleanupPWS();
  get::wait_for_prepay_searches();
  EXPECT_THAT(shown(), ElementsAre("44 Customer has prepayments on receipt(s) R100, R200"));
}

}  // namespace
