/*
 * Checks the time-ticket module from start-up settings to its exported handler table: limits and
 * rates read by ini, refusals of bad dates, times and accounts, overtime splitting, line costing
 * and wage codes. Most tests write settings if needed, call ticket for a screen with a known
 * period and pay rate, fill lines with put or line, and then run one handler through enter.
 * Filling runs no handler, so totals and splits appear only after enter. Questions are answered by
 * a script prepared beforehand, and messages are read back from the transcript. Hours and money
 * are whole hundredths throughout, except pay rates under a finer rate scale.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "common/gbl.h"
#include "common/module_handlers.h"

// This only declares the table. A const at namespace scope without extern would have internal
// linkage and would need an initializer here.
extern "C" const module_handler_table module_handlers;
#include "common/task_flags.h"
#include "jobs/time_tickets/tests/ticket_fixture.h"
#include "platform/acctutil/acctutil.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "sales/line_moves.h"
#include "screen/prompt/screen_record.h"

using namespace time_tickets;

namespace {

// SetUp fixes only the date and does not start the screen, because many tests first write settings
// that ini has to read.
struct started : ticket_test {
  void SetUp() override { gbl().today_date.store(text::text_to_date("03/04/2026")); }
  // A ticket of the period 03/02/2026 to 03/08/2026 with pay rate 12.50 and no charge of its own.
  void ticket() {
    start();
    ASSERT_NE(block_of(task), nullptr);
    put(sd, "03022026");
    put(ed, "03082026");
    // put runs no handler, so the block's own copies of the period are written by hand as well as
    // the prompts.
    text::copy_text(block().period_start_text, 12, "03022026");
    text::copy_text(block().period_end_text, 12, "03082026");
    // The rate is held both as a number and as text, and the two have to agree.
    block().pay_rate = 1250;
    text::copy_text(block().pay_rate_text, 20, "1250");
  }
  // Line n: date, hours, rate, status.
  void line(int n, std::string_view date, std::string_view hours, std::string_view rate = "1250",
            std::string_view status_text = "") {
    put(dt, date, n);
    put(un, hours, n);
    put(rt, rate, n);
    put(cd, status_text, n);
  }
};

TEST_F(started, IniReadsTheOvertimeLimitsRateDecimalsAndLabourCharge) {
  // The three numbers are the daily, double-time and weekly limits in hundredths of an hour.
  // Without a setting they are 8, 12 and 40 hours; a limit given as 0 or left out is read as -1,
  // which means off.
  const std::tuple<const char*, int32_t, int32_t, int32_t> limits[] = {
      {"", 800, 1200, 4000}, {"OVE = 900/0/3600\n", 900, -1, 3600}, {"OVE = 800\n", 800, -1, -1}};
  for (const auto& [line, daily, twice, weekly] : limits) {
    SCOPED_TRACE(line);
    settings(line);
    start();
    EXPECT_EQ(block().daily_overtime_limit, daily);
    EXPECT_EQ(block().double_time_limit, twice);
    EXPECT_EQ(block().weekly_overtime_limit, weekly);
  }
  // The scale is how many rate units make one cent: 1 with two decimals, 10 with three, 100 with
  // four. The last case has no setting line and gets its three decimals from the attribute word
  // already on the screen's rate prompt.
  const std::tuple<const char*, bool, int64_t, const char*> decimals[] = {
      {"PAY_RATE_DECIMAL = 3\n", false, 10, ">######.###"},
      {"PAY_RATE_DECIMAL = 4\n", false, 100, ">#####.####"},
      {"", false, 1, "####^##"},
      {"", true, 10, ">######.###"}};
  for (const auto& [line, preset, scale, mask] : decimals) {
    SCOPED_TRACE(line);
    settings(line);
    open_screen([preset](buf_block* screen_record) {
      if (preset) {
        field::fld_put(screen_record, screen::screen_field::attribute_word, ticket_screen::rate,
                       std::to_string(0x400000));
      }
    });
    time_tickets::ini();
    EXPECT_EQ(block().rate_scale, scale);
    EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::mask, ticket_screen::rate),
              mask);
  }
  settings("LABORCHARGE = 17.5\n");
  start();
  EXPECT_EQ(block().labor_charge_setting, 1750);
}

TEST_F(started, AnUnpostedPayrollYearClosesTheScreenWithItsMessage) {
  const int calls = acctutil::time_tickets_init_calls();
  start();
  EXPECT_FALSE(has_flag(task, close_screen));
  EXPECT_EQ(acctutil::time_tickets_init_calls(), calls + 1);
  sales::defaults_hold hold{};
  // The test holds the same shared defaults record that ini takes, so a value put here is seen by
  // the next start without being written to disk.
  buf_block* const defaults = sales::take_defaults(hold, db);
  ASSERT_NE(defaults, nullptr);
  field::fld_put(defaults, 2, 57, "12312025");
  start();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_EQ(shown(), texts{"44 Employee YTD totals have not been reposted for 2026. Use\rPayroll "
                           "Maintenance, Repost Employee YTD Totals to post\rthe year 2026 now. "
                           "Otherwise, withholdings based on\rcutoffs reached last year may be "
                           "incorrect."});
  // A refused start has to give its hold on the defaults back, which a null record shows.
  EXPECT_EQ(block().ticket_defaults.record, nullptr);
  field::fld_put(defaults, 2, 57, "");
  // The flag is cleared by hand so that the check below reflects the coming start and not the
  // refused one.
  clear_flag(task, close_screen);
  start();
  EXPECT_FALSE(has_flag(task, close_screen));
  sales::give_back_defaults(hold);
}

TEST_F(started, WithoutTheRightTheScreenClosesSilently) {
  // This replaces the default rights section, so the right that the other tests run with is
  // absent.
  settings("", "RIGHT 4,9 = 1\n");
  start();
  EXPECT_TRUE(has_flag(task, close_screen));
  EXPECT_TRUE(shown().empty());
}

TEST_F(started, ThePeriodStaysFromTicketToTicket) {
  ticket();
  enter(sd, "03092026", time_tickets::date);
  reset_time_ticket(task);
  EXPECT_EQ(text(sd), "03092026");
  EXPECT_EQ(text(mode_label), "Add:");
  // Starting the screen accounts for the first reset and the call above for the second.
  EXPECT_EQ(block().reset_count, 2);
}

TEST_F(started, TheEmployeeGivesItsRatesNameLineAndAccount) {
  ticket();
  enter(nm, "E100", names);
  EXPECT_EQ(block().name_error, 0);
  EXPECT_EQ(text(name_line), "Anna Larsen, 15 Maple Street, Fairview IA 50102");
  EXPECT_NE(field::fld_num(0, prompt(nm), 1), 0);
  EXPECT_EQ(block().pay_rate, 1850);
  // The burdened rate is the pay rate plus 3.50 an hour, 1850 + 350 = 2200, and the charge rate
  // comes out at the same figure.
  EXPECT_EQ(block().burdened_rate, 1850 + 350);
  EXPECT_EQ(block().charge_rate, 2200);
  EXPECT_EQ(block().labor_charge, 4500);
  EXPECT_EQ(task.cur_prompt, prompt(sd));
  EXPECT_THAT(shown(), SizeIs(1));  // the name box
  error::script_answer("Name not found", "N");
  enter(nm, "NOBODY", names);
  EXPECT_EQ(block().name_error, 1);
  EXPECT_EQ(shown(), texts{"2420 ?Name not found - add it now"});
}

TEST_F(started, TimesGiveHoursAndBadTimesAreRefused) {
  ticket();
  // Minutes become hundredths of an hour, rounded to the nearest: 20 minutes is 33.3 and gives 33,
  // 10 minutes is 16.7 and gives 17.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"8:00", "16:30", "850"}, {"8:00", "8:20", "33"}, {"8:00", "8:10", "17"}};
  for (const auto& [from, to, hours] : cases) {
    enter(tf, from, time_tickets::time);
    enter(zw, to, time_tickets::time);
    EXPECT_EQ(text(un), hours) << from << "-" << to;
    EXPECT_EQ(text(zw), to);
  }
  shown();
  // An end before the start is not taken as running past midnight. It is refused, and the error is
  // noted on the end prompt.
  enter(tf, "23:00", time_tickets::time);
  enter(zw, "0:30", time_tickets::time);
  EXPECT_EQ(shown(), texts{"2000000 Time To must be later than Time From"});
  EXPECT_EQ(block().time_error.set, 1);
  EXPECT_EQ(block().time_error.prompt, prompt(zw));

  // Leaving the prompt with the P key turns the time into an afternoon one, so 4:30 becomes 16:30.
  enter(tf, "4:30", time_tickets::time, 2, 'P');
  EXPECT_EQ(text(tf, 2), "16:30");

  enter(tf, "25:99", time_tickets::time, 3);
  EXPECT_EQ(shown(), texts{"2000000 Invalid time"});
  // The refused text stays in the prompt, and the error remembers its line.
  EXPECT_EQ(text(tf, 3), "25:99");
  EXPECT_EQ(block().time_error.line, 3);
}

TEST_F(started, DecimalTimesBecomeHoursAndMinutes) {
  settings("TIMETICKET DECIMAL TIME = Y\n");
  ticket();
  // The part after the point is a fraction of an hour: .50 x 60 is 30 minutes and .05 x 60 is 3.
  enter(tf, "8.50", time_tickets::time);
  EXPECT_EQ(text(tf), "8:30");
  enter(tf, "8.05", time_tickets::time);
  EXPECT_EQ(text(tf), "8:03");
}

TEST_F(started, DatesOutsideThePeriodAndAnEndBeforeTheStartAreRefused) {
  ticket();
  // March 10 lies two days past the period's end on March 8.
  enter(dt, "031026", time_tickets::date);
  EXPECT_EQ(shown(), texts{"2000000 Date must be within the Period Start and End Dates"});
  EXPECT_EQ(block().date_error.prompt, prompt(dt));
  EXPECT_TRUE(has_flag(task, goto_prompt));
  enter(dt, "030326", time_tickets::date);
  EXPECT_EQ(block().date_error.set, 0);
  enter(dt, "13/45/26", time_tickets::date, 2);
  EXPECT_EQ(shown(), texts{"2000000 Invalid date"});
  EXPECT_EQ(block().date_error.line, 2);
  enter(sd, "soon", time_tickets::date);
  EXPECT_EQ(shown(), texts{"2000000 Invalid date"});
  // A refused start date leaves the last good one in the block.
  EXPECT_EQ(std::string(block().period_start_text), "03022026");
  enter(sd, "03022026", time_tickets::date);
  enter(ed, "03012026", time_tickets::date);
  EXPECT_EQ(shown(), texts{"2000000 End Date can't be less than Start Date"});
  EXPECT_EQ(block().date_error.prompt, prompt(ed));
}

// Each case fills its lines, enters the hours of the last one and compares all lines afterwards.
// Only the excess over a limit moves to a premium line, at 1.5 times the rate with status 1 or at
// twice the rate with status 2. Thirteen hours pass both daily limits: 1300 - 1200 = 100 go to
// double time, 1200 - 800 = 400 to overtime, and 800 stay regular. A question without a scripted
// answer counts as no, so the hours then stay as typed.
TEST_F(started, OvertimeSplitsTheExcessIntoPremiumLines) {
  struct fixture_case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> lines;  // date, hours
    std::vector<const char*> answers;                        // questions answered yes
    size_t asked;                                            // questions asked in all
    std::vector<std::tuple<std::string, std::string, std::string>> expected;  // UN, RT, CD
  };
  // In the weekly case five days of 800 reach the limit of 4000, so all 500 of the last line are
  // excess and that line turns premium itself, with no new line. In the next case the excess is
  // 4500 + 300 - 4000 = 800, but the line holds only 300, so no more than that moves.
  const std::vector<fixture_case> cases = {
      {"daily, yes",
       {{"030326", "1000"}},
       {"Overtime this date"},
       1,
       {{"800", "1250", ""}, {"200", "1875", "1"}}},
      {"daily, no", {{"030326", "1000"}}, {}, 1, {{"1000", "1250", ""}}},
      {"13 hours, both yes",
       {{"030326", "1300"}},
       {"Doubletime this date", "Overtime this date"},
       2,
       {{"800", "1250", ""}, {"400", "1875", "1"}, {"100", "2500", "2"}}},
      {"weekly",
       {{"030226", "800"},
        {"030326", "800"},
        {"030426", "800"},
        {"030526", "800"},
        {"030626", "800"},
        {"030726", "500"}},
       {"Overtime this week"},
       1,
       {{"800", "1250", ""},
        {"800", "1250", ""},
        {"800", "1250", ""},
        {"800", "1250", ""},
        {"800", "1250", ""},
        {"500", "1875", "1"}}},
      {"a weekly excess above the line's hours",
       {{"030226", "900"},
        {"030326", "900"},
        {"030426", "900"},
        {"030526", "900"},
        {"030626", "900"},
        {"030726", "300"}},
       {"Overtime this week"},
       1,
       {{"900", "1250", ""},
        {"900", "1250", ""},
        {"900", "1250", ""},
        {"900", "1250", ""},
        {"900", "1250", ""},
        {"300", "1875", "1"}}},
      {"negative hours", {{"030326", "-1000"}}, {}, 0, {{"-1000", "1250", ""}}},
      {"a premium line is not offered twice",
       {{"030326", "800"}, {"030326", "200"}},
       {},
       0,
       {{"800", "1250", ""}, {"200", "1875", "1"}}},
  };
  for (const fixture_case& each : cases) {
    SCOPED_TRACE(each.name);
    ticket();
    for (size_t k = 0; k < each.lines.size(); ++k) {
      line(static_cast<int>(k) + 1, each.lines[k].first, each.lines[k].second);
    }
    if (std::string(each.name) == "a premium line is not offered twice") {
      put(rt, "1875", 2);
      put(cd, "1", 2);
    }
    const int last = static_cast<int>(each.lines.size());
    // The last line gets a start time, so that the weekly case can show that a line turned premium
    // in place keeps it.
    put(tf, "7:00", last);
    for (const char* question : each.answers) error::script_answer(question, "Y");
    enter(un, text(un, last), time_tickets::time, last);
    // An answer left over would mean that an expected question was never asked.
    EXPECT_TRUE(error::untaken_answers().empty());
    for (size_t k = 0; k < each.expected.size(); ++k) {
      const int n = static_cast<int>(k) + 1;
      EXPECT_EQ(text(un, n), std::get<0>(each.expected[k])) << n;
      EXPECT_EQ(text(rt, n), std::get<1>(each.expected[k])) << n;
      EXPECT_EQ(text(cd, n), std::get<2>(each.expected[k])) << n;
    }
    // The line after the last expected one has to be empty, which catches a split that makes one
    // line too many.
    EXPECT_TRUE(text(un, static_cast<int>(each.expected.size()) + 1).empty());
    EXPECT_THAT(shown(), SizeIs(each.asked));
    if (std::string(each.name) == "weekly") {
      EXPECT_EQ(text(tf, 6), "7:00");
    }
    error::clear_script();
  }
}

TEST_F(started, DailyOvertimeTotalsTheWages) {
  ticket();
  line(1, "030326", "1000");
  error::script_answer("Overtime this date", "Y");
  enter(un, "1000", time_tickets::time);
  EXPECT_EQ(shown(), texts{"400 Overtime this date - make O/T line"});
  // 8.00 hours at 12.50 make 10000 and 2.00 hours at 18.75 make 3750, together 13750.
  EXPECT_EQ(text(tw), "13750");
  EXPECT_EQ(text(th), "1000");
}

TEST_F(started, WithTheLimitsOffNoQuestionIsAsked) {
  settings("OVE = 0/0/0\n");
  ticket();
  line(1, "030326", "2000");
  enter(un, "2000", time_tickets::time);
  // Other kinds of message may appear, so the loop rejects questions only and does not demand an
  // empty transcript.
  for (const error::message& each : error::take_transcript()) {
    EXPECT_NE(each.kind, error::message_kind::question) << each.text;
  }
  EXPECT_EQ(text(un), "2000");
}

TEST_F(started, LineCosting) {
  // The cost is hours times the charge rate, plus the premium share of the pay rate: 8 x 15.00 + 8
  // x 6.25 = 170.00. With no charge rate the pay rate takes its place, 8 x 12.50 = 100.00. With a
  // scale of 10 the rates are ten times as large and the results have to stay the same.
  const std::tuple<const char*, int64_t, int64_t, int64_t, const char*, const char*, const char*>
      cases[] = {
          // scale, pay, charge, labour charge, status; JCS, JAM
          {"overtime", 1, 1250, 1500, "1", "17000", "16000"},
          {"zero charge", 1, 1250, 0, "", "10000", "16000"},
          {"three decimals", 10, 12500, 15000, "1", "17000", "16000"},
      };
  for (const auto& [name, scale, pay, charge, status_text, cost, amount] : cases) {
    SCOPED_TRACE(name);
    ticket();
    block().rate_scale = scale;
    block().pay_rate = pay;
    block().charge_rate = charge;
    block().labor_charge = 2000;
    line(1, "030326", "800", std::to_string(pay), status_text);
    ASSERT_TRUE(cost_line(block(), 1, premium_factor(acctutil::flags_from_text(status_text))));
    EXPECT_EQ(text(jcs), cost);
    EXPECT_EQ(text(jam), amount);
  }
  ticket();
  // Status 0 makes the rate a flat sum: the wages are 1250 whatever the hours, not 8 x 1250 =
  // 10000.
  line(1, "030326", "800", "1250", "0");
  enter(un, "800", time_tickets::time);
  EXPECT_EQ(text(tw), "1250");
}

TEST_F(started, TheStatusSetsThePremiumRate) {
  // From a pay rate of 1200, status 1 gives one and a half times, 2 double, 3 triple, and 5 leaves
  // the rate as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"1", "1800"}, {"2", "2400"}, {"3", "3600"}, {"5", "1200"}};
  for (const auto& [status_text, rate_text] : cases) {
    ticket();
    block().pay_rate = 1200;
    line(1, "030326", "800", "1200");
    enter(cd, status_text, cd_prompt);
    EXPECT_EQ(text(rt), rate_text) << status_text;
  }
  ticket();
  // With no pay rate there is nothing to multiply, so the typed rate stays and no hours are
  // totalled.
  block().pay_rate = 0;
  line(1, "030326", "800", "1200");
  enter(cd, "1", cd_prompt);
  EXPECT_EQ(text(rt), "1200");
  EXPECT_TRUE(text(th).empty());
}

TEST_F(started, ASplitInTheMiddleKeepsEveryLaterLine) {
  ticket();
  for (int n = 1; n <= 5; ++n) {
    line(n, "030326", n == 3 ? "1000" : "100");
    put(gl, join("6100+J100", n), n);
    field::fld_put_num(0, prompt(gl) + 1, n, 100 + n);
    field::fld_put_num(0, prompt(gl) + 5, n, 500 + n);
    put(slot(col0 + 4), join("c", n), n);
    put(jcs, join(n, "00"), n);
  }
  put(un, "", 1), put(un, "", 2);  // only line 3 holds the day's hours
  put(un, "", 4), put(un, "", 5);
  error::script_answer("Overtime this date", "Y");
  enter(un, "1000", time_tickets::time, 3);
  EXPECT_EQ(shown(), texts{"400 Overtime this date - make O/T line"});
  EXPECT_EQ(text(un, 3), "800");
  EXPECT_EQ(text(un, 4), "200");
  for (int n = 5; n <= 6; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(text(gl, n), join("6100+J100", n - 1));
    EXPECT_EQ(field::fld_num(0, prompt(gl) + 1, n), 100 + n - 1);
    EXPECT_EQ(field::fld_num(0, prompt(gl) + 5, n), 500 + n - 1);
    EXPECT_EQ(text(slot(col0 + 4), n), join("c", n - 1));
  }
  EXPECT_EQ(field::fld_num(0, prompt(gl) + 5, 4), 503);  // the premium line keeps its job
  EXPECT_FALSE(text(jcs, 4).empty());
}

// Needs no company or screen, because the line moves work on a bare record.
struct line_moves : task_test {};

TEST_F(line_moves, OpenAndRemoveMoveTextsAndNumbersAndStopAtTheLastLine) {
  buf_block* const record = record::rctmp();
  const uint16_t prompts[] = {3, 4};
  field::fld_put(record, 3, 1, "a");
  field::fld_put(record, 3, 2, "b");
  field::fld_put_num(record, 4, 2, 22);
  EXPECT_TRUE(sales::open_line_after(record, prompts, 1, 3));
  EXPECT_EQ(field::fld_text(record, 3, 3), "b");
  EXPECT_EQ(field::fld_text(record, 3, 2), "");
  EXPECT_EQ(field::fld_num(record, 4, 3), 22);
  EXPECT_FALSE(sales::open_line_after(record, prompts, 1, 3));
  EXPECT_EQ(field::fld_text(record, 3, 3), "b");
  sales::remove_line(record, prompts, 2);
  EXPECT_EQ(field::fld_text(record, 3, 2), "b");
  EXPECT_EQ(field::fld_num(record, 4, 2), 22);
  basecore::buf_free(record);
}

TEST_F(started, WageCodesComeFromTheEmployeeOrTheCompanyTable) {
  ticket();
  enter(nm, "E100", names);
  shown();
  task.cur_prompt = ticket_screen::wage_code;
  load_wage_codes();
  EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::default_value,
                            ticket_screen::wage_code),
            "REG; - Regular\xFEOT; - Overtime");
  EXPECT_EQ(field::fld_text(task.screen_record, 65, ticket_screen::wage_code), "Wage Code - Desc");
  enter(cw, "OT", get_wage_rate);
  // OT is the employee's second code, so the second wage rate applies: 2775, which is 1.5 x 1850.
  EXPECT_EQ(text(rt), "2775");
  EXPECT_EQ(text(ds), "Overtime");
  EXPECT_EQ(text(cd), "1");

  ticket();
  enter(nm, "E200", names);
  shown();
  // E200 has no codes of its own, so the list comes from the company table.
  load_wage_codes();
  EXPECT_EQ(field::fld_text(task.screen_record, screen::screen_field::default_value,
                            ticket_screen::wage_code),
            "REG; - Regular\xFESPR; - Spraying");
  enter(cw, "SPR", get_wage_rate);
  EXPECT_EQ(text(ds), "Spraying");
  EXPECT_EQ(text(rt), "");  // the employee has no rate at that position
}

TEST_F(started, ARefusedAccountIsAnAccountError) {
  ticket();
  enter(gl, "6200", account, 2);
  EXPECT_THAT(shown(), Contains(HasSubstr("Profit/cost center required")));
  EXPECT_EQ(block().account_error.set, 1);
  EXPECT_EQ(block().account_error.line, 2);
  // Cleared by hand, so the flag left by the refusal does not carry over into the next entry.
  clear_flag(task, goto_prompt);
  enter(gl, "6100", account, 2);
  shown();
  EXPECT_EQ(block().account_error.set, 0);
  // An accepted account also leaves its number in the field, not just its text.
  EXPECT_NE(field::fld_num(0, prompt(gl), 2), 0);
}

TEST_F(started, TheModuleExportsItsHandlersByNumber) {
  // Comparing whole maps catches a handler that is missing, added, renamed or renumbered. The
  // names are held as std::string so that their contents are compared and not their addresses.
  const std::map<int16_t, std::string> expected = {{1, "ini_G_zw"},
                                                   {2, "next"},
                                                   {3, "previous"},
                                                   {4, "group"},
                                                   {5, "setkey"},
                                                   {6, "clear"},
                                                   {7, "view"},
                                                   {8, "delet"},
                                                   {9, "quit"},
                                                   {10, "file"},
                                                   {11, "names"},
                                                   {12, "account"},
                                                   {13, "date"},
                                                   {14, "time"},
                                                   {15, "category"},
                                                   {16, "cd"},
                                                   {17, "rate"},
                                                   {18, "did_it_change"},
                                                   {19, "zw_mmd"},
                                                   {20, "version_info"},
                                                   {21, "load_wage_codes"},
                                                   {22, "get_wage_rate"}};
  std::map<int16_t, std::string> exported;
  for (size_t i = 0; i < module_handlers.count; ++i) {
    exported[module_handlers.entries[i].function] = module_handlers.entries[i].name;
  }
  EXPECT_EQ(exported, expected);
  EXPECT_NE(gbl().time_tickets_instance.load(), nullptr);
}

}  // namespace
