// The screens that an invoice opens: its ledger transaction ("tj") and its weight
// ("INVOICEWEIGHT"), whose start handlers read what the invoice's task hands over.
#include "invoicing/build_options.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/basecore/dispatcher.h"
#include "platform/string/text.h"
#include "screen/prompt/prompt_api.h"

namespace {

// Opens the two screens from an opener task and checks what their start handlers show. Each test
// puts a record number or prompt values on the opener, opens the screen, calls its handler by
// exported name and reads the prompts back by label. The opener's screen record and data record
// are set by hand, so a test that ran to its end gives them back through let_go().
struct HandoverScreens : invoice_test {
  // The opener: the invoice screen with its own records, the shown task this one.
  PWS& invoice_opener() {
    PWS& opener = make_opener();
    opener.screen_record = screen_text::parse(screen_file("ZB"), "ZB.screen").record.release();
    opener.data_record = record::rctmp();
    return opener;
  }
  // The exchanges leave null pointers behind, so release_pws() meets no freed record. The parent
  // link is cut before the opener goes, or the shown task would point at a released one.
  void let_go(PWS& opener) {
    basecore::buf_free(std::exchange(opener.screen_record, nullptr));
    basecore::buf_free(std::exchange(opener.data_record, nullptr));
    task.pws_parent = nullptr;
    screen::release_pws(&opener);
  }
};

TEST_F(HandoverScreens, TheTransactionScreenShowsEachEntry) {
  PWS& opener = invoice_opener();
  const unique_buf filed(record::rcred(db, invoice("1001")));
  opener.handover_record = field::fld_num(filed.get(), 1, 1);
  open_screen("tj");
  // Set to something other than 0, so that the 0 expected after the call can only come from the
  // handler.
  gbl().lookup_code = 4;
  ASSERT_EQ(basecore::call_export("sitescreens", "show_transaction"), basecore::call_ran);
  EXPECT_EQ(gbl().lookup_code, 0);
  const uint16_t account = screen::pmtlbl("AC"), amount = screen::pmtlbl("AM");
  // The entries balance: 2450.00 + 1240.00 + 239.85 = 3929.85, the credits negative and the
  // receivable positive.
  EXPECT_THAT((texts{value(amount, 1), value(amount, 2), value(amount, 3), value(amount, 4)}),
              ElementsAre("-2450.00", "-1240.00", "-239.85", "3929.85"));
  EXPECT_THAT(value(account, 1), StartsWith("4010"));
  EXPECT_THAT(value(account, 3), StartsWith("2200"));
  EXPECT_THAT(value(account, 4), StartsWith("1200"));
  EXPECT_EQ(value(screen::pmtlbl("DT"), 1),
            text::date_to_digits8(text::text_to_date("02/10/2026")));
  let_go(opener);
}

TEST_F(HandoverScreens, TheWeightScreenMultipliesTheShippedQuantities) {
  const index_handle items = gbl().file_tables[db].of(file_kind::inventory).index(1);
  index_key key = key_of("CORN-101");
  const dma corn = record::ixexac(db, items, key);
  {
    const unique_buf item(record::rcredl(db, corn));
    field::fld_put(item.get(), 22, 1, "50.5");
    ASSERT_NE(record::rcwrt(db, item.get()), 0);
  }
  PWS& opener = invoice_opener();
  // The invoice screen's IN and QS, as each build's screen numbers them.
  const uint16_t in = invoicing::standard_build ? 103 : 105;
  const uint16_t qs = invoicing::standard_build ? 102 : 104;
  field::fld_put_num(opener.data_record, in, 1, corn);
  field::fld_put(opener.data_record, qs, 1, "3");
  field::fld_put_num(opener.data_record, in, 2, corn);  // no quantity: one
  open_screen("INVOICEWEIGHT");
  gbl().lookup_code = 1;
  ASSERT_EQ(basecore::call_export("sitescreens", "show_weights"), basecore::call_ran);
  EXPECT_EQ(value(screen::pmtlbl("IT"), 1), "CORN-101");
  EXPECT_EQ(value(screen::pmtlbl("QS"), 1), "3.0000");
  // 3 x 50.5 = 151.5 on the first line, 1 x 50.5 on the second, and 202 in all.
  EXPECT_EQ(value(screen::pmtlbl("WT"), 1), "151.5000");
  EXPECT_EQ(value(screen::pmtlbl("WT"), 2), "50.5000");
  EXPECT_EQ(value(screen::pmtlbl("TW"), 1), "202.0000");
  let_go(opener);
}

}  // namespace
