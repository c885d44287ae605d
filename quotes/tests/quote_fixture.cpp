/*
 * Makes a company on disk, runs the quote handlers on it and reads the outcome back from the
 * database. The constructor creates, configures and opens the company; start() then builds the
 * screen and runs ini. The typing helpers set prompt, line and value in the shared task and screen
 * and call the handler themselves, with no runtime between. The lookups turn a number into a
 * record address through an index, and the stored_ readers fetch a new copy of that record.
 */
#include "quotes/tests/quote_fixture.h"

#include <cstdio>

#include "common/sales_order_record.h"
#include "get/name_lookup.h"
#include "platform/docnumber/docnumber.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/defaults_cache.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/company.h"
#include "tests/support/processes.h"

std::string quote_screen_file() {
  return read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/QUOTE.screen"));
}

// The settings are written after mkcompany has made the directory and before the company is
// opened. Pick lists left from an earlier test are dropped, since a later count of lists would
// include them.
quote_test::quote_test() : company(path_of("company")) {
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  settings("");
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  dbselect::clear_picks();
  dbselect::take_pick_lists();
}

quote_test::~quote_test() {
  // A test that never got as far as a work block has nothing to free. The exchange empties
  // temp_record before its buffer goes, so the document keeps no dangling pointer.
  if (quotes::work_block* const made = block()) {
    sales::free_document(made->document);
    basecore::buf_free(std::exchange(made->document.temp_record, nullptr));
    sales::give_back_defaults(made->document.defaults);
  }
  dbselect::clear_picks();
  gbl().station.user_name.clear();
  gbl().today_date = 0;
}

void quote_test::settings(std::string_view installation, std::string_view ann) {
  // Replaces the whole file. The installation's lines must end in a newline, or the [ANN] heading
  // would run on from the last of them.
  write_whole_file(setting_path(), join(installation, "[ANN]\n", ann));
}

void quote_test::open_screen(const std::function<void(buf_block*)>& edit) {
  use_screen_text(quote_screen_file());
  std::snprintf(task.screen_name, sizeof task.screen_name, "QUOTE");
  // The edit has to come before build(), which makes the items from this record.
  if (edit) edit(task.screen_record);
  record::rcclr(task.data_record);
  build();
}

void quote_test::start() {
  open_screen();
  quotes::ini();
}

void quote_test::enter(quotes::slot s, std::string_view typed, int line, uint16_t exit) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  field::fld_put(0, prompt(s), line, typed);
  // A string_view need not end in a zero byte, so its length is passed; text longer than
  // input_text is cut there.
  std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(typed.size()),
                typed.data());
  task.exit_code = exit;
  task.last_key = 0;
  clear_flag(task, goto_prompt);
}

void quote_test::type(quotes::slot s, std::string_view typed, int line) {
  enter(s, typed, line);
  set_flag(task, data_changed);
  quotes::quantity();
  clear_flag(task, data_changed);
}

void quote_test::customer(std::string_view id) {
  enter(quotes::nm, id);
  quotes::name();
}

void quote_test::type_item(std::string_view item, int line) {
  enter(quotes::in, item, line);
  set_flag(task, data_changed);  // as the runtime marks a typed prompt
  quotes::inventory();
  clear_flag(task, data_changed);
}

void quote_test::type_line(std::string_view item, std::string_view quantity, int line) {
  type(quotes::qo, quantity, line);
  type_item(item, line);
}

dma quote_test::by_number(file_kind kind, std::string_view number) const {
  index_key key = key_of(number);
  return record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
}

dma quote_test::item_address(std::string_view number) const {
  return by_number(file_kind::inventory, number);
}

dma quote_test::name_of(std::string_view id) const { return by_number(file_kind::name, id); }

dma quote_test::customer_of(std::string_view id) const {
  const unique_buf name(record::rcred(db, name_of(id)));
  return name ? field::fld_num(name.get(), get::name_field::customer_link, 1) : 0;
}

void quote_test::change(dma address, const std::function<void(buf_block*)>& edit) {
  buf_block* const record = record::rcredl(db, address);
  // A fatal assertion returns from this function alone, which must therefore be void; the calling
  // test goes on with the record unchanged.
  ASSERT_NE(record, nullptr);
  edit(record);
  ASSERT_NE(record::rcwrt(db, record), 0);
  basecore::buf_free(record);
}

void quote_test::change_customer(std::string_view id, const std::function<void(buf_block*)>& edit) {
  change(customer_of(id), edit);
}

dma quote_test::quote_at(std::string_view number) const {
  const int file = record::dadfil(db, sales_order::file_name);
  const unique_buf index(indexes::index_open(db, file, sales_order::number_index));
  index_key key = key_of(number);
  const index_key wanted = key;
  const dma found = record::ixbest(db, index.get(), key);
  // ixbest may settle on a neighbouring entry and leaves the key it found in key. Comparing the
  // number part with the saved copy turns such a near match into 0, as for Q2005 before it is
  // filed.
  return found && std::equal(wanted.begin(), wanted.begin() + sales_order::number_key_text,
                             key.begin())
             ? found
             : 0;
}

void quote_test::show_quote(std::string_view number, bool change_mode) {
  block()->document.loaded_address = quote_at(number);
  block()->document.change_mode = change_mode;
  quotes::load_quote(task, db);
}

void quote_test::change_at(quotes::slot s, std::string_view typed, int line) {
  task.cur_prompt = prompt(s);
  task.cur_line = static_cast<uint16_t>(line);
  task.last_key = 'x';
  quotes::put_slot(*block(), s, typed, line);
  quotes::did_it_change();
}

// A record that can't be read gives the same empty text as an empty field, so expecting "" does
// not prove that the record exists.
std::string quote_test::stored_text(dma record, int field, int occurrence) const {
  const unique_buf read(record::rcred(db, record));
  return read ? field::fld_text(read.get(), field, occurrence) : std::string();
}

int64_t quote_test::stored_num(dma record, int field, int occurrence) const {
  const unique_buf read(record::rcred(db, record));
  return read ? field::fld_num(read.get(), field, occurrence) : 0;
}

std::string quote_test::record_bytes(dma address) const {
  const unique_buf record(record::rcred(db, address));
  if (!record) return "";
  // Built from a range, the string keeps zero bytes, so two snapshots compare in full.
  const auto bytes = bytes_of(record.get());
  return std::string(bytes.begin(), bytes.end());
}

std::string quote_test::counter() const {
  return docnumber::next_doc_number(db, "quote", "qn", 0, gbl().station_text.get());
}
