// The lines of a purchase receipt: what a clerk waits for on each entry of a 500-line receipt,
// where every entry extends its line and totals every line, at lines 1, 250 and 500; freight
// spread by weight over 500 lines; and a range of 500 serial numbers turned into 500 lines (three
// digits each: 500 of them and their commas fill the 1,999 characters of the list exactly).
// Times itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "purchasing/lines.h"
#include "purchasing/purchasing.h"
#include "purchasing/serial_entry.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using namespace purchasing;
using clock_type = std::chrono::steady_clock;

constexpr int receipt_lines = 500, repeats = 20;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 2,20 = CF\nRIGHT 8,11 = 1\n";
  return directory + "/co";
}

PWS& receipt_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/ZK.screen");
  std::stringstream text;
  text << file.rdbuf();
  std::string source = text.str();
  const std::string first = "screen \"ZK\" 984";
  source.replace(source.find(first), first.size(), "screen \"RECEIVER\" 985");
  screen_text::parsed_screen parsed = screen_text::parse(source, "RECEIVER.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "RECEIVER");
  screen::nullscreenarrays(task.screen_record);
  ini();
  return task;
}

// One entry at a line's prompt, as the prompt loop runs its handler on leaving it.
void enter(PWS& task, slot s, int line, const char* typed) {
  const work_block& block = *block_of(task);
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = static_cast<uint16_t>(line);
  task.exit_code = 0;
  task.last_key = 13;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  field::fld_put(0, prompt_of(block, s), line, typed);
  gbl().lookup_result.store(1);
  quantity();
}

void typed_receipt(PWS& task) {
  for (int line = 1; line <= receipt_lines; ++line) {
    const bool timed = line == 1 || line == 250 || line == receipt_lines;
    const auto start = clock_type::now();
    for (int i = 0; i < (timed ? repeats : 1); ++i) {
      enter(task, qo, line, "3");
      enter(task, up, line, "125000");
    }
    if (timed) {
      std::printf("quantity and price at line %3d of the receipt: %8.3f ms\n", line,
                  milliseconds_since(start) / repeats);
    }
  }
}

void freight_over_the_receipt(PWS& task) {
  const work_block& block = *block_of(task);
  double total = 0;
  for (int i = 0; i < repeats; ++i) {
    put_text(block, fa, "123456", 1);
    const auto start = clock_type::now();
    allocate_freight();
    total += milliseconds_since(start);
  }
  std::printf("allocate_freight over %d lines:           %8.3f ms\n", receipt_lines,
              total / repeats);
}

void serial_range(PWS& task) {
  record::rcclr(0);
  const work_block& block = *block_of(task);
  put_text(block, qr, "500", 1);
  put_text(block, in, "SPRAY-300", 1);
  set_serial_runner([](PWS&) {
    return serial_answer{"31500000", "100 TO 599", serial_field::serial};
  });
  task.cur_prompt = prompt_of(block, in);
  task.cur_line = 1;
  task.exit_code = 0;
  // The item and its link, through the look-up.
  text::copy_text(task.input_text, sizeof task.input_text, "SPRAY-300");
  inventory();
  task.cur_line = 1;
  const auto start = clock_type::now();
  zk_serial();
  const double took = milliseconds_since(start);
  std::printf("a range of 500 serial numbers into one line: %8.3f ms (%d lines)\n", took,
              lines_on_screen(block));
  set_serial_runner(nullptr);
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = receipt_task(company);
  typed_receipt(task);
  freight_over_the_receipt(task);
  serial_range(task);
  error::take_transcript();
  return 0;
}
