// A seed-edition demo company and a task with the seed order screen "ZR" started on it, for the
// seed order benchmarks.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/os/directory.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "seed_orders/handlers.h"
#include "tools/screen_text/screen_text.h"

namespace seed_orders {

// Prepares what a seed order benchmark needs before it can call handlers: make_company creates the
// demo company on disk and returns its path, and order_task opens that path and returns a task
// ready for use. They are called in that order, and either one ends the program when its main step
// fails.
inline std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker =
      std::string(PROGRAM_DIR) + "/mkcompany --demo --seed " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,27 = 1FF\n";
  return directory + "/co";
}

inline PWS& order_task(const std::string& company) {
  gbl().station.user_name = "BENCH";
  // Set, like the user name, before the company is opened.
  gbl().station.seed_edition = true;
  if (!screen::open_company(company)) std::abort();
  PWS& task = *find_pws();
  task.dataset = static_cast<uint16_t>(dbselect::current_database());
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/seed_screens/ZR.screen");
  std::stringstream text;
  text << file.rdbuf();
  screen_text::parsed_screen parsed = screen_text::parse(text.str(), "ZR.screen");
  // The record outlives `parsed` because the task takes it over here.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZR");
  screen::nullscreenarrays(task.screen_record);
  // Runs last, when the screen record, the data record and the screen name are in place.
  ini();
  return task;
}

}  // namespace seed_orders
