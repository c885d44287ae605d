// Finding recommendations over 10,000 of 21 chemical lines each: the group list with a chemical
// key (a label and a chemical read a line), `next` over 1,000, `advisory_mmd` over all of them,
// and the load of one of 21 lines. Times itself; prints the figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "advisory/advisory.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_descriptor.h"
#include "common/index_key.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using clock_type = std::chrono::steady_clock;
using namespace advisory;
namespace rec = recommendation_records::recommendation;

// Builds a demo company in a private temporary directory, opens it on one task with the ADVICE
// screen, writes the recommendations straight through the record calls, and then times the
// browsing functions on that task. Each measurement starts from state in the task's work block, so
// their order matters. The chemical key that `setkey` takes in serves `group` and the first
// `advisory_mmd` pass, and is cleared for the second. `next` then starts from a zeroed key area,
// and the loads from an address looked up by number.
constexpr int recommendations = 10'000, lines = 21, steps = 1'000, loads = 1'000;

// Reads a clock that never goes back, so an interval cannot come out negative; callers scale the
// seconds to ms or µs themselves.
double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Returns the path of the company itself, one level below the private directory. A maker that
// exits with anything but 0 aborts the run, so no figures come from a half-made company.
std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  // The unnamed stream closes at the end of this statement, so the settings are on disk before
  // `open_company` runs.
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,0 = 17\n";
  return directory + "/co";
}

// Order counts here: the company is opened before its database number is taken, and the screen
// record is in the task before `ini` runs. `main` asks for the work block only after this returns.
PWS& advice_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/ADVICE.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "ADVICE.screen");
  // `release` hands the record over to the task; left in `parsed`, it would be freed when this
  // function returns.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ADVICE");
  screen::nullscreenarrays(task.screen_record);
  advisory::ini();
  return task;
}

dma find(int db, std::string_view file, std::string_view key) {
  index_handle handle = indexes::index_open(db, record::dadfil(db, file), 1);
  // Starts zeroed, as only the first key segment is filled in below.
  index_key wanted{};
  text::put_key_text(wanted.data(), descriptor_of(handle).key_segments()[0], key);
  const dma found = record::ixexac(db, handle, wanted);
  basecore::buf_free(handle);
  return found;
}

void add_recommendations(int db) {
  const int file = record::dadfil(db, "ADVISORY");
  const dma crop = find(db, "CROP", "MILLER-N80-CORN");
  // Looked up once, outside the loop, so the 10,000 writes do not repeat the index searches.
  const dma labels[] = {find(db, "LABEL", "BV-CORN"), find(db, "LABEL", "PD-CORN"),
                        find(db, "LABEL", "SX-S18")};
  for (int n = 0; n < recommendations; ++n) {
    const unique_buf made(record::rcalc(db, file));
    buf_block* const r = made.get();
    char number[21];
    // Gives B000000 to B009999; `main` later finds B000001, the second one written, by this
    // number.
    std::snprintf(number, sizeof number, "B%06d", n);
    field::fld_put(r, rec::number, 1, number);
    field::fld_put(r, rec::date_notified, 1, "05252026");
    field::fld_put_num(r, rec::crop_link, 1, crop);
    for (int line = 1; line <= lines; ++line) {
      // Borvane and Skelvex on every line but the last, which has the Pradolin of the key.
      const dma label = line == lines ? labels[1] : labels[(line + n) % 2 == 0 ? 0 : 2];
      field::fld_put_num(r, rec::label_links, line, label);
      field::fld_put(r, rec::rate, line, "1000");
    }
    if (!record::rcwrt(db, r)) std::abort();
  }
}

}  // namespace

int main() {
  PWS& task = advice_task(make_company());
  const int db = task.dataset;
  work_block& block = *block_of(task);
  auto start = clock_type::now();
  add_recommendations(db);
  std::printf("%d recommendations of %d lines written in %.1f s\n", recommendations, lines,
              seconds_since(start));

  // The group with a chemical key: every line's label and chemical are read until one meets it.
  task.cur_prompt = prompt_of(block, ch);
  task.cur_line = 1;
  field::fld_put(0, task.cur_prompt, 1, "PRADOLIN*");
  advisory::setkey();
  // Scripted before `group` runs, so that its list is answered without a user; the lists are taken
  // back only after the time has been printed.
  dbselect::script_pick({dbselect::pick_kind::none});
  start = clock_type::now();
  advisory::group();
  std::printf("group with a chemical key over %d: %.1f ms\n", recommendations + 1,
              seconds_since(start) * 1000);
  dbselect::take_pick_lists();

  // `advisory_mmd` over all, with the key and without.
  for (const bool keyed : {true, false}) {
    // The keyed pass must come first: it relies on the key that is still set from the group list,
    // and nothing sets it again after this.
    if (!keyed) search::search_clear(block.search_state);
    start = clock_type::now();
    int found = 0;
    // Only the first call passes 1; the step sets 0 so that later calls carry on from there. A
    // null buffer ends the loop, and each one returned is freed in the body, so the time per
    // recommendation includes that.
    for (uint16_t first = 1; buf_block* const one = advisory_mmd(first); first = 0) {
      basecore::buf_free(one);
      ++found;
    }
    std::printf("advisory_mmd %s: %d found, %.1f µs each\n",
                keyed ? "with the chemical key" : "without keys", found,
                seconds_since(start) * 1e6 / found);
  }

  // `next` over 1,000 from the beginning, each loading its recommendation.
  block.key_area.fill(0);
  start = clock_type::now();
  for (int n = 0; n < steps; ++n) advisory::next();
  // With 1,000 steps, the ms for each equal the total in seconds: 2 s in all prints as 2.000.
  std::printf("next over %d: %.3f ms each\n", steps, seconds_since(start) * 1000 / steps);

  // Loading one recommendation of 21 lines.
  block.current_address = find(db, "ADVISORY", "B000001");
  // Reset once, before the timer; the rounds below then load the same recommendation again and
  // again.
  block.state_flags = 0;
  start = clock_type::now();
  for (int n = 0; n < loads; ++n) load_recommendation(task);
  std::printf("load_recommendation of %d lines: %.3f ms each\n", lines,
              seconds_since(start) * 1000 / loads);
  advisory::quit();
  return 0;
}
