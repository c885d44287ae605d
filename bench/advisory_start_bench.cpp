// The recommendation screen: how many starts of ADVICE (`ini` and a new, numbered recommendation)
// a task makes in a second, and how long the crop pick list takes over 10,000 crops, for a new
// recommendation (closed fields left out) and for a loaded one. Times itself; prints the figures.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "advisory/advisory.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace {

using clock_type = std::chrono::steady_clock;

// Times two things on one task: repeated `ini` calls on the demo company as it was made, then the
// crop pick list once `add_crops` has filled the crop file. The starts come first, so the added
// crops play no part in them. The same list is run with and without the new-recommendation flag,
// over the same crops and the same typed text, so the two figures differ only by what that flag
// does.
constexpr int crop_count = 10'000, starts = 2'000, list_repeats = 5;
constexpr int closed_every = 10;  // one crop in ten is a closed field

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

// Does not call `ini`, since that is what `main` times first.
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

// 10,000 crops of the grower, land and plant of the demo's MILLER-N80-CORN.
void add_crops(PWS& task) {
  const int db = task.dataset;
  const int file = record::dadfil(db, "CROP");
  // Stands for a crop name typed at the prompt and ended with a carriage return (13); `pick_crop`
  // below works from it and gives the address of the model crop.
  text::copy_text(task.input_text, sizeof task.input_text, "MILLER-N80-CORN");
  task.last_key = 13;
  // The model is freed when this function ends, so its fields can be read throughout the loop.
  const unique_buf model(record::rcredf(db, advisorlook::pick_crop(0, 0, 0), file));
  if (!model) std::abort();
  for (int n = 0; n < crop_count; ++n) {
    buf_block* const crop = record::rcalc(db, file);
    for (const int link : {1, 2, 3})
      field::fld_put_num(crop, link, 1, field::fld_num(model.get(), link, 1));
    char id[21];
    // Gives FIELD-00000 to FIELD-09999, the names that `FIELD-*` asks for in `list_crops`; the
    // model's own name does not fit that pattern.
    std::snprintf(id, sizeof id, "FIELD-%05d", n);
    field::fld_put(crop, 1, 1, id);
    field::fld_put_num(crop, -4, 4, 1000 + n);
    // Closes n = 0, 10, 20 and so on: 1,000 of the 10,000.
    if (n % closed_every == 0) field::fld_put_num(crop, -12, 2, 1);
    if (!record::rcwrt(db, crop)) std::abort();
    basecore::buf_free(crop);
  }
}

// Averages the rounds' time for one set of flags. The row count printed is that of the last round,
// and shows whether the closed fields were listed.
void list_crops(PWS& task, uint32_t flags, const char* what) {
  double total = 0;
  size_t rows = 0;
  for (int round = 0; round < list_repeats; ++round) {
    // The typed text and key are set anew in each round, so every list starts from the same input
    // whatever the previous pick left there.
    text::copy_text(task.input_text, sizeof task.input_text, "FIELD-*");
    task.last_key = 13;
    // Must come before the call: it scripts the choice of row 1, so the list closes without a user
    // and `pick_crop` has an address to return.
    dbselect::script_pick({dbselect::pick_kind::row, 1});
    const auto start = clock_type::now();
    if (!advisorlook::pick_crop(flags, 0, 0)) std::abort();
    total += seconds_since(start);
    // Taken after the time is added up, so collecting the rows is not measured; it also leaves no
    // list behind for the next round.
    rows = dbselect::take_pick_lists().at(0).rows.size();
  }
  std::printf("pick_crop list, %s: %zu rows, %.1f ms\n", what, rows, total * 1000 / list_repeats);
}

}  // namespace

int main() {
  PWS& task = advice_task(make_company());
  const auto start = clock_type::now();
  for (int n = 0; n < starts; ++n) advisory::ini();
  // Read once, so the seconds and the starts a second printed below come from the same interval.
  const double elapsed = seconds_since(start);
  std::printf("ADVICE starts: %d in %.2f s, %.0f a second\n", starts, elapsed, starts / elapsed);

  add_crops(task);
  list_crops(task,
             advisorlook::pick_flag::empty_accepted | advisorlook::pick_flag::new_recommendation,
             "a new recommendation");
  list_crops(task, advisorlook::pick_flag::empty_accepted, "a loaded recommendation");
  advisory::quit();
  return 0;
}
