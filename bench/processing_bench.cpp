// Order processing: `select` over 10,000 open orders of three lines each, of which 500 are due
// (the others are dated after the end date), the list painted once at the end; then the list filed
// as invoices (each row its own group of writes), with the groups' syncs on, or off when the program
// is given "nosync"; then one row of 500 lines edited, its totals worked out after each
// edit. Times itself; prints milliseconds and invoices per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/sales_order_record.h"
#include "order_processing/filing.h"
#include "order_processing/handlers.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "record/store/bracket.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace order_processing;
namespace so = sales_order;
using clock_type = std::chrono::steady_clock;

// Orders 0, 20, 40 and so on up to 9,980 are the due ones, which gives 10,000 / 20 = 500.
// `lines_per_order` may not pass 3, the number of entries in the `items` array that `write_orders`
// indexes by line.
constexpr int orders = 10'000, due_every = 20, lines_per_order = 3;

// The clock is steady, so a change of the system time during a run does not bend the figure.
double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// Builds the company by running the mkcompany program through the shell in a newly made private
// directory, and returns the path of the company inside it. A nonzero exit status ends the run,
// since nothing after it could work without the files.
std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  // The stream is a temporary, so the settings are flushed and closed at the end of this
  // statement, before `open_screen` opens the company.
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,28 = 2\n";
  return directory + "/co";
}

// The key starts as zeros and the text is copied over its front, so what follows a short text is
// zero bytes. The copy has no length check: the text must fit in the key.
dma first_of(int db, file_kind kind, std::string_view text) {
  index_key key{};
  std::ranges::copy(text, key.begin());
  return record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
}

// Needs the company open, because the customer and the items are looked up in its indexes and
// stored in the orders as record addresses.
void write_orders(int db) {
  const int file = record::dadfil(db, so::file_name);
  const dma customer = first_of(db, file_kind::name, "C200");
  const dma items[] = {first_of(db, file_kind::inventory, "SOY-220"),
                       first_of(db, file_kind::inventory, "HERB-25"),
                       first_of(db, file_kind::inventory, "FERT-1020")};
  // `open_screen` sets 03/15/2026 on the screen: 02/01 falls before it and is picked, 04/01 falls
  // after it and is passed over.
  const uint16_t due = text::text_to_date("02/01/2026"), later = text::text_to_date("04/01/2026");
  for (int n = 0; n < orders; ++n) {
    // A new record for each order, released at the end of the pass, so 10,000 orders do not pile
    // up in memory.
    const unique_buf order(record::rcalc(db, file));
    field::fld_put(order.get(), so::number, 1, text::join("B", n));
    field::fld_put_num(order.get(), so::date, so::header_width, n % due_every == 0 ? due : later);
    field::fld_put_num(order.get(), so::name_link, 1, static_cast<int64_t>(customer));
    for (int line = 1; line <= lines_per_order; ++line) {
      field::fld_put(order.get(), so::qty_remaining, line, std::to_string(line + 1));
      field::fld_put(order.get(), so::unit_price, line, "125000");
      field::fld_put(order.get(), so::description, line, "Bench line");
      field::fld_put(order.get(), so::price_code, line, "A");
      field::fld_put_num(order.get(), so::item_links, line, static_cast<int64_t>(items[line - 1]));
    }
    // A result of zero counts as a failed write and ends the run, as a missing order would make
    // the timings describe a smaller file.
    if (record::rcwrt(db, order.get()) == 0) std::abort();
  }
}

// Holds references and owns nothing; the task and its work block must outlive it.
struct bench_screen {
  PWS& task;
  work_block& block;
};

// Sets up the task by hand in an order that matters: the company is opened before its database
// number is read, the screen record is in the task before the prompt items are built from it, and
// the work block is fetched after `ini_G_proc_zr`.
bench_screen open_screen(const std::string& company) {
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  const int db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/PROC_ZR.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "PROC_ZR.screen");
  // The task keeps a plain pointer, so ownership is released here; otherwise the record would be
  // freed with `parsed` when this function returns.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "PROC_ZR");
  screen::nullscreenarrays(task.screen_record);
  ini_G_proc_zr();
  work_block& block = *block_of(task);
  put_slot(block, ed, "03/15/2026");
  put_slot(block, di, "03/15/2026");
  return {task, block};
}

// Files the listed rows; the invoices per second.
double file_rows(bench_screen& screen, bool syncs) {
  record::set_group_syncs(syncs);
  // Read before `file` runs, so the rate is worked out on the rows that were listed at the start,
  // whatever filing does to the list.
  const int rows = screen.block.row_count;
  // The answer is laid down ahead of the clock, because the filing runs with nobody there to
  // reply.
  error::script_answer("File now", "YES");
  const clock_type::time_point start = clock_type::now();
  file();
  const double took = milliseconds_since(start);
  // Back on after the clock is read, so a "nosync" run affects the filing and not the edits that
  // follow.
  record::set_group_syncs(true);
  std::printf("filing %d rows of %d lines, syncs %s: %.1f ms, %.1f invoices a second\n", rows,
              lines_per_order, syncs ? "on" : "off", took, rows * 1000.0 / took);
  error::take_transcript();
  return took;
}

// One row of 500 lines, each line's price typed again: `row_totals` after every edit.
void edit_long_row(bench_screen& screen) {
  PWS& task = screen.task;
  work_block& block = screen.block;
  record::rcclr(field::screen_data);
  constexpr int lines = 500;
  field::fld_put_num(0, row::customer, 1, 1);
  field::fld_put(0, row::tax_rate, 1, "65000");
  for (int line = 1; line <= lines; ++line) {
    put_slot(block, qo, "2", line);
    put_slot(block, up, "125000", line);
    put_slot(block, la, "25000", line);
    put_slot(block, tx, line % 3 ? "Y" : "N", line);
  }
  // Makes this row the list's single, current one, so the totals are worked out for the long row.
  block.row_count = block.current_row = block.list_line = 1;
  task.cur_prompt = prompt_of(block, up);
  const clock_type::time_point start = clock_type::now();
  // Every pass changes a price from 125000 to 130000, so after 200 passes 200 lines hold the new
  // price and 300 the old one. The prompt, line, exit code and typed text are set by hand, since
  // no prompt loop runs here.
  for (int line = 1; line <= lines; ++line) {
    task.cur_line = static_cast<uint16_t>(line);
    task.exit_code = 0;
    std::snprintf(task.input_text, sizeof task.input_text, "130000");
    put_slot(block, up, "130000", line);
    amount();
  }
  const double took = milliseconds_since(start);
  std::printf("a row of %d lines edited line by line: %.3f ms an edit (total %s)\n", lines,
              took / lines, field::fld_text(0, row::total, 1).c_str());
  error::take_transcript();
}

}  // namespace

// Any first argument other than exactly "nosync" leaves the syncs on.
int main(int argc, char** argv) {
  // "nosync": the groups of the filing run without their syncs.
  const bool syncs = !(argc > 1 && std::string_view(argv[1]) == "nosync");
  gbl().station.user_name = "BENCH";
  const std::string company = make_company();
  bench_screen screen = open_screen(company);
  // Comes after `open_screen`, which makes the new company's database the current one.
  write_orders(dbselect::current_database());

  const clock_type::time_point start = clock_type::now();
  select();
  const double took = milliseconds_since(start);
  // The due count is the row count less a fixed 3, so 503 rows print as 500 due; the full row
  // count is printed beside it.
  std::printf("select over %d open orders of %d lines, %d due: %.1f ms (%d rows)\n", orders,
              lines_per_order, static_cast<int>(screen.block.row_count) - 3, took,
              screen.block.row_count);
  error::take_transcript();
  // Files the list `select` has just filled, so the two cannot change places. `edit_long_row` sets
  // the row count to 1 and therefore has to come last.
  file_rows(screen, syncs);
  edit_long_row(screen);
  return 0;
}
