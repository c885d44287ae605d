// The header prompts that open a pick list of stored documents: the customer's purchase-order
// number (PO) and the quote that a new order starts from (QT); and the weight screen.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "orders/handlers.h"
#include "orders/order.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/key_compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/customer_po.h"
#include "sales/document_browse.h"
#include "sales/header_handlers.h"
#include "sales/money.h"

namespace orders {
namespace {

// Handles the prompts where a stored document is chosen, either from a list opened with an
// asterisk or by its number. Both ways end in the address of a record, 0 meaning none. From PO
// that order is loaded as it stands; from QT the quote is loaded and then detached from its
// record, so that the screen holds a new order. Either path asks may_replace_order before the
// order on the screen is replaced. The handlers share nothing but the task and its work block,
// which context looks up on each call.
constexpr uint16_t exit_enter = 1, exit_back = 3, exit_skip = 5, exit_key = 13;
constexpr uint16_t list_key = '*';
constexpr size_t input_limit = 2049, kept_number_limit = 99, kept_date_limit = 9;
constexpr size_t description_limit = 100;
constexpr uint32_t notice_flags = 0x800, refusal_flags = 0x2000000;
constexpr uint32_t used_po_flags = 0x420;
constexpr uint64_t quotes_installed = 0x40000;
constexpr int64_t showing_weights = 3;
constexpr char expired_mark[] = " {{c=ired}}(expired)";
constexpr char expired_text[] = "Quote has expired. You may still use it";

struct handler_context {
  PWS* task;
  work_block* block;
};

// The block is null both without a task and for a task without an order, so a handler that finds a
// block may use the task unchecked.
handler_context context() {
  PWS* const task = find_pws();
  return {task, task ? block_of(*task) : nullptr};
}

void take_list_key(PWS& task) { sales::take_list_key(task, input_limit); }

// Serves quotes as well as orders, since both are records of the order file.
int64_t header(buf_block* record, int value) {
  return field::fld_num(record, value, sales_order::header_width);
}

// A quote's expiry lies before the order's date; a quote without one never expires.
bool has_expired(const work_block& block, buf_block* quote) {
  // For a quote this date is its expiry. The comparison is strict, so a quote that expires on the
  // document date itself is still good that day.
  const int64_t expiry = header(quote, sales_order::cd_date);
  return expiry != 0 && expiry < text::text_to_date(block.doc_date_text);
}

// Puts the stored order chosen onto the screen, once any changes of the one there may go.
void load_chosen(PWS& task, work_block& block, int db, dma address) {
  if (!may_replace_order(task, block)) return;
  show_stored_order(task, block, db, address);
}

constexpr sales::pick_column po_columns[] = {
    {"Date", 60, sales::date_column},
    {"Order No.", 90, sales::text_column},
    {"Description", 190, sales::text_column},
    {"Balance", 90, sales::amount_column},
};

// The columns must stay in the order in which pick_quote builds its rows: number, date,
// description.
constexpr sales::pick_column quote_columns[] = {
    {"Quote No.", 90, sales::text_column},
    {"Date", 60, sales::date_column},
    {"Description", 240, sales::text_column},
};

void list_customer_orders(PWS& task, work_block& block, int db, std::string typed) {
  const dma chosen =
      sales::pick_customer_po(task, db, slot_link(block, nm), std::move(typed), po_columns);
  if (chosen) load_chosen(task, block, db, chosen);
}

// Walks the customer index, whose key begins with the customer link followed by a status byte, and
// lists the open quotes. Without a customer on the screen it starts from an empty key and lists
// those of every customer. Returns the address picked, or 0 with goto_prompt set when there was
// nothing to list or nothing was picked.
dma pick_quote(PWS& task, work_block& block, int db) {
  const dma customer = slot_link(block, nm);
  const unique_buf index = order_index(db, sales_order::customer_index);
  if (!index) return 0;
  pick_list_definition& list = sales::begin_pick_rows(task, quote_columns);
  keyentry::interrupt_arm();
  index_key key{};
  std::memcpy(key.data(), &customer, sizeof customer);
  bool opened = false;
  // The first step is 0 when the key has been set to a customer, and 1 otherwise; each later step
  // is 1, also after a continue.
  for (int step = customer ? 0 : 1;; step = 1) {
    const dma address = record::ixstep(db, index.get(), key, step);
    if (!address || sales::pick_closed_early(list) || keyentry::interrupt_requested()) break;
    dma listed = 0;
    std::memcpy(&listed, key.data(), sizeof listed);
    // The entries of one customer lie together, so the first foreign link ends the walk.
    if (customer && listed != customer) break;
    // The status is taken from the key, which spares reading the records of closed documents and
    // plain orders.
    const uint8_t status = key[sizeof(dma)];
    if ((status & sales_order::status_bit::closed) || !(status & sales_order::status_bit::quote)) {
      continue;
    }
    const unique_buf quote(record::rcredf(db, address, order_file(db)));
    if (!quote) continue;
    std::string description = field::fld_text(quote.get(), sales_order::description, 1);
    // Expired quotes stay in the list and are only marked, because they may still be used.
    if (has_expired(block, quote.get())) description += expired_mark;
    const std::vector<std::string> row{field::fld_text(quote.get(), sales_order::number, 1),
                                       listed_date(header(quote.get(), sales_order::date), true),
                                       description.substr(0, description_limit)};
    sales::post_pick_row(list, opened, address, row);
  }
  // No row was posted, so there is no list to finish and end_pick_rows is not called.
  if (!opened) {
    error::msg_show(notice_flags, "Customer has no open quotes");
    set_flag(task, goto_prompt);
    return 0;
  }
  const dma chosen = sales::end_pick_rows(list, true);
  if (!chosen) set_flag(task, goto_prompt);
  return chosen;
}

// The quote of the number typed: the first entry of the number that is a quote, or the one right
// after an order of the same number.
dma find_quote(int db, std::string_view typed) {
  const unique_buf index = order_index(db);
  if (!index) return 0;
  const std::span<const key_segment> segments = descriptor_of(index.get()).key_segments();
  if (segments.empty()) return 0;
  index_key key{};
  // Upper case makes q12 find Q12. The copy below is needed because the index calls overwrite key
  // with the entry they land on.
  text::put_key_text(key.data(), segments[0], text::text_upper(typed));
  const index_key wanted = key;
  const auto same_number = [&] {
    return std::equal(wanted.begin(), wanted.begin() + sales_order::number_key_text, key.begin());
  };
  const auto is_quote = [&] {
    return (key[sales_order::number_key_text] & sales_order::status_bit::quote) != 0;
  };
  dma found = record::ixbest(db, index.get(), key);
  if (!found || !same_number()) return 0;
  if (is_quote()) return found;
  // One number can belong to an order and a quote, told apart by the status byte after the number
  // text. If 1001 lands on the order, a single step reaches the quote 1001; an entry with another
  // number, or a second one that is no quote, gives 0.
  found = record::ixstep(db, index.get(), key, 1);
  return found && same_number() && is_quote() ? found : 0;
}

// A new order from the quote: its lines and customer, the order's own number and dates kept.
void start_from_quote(PWS& task, work_block& block, int db, dma address) {
  {
    // The inner block frees this copy before the quote is loaded again below. Expiry only brings a
    // message and does not stop the new order.
    const unique_buf quote(record::rcredf(db, address, order_file(db)));
    if (!quote) return;
    if (has_expired(block, quote.get())) error::msg_show(refusal_flags, expired_text);
  }
  if (!may_replace_order(task, block)) return;
  sales::document_state& document = block.document;
  // A new order keeps what the screen proposed; a stored order on the screen gives its number and
  // dates to nothing else, so the new one takes the counter's number and the date of new orders.
  const bool was_stored = document.loaded_address != 0;
  const std::string number = was_stored ? sales::counter_number(task, order_module())
                                        : slot_text(block, zr).substr(0, kept_number_limit);
  const std::string date = was_stored ? std::string(block.doc_date_text)
                                      : slot_text(block, dt).substr(0, kept_date_limit);
  const std::string ship = was_stored ? std::string(block.doc_date_text)
                                      : slot_text(block, sd).substr(0, kept_date_limit);
  show_stored_order(task, block, db, address);
  // The load failed, so the kept number and dates are not put back.
  if (!document.loaded_record) return;
  // ZR holds the quote's number at this point, so it must be copied to QT before the next lines
  // give ZR the order's own number.
  put_slot(block, qt, slot_text(block, zr));
  put_slot_link(block, qt, address);
  put_slot(block, zr, number);
  put_slot_link(block, zr, 0);
  put_slot(block, dt, date);
  put_slot(block, sd, ship);
  put_slot(block, fl, "");
  put_slot(block, mode_label, "Add:");
  // From here the screen is a new order: a loaded_address of 0 is what order_totals and this
  // function test for that, and the exchange leaves no pointer to the freed record.
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  document.loaded_address = 0;
}

}  // namespace

void purchase_invoice() {
  const auto [task, block] = context();
  if (!block) return;
  take_list_key(*task);
  const std::string typed(text::text_trim(task->input_text));
  if (typed.empty()) return;
  const int db = task->dataset;
  // An asterisk anywhere opens the list, whereas QT wants it at the end.
  if (typed.find('*') != std::string::npos) {
    list_customer_orders(*task, *block, db, typed);
    return;
  }
  // The search is given no customer, unlike the list. Finding the order already on the screen is
  // no reuse and passes silently.
  const dma found = sales::find_customer_po(db, typed);
  if (!found || found == block->document.loaded_address) return;
  if (error::msg_ask(used_po_flags, "Customer PO number has been used.\376Examine it.", 0, 0)) {
    load_chosen(*task, *block, db, found);
  }
}

void quote() {
  const auto [task, block] = context();
  if (!block) return;
  // Leaving the prompt by skip or back does not look anything up, nor does an installation without
  // quotes.
  if (task->exit_code == exit_skip || task->exit_code == exit_back ||
      !gbl().install_options.has(quotes_installed)) {
    return;
  }
  take_list_key(*task);
  const std::string typed(text::text_trim(task->input_text));
  if (typed.empty()) {
    put_slot_link(*block, qt, 0);
    return;
  }
  const int db = task->dataset;
  dma address = 0;
  if (typed.ends_with('*')) {
    // The text before the asterisk is not passed on, so 12* lists the same quotes as * alone. When
    // nothing is picked, the QT link stays as it was, while a number not found below clears it.
    address = pick_quote(*task, *block, db);
    if (!address) return;
  } else {
    address = find_quote(db, typed);
    if (!address) {
      error::msg_show(refusal_flags, "Quote not found");
      put_slot_link(*block, qt, 0);
      return;
    }
  }
  start_from_quote(*task, *block, db, address);
}

void launch_ship() {
  if (!find_pws()) return;
  sales::launch_weight_screen(showing_weights);
}

}  // namespace orders
