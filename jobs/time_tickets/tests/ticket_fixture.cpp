#include "jobs/time_tickets/tests/ticket_fixture.h"

#include "common/gbl.h"
#include "platform/dbselect/dbselect.h"
#include "platform/string/compare.h"
#include "sales/defaults_cache.h"
#include "screen/task/company.h"
#include "tests/support/processes.h"

ticket_test::ticket_test() : company(path_of("company")) {
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  settings("");
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  error::take_transcript();
}

ticket_test::~ticket_test() {
  if (time_tickets::work_block* const made = time_tickets::block_of(task)) {
    basecore::buf_free(std::exchange(made->scratch_record, nullptr));
    sales::give_back_defaults(made->ticket_defaults);
  }
  error::clear_script();
}

void ticket_test::settings(std::string_view installation, std::string_view ann) {
  write_whole_file(company + "/SETTINGS.TXT", join(installation, "[ANN]\n", ann));
}

void ticket_test::open_screen(const std::function<void(buf_block*)>& edit) {
  use_screen_text(read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/TIMETICKET.screen")));
  std::snprintf(task.screen_name, sizeof task.screen_name, "TIMETICKET");
  if (edit) edit(task.screen_record);
  record::rcclr(task.data_record);
  build();
}

void ticket_test::start() {
  open_screen();
  time_tickets::ini();
}

void ticket_test::enter(time_tickets::slot s, std::string_view typed, void (*handler)(), int line,
                        uint16_t key) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  task.last_key = key;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  field::fld_put(0, prompt(s), line, typed);
  gbl().lookup_result.store(1);
  handler();
}
