/*
 * Builds a demo company with an outside program, opens it, loads a screen from its text file into
 * the task, and plays the operator by setting the prompt state and calling a handler. The company
 * and its settings must be written before it is opened, and a screen must be started before
 * anything is typed, because prompts are reached through the task's work block. The record helpers
 * find and rewrite records in the same company.
 */
#include "purchasing/tests/purchase_fixture.h"

#include <cstring>

#include "common/gbl.h"
#include "common/index_key.h"
#include "common/purchasing_records.h"
#include "common/record_layout.h"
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

purchase_test::purchase_test() : company(path_of("company")) {
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  settings("");
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  // Recorded calls and messages from before this point are taken and dropped, so a test sees only
  // its own.
  purchasing::take_recorded_calls();
  error::take_transcript();
}

purchase_test::~purchase_test() {
  // A test that started no screen may have no work block. The defaults are given back after the
  // document is freed, so free_document must leave that pointer in place.
  if (purchasing::work_block* const made = purchasing::block_of(task)) {
    sales::free_document(made->document);
    sales::give_back_defaults(made->document.defaults);
  }
  error::clear_script();
}

void purchase_test::settings(std::string_view installation, std::string_view ann) {
  write_whole_file(company + "/SETTINGS.TXT", join(installation, "[ANN]\n", ann));
}

void purchase_test::open_screen(std::string_view name,
                                const std::function<void(buf_block*)>& edit) {
  std::string text = read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/ZK.screen"));
  if (name != "ZK") {
    // Another screen shares this layout under a new name and number. If the heading isn't in the
    // file, find returns npos and replace throws std::out_of_range.
    const std::string first = "screen \"ZK\" 984";
    text.replace(text.find(first), first.size(), join("screen \"", name, "\" 985"));
  }
  use_screen_text(text);
  std::snprintf(task.screen_name, sizeof task.screen_name, "%.*s", static_cast<int>(name.size()),
                name.data());
  // The edit comes before build(), so the screen is built from the changed record.
  if (edit) edit(task.screen_record);
  record::rcclr(task.data_record);
  build();
}

void purchase_test::start(std::string_view name) {
  open_screen(name);
  purchasing::ini();
}

void purchase_test::enter(purchasing::slot s, std::string_view typed, void (*handler)(), int line,
                          uint16_t key, uint16_t exit_code) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  task.last_key = key;
  task.exit_code = exit_code;
  text::copy_text(task.input_text, sizeof task.input_text, typed);
  // The typed text goes into the field as well as the input buffer, and the handler runs last,
  // once all the state is set.
  field::fld_put(0, prompt(s), line, typed);
  gbl().lookup_result.store(1);
  handler();
}

dma purchase_test::find(std::string_view file, std::string_view key) const {
  const int number = record::dadfil(db, file);
  index_handle handle = indexes::index_open(db, number, 1);
  // The key starts as zeros, so a short one is padded with zero bytes like the stored keys.
  index_key wanted{};
  text::put_key_text(wanted.data(), descriptor_of(handle).key_segments()[0], key);
  const dma found = record::ixexac(db, handle, wanted);
  basecore::buf_free(handle);
  return found;
}

dma purchase_test::name(std::string_view id) const { return find("NAME", id); }

dma purchase_test::vendor_of(std::string_view id) const {
  const unique_buf read(record::rcred(db, name(id)));
  return read ? field::fld_num(read.get(), purchasing_records::name::vendor_link, 1) : 0;
}

// The edit changes only a buffer; the stored record changes when rcwrt succeeds, which a result
// other than 0 shows.
void purchase_test::change(dma address, const std::function<void(buf_block*)>& edit) const {
  buf_block* const record = record::rcredl(db, address);
  ASSERT_NE(record, nullptr);
  edit(record);
  EXPECT_NE(record::rcwrt(db, record), 0);
  basecore::buf_free(record);
}

void purchase_test::change_defaults(const std::function<void(buf_block*)>& edit) const {
  buf_block* const defaults = record::rconel(db, defaults_record);
  ASSERT_NE(defaults, nullptr);
  edit(defaults);
  EXPECT_NE(record::rcwrt(db, defaults), 0);
  basecore::buf_free(defaults);
}
