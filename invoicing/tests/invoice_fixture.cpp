/*
 * Builds a demo company for each test, opens it as the current database and brings screens up on
 * the test's task. A screen is loaded from its text file, optionally edited, and built with an
 * empty data record; start() then runs the invoice screen's own start handler. The look-ups return
 * record addresses, which the tests compare with the links that the handlers store.
 */
#include "invoicing/tests/invoice_fixture.h"

#include "invoicing/build_options.h"

#include <filesystem>

#include "platform/dbselect/dbselect.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "sales/defaults_cache.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tests/support/processes.h"
#include "tools/screen_text/renumber.h"

std::string screen_file(std::string_view name) {
  const std::string folder = join(SOURCE_DIR, "/tools/mkcompany/screens/");
  std::string text = read_whole_file(join(folder, name, ".screen"));
  // The standard build runs on the invoice screens that its table makes.
  if (invoicing::standard_build && (name == "ZB" || name == "POS")) {
    const screen_text::renumber_table table = screen_text::read_renumber_table(
        read_whole_file(join(folder, "standard.txt")), "standard.txt");
    text = screen_text::renumbered_screen(text, table);
  }
  return text;
}

invoice_test::invoice_test() : company(path_of("company")) {
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  // Empty settings are written before the company is opened, so that it starts without the options
  // of another test.
  settings("");
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  invoicing::take_recorded_calls();
}

invoice_test::~invoice_test() {
  // A test that never started the invoice screen may have no work block, and then there is nothing
  // to free.
  if (invoicing::work_block* const made = block()) {
    sales::free_document(made->document);
    basecore::buf_free(std::exchange(made->document.temp_record, nullptr));
    sales::give_back_defaults(made->document.defaults);
  }
}

void invoice_test::settings(std::string_view installation, std::string_view ann) {
  // The installation text stands directly before the section heading, so it has to end with its
  // own line break.
  write_whole_file(setting_path(), join(installation, "[ANN]\n", ann));
}

void invoice_test::open_screen(std::string_view name, const std::function<void(buf_block*)>& edit) {
  use_screen_text(screen_file(name));
  std::snprintf(task.screen_name, sizeof task.screen_name, "%.*s", static_cast<int>(name.size()),
                name.data());
  // The edit has to come before build(), which works from the screen record.
  if (edit) edit(task.screen_record);
  record::rcclr(task.data_record);
  build();
}

void invoice_test::start(std::string_view name) {
  open_screen(name);
  invoicing::ini();
}

PWS& invoice_test::make_opener() {
  PWS* const current = find_pws();
  PWS& opener = *screen::CreatePWS(nullptr);
  // The task under test is made current again after the opener was created.
  screen::PutPWS(current);
  task.pws_parent = &opener;
  return opener;
}

int invoice_test::change_log_entries() const {
  const int file = record::dadfil(db, "EE");
  // If the company has no such file, the index stays null and the count is 0.
  unique_buf index(file ? indexes::index_open(db, file, 1) : nullptr);
  int count = 0;
  index_key key{};
  while (index && record::ixstep(db, index.get(), key, 1) != 0) ++count;
  return count;
}

dma invoice_test::best(file_kind kind, std::string_view number) const {
  index_key key = key_of(number);
  return record::ixbest(db, gbl().file_tables[db].of(kind).index(1), key);
}

dma invoice_test::invoice(std::string_view number) const {
  index_key key = key_of(number);
  return record::ixexac(db, invoicing::number_index(db), key);
}

void invoice_test::show_invoice(std::string_view number) {
  block()->document.loaded_address = invoice(number);
  // Loading starts outside change mode; a test that needs it sets it afterwards.
  block()->document.change_mode = 0;
  invoicing::load_invoice(task, db);
}

std::string build_message(uint32_t customer_flags, std::string_view text) {
  char flags[16];
  std::snprintf(flags, sizeof flags, "%x ", invoicing::build_flags(customer_flags));
  return join(flags, text);
}
