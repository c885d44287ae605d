/*
 * Gives each test its own demo company on disk and drives the sales-order handlers by filling in
 * the task's fields by hand. The constructor makes and opens the company; `open_screen` then
 * builds the screen and `start` also runs `ini`, after which the helpers that use the work block
 * can be called. Typing helpers set the current prompt, line and input text that the handlers
 * read. The lookups go through the database's indexes and return record addresses, with 0 for an
 * order not found.
 */
#include "orders/tests/order_fixture.h"

#include <cstdio>

#include "get/name_lookup.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tests/support/processes.h"

std::string order_screen_file() {
  return read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/ZR.screen"));
}

order_test::order_test() : company(path_of("company")) {
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  // The company's directory must exist by now, because the settings file is written inside it.
  settings("");
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  orders::take_recorded_calls();
  dbselect::clear_picks();
  dbselect::take_pick_lists();
}

order_test::~order_test() {
  // A test that never started the screen has no block, and then there is nothing to free.
  if (orders::work_block* const made = block()) {
    sales::free_document(made->document);
    basecore::buf_free(std::exchange(made->document.temp_record, nullptr));
    sales::give_back_defaults(made->document.defaults);
  }
  dbselect::clear_picks();
  gbl().station.user_name.clear();
}

void order_test::settings(std::string_view installation, std::string_view ann) {
  // The whole file is replaced, so a call drops earlier settings: a test that adds a line must
  // repeat the RIGHT lines it still needs.
  write_whole_file(setting_path(), join(installation, "[ANN]\n", ann));
}

void order_test::open_screen(const std::function<void(buf_block*)>& edit) {
  use_screen_text(order_screen_file());
  std::snprintf(task.screen_name, sizeof task.screen_name, "ZR");
  // The edit must come before `build`, which makes the items from the screen record.
  if (edit) edit(task.screen_record);
  record::rcclr(task.data_record);
  build();
}

void order_test::start() {
  open_screen();
  orders::ini();
}

void order_test::type_line(std::string_view item, std::string_view quantity, int line) {
  enter(orders::qo, quantity, line);
  task.cur_prompt = prompt(orders::in);
  task.cur_line = static_cast<uint16_t>(line);
  task.exit_code = 1;
  task.last_key = 0;
  std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(item.size()),
                item.data());
  orders::put_slot(*block(), orders::in, item, line);
  // Set for the time of the handler alone; left on, it would mark the next prompt as typed too.
  set_flag(task, data_changed);  // as the runtime marks a typed prompt
  orders::inventory();
  clear_flag(task, data_changed);
}

// Leaves the task as if the prompt had just been left, but runs no handler; the caller does that
// next.
void order_test::enter(orders::slot s, std::string_view typed, int line, uint16_t exit) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  field::fld_put(0, prompt(s), line, typed);
  std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(typed.size()),
                typed.data());
  task.exit_code = exit;
  task.last_key = 0;
  clear_flag(task, goto_prompt);
}

dma order_test::order(std::string_view number) const {
  const unique_buf index = orders::order_index(db);
  index_key key = key_of(number);
  // `ixbest` puts the key it found into `key`, so the wanted one is kept for comparison. It may
  // stop at a neighbouring entry; if the first 20 places differ, the order does not exist and the
  // result is 0.
  const index_key wanted = key;
  const dma found = record::ixbest(db, index.get(), key);
  return found && std::equal(wanted.begin(), wanted.begin() + 20, key.begin()) ? found : 0;
}

dma order_test::by_number(file_kind kind, std::string_view number) const {
  index_key key = key_of(number);
  return record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
}

dma order_test::aux(std::string_view number) const {
  index_key key = key_of(number);
  return record::ixbest(db, gbl().file_tables[db].of(file_kind::inventory_aux).index(1), key);
}

dma order_test::name_of(std::string_view id) const {
  index_key key = key_of(id);
  return record::ixexac(db, gbl().file_tables[db].of(file_kind::name).index(1), key);
}

void order_test::change(dma address, const std::function<void(buf_block*)>& edit) {
  buf_block* const record = record::rcredl(db, address);
  ASSERT_NE(record, nullptr);
  edit(record);
  ASSERT_NE(record::rcwrt(db, record), 0);
  basecore::buf_free(record);
}

void order_test::change_customer(std::string_view id, const std::function<void(buf_block*)>& edit) {
  const unique_buf name(record::rcred(db, name_of(id)));
  ASSERT_TRUE(name) << id;
  // The name record only leads to the customer record, and it is the latter that `edit` receives.
  change(field::fld_num(name.get(), get::name_field::customer_link, 1), edit);
}

void order_test::show_order(std::string_view number, bool change_mode) {
  block()->document.loaded_address = order(number);
  block()->document.change_mode = change_mode;
  orders::load_order(task, db);
}

PWS& order_test::make_opener() {
  PWS* const current = find_pws();
  PWS& opener = *screen::CreatePWS(nullptr);
  // Puts the task's work space back as the current one after the opener is created.
  screen::PutPWS(current);
  task.pws_parent = &opener;
  return opener;
}
