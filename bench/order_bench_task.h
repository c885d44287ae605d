// The order benchmarks' company and task: a fresh copy of the demo company, and a task on the
// sales-order screen "ZR" from its screen file with `ini` run, as a clerk's station has it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "orders/handlers.h"
#include "orders/order.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "platform/string/compare.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tools/screen_text/screen_text.h"

namespace order_bench {

inline std::string make_company() {
  int error = 0;
  const std::string directory = os::make_private_directory(os::temp_directory(), error);
  const std::string maker = std::string(PROGRAM_DIR) + "/mkcompany --demo " + directory + "/co";
  if (std::system((maker + " >/dev/null").c_str()) != 0) std::abort();
  std::ofstream(directory + "/co/SETTINGS.TXT") << "[BENCH]\nRIGHT 4,27 = 1F\nRIGHT 8,11 = 1\n";
  return directory + "/co";
}

inline PWS& order_task(const std::string& company) {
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
  orders::ini();
  put_slot(*orders::block_of(task), orders::dt, "03/15/2026");
  return task;
}

// The prompt left with Enter after `typed` (the text before it `before`).
inline void leave(PWS& task, orders::slot s, int line, const char* typed, const char* before = "") {
  const orders::work_block& block = *orders::block_of(task);
  task.cur_prompt = orders::prompt_of(block, s);
  task.cur_line = static_cast<uint16_t>(line);
  task.exit_code = 1;
  task.last_key = 13;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  text::copy_text(task.old_input, sizeof task.old_input, before);
  field::fld_put(0, orders::prompt_of(block, s), line, typed);
}

}  // namespace order_bench
