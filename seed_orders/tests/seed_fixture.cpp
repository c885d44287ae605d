/*
 * Makes a demo company for each test, opens it as the current database, and puts the ZR screen on
 * the task for the handlers to work on. A test writes its settings, calls start, then uses enter
 * to set up the task before it calls a handler. The work block comes from ini, so show_order and
 * the slot helpers need start first. Station values are global to the process, and the destructor
 * puts back those set here.
 */
#include "seed_orders/tests/seed_fixture.h"

#include <cstdio>

#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/index/index.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "seed_orders/filing.h"
#include "tests/support/processes.h"

std::string seed_screen_file() {
  return read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/seed_screens/ZR.screen"));
}

seed_test::seed_test() : seed_test(std::vector<std::string>{}) {}

seed_test::seed_test(const std::vector<std::string>& company_options)
    : company(path_of("company")) {
  std::vector<std::string> command{"mkcompany", "--demo", "--seed"};
  command.insert(command.end(), company_options.begin(), company_options.end());
  command.push_back(company);
  EXPECT_EQ(run_program(command).status, 0);
  gbl().station.seed_edition = true;
  // mkcompany has to run first, since the settings file lies inside the company it makes.
  settings("");
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  seed_orders::take_recorded_calls();
  dbselect::clear_picks();
  dbselect::take_pick_lists();
}

seed_test::~seed_test() {
  // A test that never ran start has no work block, and then there is nothing of it to release.
  if (seed_orders::work_block* const made = block()) {
    seed_orders::drop_loaded_order(task, *made);
    basecore::buf_free(std::exchange(made->scratch_record, nullptr));
    // The thread is stopped before the events in the same block are closed.
    seed_orders::stop_filing_thread(*made);
    seed_orders::close_filing_events(made->events);
    sales::give_back_defaults(made->defaults);
  }
  dbselect::clear_picks();
  gbl().station.user_name.clear();
  gbl().station.seed_edition = false;
  gbl().quote_mode_request = 0;
}

void seed_test::settings(std::string_view installation, std::string_view ann) {
  // The whole file is written anew, so lines from an earlier call are gone.
  write_whole_file(setting_path(), join(installation, "[ANN]\n", ann));
}

void seed_test::open_screen(const std::function<void(buf_block*)>& edit) {
  use_screen_text(seed_screen_file());
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZR");
  if (edit) edit(task.screen_record);
  // Clears what an earlier start in the same test left behind, before the items are built.
  record::rcclr(task.data_record);
  build();
}

void seed_test::start() {
  open_screen();
  seed_orders::ini();
}

void seed_test::enter(seed_orders::slot s, std::string_view typed, int line) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  field::fld_put(0, prompt(s), line, typed);
  std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(typed.size()),
                typed.data());
  // These are the defaults of an ordinary entry. A test that wants another exit code or key sets
  // it after this call.
  task.exit_code = 1;
  task.last_key = 0;
  clear_flag(task, goto_prompt);
}

dma seed_test::find(file_kind kind, std::string_view key_text) const {
  index_key key = key_of(key_text);
  return record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
}

dma seed_test::order(std::string_view number) const {
  const int file = seed_orders::order_file(db);
  const unique_buf index(indexes::index_open(db, file, seed_order::number_index));
  index_key key = key_of(number);
  return record::ixexac(db, index.get(), key);
}

void seed_test::change(dma address, const std::function<void(buf_block*)>& edit) {
  buf_block* const record = record::rcredl(db, address);
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_NE(record, nullptr);
  edit(record);
  ASSERT_NE(record::rcwrt(db, record), 0);
  basecore::buf_free(record);
}

void seed_test::show_order(std::string_view number, bool change_mode) {
  block()->order_address = order(number);
  block()->order_changed = change_mode;
  seed_orders::load_order(task, db);
}

PWS& seed_test::make_opener() {
  PWS* const current = find_pws();
  PWS& opener = *screen::CreatePWS(nullptr);
  // The task's own work space is made current again after the opener was created.
  screen::PutPWS(current);
  task.pws_parent = &opener;
  return opener;
}
