/*
 * Finds orders and quotes through the PO index, with po_key building the key for both searches.
 * pick_customer_po walks the keys from the typed text on and posts a row for each document that
 * passes its filters; find_customer_po makes one probe per marker and compares the key it gets.
 * take_list_key serves the list: it turns the list key into an entry ending in a star, which
 * pick_customer_po drops again.
 */
#include "sales/customer_po.h"

#include <algorithm>
#include <cstring>

#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/key_compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/money.h"

namespace sales {
namespace {

namespace so = sales_order;

constexpr uint16_t exit_enter = 1, exit_key = 13;
constexpr uint16_t list_key = '*';
constexpr uint32_t warning_flags = 0x44, notice_flags = 0x800;

int order_file(int db) { return record::dadfil(db, so::file_name); }

unique_buf po_index(int db) {
  const int file = order_file(db);
  return unique_buf(file > 0 ? indexes::index_open(db, file, so::po_index) : nullptr);
}

// The key of index 4: the marker byte, then the customer's PO as the index keeps it.
index_key po_key(buf_block* index, uint8_t marker, std::string_view po) {
  index_key key{};
  key[0] = marker;
  const std::span<const key_segment> segments = descriptor_of(index).key_segments();
  // The text is laid out by the index's own second segment; with no such segment the key holds the
  // marker alone.
  if (segments.size() > 1) {
    text::put_key_text(key.data() + so::po_key_text, segments[1], text::text_upper(po));
  }
  return key;
}

// A date as the list shows it: mm/dd/yy.
std::string listed_date(int64_t day) {
  if (!day) return {};
  const std::string digits = text::date_to_digits8(static_cast<uint16_t>(day));
  if (digits.size() != 8) return digits;
  // The year has four digits, of which the last two are shown: "03152024" gives "03/15/24".
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(6));
}

bool is_quote(buf_block* document) {
  return (field::fld_num(document, so::status, so::header_width) & so::status_bit::quote) != 0;
}

}  // namespace

void take_list_key(PWS& task, size_t input_limit) {
  if (task.exit_code != exit_key || task.last_key != list_key) return;
  task.exit_code = exit_enter;
  const size_t length = std::strlen(task.input_text);
  // Room is needed for the star and the closing zero. Without it the text stays as typed, but the
  // exit code is still exit_enter.
  if (length < input_limit && length + 1 < sizeof task.input_text) {
    task.input_text[length] = '*';
    task.input_text[length + 1] = 0;
  }
}

int64_t open_balance(buf_block* document) {
  int64_t total = 0;
  for (int n = 1; n <= field::fld_count(document, so::unit_price); ++n) {
    const std::string price = field::fld_text(document, so::unit_price, n);
    // A line without a price adds nothing; one with a price but no usable quantity counts as one
    // unit.
    if (price.empty()) continue;
    const std::string quantity = field::fld_text(document, so::qty_ordered, n);
    total += line_amount(whole_of(price).value_or(0), quantity_of(quantity).value_or(quantity_one), 4)
                 .value_or(0);
  }
  return total;
}

dma pick_customer_po(PWS& task, int db, dma customer, std::string typed,
                     std::span<const pick_column> columns, bool quotes_only) {
  if (!customer) {
    error::msg_show(warning_flags, "Customer must be specified");
    set_flag(task, goto_prompt);
    return 0;
  }
  std::erase(typed, '*');
  const unique_buf index = po_index(db);
  if (!index) return 0;
  pick_list_definition& list = begin_pick_rows(task, columns);
  // Armed before the walk, so that the user can break off a long one; the rows found until then
  // are still offered.
  keyentry::interrupt_arm();
  index_key key = po_key(index.get(), 0, typed);
  bool opened = false;
  for (int step = 0;; step = 1) {
    const dma address = record::ixstep(db, index.get(), key, step);
    // The step leaves the key it reached in `key`: a first byte other than 0 means that the
    // documents under marker 0 are through.
    if (!address || pick_closed_early(list) || key[0] != 0 || keyentry::interrupt_requested()) {
      break;
    }
    const unique_buf document(record::rcredf(db, address, order_file(db)));
    // The key holds no customer, so documents of others turn up here and are passed over, as are
    // records that do not read.
    if (!document || field::fld_num(document.get(), so::name_link, 1) != customer) continue;
    if (quotes_only && !is_quote(document.get())) continue;
    const std::vector<std::string> row{
        listed_date(field::fld_num(document.get(), so::date, so::header_width)),
        field::fld_text(document.get(), so::number, 1),
        field::fld_text(document.get(), so::description, 1),
        text::text_unscale(open_balance(document.get()), 2)};
    post_pick_row(list, opened, address, row);
  }
  if (!opened) {
    error::msg_show(notice_flags, "No unpaid orders");
    set_flag(task, goto_prompt);
    return 0;
  }
  const dma chosen = end_pick_rows(list, true);
  if (!chosen) set_flag(task, goto_prompt);
  return chosen;
}

dma find_customer_po(int db, std::string_view typed, bool quotes_only) {
  const unique_buf index = po_index(db);
  if (!index) return 0;
  for (const uint8_t marker : {uint8_t{0}, uint8_t{1}}) {
    index_key key = po_key(index.get(), marker, typed);
    // ixbest may change `key`, so the wanted one is kept for the comparison.
    const index_key wanted = key;
    const dma found = record::ixbest(db, index.get(), key);
    if (found && std::equal(wanted.begin(), wanted.begin() + so::po_key_length, key.begin())) {
      if (!quotes_only) return found;
      const unique_buf document(record::rcredf(db, found, order_file(db)));
      // The first document found decides: if it is an order, marker 1 is not tried.
      return document && is_quote(document.get()) ? found : 0;
    }
  }
  return 0;
}

}  // namespace sales
