// Filing quotes on the demo company: the checks and rights, the number, the record, refiling
// with its change log, the counter, `savefile` with and without the copy, and deleting.
#include "common/gbl.h"
#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "platform/acctutil/acctutil.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "quotes/filing.h"
#include "sales/document_flags.h"
#include "quotes/tests/quote_fixture.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "screen/task/work_space.h"
#include "tests/support/processes.h"

namespace {

using namespace quotes;
namespace so = sales_order;

constexpr char name_box[] = "2c02 ";
constexpr char info_box[] = "2c00 ";
constexpr uint32_t ask_before_refiling = 0x800;

struct QuoteFiling : quote_test {
  QuoteFiling() {
    gbl().today_date = text::text_to_date("03/15/2026");
    start();
    new_quote();
  }
  void new_quote() {
    customer("C100");
    type_line("SOY-220", "120", 1);
    messages();
  }
  // The messages besides the name and item boxes, with their flags.
  texts messages() {
    texts kept;
    for (const std::string& each : shown()) {
      if (!each.starts_with(name_box) && !each.starts_with(info_box)) kept.push_back(each);
    }
    return kept;
  }
  // The change log's entries of one kind: " action 1 ZR" a refile, " deletion ZR" a deletion.
  int logged(std::string_view kind = " action 1 ZR") const {
    const program_result audit = run_program({"dbtool", "audit", company + "/COMPANY.DB"});
    int count = 0;
    for (size_t at = audit.output.find(kind); at != std::string::npos;
         at = audit.output.find(kind, at + 1)) {
      ++count;
    }
    return count;
  }
  int64_t status_of(dma quote) const { return stored_num(quote, so::status, so::header_width); }
};

TEST_F(QuoteFiling, ANewQuoteIsStoredWithItsLinksDatesAndStatus) {
  ASSERT_EQ(text(qn), "Q2005");
  put_slot(wb(), ex, "04/30/2026");
  quotes::file();
  EXPECT_THAT(messages(), IsEmpty());
  const dma filed = quote_at("Q2005");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(status_of(filed), so::status_bit::quote);
  EXPECT_EQ(stored_num(filed, so::quote_marker, so::marker_width), 1);
  EXPECT_EQ(stored_text(filed, so::qty_ordered), "120");
  EXPECT_EQ(stored_text(filed, so::qty_remaining), "120");  // a copy of the quantity
  EXPECT_EQ(stored_text(filed, so::unit_price), "590000");
  EXPECT_EQ(stored_num(filed, so::name_link), name_of("C100"));
  EXPECT_EQ(stored_num(filed, so::salesman_link), name_of("E100"));
  EXPECT_EQ(stored_num(filed, so::item_links), item_address("SOY-220"));
  EXPECT_EQ(stored_num(filed, so::date, so::header_width), text::text_to_date("03/15/2026"));
  EXPECT_EQ(stored_num(filed, so::cd_date, so::header_width), text::text_to_date("04/30/2026"));
  EXPECT_EQ(stored_num(filed, so::last_invoiced, so::header_width),
            text::text_to_date("03/15/2026"));
  EXPECT_EQ(counter(), "Q2006");
  EXPECT_EQ(std::string(task.handover_text), "Q2005");
  EXPECT_EQ(task.handover_flag, 1);
  // A new quote on the screen, the cursor on the customer.
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(text(qn), "Q2006");
  EXPECT_EQ(text(qo), "");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(task.cur_prompt, prompt(nm));
  EXPECT_EQ(logged(), 0);  // a new quote is not logged
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
}

TEST_F(QuoteFiling, NumberFieldOneIsWrittenForAProspectQuote) {
  clear();
  put_slot(wb(), oo, "Green Acres", 1);
  put_slot(wb(), oo, "Route 9", 2);
  type_line("SOY-220", "10", 1);
  wb().name_error = 1;  // no customer: the prospect's lines stand for one
  quotes::file();
  EXPECT_THAT(messages(), IsEmpty());
  const dma filed = quote_at("Q2005");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(stored_text(filed, so::name_text, 2), "Route 9");
  const unique_buf record(record::rcred(db, filed));
  EXPECT_TRUE(field::fld_num_end(record.get(), so::name_link, 1).has_value());
  EXPECT_EQ(field::fld_num(record.get(), so::name_link, 1), 0);
}

TEST_F(QuoteFiling, TheChecksRefuseWithTheirTextsAndCursor) {
  struct refusal {
    std::function<void()> make;
    std::string text;
    slot cursor;
  };
  const refusal cases[] = {
      {[&] { wb().name_error = 1; }, "Name error", nm},
      {[&] { put_slot_link(wb(), nm, 0); }, "Name error", nm},
      {[&] { wb().inventory_error = 1; }, "Inventory error", in},
      {[&] { put_slot(wb(), qn, ""); }, "Quote number error", qn},
  };
  for (const refusal& c : cases) {
    clear();
    new_quote();
    c.make();
    const std::string screen_before = text(qo);
    EXPECT_EQ(validate_quote(task), 1) << c.text;
    EXPECT_EQ(messages(), texts{"2000000 " + c.text});
    EXPECT_EQ(task.cur_prompt, prompt(c.cursor)) << c.text;
    EXPECT_EQ(task.cur_line, 1);
    quotes::file();
    messages();
    EXPECT_EQ(quote_at("Q2005"), 0) << c.text << ": nothing written";
    EXPECT_EQ(text(qo), screen_before);
  }
  // Prospect lines stand for a customer.
  clear();
  new_quote();
  wb().name_error = 1;
  put_slot(wb(), oo, "Green Acres");
  EXPECT_EQ(validate_quote(task), 0);
}

// Without the right to file, or with the lock broken, the clerk is told and keeps the quote.
TEST_F(QuoteFiling, WithoutTheRightTheQuoteStaysAndTheClerkIsTold) {
  settings("", "RIGHT 4,42 = 1\n");
  start();
  new_quote();
  quotes::file();
  EXPECT_EQ(messages(), texts{"2000000 You may not file this quote."});
  EXPECT_EQ(quote_at("Q2005"), 0);
  EXPECT_EQ(text(qo), "120");
  EXPECT_EQ(text(qn), "Q2005");
  EXPECT_EQ(counter(), "Q2005");

  // Right 2 files new quotes, but a change needs right 4.
  settings("", "RIGHT 4,42 = 3\n");
  start();
  show_quote("Q2002");
  wb().document.change_mode = 1;  // as if changed under its lock
  const std::string before = record_bytes(quote_at("Q2002"));
  quotes::file();
  EXPECT_EQ(messages(), texts{"2000000 You may not file this quote."});
  EXPECT_EQ(record_bytes(quote_at("Q2002")), before);
  EXPECT_EQ(text(qn), "Q2002");
  wb().document.change_mode = 0;
}

TEST_F(QuoteFiling, AnUnchangedStoredQuoteWritesNothingAndTheScreenIsReset) {
  const dma stored = quote_at("Q2002");
  const std::string before = record_bytes(stored);
  show_quote("Q2002");
  EXPECT_EQ(text(mode_label), "Select:");
  quotes::file();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_EQ(record_bytes(stored), before);
  EXPECT_EQ(logged(), 0);
  EXPECT_EQ(text(qn), "Q2005");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(counter(), "Q2005");
}

TEST_F(QuoteFiling, ARefileKeepsItsNumberSetsTheRefiledBitAndIsLoggedOnce) {
  const dma stored = quote_at("Q2002");
  show_quote("Q2002");
  change_at(ob, "Mr. Miller");
  ASSERT_EQ(wb().document.change_mode, 1);
  EXPECT_EQ(text(mode_label), "Change:");
  // The question asked first, answered no: the quote stays changed on the screen.
  gbl().option_bits.set(ask_before_refiling);
  error::script_answer("You've altered this record - refile anyway", "N");
  quotes::file();
  EXPECT_EQ(messages(), texts{"c20 You've altered this record - refile anyway"});
  EXPECT_EQ(text(mode_label), "Change:");
  EXPECT_EQ(stored_text(stored, so::ordered_by), "");
  EXPECT_EQ(logged(), 0);
  error::script_answer("You've altered this record - refile anyway", "Y");
  quotes::file();
  gbl().option_bits.clear(ask_before_refiling);
  EXPECT_EQ(messages(), texts{"c20 You've altered this record - refile anyway"});
  EXPECT_EQ(quote_at("Q2002"), stored);  // not renumbered, one record
  EXPECT_EQ(stored_text(stored, so::number), "Q2002");
  EXPECT_EQ(stored_text(stored, so::ordered_by), "Mr. Miller");
  EXPECT_EQ(stored_text(stored, so::qty_remaining), "25");
  EXPECT_EQ(status_of(stored), so::status_bit::quote | so::status_bit::refiled);
  EXPECT_EQ(logged(), 1);
  EXPECT_EQ(counter(), "Q2005");  // a refile leaves the counter
  EXPECT_EQ(text(qn), "Q2005");
}

TEST_F(QuoteFiling, AUsedNumberIsRaisedAndTheMessageNamesBothInFull) {
  put_slot(wb(), qn, "Q2001");
  quotes::file();
  EXPECT_EQ(messages(),
            texts{"2000000 Document number Q2001 has been used.\rAssigning Q2005 instead."});
  const dma filed = quote_at("Q2005");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(status_of(filed), so::status_bit::quote);
  EXPECT_EQ(stored_text(quote_at("Q2001"), so::description), "Spring corn quote");
  EXPECT_EQ(counter(), "Q2006");
}

// The counter moves past a filed number less than 100 above it, and stays for one further off.
TEST_F(QuoteFiling, TheCounterMovesOnlyForANumberCloseAboveIt) {
  struct step {
    std::string counter_at, filed, counter_after;
  };
  const step steps[] = {{"950", "1000", "1001"}, {"2850", "3000", "2850"}};
  for (const step& s : steps) {
    ASSERT_TRUE(docnumber::store_doc_number(db, "quote", "qn", 0, gbl().station_text.get(),
                                            s.counter_at));
    clear();
    new_quote();
    put_slot(wb(), qn, s.filed);
    quotes::file();
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_NE(quote_at(s.filed), 0) << s.filed;
    EXPECT_EQ(counter(), s.counter_after) << s.filed;
  }
}

TEST_F(QuoteFiling, SavefileKeepsTheQuoteOnScreenOrCopiesIt) {
  // Without the copy: filed, and shown again as stored.
  task.last_key = 0;
  quotes::savefile();
  EXPECT_THAT(messages(), IsEmpty());
  const dma filed = quote_at("Q2005");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(wb().document.loaded_address, filed);
  EXPECT_EQ(text(mode_label), "Select:");
  EXPECT_EQ(text(qn), "Q2005");
  EXPECT_EQ(text(qo), "120");
  EXPECT_EQ(wb().document.file_mode, 0);

  // With the copy key and the question answered yes: the filed quote's contents as a new quote.
  change_at(ob, "Copy me");
  ASSERT_EQ(wb().document.change_mode, 1);
  task.last_key = sales::key_copy;
  error::script_answer("Copy this record", "Y");
  quotes::savefile();
  EXPECT_EQ(messages(), texts{"100420 Copy this record"});
  EXPECT_EQ(stored_text(filed, so::ordered_by), "Copy me");
  EXPECT_EQ(wb().document.loaded_address, 0);
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(qn), "Q2006");
  EXPECT_EQ(text(fl), "5");
  EXPECT_EQ(text(qo), "120");
  EXPECT_EQ(wb().document.file_mode, 0);
  EXPECT_EQ(wb().document.copy_mode, 0);
  quotes::file();
  messages();
  const dma copy = quote_at("Q2006");
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, filed);
  EXPECT_EQ(stored_text(copy, so::ordered_by), "Copy me");
  EXPECT_EQ(status_of(copy), so::status_bit::quote);
}

// A quote opened from another screen's prompt gives that prompt the customer's ID and its own
// address, only while the prompt has no link yet, and closes.
TEST_F(QuoteFiling, AQuoteOpenedFromAPromptIsHandedBack) {
  PWS* const current = find_pws();
  PWS& opener = *screen::CreatePWS(nullptr);
  screen::PutPWS(current);
  task.pws_parent = &opener;
  opener.opener_prompt = {5, 1};
  opener.cur_prompt = 5;
  opener.cur_line = 1;
  quotes::file();
  messages();
  const dma filed = quote_at("Q2005");
  ASSERT_NE(filed, 0);
  EXPECT_EQ(opener.handover_record, filed);
  EXPECT_STREQ(opener.input_text, "C100");
  EXPECT_TRUE(has_flag(task, close_screen));
  task.pws_parent = nullptr;
  screen::release_pws(&opener);
}

TEST_F(QuoteFiling, DeletingClearsOnlyTheLinksThatNameTheQuote) {
  const dma quote = quote_at("Q2002");
  const int invoices = gbl().file_tables[db].of(file_kind::sales_invoice).file_number;
  const int orders = record::dadfil(db, so::file_name);
  // An order and an invoice made from the quote, and a stale link to an order of another quote
  // and to a name record.
  const auto make = [&](int file, std::string_view number, int link_field, dma link) {
    buf_block* const record = record::rcalc(db, file);
    field::fld_put(record, 1, 1, number);
    field::fld_put_num(record, link_field, 1, link);
    const dma address = record::rcwrt(db, record);
    basecore::buf_free(record);
    return address;
  };
  const dma order = make(orders, "SO7001", so::related_links, quote);
  const dma invoice = make(invoices, "7001", sales_invoice::order_link, quote);
  const dma other = make(orders, "SO7002", so::related_links, quote_at("Q2001"));
  const dma gone = make(orders, "SO7003", so::related_links, quote);
  {
    buf_block* const held = record::rcredl(db, gone);
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(record::rcdel(db, held));
  }
  change(quote, [&](buf_block* r) {
    field::fld_put_num(r, so::related_links, 1, order);
    field::fld_put_num(r, so::related_links, 2, invoice);
    field::fld_put_num(r, so::related_links, 3, other);
    field::fld_put_num(r, so::related_links, 4, name_of("C100"));
    field::fld_put_num(r, so::related_links, 5, gone);  // reads no more
  });
  const std::string name_before = record_bytes(name_of("C100"));
  show_quote("Q2002");
  // The link that reads no more leaves its line empty, and is told of once.
  const std::string gone_notice = "800 Quote Q2002: the document of cross reference 5 no longer exists";
  EXPECT_EQ(messages(), texts{gone_notice});
  EXPECT_EQ(text(zr, 1), "ZR:SO7001");
  EXPECT_EQ(text(zr, 2), "ZB:7001");
  EXPECT_EQ(text(zr, 5), "");
  // Quit at the question: nothing changes.
  error::script_answer("Delete or Quit", "Q");
  quotes::delet();
  EXPECT_EQ(messages(), (texts{gone_notice, "400 Delete or Quit"}));
  EXPECT_NE(quote_at("Q2002"), 0);
  EXPECT_EQ(text(mode_label), "Select:");
  error::script_answer("Delete or Quit", "D");
  quotes::delet();
  EXPECT_EQ(messages(), (texts{gone_notice, "400 Delete or Quit"}));
  EXPECT_EQ(quote_at("Q2002"), 0);
  EXPECT_EQ(stored_num(order, so::related_links), 0);
  EXPECT_EQ(stored_num(invoice, sales_invoice::order_link), 0);
  EXPECT_EQ(stored_num(other, so::related_links), quote_at("Q2001"));  // left alone
  EXPECT_EQ(record_bytes(name_of("C100")), name_before);
  EXPECT_EQ(logged(" deletion ZR"), 1);
  EXPECT_EQ(text(qn), "Q2005");
  EXPECT_EQ(task.cur_prompt, prompt(nm));
}

TEST_F(QuoteFiling, DeletingNeedsTheRightsAndTheLock) {
  settings("", "RIGHT 4,42 = 7\n");  // no right 8 or 0x10
  start();
  show_quote("Q2002");
  quotes::delet();
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_NE(quote_at("Q2002"), 0);
  settings("", "RIGHT 4,42 = F\n");  // may ask, may not delete
  start();
  show_quote("Q2002");
  error::script_answer("Delete or Quit", "D");
  quotes::delet();
  EXPECT_EQ(messages(), texts{"400 Delete or Quit"});
  EXPECT_NE(quote_at("Q2002"), 0);
  EXPECT_EQ(wb().document.change_mode, 0);
  EXPECT_EQ(text(mode_label), "Select:");
}

}  // namespace
