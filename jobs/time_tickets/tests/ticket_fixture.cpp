/*
 * Builds a demo company on disk, opens it and gives tests the means to run time-ticket handlers
 * without the prompt loop. The constructor makes the company; start loads the screen and runs ini,
 * which creates the work block that most helpers then read and write. Settings have to be written
 * before start if ini is to see them. The record helpers read straight from the database, so they
 * show what was stored and not what is on the screen. A second task gets its own screen through
 * start_own_screen and has to end it with stop_own_screen.
 */
#include "jobs/time_tickets/tests/ticket_fixture.h"

#include "common/gbl.h"
#include "common/timeticket_records.h"
#include "jobs/time_tickets/labor_posting.h"
#include "platform/journal/transactions.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/prompt/prompt_items.h"
#include "tools/screen_text/screen_text.h"
#include "platform/dbselect/dbselect.h"
#include "platform/string/compare.h"
#include "sales/defaults_cache.h"
#include "screen/task/company.h"
#include "tests/support/processes.h"

ticket_test::ticket_test() : company(path_of("company")) {
  // EXPECT is used because the ASSERT macros return from the function, which a constructor does
  // not allow. The company has to exist before its settings file is written into it.
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  settings("");
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  // Messages from opening the company are dropped here, so that tests see only their own.
  error::take_transcript();
}

ticket_test::~ticket_test() {
  if (time_tickets::work_block* const made = time_tickets::block_of(task)) {
    // The exchange leaves null in the block, so the freed pointer cannot be found there again.
    basecore::buf_free(std::exchange(made->scratch_record, nullptr));
    sales::give_back_defaults(made->ticket_defaults);
  }
  error::clear_script();
}

void ticket_test::settings(std::string_view installation, std::string_view ann) {
  // The installation lines need their own newline at the end, or the section header would join the
  // last one. For example, "OVE = 800\n" is followed by "[ANN]" on a line of its own.
  write_whole_file(company + "/SETTINGS.TXT", join(installation, "[ANN]\n", ann));
}

void ticket_test::open_screen(const std::function<void(buf_block*)>& edit) {
  use_screen_text(read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/TIMETICKET.screen")));
  std::snprintf(task.screen_name, sizeof task.screen_name, "TIMETICKET");
  // The edit comes before build and before ini, so both work on the changed screen record.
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
  // The typed text goes into the input buffer and into the field at that line, so a handler finds
  // it in either place.
  field::fld_put(0, prompt(s), line, typed);
  gbl().lookup_result.store(1);
  handler();
}

dma ticket_test::found(file_kind kind, std::string_view key_text) const {
  index_key key = key_of(key_text);
  return record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
}

std::vector<dma> ticket_test::stored_tickets() const {
  std::vector<dma> all;
  const unique_buf index = time_tickets::open_index(db, time_tickets::ticket_file(db),
                                                    timeticket_record::key_index);
  // The key carries the position from one step to the next, so it stays outside the loop. An empty
  // key starts at the front, and address 0 ends the walk.
  index_key key{};
  while (const dma each = record::ixstep(db, index.get(), key, 1)) all.push_back(each);
  return all;
}

std::vector<int64_t> ticket_test::links(dma record, int field) const {
  const unique_buf read(record::rcred(db, record));
  std::vector<int64_t> all;
  // Testing the buffer first means a record that cannot be read gives an empty list.
  for (int n = 1; read && n <= field::fld_count_num(read.get(), field); ++n) {
    all.push_back(field::fld_num(read.get(), field, n));
  }
  return all;
}

int64_t ticket_test::balance(dma account) const {
  const unique_buf read(record::rcred(db, account));
  return field::fld_num(read.get(), journal::posted_field::balance,
                        journal::posted_field::balance_width);
}

std::string ticket_test::bytes(dma address) const {
  const unique_buf read(record::rcred(db, address));
  if (!read) return "";
  const auto all = bytes_of(read.get());
  return std::string(all.begin(), all.end());
}

time_tickets::work_block& ticket_test::start_own_screen() const {
  PWS& own = *find_pws();
  screen_text::parsed_screen parsed = screen_text::parse(
      read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/TIMETICKET.screen")),
      "TIMETICKET.screen");
  // The parsed record's ownership passes to the task here, and stop_own_screen frees it.
  own.screen_record = parsed.record.release();
  own.data_record = record::rctmp();
  std::snprintf(own.screen_name, sizeof own.screen_name, "TIMETICKET");
  own.dataset = task.dataset;
  screen::nullscreenarrays(own.screen_record);
  time_tickets::ini();
  return *time_tickets::block_of(own);
}

void ticket_test::stop_own_screen() const {
  PWS& own = *find_pws();
  if (time_tickets::work_block* const mine = time_tickets::block_of(own)) {
    basecore::buf_free(std::exchange(mine->ticket_record, nullptr));
    basecore::buf_free(std::exchange(mine->scratch_record, nullptr));
    sales::give_back_defaults(mine->ticket_defaults);
  }
  basecore::buf_free(std::exchange(own.screen_record, nullptr));
  basecore::buf_free(std::exchange(own.data_record, nullptr));
}
