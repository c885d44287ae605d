// The seed order line's class checks, acreage and discount lines: the season's volume of a class
// with 1,000 orders of the customer and 1,000 posted sales of it, the acreage rescale of a mix of
// 500 lines, and 20 discount lines under an item. Times itself; prints milliseconds.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "common/seed_class_fields.h"
#include "common/seed_order_records.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/transcript.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "seed_bench_task.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/seed_order.h"

namespace {

using namespace seed_orders;
using clock_type = std::chrono::steady_clock;

// Each figure below is the fastest of this many rounds, so one slow round does not spoil it. The
// count has to stay odd: the acreage rounds alternate between two values, and their closing check
// fits only the value typed in an even-numbered round, counted from 0.
constexpr int repeats = 5;
constexpr int orders = 1'000, postings = 1'000, mix_lines = 500, discount_types = 20;

double milliseconds_since(clock_type::time_point start) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
}

// Looks a record up by its number in the first index of its file. The key starts as all zero bytes
// and the text is copied without its terminator, so the text must fit in an index_key. A link of 0
// means that nothing was found, and the run aborts, as no figure would mean anything without the
// demo's records.
dma find(int db, file_kind kind, const char* key_text) {
  index_key key{};
  std::memcpy(key.data(), key_text, std::strlen(key_text));
  const dma found = record::ixexac(db, gbl().file_tables[db].of(kind).index(1), key);
  if (!found) std::abort();
  return found;
}

// Stores a record and frees its buffer, so a caller must not use the pointer afterwards and needs
// only the link that comes back. A link of 0 from the store ends the run.
dma write(int db, buf_block* record) {
  const dma at = record::rcwrt(db, record);
  basecore::buf_free(record);
  if (!at) std::abort();
  return at;
}

// The customer's stored orders, each of two lines of the item, and its posted sales of it.
void fill_history(int db, dma customer, dma item, uint16_t day) {
  const int order_file = record::dadfil(db, seed_order::file_name);
  // Every order adds 2 lines of 2 units, so 1,000 orders bring 4,000 units to the volume that main
  // checks.
  for (int n = 0; n < orders; ++n) {
    buf_block* const order = record::rcalc(db, order_file);
    // Counting from 100000 keeps all the numbers distinct and equally long, B100000 to B100999.
    field::fld_put(order, seed_order::number, 1, text::join("B", 100000 + n));
    field::fld_put_num(order, seed_order::order_date, seed_order::header_width, day);
    field::fld_put_num(order, seed_order::customer, 1, customer);
    for (int line = 1; line <= 2; ++line) {
      field::fld_put_num(order, seed_order::item, line, item);
      field::fld_put(order, seed_order::quantity, line, "2");
      field::fld_put(order, seed_order::unit, line, "80M");
    }
    write(db, order);
  }
  const int documents = gbl().file_tables[db].of(file_kind::sales_invoice).file_number;
  const int transactions = gbl().file_tables[db].of(file_kind::transaction).file_number;
  for (int n = 0; n < postings; ++n) {
    buf_block* const invoice = record::rcalc(db, documents);
    field::fld_put(invoice, 1, 1, text::join("V", 100000 + n));
    field::fld_put_num(invoice, seed_invoice_line::item, 1, item);
    field::fld_put(invoice, seed_invoice_line::quantity, 1, "1");
    field::fld_put(invoice, seed_invoice_line::unit, 1, "80M");
    // The invoice goes in first because the transaction needs its link; the customer and the date
    // stand only on the transaction, the item and the quantity only on the invoice.
    const dma document = write(db, invoice);
    namespace tf = journal::transaction_field;
    buf_block* const transaction = record::rcalc(db, transactions);
    field::fld_put_num(transaction, tf::source_kind, tf::header_width, 4);
    field::fld_put_num(transaction, tf::date, tf::header_width, day);
    field::fld_put_num(transaction, tf::name_link, 1, customer);
    field::fld_put_num(transaction, tf::document_link, 1, document);
    write(db, transaction);
  }
}

}  // namespace

int main() {
  const std::string company = make_company();
  PWS& task = order_task(company);
  const int db = task.dataset;
  work_block& block = *block_of(task);
  const dma hybrid = find(db, file_kind::inventory, "CN-8120");
  const dma c100 = find(db, file_kind::name, "C100");
  // One date serves the history and the order on the screen, so both fall in the same season.
  const uint16_t day = text::text_to_date("03/10/2026");

  // The season's volume.
  fill_history(db, c100, hybrid, day);
  put_slot_link(block, na, c100);
  put_slot(block, od, "03/10/2026");
  put_slot_link(block, in, hybrid, 1);
  put_slot(block, qo, "10", 1);
  put_slot(block, um, "80M", 1);
  {
    buf_block* const item = record::rcred(db, hybrid);
    // The class is set in this buffer only: it is handed to class_checks and freed below without
    // being written, so the stored item keeps its own class.
    field::fld_put(item, seed_item::item_class, 1, "VOLCORN80M");
    double best = 1e9;
    for (int round = 0; round < repeats; ++round) {
      task.cur_line = 1;
      const auto start = clock_type::now();
      class_checks(task, db, item, hybrid, 0);
      best = std::min(best, milliseconds_since(start));
    }
    basecore::buf_free(item);
    // The check on the last message shows that the timed call really read the history: 10 + 1,000
    // x 2 x 2 + 4 + 1,000 x 1 = 5,014. A change to the counts or quantities in fill_history must
    // change that figure too.
    const auto told = error::take_transcript();
    // This order's 10, the 4,000 of the orders, the demo order's 4 and the postings' 1,000.
    if (told.empty() || told.back().text.find("\r5014 units") == std::string::npos) std::abort();
    std::printf("season volume over %d orders and %d postings: %.2f ms\n", orders, postings, best);
  }

  // The acreage of a mix of 500 lines.
  record::rcclr(0);
  put_slot_link(block, in, find(db, file_kind::inventory, "PAST-MIX"), 1);
  const dma alfalfa = find(db, file_kind::inventory, "ALF-1");
  for (int k = 2; k <= mix_lines; ++k) {
    put_slot_link(block, in, alfalfa, k);
    put_slot(block, qo, "2", k);
    put_slot(block, oq, "2", k);
    put_slot(block, um, "L", k);
  }
  {
    double best = 1e9;
    for (int round = 0; round < repeats; ++round) {
      // Each round's previous value is what the round before it typed, so the acreage changes
      // every time: nothing to 1500, 1500 to 1000, 1000 to 1500 and so on.
      const char* previous = round % 2 ? "1500" : "1000";
      const char* typed = round % 2 ? "1000" : "1500";
      if (round == 0) previous = "";
      task.cur_prompt = prompt_of(block, ac);
      task.cur_line = 1;
      put_slot(block, ac, typed);
      std::snprintf(task.input_text, sizeof task.input_text, "%s", typed);
      std::snprintf(task.old_input, sizeof task.old_input, "%s", previous);
      // The prompt state is set afresh in each round, before the clock starts, so that every call
      // of the handler begins from the same entry.
      task.exit_code = 1;
      task.last_key = 0;
      const auto start = clock_type::now();
      quantity();
      best = std::min(best, milliseconds_since(start));
    }
    // The last round types 1500, which takes a component's 2 to 30. Reading the last line shows
    // that the rescale reached the end of the mix.
    if (slot_text(block, qo, mix_lines) != "30") std::abort();
    error::take_transcript();
    std::printf("acreage rescale of a mix of %d lines: %.2f ms\n", mix_lines, best);
  }

  // 20 discount lines under an item.
  const dma soybean = find(db, file_kind::inventory, "SB-2950");
  {
    buf_block* const item = record::rcredl(db, soybean);
    for (int j = 1; j <= discount_types; ++j) {
      field::fld_put(item, seed_item::discount_names, j, text::join("TYPE ", 100 + j));
      field::fld_put(item, seed_item::discount_fraction, j, "10000");
    }
    // This call leaves the buffer with its caller, unlike the write helper above: the same item is
    // passed to item_discount in each round and freed after the last.
    if (!record::rcwrt(db, item)) std::abort();
    double best = 1e9;
    for (int round = 0; round < repeats; ++round) {
      // Every round starts again from a single item line, otherwise the discount lines of the
      // round before would still be there.
      record::rcclr(0);
      put_slot_link(block, in, soybean, 1);
      put_slot(block, qo, "4", 1);
      put_slot(block, up, "1000000", 1);
      for (int j = 1; j <= discount_types; ++j) {
        // The answers are queued before the clock starts, one for each discount type, in the order
        // the types have on the item.
        dbselect::script_pick({dbselect::pick_kind::text, 0, text::join("TYPE ", 100 + j)});
      }
      task.cur_line = 1;
      const auto start = clock_type::now();
      item_discount(task, item);
      best = std::min(best, milliseconds_since(start));
      if (slot_text(block, de, discount_types + 1) != text::join("TYPE ", 100 + discount_types))
        std::abort();
      dbselect::take_pick_lists();
    }
    basecore::buf_free(item);
    std::printf("%d discount lines under an item: %.2f ms\n", discount_types, best);
  }
  error::take_transcript();
  return 0;
}
