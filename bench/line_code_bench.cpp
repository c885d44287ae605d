// The line marks and the serial pick: hiding 100 groups of three lines under order summaries and
// showing them again (the invoice's totals over the 499 lines that hiding leaves), and the pick
// of one item's 10,000 lots, listed whole and closed without a choice. Times itself; prints
// milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "bench/invoice_screen.h"
#include "invoicing/build_options.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/line_set.h"
#include "invoicing/line_steps.h"
#include "invoicing/line_tools.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace invoicing;
using clock_type = std::chrono::steady_clock;

// Opens a demo company on an invoice screen task and runs two measurements on it, one after the
// other. The handlers measured take no arguments: they find the prompt, line and click in the
// task, and their questions and picks are answered from scripts queued beforehand. Each round
// therefore fills the page, sets the task, queues the answers and only then starts the clock.
// Checks that abort on a wrong result stand outside the measured time.
constexpr int groups = 100, group_lines = 3, lots = 10'000, repeats = 5;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// The user name is set before the company is opened and matches the [BENCH] section of the
// settings. The order summary is switched on after `ini`, and the messages of the setup are
// dropped last.
PWS& invoice_task() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,9 = 1\n";
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(directory + "/co")) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  screen_text::parsed_screen parsed = screen_text::parse(invoice_screen_text("ZB"), "ZB.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZB");
  screen::nullscreenarrays(task.screen_record);
  invoicing::ini();
  set_order_summary(true);
  error::take_transcript();
  return task;
}

void fill_groups(const work_block& block) {
  record::rcclr(0);
  int line = 1;
  for (int g = 0; g < groups; ++g) {
    for (int k = 0; k < group_lines; ++k, ++line) {
      put_slot(block, ds, text::join("Line ", line), line);
      put_slot(block, qs, "6", line);
      put_slot(block, up, "25000", line);
      put_slot(block, am, "1500", line);
    }
    ++line;  // the separator
  }
}

void hide_and_show(PWS& task) {
  const work_block& block = *block_of(task);
  double hiding = 0, showing = 0;
  for (int r = 0; r < repeats; ++r) {
    fill_groups(block);
    // Set once a round, so the second LineCode below works with what the first left in these
    // fields.
    task.cur_prompt = task.prev_prompt = prompt_of(block, plus_minus);
    task.cur_line = 1;
    task.click_kind = 3;
    error::script_answer("Hide invoice detail", "Y");
    // One answer is queued for each group, as a single LineCode call goes through all 100.
    for (int g = 1; g <= groups; ++g) error::script_answer("How many items", "2");
    clock_type::time_point start = clock_type::now();
    LineCode();
    check_credit_limit(task.dataset, 0);
    hiding += milliseconds_since(start);
    // Hiding adds one line to each group, which with its separator then takes five. The last group
    // so ends at 100 * 5 - 1 = 499, and the mark there shows that the hiding reached it.
    if (slot_text(block, plus_minus, groups * (group_lines + 2) - 1) != "S") std::abort();
    error::script_answer("Show invoice detail", "Y");
    start = clock_type::now();
    // The same handler now shows the lines again; the answer queued just before it is for the
    // other question.
    LineCode();
    check_credit_limit(task.dataset, 0);
    showing += milliseconds_since(start);
    error::take_transcript();
  }
  std::printf("hide %d groups of %d lines and total %d lines: %.1f ms\n", groups, group_lines,
              groups * (group_lines + 1) + groups - 1, hiding / repeats);
  std::printf("show them again and total: %.1f ms\n", showing / repeats);
}

void pick_lots(PWS& task) {
  const int db = task.dataset;
  const work_block& block = *block_of(task);
  auto& files = gbl().file_tables[db];
  buf_block* const item = record::rcalc(db, files.of(file_kind::inventory).file_number);
  field::fld_put(item, 1, 1, "MANY-LOTS");
  // The item is written before its lots because each lot stores this address as its link to the
  // item.
  const dma address = record::rcwrtd(db, item);
  for (int n = 0; n < lots; ++n) {
    buf_block* const lot = record::rcalc(db, files.of(file_kind::inventory_aux).file_number);
    field::fld_put(lot, 1, 1, text::join("M", 100000 + n));
    field::fld_put_num(lot, 2, 1, address);
    field::fld_put_num(lot, -2, 2, 0x4);
    field::fld_put_num(lot, -6, 4, 10'000);
    if (record::rcwrtd(db, lot) == 0) std::abort();
  }
  gbl().install_options.assign(kit_option, true);
  double picking = 0;
  for (int r = 0; r < repeats; ++r) {
    record::rcclr(0);
    put_slot(block, in, "MANY-LOTS", 1);
    put_slot_link(block, in, address, 1);
    put_slot(block, qo, "5", 1);
    task.cur_line = 1;
    // One pick is queued per call. It chooses nothing, so the list is built in full and then
    // closed.
    dbselect::script_pick({dbselect::pick_kind::none});
    const clock_type::time_point start = clock_type::now();
    zb_serial();
    picking += milliseconds_since(start);
    // at(0) throws if no list was shown, and a list with more or fewer than 10,000 rows aborts the
    // run, so a time is printed only for complete lists.
    if (dbselect::take_pick_lists().at(0).rows.size() != lots) std::abort();
    error::take_transcript();
  }
  std::printf("list %d lots of one item: %.1f ms\n", lots, picking / repeats);
}

}  // namespace

int main() {
  PWS& task = invoice_task();
  hide_and_show(task);
  pick_lots(task);
  return 0;
}
