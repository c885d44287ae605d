/*
 * Makes a demo company on disk, opens it as the current database and drives screen handlers on it
 * without a prompt loop. The constructor sets db, which find, change and audit_entries all rely
 * on. A test then calls start to load the screen and run the module's ini, and enter to play one
 * prompt at a time through the fields of the task.
 */
#include "advisory/tests/advice_fixture.h"

#include <cstring>

#include "common/gbl.h"
#include "common/index_key.h"
#include "platform/dbselect/dbselect.h"
#include "platform/index/index.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "screen/task/company.h"
#include "tests/support/processes.h"

// The settings file is written before the company is opened. Taking the transcript at the end
// drops the messages of the opening, so a test sees only its own.
advice_test::advice_test() : company(path_of("company")) {
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  settings("");
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  error::take_transcript();
}

// Each pointer is exchanged for null as it is freed, so the block keeps no address of freed
// memory. When the task has no block, the frees are skipped.
advice_test::~advice_test() {
  if (advisory::work_block* const made = advisory::block_of(task)) {
    basecore::buf_free(std::exchange(made->search_record, nullptr));
    basecore::buf_free(std::exchange(made->number_index, nullptr));
    basecore::buf_free(std::exchange(made->container_text, nullptr));
    sales::give_back_defaults(made->defaults);
  }
  error::clear_script();
}

void advice_test::settings(std::string_view installation, std::string_view ann) {
  write_whole_file(company + "/SETTINGS.TXT", join(installation, "[ANN]\n", ann));
}

void advice_test::open_screen(const std::function<void(buf_block*)>& edit) {
  use_screen_text(read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/ADVICE.screen")));
  std::snprintf(task.screen_name, sizeof task.screen_name, "ADVICE");
  // The edit runs before build, so the screen is built from the edited screen record.
  if (edit) edit(task.screen_record);
  record::rcclr(task.data_record);
  build();
}

void advice_test::start() {
  open_screen();
  advisory::ini();
}

void advice_test::enter(advisory::slot s, std::string_view typed, void (*handler)(), int line,
                        uint16_t key) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  task.last_key = key;
  task.exit_code = 0;
  // The text goes to two places: input_text, bounded by its size, and the screen field, which gets
  // it whole.
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  field::fld_put(0, prompt(s), line, typed);
  // A look-up result of 1 is stored for each call, so a test that needs 0 has to fill the task
  // itself.
  gbl().lookup_result.store(1);
  handler();
}

// Gives 0 when no record has exactly this key, which the tests use to see that a record is gone.
dma advice_test::find(std::string_view file, std::string_view key) const {
  const int number = record::dadfil(db, file);
  index_handle handle = indexes::index_open(db, number, 1);
  index_key wanted{};
  text::put_key_text(wanted.data(), descriptor_of(handle).key_segments()[0], key);
  const dma found = record::ixexac(db, handle, wanted);
  basecore::buf_free(handle);
  return found;
}

dma advice_test::name(std::string_view id) const { return find("NAME", id); }

void advice_test::change(dma address, const std::function<void(buf_block*)>& edit) const {
  buf_block* const record = record::rcredl(db, address);
  // A fatal check leaves only this function, so the calling test goes on after it.
  ASSERT_NE(record, nullptr);
  edit(record);
  EXPECT_NE(record::rcwrt(db, record), 0);
  basecore::buf_free(record);
}

std::vector<unique_buf> advice_test::audit_entries() const {
  std::vector<unique_buf> entries;
  const int file = record::dadfil(db, "EE");
  if (!file) return entries;
  index_handle handle = indexes::index_open(db, file, 1);
  index_key key{};
  // The key carries the position from one step to the next, and address 0 ends the walk.
  while (const dma address = record::ixstep(db, handle, key, 1)) {
    entries.emplace_back(record::rcredf(db, address, file));
  }
  basecore::buf_free(handle);
  return entries;
}
