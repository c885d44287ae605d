// The statement engine over a ledger of 300 accounts, 20 centres and 100,000 transactions of 2 to
// 6 entries over three years, filed through the journal: an income statement of three period
// columns and a balance sheet of one balance column by each route, with the seconds, the
// transactions read per second, the peak memory and the longest hold of the posting turn. Run by
// hand: make bench-statements.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/find_pws.h"
#include "common/statement_block.h"
#include "common/statement_calls.h"
#include "platform/os/directory.h"
#include "platform/statex2/printing/statement_text.h"
#include "record/database_files.h"
#include "statements/engine.h"
#include "tests/support/ledger_model.h"

extern "C" const struct statement_calls statement_calls;  // the engine's table

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point began) {
  return std::chrono::duration<double>(clock_type::now() - began).count();
}

// The figure is the highest the whole process has reached, in kilobytes on Linux, so it includes
// the ledger model and the filing as well as the statements.
long peak_kilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Puts a fresh, value-initialised block in the task's slot for statements. fin_1 is not passed the
// block, so this must come before it; the caller keeps the reference to fill in the headings and
// to read the results afterwards.
statements::statement_block& make_block() {
  PWS& task = *find_pws();
  void*& slot = task.lib_slots[lib_slot::statements];
  slot = task.private_heap->allocate(sizeof(statements::statement_block));
  return *new (slot) statements::statement_block{};
}

const char* route_name(statements::balance_route route) {
  using enum statements::balance_route;
  switch (route) {
    case copy: return "copy";
    case back_out: return "back out";
    case from_nothing: return "from nothing";
    case day_zero: return "day 0";
    default: return "-";
  }
}

// One column heading of a statement. With bit 0x2 in the kind, the column runs from the beginning
// and the from text is not read, so it may be empty.
struct heading {
  const char* name;
  uint32_t kind;
  const char *from, *to;
};

// The transactions that the columns' walks read, from the model.
size_t walked(const ledger_model::ledger& books, const statements::statement_block& block) {
  // Works out from each column's route which dates it had to read, then counts the model's
  // transactions in that range. Any route other than the two below reads the heading's own range.
  size_t count = 0;
  for (int d = 0; d < block.data_column_count; ++d) {
    const statements::column_entry& column = block.columns[d];
    uint16_t from = block.heading_start[column.heading], to = block.heading_end[column.heading];
    // Backing out reads what lies after the column's end. The new start must be taken from the old
    // end before that is overwritten.
    if (column.route == statements::balance_route::back_out) from = to + 1, to = 0xFFFF;
    if (column.route == statements::balance_route::copy) {
      const uint16_t other = block.heading_end[block.columns[column.copied_from].heading];
      // A copied balance differs from its source only by the days between the two ends. With ends
      // of 11/30/2025 and 12/31/2025 the range is 12/01/2025 to 12/31/2025, whichever is the copy;
      // equal ends give an empty range. Here too, the start must be worked out before the end
      // changes.
      from = std::min<uint16_t>(other, to) + 1, to = std::max(other, to);
    }
    for (const ledger_model::transaction& each : books.transactions) {
      count += each.date >= from && each.date <= to;
    }
  }
  return count;
}

void statement(int db, const ledger_model::ledger& books, const char* title,
               const std::vector<heading>& headings) {
  statements::statement_block& block = make_block();
  const unique_buf form(record::rctmp());
  field::fld_put(form.get(), 19, 1, "*");
  for (size_t h = 0; h < headings.size(); ++h) {
    // Headings are numbered from 1 in the form and the block but from 0 in the vector, hence the
    // subtraction where the routes are printed.
    const int number = static_cast<int>(h + 1);
    field::fld_put(form.get(), 38, number, headings[h].name);
    block.heading_kind[number] = headings[h].kind;
    block.heading_start[number] = headings[h].kind & 0x2 ? 0 : text::text_to_date(headings[h].from);
    block.heading_end[number] = text::text_to_date(headings[h].to);
  }
  const auto began = clock_type::now();
  statements::fin_1(static_cast<int16_t>(db), form.get());
  const double seconds = seconds_since(began);
  // Counted after the clock has stopped and from the model, so the count costs the measured run
  // nothing, and the rate rests on the reported routes.
  const size_t read = walked(books, block);
  std::printf(
      "%s: %.3f s, %zu transactions read, %.0f per second, the turn held at most %.1f ms,"
      " %u lines, rebuilt %d\n",
      title, seconds, read, read / seconds, block.longest_turn_us / 1000.0, block.column_length,
      block.rebuilds);
  for (int d = 0; d < block.data_column_count; ++d) {
    std::printf("  column %s: route %s\n", headings[block.columns[d].heading - 1].name,
                route_name(block.columns[d].route));
  }
  // Delivery: every line handed out, then the release.
  const auto handed = clock_type::now();
  double amounts[statements::max_data_columns];
  buf_block* record = nullptr;
  uint32_t lines = 0;
  // Each call hands out one line and returns 1 while there is one; the amounts are overwritten
  // every time, as only the number of lines matters here.
  while (statements::get_famt(static_cast<int16_t>(db), amounts, &record, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == 1) {
    ++lines;
  }
  const double delivery = seconds_since(handed);
  std::printf("  delivery: %u lines in %.3f s, %.0f lines per second\n", lines, delivery,
              lines / delivery);
  // The text: the run again, and its lines laid out with their labels.
  statements::fin_1(static_cast<int16_t>(db), form.get());
  // The clock starts after the second run, so the figure covers only the handing out and laying
  // out of the lines.
  const auto laid = clock_type::now();
  // The text takes its period from the first heading alone; for the balance sheet that start is 0.
  const statex2::statement_text text = statex2::deliver_statement(
      statement_calls, db, form.get(), block.heading_start[1], block.heading_end[1]);
  const double layout = seconds_since(laid);
  std::printf("  text: %u lines in %.3f s, %.0f lines per second\n", text.delivered, layout,
              text.delivered / layout);
}

}  // namespace

int main() {
  find_pws();
  int error = 0;
  const std::string path =
      os::make_private_directory(os::temp_directory(), error) + "/statement_bench.db";
  record::create_database(path);
  const int db = dbselect::open_database(path);
  // Three times 365 days is one day short of three calendar years, as 2024 has 366: counted from
  // 01/01/2023, the last of the 1,095 days is 12/30/2025.
  ledger_model::ledger books = ledger_model::random_ledger(
      2026, 100'000, 300, 20, text::text_to_date("01/01/2023"), 3 * 365);
  const auto began = clock_type::now();
  if (!ledger_model::write_ledger(db, books)) {
    std::printf("the ledger could not be written\n");
    return 1;
  }
  std::printf("filing 100,000 transactions through the journal: %.1f s\n", seconds_since(began));
  statement(db, books, "income statement",
            {{"December", 0x4, "12/01/2025", "12/31/2025"},
             {"Year to date", 0x4, "01/01/2025", "12/31/2025"},
             {"Prior year to date", 0x4, "01/01/2024", "12/31/2024"}});
  // The first two ends are 31 days apart, so a copy between them reads December only, while the
  // third lies 90 days into the ledger.
  statement(db, books, "balance sheet",
            {{"End of 2025", 0x2, "", "12/31/2025"},
             {"November 2025", 0x2, "", "11/30/2025"},
             {"March 2023", 0x2, "", "03/31/2023"}});
  std::printf("peak memory: %ld kB\n", peak_kilobytes());
}
