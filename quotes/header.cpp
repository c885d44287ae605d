// The header of the quote screen: the quote number (QN), the date, the customer and the other
// name prompts, the purchase-order look-up and the weight screen.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/batchwork/batchwork.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "quotes/handlers.h"
#include "quotes/quote.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/customer_po.h"
#include "sales/document_flags.h"
#include "sales/header_handlers.h"

namespace quotes {
namespace {

constexpr size_t typed_limit = 259, name_line_limit = 99, terms_limit = 99, price_code_limit = 1;
constexpr uint32_t customer_lookup_flags = 0x2002, other_lookup_flags = 0x2000;
constexpr uint16_t exit_back = 3, exit_move = 14;
constexpr int64_t showing_weights = 4;  // the look-up code the weight screen is opened with
constexpr char order_number_typed[] =
    "That is a Sales Order number.\nThis screen can only display Quotes.";
constexpr uint32_t used_po_flags = 0x420;
constexpr size_t po_text_limit = 20;
constexpr sales::pick_column po_columns[] = {
    {"Date", 60, sales::date_column},
    {"Quote No.", 90, sales::text_column},
    {"Description", 190, sales::text_column},
    {"Balance", 90, sales::amount_column},
};
constexpr char other_salesman[] = "This quote belongs to another\rsalesman. You may not view it.";

void copy_text(char* to, size_t size, std::string_view text) {
  std::snprintf(to, size, "%.*s", static_cast<int>(text.size()), text.data());
}

struct handler_context {
  PWS* task;
  work_block* block;
};

handler_context context() {
  PWS* const task = find_pws();
  return {task, task ? block_of(*task) : nullptr};
}

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// The name at `link` into a name prompt: its ID and the link.
void put_name(const work_block& block, slot s, int db, dma link) {
  const unique_buf name(link ? record::rcredf(db, link, file_of(db, file_kind::name)) : nullptr);
  if (!name) return;
  put_slot(block, s, field::fld_text(name.get(), get::name_field::id, 1));
  put_slot_link(block, s, link);
}

// The customer's line account replaces the quote's when it has a first or a second link; a zero
// first link keeps the quote's own.
void take_line_account(work_block& block, buf_block* customer) {
  const dma main = field::fld_num(customer, customer::account_a, 1);
  const dma level = field::fld_num(customer, customer::account_a, 2);
  if (main == 0 && level == 0) return;
  account_value& value = block.line_account.value;
  if (main != 0) value.main = main;
  for (size_t each = 0; each < account_levels; ++each) {
    value.levels[each] = field::fld_num(customer, customer::account_a, 2 + static_cast<int>(each));
  }
  value.job = field::fld_num(customer, customer::account_a, 2 + static_cast<int>(account_levels));
  get::dspaccount(&value, block.line_account.text, static_cast<int>(account_text_size));
}

// What an accepted customer brings to a new quote.
void take_customer(work_block& block, int db, buf_block* customer) {
  std::string terms = field::fld_text(customer, customer::terms, 1);
  if (terms.empty()) {
    terms = acctutil::terms_text(static_cast<uint32_t>(
        field::fld_num(customer, customer::terms_code, customer::terms_code_width)));
  }
  put_slot(block, tr, terms.substr(0, terms_limit));
  take_line_account(block, customer);
  copy_text(block.price_code, sizeof block.price_code,
            field::fld_text(customer, customer::price_code, 1).substr(0, price_code_limit));
  block.taxable_flag = field::fld_text(customer, customer::tax_exempt, 1).empty() ? 'Y' : 'N';
  block.customer_balance = field::fld_num(customer, customer::balance, customer::balance_width);
  block.credit_limit =
      basecore::text_to_int64(field::fld_text(customer, customer::credit_limit, 1));
  block.discount_factor =
      rate_one - basecore::text_to_int64(field::fld_text(customer, customer::discount_pct, 1));
  put_name(block, st, db, field::fld_num(customer, customer::ship_to_links, 1));
  put_name(block, sm, db, field::fld_num(customer, customer::salesman_link, 1));
  if (const std::string via = field::fld_text(customer, customer::ship_via, 1); !via.empty()) {
    put_slot(block, sv, via);
  }
}

void customer_name(PWS& task, work_block& block, int db) {
  block.name_error = 0;
  const dma link = get::getnam(customer_lookup_flags, get::name_type::customer);
  const unique_buf name(link ? record::rcredf(db, link, file_of(db, file_kind::name)) : nullptr);
  const auto unresolved = [&] {
    if (task.exit_code == exit_back || task.exit_code == exit_move) clear_flag(task, goto_prompt);
    block.name_error = 1;
    block.taxable_flag = 'Y';
    // Without a customer record no customer's discount prices the lines.
    if (!block.document.loaded_address) {
      block.discount_factor = 0;
      block.credit_limit = 0;
    }
    put_slot_link(block, nm, link);
  };
  if (!name) return unresolved();
  clear_flag(task, goto_prompt);
  put_slot(block, name_line, sales::name_line_text(name.get()).substr(0, name_line_limit));
  // On a stored quote only the link and the name line change: its terms, prices, rate and
  // accounts stay as quoted.
  if (block.document.loaded_address) {
    put_slot_link(block, nm, link);
    return;
  }
  const dma customer_link = field::fld_num(name.get(), get::name_field::customer_link, 1);
  const unique_buf customer(
      customer_link ? record::rcredf(db, customer_link, file_of(db, file_kind::customer))
                    : nullptr);
  if (!customer) return unresolved();
  take_customer(block, db, customer.get());
  put_slot_link(block, nm, link);
  // The rate of the customer's tax code at its ship-to on the quote's date.
  block.tax_rate = customer_tax_rate(block, db, link);
}

int quote_file(int db) { return record::dadfil(db, sales_order::file_name); }

}  // namespace

void order() {
  const auto [task, block] = context();
  if (!block || !task->input_text[0]) return;
  const int db = task->dataset;
  const std::string typed =
      text::text_upper(text::text_trim(std::string_view(task->input_text).substr(0, typed_limit)));
  const int file = quote_file(db);
  const unique_buf index(file > 0 ? indexes::index_open(db, file, sales_order::number_index)
                                  : nullptr);
  if (!index || typed.empty()) return;
  const std::span<const key_segment> segments = descriptor_of(index.get()).key_segments();
  if (segments.empty()) return;
  sales::document_state& document = block->document;
  index_key& key = document.search_key;
  key.fill(0);
  text::put_key_text(key.data(), segments[0], typed);
  index_key wanted{};
  text::put_key_text(wanted.data(), segments[0], typed);
  const dma found = record::ixbest(db, index.get(), key);
  if (!found || found == document.loaded_address ||
      !std::equal(wanted.begin(), wanted.begin() + sales_order::number_key_text, key.begin())) {
    return;
  }
  if (!(key[sales_order::number_key_text] & sales_order::status_bit::quote)) {
    set_flag(*task, goto_prompt);
    error::msg_show(msg_flags::warning, order_number_typed);
    task->input_text[0] = 0;
    put_slot(*block, qn, "");
    return;
  }
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  document.loaded_address = found;
  document.change_mode = 0;
  clear_flag(*task, data_changed);
  load_quote(*task, db);
  if (block->lsv_on) {
    const unique_buf stored(record::rcredf(db, found, file));
    const dma salesman = stored ? field::fld_num(stored.get(), sales_order::salesman_link, 1) : 0;
    if (!sales::salesman_may_view(db, salesman, gbl().station.user_name)) {
      error::msg_show(msg_flags::warning, other_salesman);
      clear();
    }
  }
}

// The date as the order's: it becomes the working date of new quotes. On a new quote the second
// date (the working date) and the expiry follow the date typed.
void date() {
  const auto [task, block] = context();
  if (!block || !sales::document_date(*task, block->doc_date_text, sizeof block->doc_date_text)) {
    return;
  }
  if (block->document.loaded_address) return;
  put_slot(*block, nc, block->doc_date_text);
  const uint16_t expires = batchwork::date_advance(batchwork::interval_thirty_days,
                                                   text::text_to_date(block->doc_date_text));
  put_slot(*block, ex, expires ? text::date_to_digits8(expires) : std::string());
}

void name() {
  const auto [task, block] = context();
  if (!block) return;
  const int db = task->dataset;
  if (task->cur_prompt == prompt_of(*block, nm)) {
    customer_name(*task, *block, db);
    return;
  }
  // SM, ST and the other name prompts leave the customer's verdict as it stands.
  const dma chosen = get::getnam(other_lookup_flags, get::name_type::any);
  field::fld_put_num(0, task->cur_prompt, task->cur_line, chosen);
  clear_flag(*task, goto_prompt);
}

// The look-up by the customer's purchase-order number: "*" lists the customer's documents of
// that PO, a PO typed offers the document that has it.
void purchase_invoice() {
  const auto [task, block] = context();
  if (!block) return;
  sales::take_list_key(*task, sizeof task->input_text - 1);
  const std::string typed(text::text_trim(task->input_text));
  if (typed.empty()) return;
  const int db = task->dataset;
  sales::document_state& document = block->document;
  dma chosen = 0;
  if (typed.find('*') != std::string::npos) {
    // Only quotes: an order loaded here would be refiled as a quote.
    chosen = sales::pick_customer_po(*task, db, slot_link(*block, nm), typed, po_columns, true);
  } else {
    const dma found = sales::find_customer_po(db, typed.substr(0, po_text_limit), true);
    if (found && found != document.loaded_address &&
        error::msg_ask(used_po_flags, "Customer PO number has been used.\376Examine it.", 0, 0)) {
      chosen = found;
    }
  }
  if (!chosen) return;
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  document.loaded_address = chosen;
  document.change_mode = 0;
  clear_flag(*task, data_changed);
  load_quote(*task, db);
}

void launch_ship() {
  if (find_pws()) sales::launch_weight_screen(showing_weights);
}

}  // namespace quotes
