// A new purchase invoice: its number, date, terms, due date, accounts, centre, status line and the
// screen's stored defaults; the proposed number's refresh.
#include <gtest/gtest.h>

#include <chrono>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/docnumber/docnumber.h"
#include "platform/os/clock.h"
#include "platform/string/compare.h"
#include "purchasing/tests/purchase_fixture.h"
#include "screen/prompt/screen_record.h"

using namespace purchasing;

namespace {

struct test_clock : os::thread_clock {
  uint32_t ticks_ms() override { return 0; }
  std::chrono::sys_seconds utc_now() override { return now; }
  void sleep_ms(uint32_t) override {}
  std::chrono::sys_seconds now{std::chrono::seconds(1'780'000'000)};
};

struct Reset : purchase_test {
  void SetUp() override { gbl().today_date.store(text::text_to_date("02/10/2026")); }
  void TearDown() override {
    os::set_thread_clock(nullptr);
    gbl().default_centre.store(0);
  }
  void counter(std::string_view next) const {
    ASSERT_TRUE(docnumber::store_doc_number(db, "zk", "zk", 0, gbl().station_text.get(), next));
  }
};

TEST_F(Reset, ANewInvoiceIsFilledFromTheDefaults) {
  text::copy_text(task.status_text, sizeof task.status_text, "Receiving dock 2");
  start();
  EXPECT_EQ(text(zk), "5001");
  EXPECT_EQ(text(mode_label), "Add:");
  EXPECT_EQ(text(dt), "02102026");
  EXPECT_EQ(text(header_date), "02102026");
  EXPECT_EQ(text(tr), "NET 30");  // the defaults say "Net 30"
  EXPECT_EQ(text(dd), "03122026");
  EXPECT_EQ(text(tn), "2010");
  EXPECT_EQ(link(tn), find("GL", "2010"));
  EXPECT_EQ(text(status_line), "Receiving dock 2");
  EXPECT_STREQ(block().line_account.text, "6010");
  EXPECT_EQ(task.cur_prompt, prompt(nm));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  EXPECT_EQ(block().reset_count, 1u);

  // A second reset proposes the same number: nothing is reserved until filing.
  reset_purchase_screen(task, db);
  EXPECT_EQ(text(zk), "5001");
  EXPECT_EQ(block().reset_count, 2u);
}

TEST_F(Reset, TheScreensDefaultsComeFromTheSecondResetOn) {
  open_screen("ZK", [](buf_block* screen) {
    field::fld_put(screen, screen::screen_field::default_value, 18, "BUYER");  // OB
  });
  purchasing::ini();
  EXPECT_EQ(text(ob), "");
  reset_purchase_screen(task, db);
  EXPECT_EQ(text(ob), "BUYER");
}

TEST_F(Reset, TheDefaultCentreGoesIntoPC) {
  const dma centre = find("GL", ".20");
  gbl().default_centre.store(centre);
  start();
  EXPECT_EQ(text(pc), ".20");
  EXPECT_EQ(link(pc), centre);
  // A link that reads nothing leaves PC empty.
  gbl().default_centre.store(find("NAME", "V100"));
  reset_purchase_screen(task, db);
  EXPECT_EQ(text(pc), "");
  EXPECT_EQ(link(pc), 0);
}

TEST_F(Reset, ADocumentResetClearsTheFlagsOfTheLastOne) {
  start();
  block().control_total = 123;
  block().control_total_set = 1;
  block().name_error = 1;
  block().account_error = 1;
  block().document.typed_new_number = 1;
  task.doc_reset_word = 7;
  reset_purchase_screen(task, db);
  EXPECT_EQ(block().control_total, 0);
  EXPECT_EQ(block().control_total_set, 0);
  EXPECT_EQ(block().name_error, 0);
  EXPECT_EQ(block().account_error, 0);
  EXPECT_EQ(block().document.typed_new_number, 0);
  EXPECT_EQ(task.doc_reset_word, 0);
}

TEST_F(Reset, TheProposedNumberRefreshesEveryTwoSecondsAtMost) {
  test_clock clock;
  os::set_thread_clock(&clock);
  start();
  update_zk_no();  // the first look
  EXPECT_EQ(text(zk), "5001");
  counter("5007");
  clock.now += std::chrono::seconds(1);
  update_zk_no();
  EXPECT_EQ(text(zk), "5001");
  clock.now += std::chrono::seconds(1);
  update_zk_no();
  EXPECT_EQ(text(zk), "5007");

  // The clock put back: the refresh waits two seconds from the new time, not from the old one.
  counter("5009");
  clock.now -= std::chrono::seconds(60);
  update_zk_no();
  EXPECT_EQ(text(zk), "5007");
  clock.now += std::chrono::seconds(2);
  update_zk_no();
  EXPECT_EQ(text(zk), "5009");

  // Never over a typed number or a stored invoice.
  counter("5011");
  clock.now += std::chrono::seconds(5);
  block().document.typed_new_number = 1;
  update_zk_no();
  EXPECT_EQ(text(zk), "5009");
  block().document.typed_new_number = 0;
  block().document.loaded_address = find("ZK", "5000");
  update_zk_no();
  EXPECT_EQ(text(zk), "5009");
  block().document.loaded_address = 0;
  update_zk_no();
  EXPECT_EQ(text(zk), "5011");
}

}  // namespace
