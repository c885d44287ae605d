// Order processing: `select` over 10,000 open orders of three lines each, of which 500 are due
// (the others are dated after the end date), the list painted once at the end. Times itself;
// prints milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/sales_order_record.h"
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
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace order_processing;
namespace so = sales_order;
using clock_type = std::chrono::steady_clock;

constexpr int orders = 10'000, due_every = 20, lines_per_order = 3;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,28 = 2\n";
  return directory + "/co";
}

dma first_of(int db, file_kind kind, std::string_view text) {
  index_key key{};
  std::ranges::copy(text, key.begin());
  return record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
}

void write_orders(int db) {
  const int file = record::dadfil(db, so::file_name);
  const dma customer = first_of(db, file_kind::name, "C200");
  const dma items[] = {first_of(db, file_kind::inventory, "SOY-220"),
                       first_of(db, file_kind::inventory, "HERB-25"),
                       first_of(db, file_kind::inventory, "FERT-1020")};
  const uint16_t due = text::text_to_date("02/01/2026"), later = text::text_to_date("04/01/2026");
  for (int n = 0; n < orders; ++n) {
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
      field::fld_put_num(order.get(), so::line_accounts, 2 * line - 1, 1);
    }
    if (record::rcwrt(db, order.get()) == 0) std::abort();
  }
}

}  // namespace

int main() {
  const std::string company = make_company();
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  const int db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  write_orders(db);

  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/PROC_ZR.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "PROC_ZR.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "PROC_ZR");
  screen::nullscreenarrays(task.screen_record);
  ini_G_proc_zr();
  work_block& block = *block_of(task);
  put_slot(block, ed, "03/15/2026");
  put_slot(block, di, "03/15/2026");

  const clock_type::time_point start = clock_type::now();
  select();
  const double took = milliseconds_since(start);
  std::printf("select over %d open orders of %d lines, %d due: %.1f ms (%d rows)\n", orders,
              lines_per_order, static_cast<int>(block.row_count) - 3, took, block.row_count);
  error::take_transcript();
  return 0;
}
