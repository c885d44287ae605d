/*
 * Drives the handlers that fill a time-ticket line, one typed value at a time, and checks the
 * rates, charges, codes and defaults they leave behind. SetUp starts the screen on a fixed date
 * and period; a test then alters demo records where it needs to, enters a value and reads the
 * result from the line's prompts or the work block. A record has to be changed before the handler
 * that reads it runs. Hours, rates and amounts are whole hundredths, so 800 at a rate of 1700 is
 * 8.00 x 17.00 = 13600.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/job_block.h"
#include "common/lib_slots.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/tests/ticket_fixture.h"
#include "platform/string/compare.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/records.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/work_space.h"

using namespace time_tickets;

namespace {

struct line_handlers : ticket_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("03/04/2026"));
    start();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a block
    // that ini did not make.
    ASSERT_NE(block_of(task), nullptr);
    text::copy_text(block().period_start_text, 12, "03022026");
    text::copy_text(block().period_end_text, 12, "03082026");
    put(sd, "03022026");
  }
  dma found(file_kind kind, std::string_view key_text) const {
    index_key key = key_of(key_text);
    return record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
  }
  dma employee_of(std::string_view id) const {
    const unique_buf name(record::rcred(db, found(file_kind::name, id)));
    return field::fld_num(name.get(), name_field::employee_link, 1);
  }
  // Edits one stored record under its lock: read with the lock, edit in memory, write, unlock. A
  // handler run afterwards then reads the new value. The ASSERT ends only this helper, not the
  // calling test.
  void change(dma address, const std::function<void(buf_block*)>& edit) const {
    buf_block* const record = record::rcredl(db, address);
    ASSERT_NE(record, nullptr);
    edit(record);
    EXPECT_NE(record::rcwrtd(db, record), 0);
    record::rcdunlok(db, address);
  }
  // Drains the transcript after the employee is entered, so a later shown() holds only messages of
  // the step under test.
  void choose(std::string_view id) {
    enter(nm, id, names);
    shown();  // the name box
  }
  // Reads the list that load_wage_codes leaves on the wage code prompt, with 0xFE between the
  // choices.
  std::string choices() const {
    return field::fld_text(task.screen_record, screen::screen_field::default_value,
                           ticket_screen::wage_code);
  }
};

TEST_F(line_handlers, ARateOnARegularLineBecomesThePayRate) {
  choose("E200");
  put(dt, "030326"), put(un, "800"), put(cd, "");
  enter(rt, "1700", rate);
  EXPECT_EQ(block().pay_rate, 1700);
  EXPECT_EQ(std::string(block().pay_rate_text), "1700");
  EXPECT_EQ(text(tw), "13600");
  put(dt, "030326", 2), put(un, "200", 2), put(cd, "1", 2);
  enter(rt, "3000", rate, 2);
  EXPECT_EQ(block().pay_rate, 1700);  // a premium line's rate is its own
  EXPECT_EQ(text(rt, 2), "3000");
}

TEST_F(line_handlers, AZeroChargeRateBecomesThePayRateAtTheRate) {
  change(employee_of("E200"),
         [](buf_block* record) { field::fld_put(record, employee_field::labor_category, 1, ""); });
  choose("E200");
  EXPECT_EQ(block().charge_rate, 0);
  put(dt, "030326"), put(un, "800");
  enter(rt, "1600", rate);
  EXPECT_EQ(block().charge_rate, 1600);
  // 8.00 hours at the new charge of 16.00 give 12800, while the next figure works out at 8.00 x
  // 20.00, a separate rate.
  EXPECT_EQ(text(jcs), "12800");
  EXPECT_EQ(text(jam), "16000");
}

TEST_F(line_handlers, ACategoryPriceBelowOneHundredTakesTheEmployeeCharge) {
  choose("E100");
  // 99 is just under the limit of 100, so the 4500 expected below has to come from the employee
  // and not from the item.
  change(found(file_kind::inventory, "LABOR1"),
         [](buf_block* item) { field::fld_put(item, item_field::prices, 1, "99"); });
  enter(ca, "LABOR1", category);
  shown();
  EXPECT_EQ(block().labor_charge, 4500);
  EXPECT_EQ(text(wc), "L1");
  change(found(file_kind::inventory, "LABOR1"),
         [](buf_block* item) { field::fld_put(item, item_field::type, 0, ""); });
  enter(ca, "LABOR1", category, 2);
  shown();
  EXPECT_EQ(text(wc, 2), "LABOR1");  // no type texts: the item number
}

TEST_F(line_handlers, WageCodesFromDescriptionsOnlyAndTheTableByPosition) {
  change(employee_of("E100"),
         [](buf_block* record) { field::fld_put(record, employee_field::wage_codes, 0, ""); });
  choose("E100");
  load_wage_codes();
  EXPECT_EQ(choices(), "Regular\xFEOvertime");
  EXPECT_EQ(field::fld_text(task.screen_record, 65, ticket_screen::wage_code), "Wage Code Desc");
  // With the employee's codes emptied, the description itself is what gets matched. 2775 is the
  // regular 1850 times 1.5.
  enter(cw, "Overtime", get_wage_rate);
  EXPECT_EQ(text(rt), "2775");
  EXPECT_EQ(text(cd), "1");

  change(employee_of("E200"), [](buf_block* record) {
    field::fld_put(record, employee_field::wage_rates, 1, "1000");
    field::fld_put(record, employee_field::wage_rates, 2, "1100");
  });
  choose("E200");
  // A status set beforehand shows whether the handler touches it.
  put(cd, "5");
  enter(cw, "SPR", get_wage_rate);
  EXPECT_EQ(text(rt), "1100");
  EXPECT_EQ(text(ds), "Spraying");
  EXPECT_EQ(text(cd), "5");  // the table gives no status
  // An unknown code leaves the rate of the previous choice in place.
  enter(cw, "XYZ", get_wage_rate);
  EXPECT_EQ(text(rt), "1100");
}

TEST_F(line_handlers, WithoutTheWageTableThereIsNoList) {
  // Changing the key text makes an exact lookup of WAGETABLE find nothing.
  change(found(file_kind::wage_table, "WAGETABLE"),
         [](buf_block* table) { field::fld_put(table, 1, 1, "WAGETABLES"); });
  choose("E200");
  field::fld_put(task.screen_record, screen::screen_field::default_value, ticket_screen::wage_code,
                 "as it was");
  load_wage_codes();
  EXPECT_EQ(choices(), "as it was");
  enter(cw, "REG", get_wage_rate);
  EXPECT_EQ(text(ds), "");
}

TEST_F(line_handlers, ANewLineTakesItsDefaultsAndNotesTheChange) {
  change(employee_of("E100"), [](buf_block* record) {
    field::fld_put(record, employee_field::default_description, 1, "Spraying crew");
  });
  choose("E100");
  enter(dt, "", time_tickets::date);
  EXPECT_EQ(text(dt), "030426");  // today, without the century
  EXPECT_EQ(text(ds), "Spraying crew");
  EXPECT_EQ(text(ca), "LABOR1");
  EXPECT_EQ(block().ticket_changed, 0);  // a new ticket has no change mode to take
  put(gl, "6100+J1001");
  field::fld_put_num(0, prompt(gl) + 5, 1, 77);
  enter(dt, "", time_tickets::date, 2);
  EXPECT_EQ(text(dt, 2), "030426");
  EXPECT_EQ(text(gl, 2), "6100+J1001");
  EXPECT_EQ(field::fld_num(0, prompt(gl) + 5, 2), 77);
}

TEST_F(line_handlers, UnderTheJobScreenANewLineTakesItsJob) {
  choose("E100");
  // The test's own task is remembered and made current again after CreatePWS, because the handlers
  // work on the current task.
  PWS* const current = find_pws();
  PWS& opener = *screen::CreatePWS(nullptr);
  screen::PutPWS(current);
  std::snprintf(opener.screen_name, sizeof opener.screen_name, "JOB");
  job_block job{found(file_kind::job, "J1002")};
  // Checked before the job is linked in, so a failed lookup returns without leaving a pointer to
  // this local behind.
  ASSERT_NE(job.loaded_address, 0);
  opener.lib_slots[lib_slot::job] = &job;
  task.pws_parent = &opener;
  enter(dt, "030326", time_tickets::date);
  EXPECT_EQ(field::fld_num(0, prompt(gl) + 5, 1), job.loaded_address);
  EXPECT_THAT(text(gl), HasSubstr("+J1002"));
  // The job block lives in this stack frame, so both links are cut before it goes out of scope.
  task.pws_parent = nullptr;
  opener.lib_slots[lib_slot::job] = nullptr;
}

}  // namespace
