/*
 * Builds the ground the order-processing tests stand on. The constructor has mkcompany make a demo
 * company, writes its settings and opens it; `open_screen` and `start` then load the screen into
 * `task` and run its start handler. After that a test writes orders and customers straight into
 * the company's files, runs the selection and reads the rows back out of the task's fields. The
 * record helpers all work on `db`, so they need the company the constructor opened, while `wb`,
 * `put` and `select` also need the work block of a started screen.
 */
#include "order_processing/tests/processing_fixture.h"

#include <cstdio>

#include "common/customer_record.h"
#include "common/sales_order_record.h"
#include "platform/dbselect/dbselect.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/task/company.h"
#include "tests/support/processes.h"

namespace so = sales_order;
using namespace order_processing;

std::string processing_screen_file() {
  return read_whole_file(join(SOURCE_DIR, "/tools/mkcompany/screens/PROC_ZR.screen"));
}

// The settings go into the company's directory, so mkcompany has to make it first. The checks are
// EXPECT because googletest's ASSERT returns from the function, which a constructor doesn't allow;
// a failure here is reported and the test still runs.
processing_test::processing_test() : company(path_of("company")) {
  EXPECT_EQ(run_program({"mkcompany", "--demo", company}).status, 0);
  settings();
  EXPECT_TRUE(screen::open_company(company));
  db = dbselect::current_database();
  task.dataset = static_cast<uint16_t>(db);
  take_recorded_calls();
  dbselect::clear_picks();
  dbselect::take_pick_lists();
}

// A test that never started the screen has no work block, so the defaults are given back only when
// there is one.
processing_test::~processing_test() {
  if (work_block* const made = block_of(task)) sales::give_back_defaults(made->defaults);
  dbselect::clear_picks();
  error::clear_script();
}

// The whole file is rewritten on each call: a second call replaces the earlier [ANN] lines instead
// of adding to them, and the options line stays the same.
void processing_test::settings(std::string_view ann) {
  // The installation lists serial, lot and location numbers, as the demo's does.
  write_whole_file(company + "/SETTINGS.TXT", join("INSTALL OPTIONS = 40000\n[ANN]\n", ann));
}

// `edit` works on the screen record, so it can run only after the text is loaded. The data record
// is cleared so that values of an earlier screen in the same test are not left in the new one.
void processing_test::open_screen(const std::function<void(buf_block*)>& edit) {
  use_screen_text(processing_screen_file());
  std::snprintf(task.screen_name, sizeof task.screen_name, "PROC_ZR");
  if (edit) edit(task.screen_record);
  record::rcclr(task.data_record);
  build();
}

void processing_test::start(const std::function<void(buf_block*)>& edit) {
  open_screen(edit);
  ini_G_proc_zr();
}

// One date serves as both end and invoice date. The call is qualified because this member hides
// the module's function of the same name; a plain `select()` would call itself with the default
// arguments without end.
void processing_test::select(std::string_view date, std::string_view cycle) {
  put(ed, date);
  put(di, date);
  put(cy, cycle);
  order_processing::select();
}

// Rows count from 1, and the walk ends at the first one missing.
std::vector<std::string> processing_test::listed() const {
  std::vector<std::string> numbers;
  for (int r = 1; row_exists(r); ++r) numbers.push_back(field::fld_text(0, row::number, r));
  return numbers;
}

int processing_test::row_of(std::string_view number) const {
  for (int r = 1; row_exists(r); ++r) {
    if (field::fld_text(0, row::number, r) == number) return r;
  }
  return 0;
}

dma processing_test::name_of(std::string_view id) const {
  index_key key = key_of(id);
  return record::ixexac(db, gbl().file_tables[db].of(file_kind::name).index(1), key);
}

dma processing_test::item_of(std::string_view number) const {
  index_key key = key_of(number);
  return record::ixexac(db, gbl().file_tables[db].of(file_kind::inventory).index(1), key);
}

dma processing_test::aux_of(std::string_view number) const {
  index_key key = key_of(number);
  return record::ixbest(db, gbl().file_tables[db].of(file_kind::inventory_aux).index(1), key);
}

// Optional fields are written only when given, so an empty member leaves the field as `rcalc` made
// it. Line n of the order is position n in each line field, which keeps quantity, price, text and
// item of a line together. Remaining and ordered quantity start out equal.
dma processing_test::add_order(const fixture_order& order) const {
  const int file = record::dadfil(db, so::file_name);
  const unique_buf record(record::rcalc(db, file));
  buf_block* const r = record.get();
  field::fld_put(r, so::number, 1, order.number);
  field::fld_put_num(r, so::date, so::header_width, text::text_to_date(order.date));
  if (!order.customer.empty()) field::fld_put_num(r, so::name_link, 1, name_of(order.customer));
  int n = 0;
  for (const fixture_line& line : order.lines) {
    ++n;
    field::fld_put(r, so::qty_remaining, n, line.quantity);
    field::fld_put(r, so::qty_ordered, n, line.quantity);
    field::fld_put(r, so::unit_price, n, line.price);
    field::fld_put(r, so::description, n, line.description);
    field::fld_put(r, so::tax, n, line.tax);
    field::fld_put_num(r, so::item_links, n, line.item.empty() ? 0 : item_of(line.item));
  }
  if (!order.cycle.empty()) field::fld_put(r, so::cycle_code, 1, order.cycle);
  if (!order.last_invoiced.empty()) {
    field::fld_put_num(r, so::last_invoiced, so::header_width,
                       text::text_to_date(order.last_invoiced));
  }
  if (order.status) field::fld_put_num(r, so::status, so::header_width, order.status);
  if (!order.interval.empty()) field::fld_put(r, so::interval, 1, order.interval);
  if (!order.ship_via.empty()) field::fld_put(r, so::ship_via, 1, order.ship_via);
  if (!order.terms.empty()) field::fld_put(r, so::terms, 1, order.terms);
  // EXPECT again, as ASSERT can't be used in a function that returns a value; the caller then gets
  // the 0.
  const dma written = record::rcwrt(db, r);
  EXPECT_NE(written, 0);
  return written;
}

dma processing_test::add_customer(std::string_view id, std::string_view sort_text) const {
  const unique_buf name(record::rcalc(db, gbl().file_tables[db].of(file_kind::name).file_number));
  field::fld_put(name.get(), 1, 1, id);
  field::fld_put(name.get(), 2, 1, join("Customer ", id));
  field::fld_put(name.get(), 3, 1, sort_text);
  const dma name_address = record::rcwrt(db, name.get());
  const unique_buf customer(
      record::rcalc(db, gbl().file_tables[db].of(file_kind::customer).file_number));
  field::fld_put_num(customer.get(), customer::name_link, 1, name_address);
  const dma customer_address = record::rcwrt(db, customer.get());
  // The two records point at each other, and an address is known only after its record is written.
  // So the name goes in first, the customer is written with a link to it, and the name is then
  // changed to link back.
  change(name_address, [&](buf_block* r) { field::fld_put_num(r, 1, 1, customer_address); });
  return name_address;
}

void processing_test::set_aside_demo_order() const {
  const int file = record::dadfil(db, so::file_name);
  const unique_buf index(indexes::index_open(db, file, so::number_index));
  index_key key = key_of("SO1010");
  const dma order = record::ixexac(db, index.get(), key);
  ASSERT_NE(order, 0);
  change(order, [](buf_block* r) { field::fld_put_num(r, so::status, so::header_width, 0x1); });
}

// A failed ASSERT leaves only this function; the calling test goes on.
void processing_test::change(dma address, const std::function<void(buf_block*)>& edit) const {
  buf_block* const record = record::rcredl(db, address);
  ASSERT_NE(record, nullptr);
  edit(record);
  ASSERT_NE(record::rcwrt(db, record), 0);
  basecore::buf_free(record);
}
