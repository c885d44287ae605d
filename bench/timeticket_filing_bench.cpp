// Filing time tickets and finding them again: 1,000 four-line tickets on job J1001 through `file`,
// by one task and by two tasks at once (each with its posting, its journal entry and the job's
// list); then, over 10,000 stored tickets, `zw_mmd` through a period key and `group` of one
// employee with the list left without a choice. Times itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/little_endian.h"
#include "common/timeticket_records.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/labor_posting.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace time_tickets;
using clock_type = std::chrono::steady_clock;
namespace tt = timeticket_record;

constexpr int filed_tickets = 1000, stored_tickets = 10'000, lines_each = 4;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT")
      << "WIP LABOR G/L = 1410\nOVERHEAD G/L = 6150\n[BENCH]\nRIGHT 16,14 = 17\n";
  return directory + "/co";
}

std::string screen_text_of() {
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/TIMETICKET.screen");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The calling thread's task on the time-ticket screen.
work_block& start_screen(int db, const std::string& screen) {
  PWS& task = *find_pws();
  screen_text::parsed_screen parsed = screen_text::parse(screen, "TIMETICKET.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "TIMETICKET");
  task.dataset = static_cast<uint16_t>(db);
  screen::nullscreenarrays(task.screen_record);
  ini();
  return *block_of(task);
}

void stop_screen(work_block& block) {
  PWS& task = *find_pws();
  basecore::buf_free(std::exchange(block.scratch_record, nullptr));
  sales::give_back_defaults(block.ticket_defaults);
  basecore::buf_free(std::exchange(task.screen_record, nullptr));
  basecore::buf_free(std::exchange(task.data_record, nullptr));
}

dma first_key(int db, file_kind kind, std::string_view text) {
  index_key key{};
  std::copy(text.begin(), text.end(), key.begin());
  return record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
}

// Files `count` four-line tickets of the employee, week after week from `first_week`.
void file_tickets(work_block& block, int db, std::string_view employee, int first_week, int count) {
  const dma name = first_key(db, file_kind::name, employee);
  const dma job = first_key(db, file_kind::job, "J1001");
  const dma labor = first_key(db, file_kind::ledger, "6100");
  for (int n = 0; n < count; ++n) {
    const auto monday =
        static_cast<uint16_t>(text::text_to_date("01/05/2026") + 7 * (first_week + n));
    put_text(block, sd, text::date_to_digits8(monday));
    put_text(block, ed, text::date_to_digits8(monday + 6));
    put_text(block, nm, employee);
    put_number(block, nm, static_cast<int64_t>(name));
    for (int line = 1; line <= lines_each; ++line) {
      put_text(block, dt, text::date_to_digits8(monday + line - 1), line);
      put_text(block, un, "800", line);
      put_text(block, rt, "1250", line);
      put_text(block, jcs, "12000", line);
      account_value value{};
      value.main = labor;
      value.job = job;
      put_account(block, line, value, "6100+J1001");
    }
    file();
    error::take_transcript();
  }
}

// Stored tickets written whole, without postings: the search has something to walk.
void store_plain_tickets(int db, int count) {
  const int file = ticket_file(db);
  const dma names[2] = {first_key(db, file_kind::name, "E100"),
                        first_key(db, file_kind::name, "E200")};
  record::start_delayed_write();
  for (int n = 0; n < count; ++n) {
    const unique_buf ticket(record::rcalc(db, file));
    const auto monday = static_cast<uint16_t>(text::text_to_date("01/01/2000") + 7 * (n / 2));
    field::fld_put_num(ticket.get(), tt::name_link, 0, static_cast<int64_t>(names[n % 2]));
    field::fld_put_num(ticket.get(), tt::period_start, tt::header_width, monday);
    field::fld_put_num(ticket.get(), tt::period_end, tt::header_width, monday + 6);
    for (int line = 1; line <= lines_each; ++line) {
      field::fld_put(ticket.get(), tt::line_date, line, text::date_to_digits8(monday + line - 1));
      field::fld_put(ticket.get(), tt::hours, line, "800");
      field::fld_put(ticket.get(), tt::rate, line, "1250");
    }
    record::rcwrt(db, ticket.get());
  }
  record::end_delayed_write();
}

}  // namespace

int main() {
  const std::string company = make_company();
  gbl().station.user_name = "BENCH";
  gbl().today_date.store(text::text_to_date("03/04/2026"));
  if (!screen::open_company(company)) std::abort();
  const int db = dbselect::current_database();
  const std::string screen = screen_text_of();

  {
    work_block& block = start_screen(db, screen);
    const auto start = clock_type::now();
    file_tickets(block, db, "E100", 0, filed_tickets);
    const double total = milliseconds_since(start);
    std::printf("%d four-line tickets filed by one task: %9.1f ms, %.3f ms a ticket\n",
                filed_tickets, total, total / filed_tickets);
    stop_screen(block);
  }
  {
    const auto start = clock_type::now();
    std::thread first([&] {
      work_block& block = start_screen(db, screen);
      file_tickets(block, db, "E100", filed_tickets, filed_tickets / 2);
      stop_screen(block);
    });
    std::thread second([&] {
      work_block& block = start_screen(db, screen);
      file_tickets(block, db, "E200", filed_tickets, filed_tickets / 2);
      stop_screen(block);
    });
    first.join();
    second.join();
    const double total = milliseconds_since(start);
    std::printf("%d four-line tickets filed by two tasks at once: %9.1f ms, %.3f ms a ticket\n",
                filed_tickets, total, total / filed_tickets);
  }

  store_plain_tickets(db, stored_tickets - 2 * filed_tickets);
  work_block& block = start_screen(db, screen);
  PWS& task = *find_pws();
  {
    // A period key: the week of 03/09/2026 holds one ticket of each employee.
    task.cur_prompt = prompt_of(block, sd);
    task.cur_line = 1;
    put_text(block, sd, "03092026");
    setkey();
    const auto start = clock_type::now();
    int found = 0;
    for (buf_block* each = zw_mmd(1); each; each = zw_mmd(0)) {
      ++found;
      basecore::buf_free(each);
    }
    std::printf("zw_mmd with a period key over %d tickets: %d found in %.1f ms\n", stored_tickets,
                found, milliseconds_since(start));
  }
  {
    clear();
    task.cur_prompt = prompt_of(block, nm);
    task.cur_line = 1;
    put_text(block, nm, "TOM*");
    setkey();
    dbselect::script_pick({dbselect::pick_kind::none});
    const auto start = clock_type::now();
    group();
    const double grouped = milliseconds_since(start);
    const auto lists = dbselect::take_pick_lists();
    std::printf("group of E200's tickets over %d: %zu rows in %.1f ms\n", stored_tickets,
                lists.empty() ? size_t{0} : lists[0].rows.size(), grouped);
  }
  error::take_transcript();
  stop_screen(block);
  return 0;
}
