// A stored invoice back on the screen: what filing wrote, and what its transaction holds.
#include "common/sales_invoice_record.h"
#include "invoicing/build_options.h"
#include "invoicing/filing.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/error/transcript.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

namespace {

using namespace invoicing;
namespace inv = sales_invoice;

// Types an invoice, files it, clears the screen and loads it again, so what is compared can come
// only from the stored records. Other tests change or delete stored records first and then look at
// what loading makes of them.
struct Loading : invoice_test {
  Loading() {
    settings("", "RIGHT 4,9 = 47\nRIGHT 4,22 = 1\n");
    start();
    shown();
    block()->document.terms_block.flags = 0;
  }
  void put(slot s, std::string_view value, int line = 1) const {
    put_slot(*block(), s, value, line);
  }
  // A prompt can carry several links, kept in the number fields that follow its own. For the item
  // prompt offset 0 is the item, 1 the serial and 2 the lot; for an account 0 is the main account
  // and 1 the centre.
  void put_link(slot s, int64_t value, int line = 1, int offset = 0) const {
    field::fld_put_num(0, prompt(s) + offset, line, value);
  }
  void put_account(slot s, std::string_view main, std::string_view centre, int line = 1) const {
    put_link(s, best(file_kind::ledger, main), line);
    // An empty centre writes nothing, so the field keeps what it had.
    if (!centre.empty()) put_link(s, best(file_kind::ledger, centre), line, 1);
  }
  int64_t link_at(slot s, int line, int offset) const {
    return field::fld_num(0, prompt(s) + offset, line);
  }

  // Ten CORN-101 of lot L2401 and the sprayer SN88412, to C200, with tax; `terms` names how it
  // is paid. The sums of the entries agree.
  void type(std::string_view number, std::string_view terms) const {
    // The figures must agree: 10 at 245.00 is 2450.00, one sprayer is 4200.00, 6.5 percent tax on
    // 6650.00 is 432.25, together 7082.25. A change to one amount has to be carried through to the
    // tax and the total.
    put(zb, number);
    put(nm, "C200");
    put_link(nm, best(file_kind::name, "C200"));
    put(dt, "03/05/2026");
    put(tr, terms);
    put(po, "PO-55");
    put(ta, "43225");
    put_account(tc, "2200", "");
    // The total goes either to cash with the cash account or to the receivable with its centre, so
    // the invoice is balanced both ways.
    if (terms == "CASH") {
      put(ca, "708225");
      put_account(cc, "1010", "");
    } else {
      put(zw, "708225");
      put_account(tn, "1200", ".10");
    }
    const auto line = [&](int n, std::string_view item, std::string_view part, int offset,
                          std::string_view quantity, std::string_view price, int64_t amount) {
      put_link(in, best(file_kind::inventory, item), n);
      put_link(in, best(file_kind::inventory_aux, part), n, offset);
      put(qo, quantity, n);
      put(qs, quantity, n);
      put(ds, item, n);
      put(up, price, n);
      put(am, std::to_string(amount), n);
      put_account(ac, "4010", ".10", n);
    };
    line(1, "CORN-101", "L2401", 2, "10", "2450000", 245'000);
    line(2, "SPRAY-300", "SN88412", 1, "1", "4200000", 420'000);
    // The line references of the customer build's screen: a name for each; and prompt 1's link,
    // the recommendation the invoice was made from.
    if (!standard_build) {
      field::fld_put(0, zb_screen::first_line_ref, 1, "E100");
      field::fld_put_num(0, zb_screen::first_line_ref, 1, best(file_kind::name, "E100"));
      put_link(re, advice("1001"));
    }
  }
  // A recommendation by its number.
  dma advice(std::string_view number) const {
    const int file = record::locate_file(db, "ADVISORY").file_number;
    const unique_buf index(indexes::index_open(db, file, 1));
    index_key key = key_of(number);
    const dma found = index ? record::ixbest(db, index.get(), key) : 0;
    const unique_buf record(found ? record::rcred(db, found) : nullptr);
    // `ixbest` can land on a neighbouring key, so the record's own number is compared before its
    // address is given back. A missing index, record or match all give 0.
    return record && field::fld_text(record.get(), 1, 1) == number ? found : 0;
  }
  void file_and_show(std::string_view number) {
    file();
    EXPECT_THAT(shown(), IsEmpty());
    // A failed `ASSERT_NE` ends this helper alone; the calling test goes on to its own checks.
    ASSERT_NE(invoice(number), 0);
    // Without clearing, the typed values would still be on the screen and the comparison would
    // pass even if nothing were loaded.
    invoicing::clear();
    show_invoice(number);
  }
};

// LD is the standard build's: filed into text field 65 and shown again when loaded.
TEST_F(Loading, TheStandardBuildAloneFilesAndShowsLd) {
  invoicing::clear();
  block()->document.terms_block.flags = 0;
  type("1004", "NET 30");
  put(ld, "Deliver to the north gate");
  file_and_show("1004");
  // The customer build must neither store the text nor show it, so the same expected value is
  // checked on the screen and in the stored record.
  const std::string kept = standard_build ? "Deliver to the north gate" : "";
  EXPECT_EQ(text(ld), kept);
  const unique_buf stored(record::rcred(db, invoice("1004")));
  ASSERT_TRUE(stored);
  EXPECT_EQ(field::fld_text(stored.get(), sales_invoice::ld, 1), kept);
}

TEST_F(Loading, AFiledInvoiceComesBackWithThePromptValuesItWasFiledWith) {
  for (const char* terms : {"NET 30", "CASH"}) {
    SCOPED_TRACE(terms);
    // Made a `std::string` to compare the characters; two `const char*` would be compared as
    // addresses.
    const std::string number = terms == std::string("CASH") ? "1005" : "1004";
    invoicing::clear();
    block()->document.terms_block.flags = 0;
    type(number, terms);
    file_and_show(number);
    const bool cash = number == "1005";
    // Not everything comes back in the form it was typed: the date loses its slashes, the item
    // texts are built from item and part links, and `gt` was never typed at all. A null text means
    // that the value is not checked for these terms.
    const struct {
      slot at;
      int line;
      const char* text;
    } texts_back[] = {
        {zb, 1, number.c_str()},
        {nm, 1, "C200"},
        {dt, 1, "03052026"},
        {tr, 1, terms},
        {po, 1, "PO-55"},
        {qo, 1, "10"},
        {qs, 2, "1"},
        {ds, 2, "SPRAY-300"},
        {up, 1, "2450000"},
        {am, 1, "245000"},
        {am, 2, "420000"},
        {ta, 1, "43225"},
        {gt, 1, "708225"},
        {zw, 1, cash ? "" : "708225"},
        {ca, 1, cash ? "708225" : ""},
        {in, 1, "CORN-101.L2401"},
        {in, 2, "SPRAY-300.SN88412"},
        {ac, 2, "4010.10"},
        {tn, 1, cash ? "1200" : "1200.10"},  // cash: the receivable of the defaults
        {cc, 1, cash ? "1010" : nullptr},
        {name_line, 1, "Smith Brothers Dairy, 77 Creamery Lane, Fairview IA 50102"},
    };
    for (const auto& c : texts_back) {
      if (!c.text) continue;
      EXPECT_EQ(text(c.at, c.line), c.text) << prompt_codes[c.at] << " line " << c.line;
    }
    // Links are compared separately, since a prompt can show the right text and still point to
    // another record.
    const struct {
      slot at;
      int line, offset;
      dma link;
    } links_back[] = {
        {nm, 1, 0, best(file_kind::name, "C200")},
        {in, 1, 0, best(file_kind::inventory, "CORN-101")},
        {in, 1, 2, best(file_kind::inventory_aux, "L2401")},
        {in, 2, 1, best(file_kind::inventory_aux, "SN88412")},
        {ac, 1, 0, best(file_kind::ledger, "4010")},
        {ac, 1, 1, best(file_kind::ledger, ".10")},
        {tc, 1, 0, best(file_kind::ledger, "2200")},
    };
    for (const auto& c : links_back) {
      EXPECT_EQ(link_at(c.at, c.line, c.offset), c.link)
          << prompt_codes[c.at] << " line " << c.line << "+" << c.offset;
    }
    // A cash invoice gets its receivable from the defaults, which name no centre, so there is no
    // centre link to compare.
    if (!cash) {
      EXPECT_EQ(link_at(tn, 1, 1), best(file_kind::ledger, ".10"));
    }
    // The line references are the customer build's alone.
    if (!cash && !standard_build) {
      EXPECT_EQ(field::fld_text(0, zb_screen::first_line_ref, 1), "E100");
      EXPECT_EQ(field::fld_num(0, zb_screen::first_line_ref, 1), best(file_kind::name, "E100"));
      ASSERT_NE(advice("1001"), 0);
      EXPECT_EQ(prompt(re), 1);
      EXPECT_EQ(link(re), advice("1001"));
      EXPECT_EQ(text(re), "1001");
    }
    EXPECT_EQ(text(mode_label), "Select:");
  }
}

TEST_F(Loading, TwoDecimalPricesRoundHalvesAwayFromZero) {
  // The stored price has four decimals and is rounded to two for showing: 12.9950 lies exactly
  // halfway and becomes 13.00, while 12.9949 becomes 12.99.
  block()->up_decimals = 2;
  show_invoice("1002");
  EXPECT_EQ(text(up), "1300");  // 12.9950
  const unique_buf stored(record::rcredl(db, invoice("1002")));
  field::fld_put(stored.get(), inv::unit_price, 1, "129949");
  ASSERT_NE(record::rcwrtd(db, stored.get()), 0);
  show_invoice("1002");
  EXPECT_EQ(text(up), "1299");
  EXPECT_EQ(text(ca), "2768") << "paid at the counter: the cash entry";
}

TEST_F(Loading, ACreditMemoTermShowsItsQuantitiesAndAmountsTurned) {
  const unique_buf stored(record::rcredl(db, invoice("1001")));
  // Just the terms of the stored invoice are changed, so the minus signs below come from loading
  // it under a credit memo term.
  field::fld_put(stored.get(), inv::terms, 1, "CRMEMO");
  ASSERT_NE(record::rcwrtd(db, stored.get()), 0);
  show_invoice("1001");
  EXPECT_EQ(block()->credit_memo_mark, 1);
  EXPECT_EQ(text(qo, 1), "-10");
  EXPECT_EQ(text(qs, 2), "-20");
  EXPECT_EQ(text(am, 1), "-245000");
  EXPECT_EQ(text(ta), "-23985");
  EXPECT_EQ(text(zw), "-392985");
  EXPECT_EQ(text(gt), "-392985");
}

TEST_F(Loading, AnInvoiceWhoseTransactionDoesNotReadComesWithoutAmountsAndOneMessage) {
  // The transaction is gone behind the invoice's back.
  const unique_buf stored(record::rcred(db, invoice("1001")));
  // The address is read from the invoice first, because the invoice keeps this link after the
  // transaction is deleted and loading then follows it to nothing.
  const dma transaction = field::fld_num(stored.get(), inv::transaction_link, 1);
  ASSERT_TRUE(record::rcdel(db, record::rcredl(db, transaction)));
  show_invoice("1001");
  EXPECT_THAT(shown(),
              ElementsAre("2000000 Invoice 1001: its ledger transaction can't be read; no amounts "
                          "are shown"));
  EXPECT_EQ(text(zb), "1001");
  EXPECT_EQ(text(am), "");
  EXPECT_EQ(text(ta), "");
  EXPECT_EQ(text(ca), "");
  // The totals must stay empty and not show a zero or a sum of the lines, which could be taken for
  // the real figure.
  for (const slot total : {zw, gt, ct}) {
    EXPECT_EQ(text(total), "") << "no total is made up: " << static_cast<int>(total);
  }
  EXPECT_EQ(text(ds, 2), "Soybean Seed 220") << "the invoice's own texts come";
  EXPECT_EQ(block()->document.tx_record, nullptr);
}

}  // namespace
