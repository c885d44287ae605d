/*
 * Drives the choice of an employee, the category, the hours of a line and the reset of the screen
 * through the fixture's prompts, and compares what the block and the screen then hold. Most tests
 * first rewrite a stored name, employee or item record with `change` and then enter the id with
 * `choose`, so that the handlers meet the new values. `SetUp` has to open the task and set the
 * period before that. One test instead reads the stored screen through `dbtool` and pins its
 * prompt and function numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "common/gbl.h"
#include "common/lib_slots.h"
#include "common/task_flags.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/tests/ticket_fixture.h"
#include "platform/string/compare.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "screen/prompt/screen_record.h"
#include "tests/support/processes.h"

using namespace time_tickets;

namespace {

struct employees : ticket_test {
  void SetUp() override {
    gbl().today_date.store(text::text_to_date("03/04/2026"));
    start();
    ASSERT_NE(block_of(task), nullptr);
    // Eight digits, month, day and year without slashes: Monday 2 to Sunday 8 March, the week
    // around today's date above.
    text::copy_text(block().period_start_text, 12, "03022026");
    text::copy_text(block().period_end_text, 12, "03082026");
    put(sd, "03022026");
  }
  dma name_of(std::string_view id) const {
    index_key key = key_of(id);
    return record::ixexac(db, gbl().file_tables[db].of(file_kind::name).index(1), key);
  }
  // Two steps: the id finds the name record, and the link in it is the employee's address.
  // `unique_buf` frees the name record on return.
  dma employee_of(std::string_view id) const {
    const unique_buf name(record::rcred(db, name_of(id)));
    return field::fld_num(name.get(), name_field::employee_link, 1);
  }
  // Changes a stored record and writes it back.
  void change(dma address, const std::function<void(buf_block*)>& edit) const {
    // The record is read under a lock, which is given back by address after the write. When the
    // read fails, ASSERT leaves `change` but not the test that called it.
    buf_block* const record = record::rcredl(db, address);
    ASSERT_NE(record, nullptr);
    edit(record);
    EXPECT_NE(record::rcwrtd(db, record), 0);
    record::rcdunlok(db, address);
  }
  // `shown` hands over the messages so far and forgets them. Taking the name box here keeps it out
  // of a test's later comparison.
  void choose(std::string_view id) {
    enter(nm, id, names);
    shown();  // the name box
  }
  dma item_of(std::string_view number) const {
    index_key key = key_of(number);
    return record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  }
};

TEST_F(employees, TheBurdenGivesTheBurdenedRate) {
  // Rates are in hundredths. "+2.50" adds: 1200 + 250 = 1450; "*1.25" multiplies: 1500; a bare
  // "16" replaces the rate: 1600; an empty burden gives 0. Without a pay rate the salary is
  // divided by its hours, 52000 / 2080 = 25.00, and zero hours give 0 rather than a division.
  const std::tuple<const char*, int64_t, int64_t, int64_t, int64_t> cases[] = {
      // burden, pay rate, salary, salary hours; burdened rate
      {"+2.50", 1200, 0, 0, 1450}, {"*1.25", 1200, 0, 0, 1500},  {"16", 1200, 0, 0, 1600},
      {"", 1200, 0, 0, 0},         {"+0", 0, 52000, 2080, 2500}, {"*1.25", 0, 52000, 0, 0},
      {"*1.25", 0, 0, 0, 0}};
  for (const auto& [burden, pay, salary, hours, burdened] : cases) {
    SCOPED_TRACE(burden);
    // All four fields are written in every round, so nothing of the case before takes part in the
    // result.
    change(employee_of("E100"), [&](buf_block* record) {
      field::fld_put(record, employee_field::burden, 1, burden);
      field::fld_put_num(record, employee_field::pay_rate, employee_field::pay_rate_width, pay);
      field::fld_put_num(record, employee_field::salary, employee_field::salary_width, salary);
      field::fld_put_num(record, employee_field::salary_hours, employee_field::salary_hours_width,
                         hours);
    });
    choose("E100");
    EXPECT_EQ(block().name_error, 0);
    EXPECT_EQ(block().burdened_rate, burdened);
    // Without a pay rate the charge rate can come from the labour category, as the next test
    // shows, so it is compared only here.
    if (pay != 0) {
      EXPECT_EQ(block().charge_rate, burdened);
    }
  }
}

TEST_F(employees, WithoutAPayRateTheCategoryGivesTheRates) {
  // A cost has four decimals: 250000 is 25.0000, which becomes 2500 in hundredths for both the pay
  // rate and the charge rate below.
  change(item_of("LABOR1"), [](buf_block* item) {
    field::fld_put_num(item, item_field::cost, item_field::cost_width, 250000);
  });
  change(employee_of("E200"), [](buf_block* record) {
    field::fld_put_num(record, employee_field::pay_rate, employee_field::pay_rate_width, 0);
    // The employee's own labour charge has to be empty too, or it could stand in place of the
    // item's price.
    field::fld_put(record, employee_field::labor_charge, 1, "");
  });
  choose("E200");
  EXPECT_EQ(block().pay_rate, 2500);
  EXPECT_EQ(block().charge_rate, 2500);
  EXPECT_EQ(block().labor_charge, 4500);  // the item's first price, 45.0000, in hundredths
}

TEST_F(employees, PayFlagsBecomeStatusBitsOfTheLines) {
  change(employee_of("E200"), [](buf_block* record) {
    field::fld_put_num(record, employee_field::pay_flags, employee_field::pay_flags_width, 0x100);
  });
  choose("E200");
  // 0xC000 is bits 14 and 15. The line shows set bits as hexadecimal digits, hence "EF" in `cd`
  // once the hours are entered.
  EXPECT_EQ(block().employee_status_bits, 0xC000u);
  put(dt, "030326");
  put(rt, "1600");
  enter(un, "800", time_tickets::time);
  EXPECT_EQ(text(cd), "EF");
}

TEST_F(employees, ANameWithoutAReadableEmployeeIsANameError) {
  gbl().name_options.store(active_employees_only);
  // E100 is chosen first to show that the option alone causes no error; the broken link of E200
  // does.
  choose("E100");
  EXPECT_EQ(block().name_error, 0);
  change(name_of("E200"), [](buf_block* name) {
    field::fld_put_num(name, name_field::employee_link, 1, 2);  // reads nothing
  });
  choose("E200");
  EXPECT_EQ(block().name_error, 1);
  // The option lives in `gbl()`, not in the block, so it is put back. The EXPECTs above do not
  // return, so this line is reached after a failed comparison too.
  gbl().name_options.store(0);
}

TEST_F(employees, EachPartOfTheNameLineIsCutAt29) {
  // 40 characters against a limit of 29: the rest of the name is dropped, while the separator and
  // the address still follow in full.
  const std::string long_name(40, 'N');
  change(name_of("E200"),
         [&](buf_block* name) { field::fld_put(name, name_field::name, 1, long_name); });
  choose("E200");
  EXPECT_EQ(text(name_line), join(std::string(29, 'N'), ", 8 Mill Street, Elm Grove IA 50101"));
}

TEST_F(employees, ALabourCategoryFillsTheLine) {
  choose("E100");
  put(dt, "030326");
  enter(ca, "LABOR1", category);
  shown();
  EXPECT_EQ(text(wc), "L1");
  EXPECT_EQ(text(rt), "1850");
  EXPECT_EQ(text(ds), "Custom Application Labor");
  EXPECT_EQ(text(gl), "6100.20");
  EXPECT_NE(field::fld_num(0, prompt(jcg), 1), 0);
  EXPECT_EQ(block().labor_charge, 4500);
  // The line shows the pay rate, 18.50; the charge rate lies 3.50 above it.
  EXPECT_EQ(block().charge_rate, 1850 + 350);

  put(gl, "KEPT", 2), put(ds, "kept", 2);
  enter(ca, "LABOR1", category, 2);
  shown();
  EXPECT_EQ(text(gl, 2), "KEPT");
  EXPECT_EQ(text(ds, 2), "kept");

  // An item that is no labour is refused: the entry is taken out again, no work class is filled
  // in, and the flag sends the clerk to a prompt.
  enter(ca, "CORN-101", category, 3);
  EXPECT_EQ(shown(), texts{"800 Category must have type of LABOR"});
  EXPECT_EQ(text(ca, 3), "");
  EXPECT_EQ(text(wc, 3), "");
  EXPECT_TRUE(has_flag(task, goto_prompt));
}

TEST_F(employees, ASalariedFirstLineTakesTheSalaryFigures) {
  change(employee_of("E200"), [](buf_block* record) {
    field::fld_put_num(record, employee_field::pay_rate, employee_field::pay_rate_width, 0);
    field::fld_put_num(record, employee_field::salary, employee_field::salary_width, 52000);
    field::fld_put_num(record, employee_field::salary_hours, employee_field::salary_hours_width,
                       80);
    // With no pay rate and no category, the salary is what remains to fill the line. An empty
    // entry at the hours then takes the 80 salary hours and the whole salary as the rate.
    field::fld_put(record, employee_field::labor_category, 1, "");
  });
  choose("E200");
  put(dt, "030326");
  enter(un, "", time_tickets::time);
  EXPECT_EQ(text(un), "80");
  EXPECT_EQ(text(cd), "0");
  EXPECT_EQ(text(rt), "52000");
}

TEST_F(employees, TheStoredScreenKeepsItsFixedPromptNumbers) {
  const program_result printed =
      run_program({"dbtool", "screen", company + "/CORVANTA.LIB", "TIMETICKET"});
  ASSERT_EQ(printed.status, 0) << printed.output;
  // The empty first element makes a prompt's place in the vector equal its number, which counts
  // from 1.
  std::vector<std::string> codes{""};           // prompt n at place n
  std::map<std::string, std::string> handlers;  // the function list of each code
  for (const std::string_view line : text::split(printed.output, '\n')) {
    if (line.starts_with("prompt \"")) {
      codes.emplace_back(line.substr(8, line.find('"', 8) - 8));
    } else if (line.starts_with("  list e1 ")) {
      // A list line belongs to the prompt printed last before it, so the order of the output
      // matters.
      handlers[codes.back()] = line.substr(10);
    }
  }
  const std::pair<size_t, const char*> fixed[] = {
      {9, "NM"},  {10, "SD"}, {11, "ED"}, {12, "FI"}, {14, "CH"}, {16, "DT"}, {17, "WC"},
      {21, "TF"}, {22, "ZW"}, {23, "UN"}, {24, "RT"}, {25, "CD"}, {26, "CW"}, {27, "DS"},
      {29, "GL"}, {38, "TH"}, {40, "FL"}, {52, "#0"}, {61, "#9"}};
  // The highest number looked up below is 61, so 62 elements are needed before indexing.
  ASSERT_GE(codes.size(), 62u);
  for (const auto& [number, code] : fixed) EXPECT_EQ(codes[number], code) << number;
  // The module's handlers by their function numbers.
  const std::pair<const char*, const char*> bound[] = {
      {"NM", "54:11"}, {"GL", "54:12"}, {"DT", "54:13"}, {"TF", "54:14"}, {"UN", "54:14"},
      {"CA", "54:15"}, {"CD", "54:16"}, {"RT", "54:17"}, {"CW", "54:22"}};
  for (const auto& [code, handler] : bound) EXPECT_EQ(handlers[code], handler) << code;
  // Holds when `gl` is prompt 29, so that the links 30 to 34 follow it directly.
  for (uint16_t link = 30; link <= 34; ++link) EXPECT_EQ(prompt(gl) + (link - 29), link);
}

TEST_F(employees, EveryResetButTheFirstLoadsTheDefaults) {
  // A stored default of "#" shows whether `load_defaults` ran.
  open_screen([](buf_block* screen_record) {
    field::fld_put(screen_record, screen::screen_field::default_value, 5, "D");
  });
  // What the block holds is given up before its slot is cleared; `exchange` leaves null behind, so
  // the buffer cannot be freed twice.
  basecore::buf_free(std::exchange(block().scratch_record, nullptr));
  sales::give_back_defaults(block().ticket_defaults);
  task.lib_slots[lib_slot::time_tickets] = nullptr;  // a work space's first start
  time_tickets::ini();
  EXPECT_EQ(text(name_line), "");
  // `ini` has done the first reset and left the name line empty; this second one brings in the
  // default.
  reset_time_ticket(task);
  EXPECT_EQ(text(name_line), "D");
}

}  // namespace
