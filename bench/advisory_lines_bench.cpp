// The chemical lines of a recommendation: how long the recheck of 21 lines takes on a crop that
// lists 500 recommendations of 21 lines each (every line walks the season over all of them), one
// `rate` on such a crop, and `containers_required` with nine container sizes. Times itself;
// prints the figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "advisory/advisory.h"
#include "advisory/line_values.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/recommendation_records.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

namespace rr = recommendation_records;
using clock_type = std::chrono::steady_clock;

// Enters a crop and a label through the screen's own handlers, uses the links they leave in the
// work block to store 500 recommendations on that crop, and then fills every chemical line of the
// screen. Only then are the handlers timed: `net_acres` for the recheck of all lines, `rate` for a
// single line, and `containers_required` on its own. The setup order is fixed, since the stored
// recommendations need both links and the timed walks need the stored recommendations.
constexpr int recommendations = 500, lines = rr::tracked_lines;
// The dearer the call, the fewer the repeats: one recheck can read 21 × 500 × 21 = 220,500 stored
// lines.
constexpr int recheck_repeats = 3, rate_repeats = 10, container_repeats = 100'000;

double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,0 = 1\n";
  return directory + "/co";
}

// Leaves `ini` to `main`, which must call it before it asks for the work block.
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
  return task;
}

// 500 recommendations of the crop, each of 21 lines of the label at 1.000 the acre.
void add_recommendations(int db, dma crop, dma label) {
  const int file = record::dadfil(db, rr::advisory_file);
  // One copy of the crop record is held through the loop and gathers all 500 links, so the crop is
  // written once at the end and not after every recommendation.
  buf_block* const crop_record = record::rcredl(db, crop);
  if (!crop_record) std::abort();
  for (int n = 0; n < recommendations; ++n) {
    buf_block* const made = record::rcalc(db, file);
    char number[21];
    std::snprintf(number, sizeof number, "B%05d", n);
    field::fld_put(made, rr::recommendation::number, 1, number);
    field::fld_put_num(made, rr::recommendation::crop_link, 1, crop);
    for (int line = 1; line <= lines; ++line) {
      field::fld_put_num(made, rr::recommendation::label_links, line, label);
      field::fld_put(made, rr::recommendation::rate, line, "1000");
    }
    // Written before it is linked, as the write is what yields the address. That address is a
    // plain value and outlives the buffer freed on the next line.
    const dma address = record::rcwrt(db, made);
    basecore::buf_free(made);
    if (!address) std::abort();
    // Each goes in at position 1, so the last one made, B00499, ends up at the head of the crop's
    // list.
    field::fld_ins_num(crop_record, rr::crop::recommendations, 1, address);
  }
  // Without this write the links would exist only in the buffer, and the season walk would not
  // find the new recommendations.
  if (!record::rcwrt(db, crop_record)) std::abort();
  basecore::buf_free(crop_record);
}

}  // namespace

int main() {
  PWS& task = advice_task(make_company());
  advisory::ini();
  advisory::work_block& block = *advisory::block_of(task);
  const int db = task.dataset;
  using advisory::prompt_of;

  task.cur_prompt = prompt_of(block, advisory::cr);
  text::copy_text(task.input_text, sizeof task.input_text, "MILLER-N80-CORN");
  // 13 is the carriage return: the handler sees the crop's name as typed and entered.
  task.last_key = 13;
  advisory::crop();
  const dma crop = advisory::link_at(block, advisory::cr);
  text::copy_text(task.input_text, sizeof task.input_text, "PD-CORN");
  task.cur_prompt = prompt_of(block, advisory::la);
  task.cur_line = 1;
  advisory::put_text(block, advisory::la, "PD-CORN");
  advisory::put_text(block, advisory::di, "20");
  advisory::put_text(block, advisory::am, "G");
  task.exit_code = 1;
  advisory::label();  // asks for a pest: the list opens empty-handed here
  const dma label = advisory::link_at(block, advisory::la);
  // A zero link means that a handler did not find its record; everything timed below depends on
  // both.
  if (!crop || !label) std::abort();
  add_recommendations(db, crop, label);
  for (int line = 1; line <= lines; ++line) {
    advisory::put_text(block, advisory::la, "PD-CORN", line);
    advisory::put_link(block, advisory::la, label, line);
    advisory::put_text(block, advisory::ra, "1000", line);
  }
  // Drops the messages that the setup left, before the first timer starts.
  error::take_transcript();

  auto start = clock_type::now();
  for (int round = 0; round < recheck_repeats; ++round) {
    // The acres alternate 40000, 80000, 40000 over the three rounds, so each round brings a value
    // other than the one before it.
    advisory::put_text(block, advisory::na, round % 2 ? "80000" : "40000");
    task.cur_prompt = prompt_of(block, advisory::na);
    task.exit_code = 1;
    advisory::net_acres();
  }
  // Time for one recheck; the print divides it again by the 21 lines, so 2,100 ms would show as
  // 100 ms a line.
  double elapsed = seconds_since(start) / recheck_repeats;
  std::printf("recheck of %d lines over %d recommendations of %d lines: %.1f ms (%.2f ms a line)\n",
              lines, recommendations, lines, elapsed * 1000, elapsed * 1000 / lines);

  start = clock_type::now();
  for (int round = 0; round < rate_repeats; ++round) {
    task.cur_prompt = prompt_of(block, advisory::ra);
    task.cur_line = 1;
    task.exit_code = 1;
    advisory::rate();
    // Emptied in every round, so messages do not pile up; this is part of the time measured.
    error::take_transcript();
  }
  elapsed = seconds_since(start) / rate_repeats;
  std::printf("rate with the season walk and the panel: %.2f ms\n", elapsed * 1000);

  // Nine sizes in rising order, closed by a zero.
  const int64_t sizes[] = {125, 250, 500, 1000, 2000, 3000, 4000, 5000, 10000, 0};
  // These own the loaded records and must outlive the loop, which passes the chemical as a bare
  // pointer.
  unique_buf label_record, chem;
  task.cur_line = 1;
  advisory::load_line_label(task, block, label_record, chem);
  int64_t held = 0;
  start = clock_type::now();
  for (int round = 0; round < container_repeats; ++round) {
    // The amount grows by one a round, from 1,234,567 to 1,334,566, so no two calls get the same
    // input. The results are summed, and the sum printed below, so that the calls cannot be
    // dropped as unused.
    held += advisory::containers_required(block, 1'234'567 + round, sizes, 8, chem.get());
  }
  elapsed = seconds_since(start) / container_repeats;
  std::printf("containers_required, nine sizes: %.2f us (%lld)\n", elapsed * 1e6,
              static_cast<long long>(held % 1000));
  advisory::quit();
  return 0;
}
