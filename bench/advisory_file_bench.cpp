// Filing recommendations: ms a filing for 10,000 filings spread over 100 crops, and for filings
// onto one crop whose list already holds 1,000 (the walk reads each entry), each with the
// group's images synced and not. Times itself; prints the figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "advisory/advisory.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "record/store/bracket.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using clock_type = std::chrono::steady_clock;
using namespace advisory;

constexpr int crop_count = 100, spread_filings = 10'000;
constexpr int long_list = 1'000, onto_long_list = 200;

double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,0 = 17\n";
  return directory + "/co";
}

PWS& advice_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/ADVICE.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "ADVICE.screen");
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ADVICE");
  screen::nullscreenarrays(task.screen_record);
  advisory::ini();
  return task;
}

// Crops of the grower, land and plant of the demo's MILLER-N80-CORN.
std::vector<dma> add_crops(PWS& task, int count) {
  const int db = task.dataset;
  const int file = record::dadfil(db, "CROP");
  std::vector<dma> crops;
  for (int n = 0; n < count; ++n) {
    buf_block* const crop = record::rcalc(db, file);
    char id[21];
    std::snprintf(id, sizeof id, "BENCH-%05d", n);
    field::fld_put(crop, 1, 1, id);
    field::fld_put_num(crop, -4, 4, 8000);
    const dma address = record::rcwrt(db, crop);
    if (!address) std::abort();
    basecore::buf_free(crop);
    crops.push_back(address);
  }
  return crops;
}

// One filing of a new recommendation on `crop`, under the number that the screen proposes.
void file_one(PWS& task, dma crop, uint16_t day, dma scout) {
  work_block& block = *block_of(task);
  put_text(block, cr, "BENCH");
  put_link(block, cr, crop);
  put_link(block, fs, scout);
  put_link(block, pc, scout);
  put_text(block, na, "80000");
  put_text(block, ad, text::date_to_digits8(day));
  advisory::file();
  if (text_at(block, mode_label) != "Add:") std::abort();
}

void run(bool syncs) {
  record::set_group_syncs(syncs);
  PWS& task = advice_task(make_company());
  const uint16_t first_day = text::text_to_date("01/01/2026");
  const dma scout = field::fld_num(0, prompt_of(*block_of(task), fs), 1) + 1;  // any link
  const std::vector<dma> crops = add_crops(task, crop_count + 1);

  auto start = clock_type::now();
  for (int n = 0; n < spread_filings; ++n) {
    file_one(task, crops[n % crop_count], first_day + n % 300, scout);
  }
  double elapsed = seconds_since(start);
  std::printf("syncs %s: %d filings over %d crops, %.3f ms a filing\n", syncs ? "on" : "off",
              spread_filings, crop_count, elapsed * 1000 / spread_filings);

  const dma crowded = crops[crop_count];
  for (int n = 0; n < long_list; ++n) file_one(task, crowded, first_day + 400 + n % 300, scout);
  // Older than every entry, each walks the whole list.
  start = clock_type::now();
  for (int n = 0; n < onto_long_list; ++n) file_one(task, crowded, first_day, scout);
  elapsed = seconds_since(start);
  std::printf("syncs %s: %d filings onto a crop listing %d or more, %.3f ms a filing\n",
              syncs ? "on" : "off", onto_long_list, long_list, elapsed * 1000 / onto_long_list);
  advisory::quit();
}

}  // namespace

int main(int argc, char** argv) {
  // One database a run: "on" or "off"; both without an argument, each in a process of its own.
  if (argc > 1) {
    run(std::string_view(argv[1]) == "on");
    return 0;
  }
  for (const char* mode : {"off", "on"}) {
    const std::string self = std::string(argv[0]) + " " + mode;
    if (std::system(self.c_str()) != 0) return 1;
  }
  return 0;
}
