/*
 * Makes a demo company on disk for each test, opens it and puts the job screen on a task, so that
 * handlers can be run directly. Handlers take no arguments: `enter` lays prompt, line, key and
 * text into the task first and runs the handler last. The `stored_` readers and `bytes` fetch the
 * record anew from the database, so they show what has been filed and not what stands on the
 * screen. `own_job_screen` builds the same screen on the calling thread's task, and both fixtures
 * give back the block's records through `give_back_block`.
 */
#include "jobs/job/tests/job_fixture.h"

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/record_layout.h"
#include "platform/index/index.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "platform/dbselect/dbselect.h"
#include "platform/docnumber/docnumber.h"
#include "platform/string/compare.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "screen/task/company.h"
#include "screen/task/work_space.h"
#include "tests/support/processes.h"
#include "tools/screen_text/screen_text.h"

job_test::job_test() : company(path_of("company")) {
  // The company has to exist before its settings file is written into it, and both come before it
  // is opened.
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  settings("");
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  // Calls and messages from the opening are taken away here, so a test finds only its own.
  jobs::take_recorded_calls();
  error::take_transcript();
}

namespace {

// What the module's block of a task holds besides itself.
void give_back_block(PWS& task) {
  if (jobs::work_block* const made = jobs::block_of(task)) {
    // `std::exchange` leaves null in the block, so a later look at it finds no freed record.
    basecore::buf_free(std::exchange(made->temp_record, nullptr));
    basecore::buf_free(std::exchange(made->loaded_record, nullptr));
    sales::give_back_defaults(made->job_defaults);
  }
}

}  // namespace

job_test::~job_test() {
  give_back_block(task);
  error::clear_script();
}

// The whole file is replaced, so lines of an earlier call are gone. `installation` must end in a
// newline, or "[ANN]" would run on in its last line.
void job_test::settings(std::string_view installation, std::string_view ann) {
  write_whole_file(company + "/SETTINGS.TXT", join(installation, "[ANN]\n", ann));
}

void job_test::open_screen() {
  use_screen_text(read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/JOB.screen")));
  std::snprintf(task.screen_name, sizeof task.screen_name, "JOB");
  record::rcclr(task.data_record);
  build();
}

void job_test::start() {
  open_screen();
  jobs::ini();
}

// `key` goes only into `last_key`; `exit_code` is 13 whatever the key.
void job_test::enter(jobs::slot s, std::string_view typed, void (*handler)(), int line,
                     uint16_t key) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  task.last_key = key;
  task.exit_code = 13;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  field::fld_put(0, prompt(s), line, typed);
  gbl().lookup_result.store(1);
  handler();
}

void job_test::show(dma stored) {
  basecore::buf_free(std::exchange(block().loaded_record, nullptr));
  block().loaded_address = stored;
  block().editing = 0;
  block().unsaved = 0;
  jobs::load_job(task, block());
}

dma job_test::find(std::string_view file, std::string_view key_text) const {
  const int number = record::dadfil(db, file);
  index_handle handle = number ? indexes::index_open(db, number, 1) : nullptr;
  if (!handle) return 0;
  index_key wanted{};
  text::put_key_text(wanted.data(), descriptor_of(handle).key_segments()[0], key_text);
  const dma found = record::ixexac(db, handle, wanted);
  basecore::buf_free(handle);
  return found;
}

// An unreadable record gives the same result as an empty field, so expecting "" or, in
// `stored_number`, 0 does not prove that the record exists.
std::string job_test::stored_text(dma record, int field, int occurrence) const {
  const unique_buf read(record::rcred(db, record));
  return read ? field::fld_text(read.get(), field, occurrence) : std::string();
}

int64_t job_test::stored_number(dma record, int field, int occurrence) const {
  const unique_buf read(record::rcred(db, record));
  return read ? field::fld_num(read.get(), field, occurrence) : 0;
}

std::vector<int64_t> job_test::stored_links(dma record, int field) const {
  const unique_buf read(record::rcred(db, record));
  std::vector<int64_t> all;
  for (int n = 1; read && n <= field::fld_count_num(read.get(), field); ++n) {
    all.push_back(field::fld_num(read.get(), field, n));
  }
  return all;
}

std::string job_test::bytes(dma address) const {
  const unique_buf read(record::rcred(db, address));
  if (!read) return "";
  const auto all = bytes_of(read.get());
  return std::string(all.begin(), all.end());
}

std::string job_test::counter() const {
  return docnumber::next_doc_number(db, "job", "nu", 0, gbl().station_text.get());
}

PWS& job_test::make_opener() {
  PWS* const current = find_pws();
  PWS& opener = *screen::CreatePWS(nullptr);
  // The test's own work space is made current again, so handlers go on working with it and not
  // with the opener.
  screen::PutPWS(current);
  task.pws_parent = &opener;
  return opener;
}

void job_test::drop_opener(PWS& opener) {
  // The link goes first, so `task` never points to a released work space.
  task.pws_parent = nullptr;
  basecore::buf_free(std::exchange(opener.data_record, nullptr));
  screen::release_pws(&opener);
}

own_job_screen::own_job_screen(uint16_t dataset) : task(*find_pws()) {
  screen_text::parsed_screen parsed = screen_text::parse(
      read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/JOB.screen")), "JOB.screen");
  // The task owns the parsed record from here on; the destructor frees it.
  task.screen_record = parsed.record.release();
  task.data_record = record::rctmp();
  std::snprintf(task.screen_name, sizeof task.screen_name, "JOB");
  task.dataset = dataset;
  screen::nullscreenarrays(task.screen_record);
  jobs::ini();
}

own_job_screen::~own_job_screen() {
  give_back_block(task);
  basecore::buf_free(std::exchange(task.screen_record, nullptr));
  basecore::buf_free(std::exchange(task.data_record, nullptr));
}
