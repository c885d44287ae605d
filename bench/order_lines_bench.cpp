// The lines of a sales order: what a clerk waits for on each entry of a 500-line order, where every
// `quantity` extends its line and totals every line, at lines 1, 250 and 500; 500 lines priced
// again by a changed price code; and a kit of 50 parts given its lines. Times itself; prints
// milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "orders/handlers.h"
#include "orders/lines.h"
#include "orders/order.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/kit_lines.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace orders;
using clock_type = std::chrono::steady_clock;

constexpr int order_lines = 500, repeats = 20, kit_parts = 50;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,27 = 1F\nRIGHT 8,11 = 1\n";
  return directory + "/co";
}

PWS& order_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/ZR.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "ZR.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZR");
  screen::nullscreenarrays(task.screen_record);
  ini();
  put_slot(*block_of(task), dt, "03/15/2026");
  return task;
}

void leave(PWS& task, slot s, int line, const char* typed, const char* before = "") {
  const work_block& block = *block_of(task);
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = static_cast<uint16_t>(line);
  task.exit_code = 1;
  task.last_key = 13;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  text::copy_text(task.old_input, sizeof task.old_input, before);
  field::fld_put(0, prompt_of(block, s), line, typed);
}

void type_item(PWS& task, int line, const char* item) {
  leave(task, in, line, item);
  set_flag(task, data_changed);
  inventory();
  clear_flag(task, data_changed);
}

// The order typed line by line: the quantity, then the item; lines 1, 250 and 500 timed.
void typed_order(PWS& task) {
  for (int line = 1; line <= order_lines; ++line) {
    const bool timed = line == 1 || line == 250 || line == order_lines;
    const auto start = clock_type::now();
    for (int i = 0; i < (timed ? repeats : 1); ++i) {
      leave(task, qo, line, "3");
      quantity();
      put_slot(*block_of(task), up, "", line);
      type_item(task, line, "SOY-220");
    }
    if (timed) {
      std::printf("quantity and item at line %3d of the order: %8.3f ms\n", line,
                  milliseconds_since(start) / repeats);
    }
  }
}

void priced_again(PWS& task) {
  const work_block& block = *block_of(task);
  const auto start = clock_type::now();
  for (int line = 1; line <= order_lines; ++line) {
    leave(task, pc, line, "B");
    quantity();
  }
  std::printf("%d lines priced again by a price code:   %8.3f ms (UP %s)\n", order_lines,
              milliseconds_since(start), slot_text(block, up, order_lines).c_str());
}

void kit_of_fifty(PWS& task, int db) {
  index_key key{};
  std::memcpy(key.data(), "SPRAY-KIT", 9);
  const dma kit = record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  std::memset(key.data(), 0, key.size());
  std::memcpy(key.data(), "HERB-25", 7);
  const dma part = record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
  unique_buf record(record::rcredl(db, kit));
  for (int k = 1; k <= kit_parts; ++k) {
    field::fld_put_num(record.get(), sales::kit_field::components, k, part);
    field::fld_put(record.get(), sales::kit_field::component_qty, k, "10000");
  }
  if (record::rcwrtd(db, record.release()) == 0) std::abort();
  record::rcclr(0);
  put_slot(*block_of(task), dt, "03/15/2026");
  leave(task, qo, 1, "2");
  const auto start = clock_type::now();
  type_item(task, 1, "SPRAY-KIT");
  std::printf("a kit of %d parts into its lines:          %8.3f ms (kit UP %s)\n", kit_parts,
              milliseconds_since(start), slot_text(*block_of(task), up, 1).c_str());
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = order_task(company);
  typed_order(task);
  priced_again(task);
  kit_of_fifty(task, task.dataset);
  error::take_transcript();
  return 0;
}
