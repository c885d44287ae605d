// Which stored invoices the search keys find.
#include "common/sales_invoice_record.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/error/transcript.h"
#include "platform/search/search.h"
#include "platform/string/text.h"

namespace {

using namespace invoicing;
namespace inv = sales_invoice;

struct InvoiceSearch : invoice_test {
  InvoiceSearch() {
    start();
    shown();
    // Beside the demo's 1001 (C100, two lines), 1002 (paid at the counter, HERB-25 at 12.9950),
    // 1003 (C200, voided) and the credit memo 1000: three more. 1004 shares 1001's transaction,
    // its one line's cost is that transaction's receivable; 1005 has no transaction; 1006 shares
    // 1003's and is paid 12.50.
    const unique_buf first(record::rcred(db, invoice("1001")));
    const unique_buf third(record::rcred(db, invoice("1003")));
    const int64_t first_tx = field::fld_num(first.get(), inv::transaction_link, 1);
    const int64_t third_tx = field::fld_num(third.get(), inv::transaction_link, 1);
    add_invoice({{inv::number, "1004"},
                 {inv::qty_ordered, "2.5"},
                 {inv::qty_shipped, "10"},
                 {inv::description, "Seed treatment"},
                 {inv::unit_price, "125000"},
                 {inv::posting_line, "1"},
                 {inv::cost_line, "4"}},
                first_tx, 0, 0);
    add_invoice(
        {{inv::number, "1005"}, {inv::description, "No transaction"}, {inv::unit_price, "120000"}},
        0, inv::status_bit::refiled, 0);
    add_invoice({{inv::number, "1006"}, {inv::posting_line, "1"}}, third_tx, inv::status_bit::paid,
                12'50);
  }

  void add_invoice(const std::vector<std::pair<int, const char*>>& texts, int64_t transaction,
                   uint16_t status, int64_t paid) {
    buf_block* const record = record::rcalc(db, invoice_file(db));
    for (const auto& [number, value] : texts) field::fld_put(record, number, 1, value);
    field::fld_put_num(record, inv::transaction_link, 1, transaction);
    field::fld_put_num(record, inv::status.field, inv::status.width, status);
    field::fld_put_num(record, inv::paid_amount.field, inv::paid_amount.width, paid);
    ASSERT_NE(record::rcwrtd(db, record), 0);
  }

  // Sets a key as the clerk does: typed at its prompt, then `setkey`.
  void key(slot s, std::string_view typed) {
    task.cur_prompt = prompt(s);
    task.cur_line = 1;
    field::fld_put(0, prompt(s), 1, typed);
    invoicing::setkey();
    field::fld_put(0, prompt(s), 1, "");
  }

  // The numbers of the invoices that match, in number order.
  texts matching() {
    texts numbers;
    for (const char* number : {"1000", "1001", "1002", "1003", "1004", "1005", "1006"}) {
      const unique_buf record(record::rcred(db, invoice(number)));
      if (invoice_key_filter(*block(), db, record.get())) numbers.push_back(number);
    }
    return numbers;
  }
};

TEST_F(InvoiceSearch, EachKeyPromptOffersItsValueOfTheInvoiceOrItsTransaction) {
  const struct {
    slot at;
    const char* key;
    texts found;
  } cases[] = {
      {zb, "1001..1003", {"1001", "1002", "1003"}},
      {dt, "02/11/2026..02/12/2026", {"1002", "1003", "1006"}},
      {dt, "<02/11/2026", {"1001", "1004", "1005"}},  // no transaction: day 0
      {nm, "=C100", {"1001", "1004"}},                // the customer's record
      {nm, "=C999", {}},                              // a number that names no customer
      {nm, "smith*", {"1003", "1006"}},               // by name
      {nm, "MILLER", {"1001", "1004"}},               // by the name's other text
      {pd, "12.50", {"1006"}},
      {pd, ">12.50", {"1002"}},
      {fl, "1", {"1002", "1006"}},  // paid
      {fl, "0", {"1003"}},          // voided
      {qo, "2.5", {"1004"}},        // a line's quantity
      {qo, "20", {"1001"}},         // the second line
      {up, "12.50", {"1004"}},
      {up, "12.995", {"1002"}},
      {am, "1240", {"1001"}},  // the second line's sales entry, shown turned
      {am, "2450", {"1001", "1004"}},
      {am, "310", {"1003", "1006"}},
      {uc, "392.985", {"1004"}},  // the cost entry over ten shipped
      {in, "HERB*", {"1002"}},
      {ds, "soy*", {"1001", "1003"}},  // any line
      {ta, "239.85", {"1001"}},
      {sm, "=E100", {"1001", "1003"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(join(prompt_codes[c.at], " ", c.key));
    invoicing::clear();
    key(c.at, c.key);
    ASSERT_EQ(block()->document.search_state.key_count, 1);
    EXPECT_EQ(matching(), c.found);
  }
  EXPECT_THAT(shown(), IsEmpty());
}

TEST_F(InvoiceSearch, KeysTogetherMustAllMatchAndNoKeyTakesEveryInvoiceButTheMemo) {
  EXPECT_EQ(matching(), (texts{"1001", "1002", "1003", "1004", "1005", "1006"}));
  key(nm, "=C100");
  key(am, "2450");
  EXPECT_EQ(matching(), (texts{"1001", "1004"}));
  key(zb, ">1001");
  EXPECT_EQ(matching(), (texts{"1004"}));
}

TEST_F(InvoiceSearch, APromptOfNoKeyTakesNoKeyAndOneTheFilterDoesNotKnowRejectsAll) {
  key(kt, "3");
  EXPECT_EQ(block()->document.search_state.key_count, 0);
  EXPECT_EQ(matching().size(), 6u);
  task.cur_prompt = prompt(kt);
  ASSERT_TRUE(search::key_set(block()->document.search_state, "3", 0, 0));
  EXPECT_THAT(matching(), IsEmpty());
}

}  // namespace
