// The search of stored orders: which orders match the keys typed into the screen's key prompts,
// the browse of `next`, `previous` and `group`, and `zr_mmd` for other programs.
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "get/name_lookup.h"
#include "orders/handlers.h"
#include "orders/order.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/document_browse.h"
#include "sales/money.h"

namespace orders {
namespace {

constexpr int module_code = 15;
constexpr uint32_t end_message_flags = 0x2000000;
constexpr size_t row_name_limit = 30, text_limit = 1999;
constexpr char group_line[] = "1", component_line[] = "4";

// A stored value offered to a key; several for a field of many occurrences.
using values = std::vector<std::string>;

// A date as the clerk may type it: eight digits, or with slashes.
values date_values(int64_t day) {
  // No date still offers one empty value, so the key is compared with it; an empty list would
  // refuse the order outright.
  if (!day) return {std::string()};
  return {text::date_to_digits8(static_cast<uint16_t>(day)), listed_date(day, true)};
}

// The key may match any of three texts of the linked name record. Without a link, or when the
// record cannot be read, nothing is offered and a key on that prompt cannot match.
values name_values(int db, dma link) {
  const unique_buf name(link ? record::rcred(db, link) : nullptr);
  if (!name) return {};
  return {field::fld_text(name.get(), get::name_field::id, 1),
          field::fld_text(name.get(), get::name_field::name, 1), field::fld_text(name.get(), 3, 1)};
}

values ledger_values(int db, dma link) {
  const unique_buf account(link ? record::rcred(db, link) : nullptr);
  if (!account) return {};
  return {field::fld_text(account.get(), 1, 1), field::fld_text(account.get(), 2, 1)};
}

// Every occurrence is offered, each cut to `text_limit`, so a key matches when one line of the
// column does.
values each_text(buf_block* order, int field) {
  values all;
  for (int n = 1; n <= field::fld_count(order, field); ++n) {
    all.push_back(field::fld_text(order, field, n).substr(0, text_limit));
  }
  return all;
}

// What the order offers to the key of a key prompt; none for a prompt that is not one.
std::optional<values> key_values(int db, buf_block* order, uint16_t prompt) {
  const auto text = [&](int field) {
    return values{field::fld_text(order, field, 1).substr(0, text_limit)};
  };
  const auto header = [&](int value) {
    return field::fld_num(order, value, sales_order::header_width);
  };
  switch (prompt) {
    case zr_screen::number: return text(sales_order::number);
    case zr_screen::date: return date_values(header(sales_order::date));
    case zr_screen::ship_date: return date_values(header(sales_order::ship_date));
    case zr_screen::customer:
      return name_values(db, field::fld_num(order, sales_order::name_link, 1));
    case zr_screen::ship_to:
      return name_values(db, field::fld_num(order, sales_order::ship_to_link, 1));
    case zr_screen::salesman:
      return name_values(db, field::fld_num(order, sales_order::salesman_link, 1));
    case zr_screen::customer_po: return text(sales_order::customer_po);
    case zr_screen::ordered_by: return text(sales_order::ordered_by);
    case zr_screen::cycle_code: return text(sales_order::cycle_code);
    case zr_screen::fob: return text(sales_order::fob);
    case zr_screen::ship_via: return text(sales_order::ship_via);
    case zr_screen::terms: return text(sales_order::terms);
    case zr_screen::status:
      return values{acctutil::flags_to_text(static_cast<uint16_t>(header(sales_order::status)))};
    case zr_screen::receivable: {
      // The link in occurrence 1 comes first; occurrence 0 is read only when that one is zero.
      dma main = field::fld_num(order, sales_order::account, 1);
      if (!main) main = field::fld_num(order, sales_order::account, 0);
      return ledger_values(db, main);
    }
    case zr_screen::qty_ordered: return text(sales_order::qty_ordered);
    case zr_screen::qty_remaining: return text(sales_order::qty_remaining);
    case zr_screen::item: {
      values items;
      for (int n = 1; n <= field::fld_count_num(order, sales_order::item_links); ++n) {
        const unique_buf item(record::rcred(db, field::fld_num(order, sales_order::item_links, n)));
        if (item) items.push_back(field::fld_text(item.get(), 1, 1));
      }
      return items;
    }
    case zr_screen::description: return each_text(order, sales_order::description);
    case zr_screen::price_code: return text(sales_order::price_code);
    case zr_screen::unit_price: return text(sales_order::unit_price);
    case zr_screen::line_account: {
      values accounts;
      // Only the odd occurrences are read as account links: with six stored, 1, 3 and 5 are
      // offered and 2, 4 and 6 passed over.
      for (int n = 1; n <= field::fld_count_num(order, sales_order::line_accounts); n += 2) {
        const values one = ledger_values(db, field::fld_num(order, sales_order::line_accounts, n));
        accounts.insert(accounts.end(), one.begin(), one.end());
      }
      return accounts;
    }
    case zr_screen::tax: return text(sales_order::tax);
    default: return std::nullopt;
  }
}

// The cases repeat those of `key_values`, and the two lists must change together: a prompt
// accepted here that has no case there makes `order_matches` refuse the order. Other prompts are
// put to the search library.
bool is_key_prompt(search::search_block& search, uint16_t prompt) {
  if (prompt == 0) return false;
  switch (prompt) {
    case zr_screen::number:
    case zr_screen::date:
    case zr_screen::ship_date:
    case zr_screen::customer:
    case zr_screen::ship_to:
    case zr_screen::salesman:
    case zr_screen::customer_po:
    case zr_screen::ordered_by:
    case zr_screen::cycle_code:
    case zr_screen::fob:
    case zr_screen::ship_via:
    case zr_screen::terms:
    case zr_screen::status:
    case zr_screen::receivable:
    case zr_screen::qty_ordered:
    case zr_screen::qty_remaining:
    case zr_screen::item:
    case zr_screen::description:
    case zr_screen::price_code:
    case zr_screen::unit_price:
    case zr_screen::line_account:
    case zr_screen::tax: return true;
    default: return search::key_search(search, 3, prompt, module_code) != 0;
  }
}

// Travels as the `void*` of `browse_rules`; `accepts_order` and `order_row` cast it back, so it
// must outlive the browse.
struct browse_context {
  work_block* block;
  int db;
};

// With `lsv_on` off each order may be seen. With it on, the order's salesman link and the
// station's user name decide.
bool may_see(const work_block& block, int db, buf_block* order) {
  return !block.lsv_on ||
         sales::salesman_may_view(db, field::fld_num(order, sales_order::salesman_link, 1),
                                  gbl().station.user_name);
}

bool accepts_order(void* raw, buf_block* order) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  return order_matches(*context.block, context.db, order) &&
         may_see(*context.block, context.db, order);
}

bool is_quote_key(const index_key& key) {
  return (key[sales_order::number_key_text] & sales_order::status_bit::quote) != 0;
}

// The texts stand in the order of `order_columns`, and a change to one needs the same change to
// the other. A name that cannot be read leaves its column empty. The amount comes from
// `order_amount`, which may write kit prices into this buffer.
std::vector<std::string> order_row(void* raw, buf_block* order) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  const int64_t day = field::fld_num(order, sales_order::date, sales_order::header_width);
  const unique_buf name(
      record::rcred(context.db, field::fld_num(order, sales_order::name_link, 1)));
  return {listed_date(day, false), field::fld_text(order, sales_order::number, 1),
          name ? field::fld_text(name.get(), get::name_field::name, 1).substr(0, row_name_limit)
               : std::string(),
          field::fld_text(order, sales_order::description, 1),
          text::text_unscale(order_amount(order, context.block->default_rate), 2)};
}

constexpr sales::pick_column order_columns[] = {
    {"Date", 60, sales::date_column},     {"Order No.", 90, sales::text_column},
    {"Name", 160, sales::text_column},    {"Description", 240, sales::text_column},
    {"Amount", 90, sales::amount_column},
};

// Nothing more that way: the message, and a new order on the screen.
void reached_end(PWS& task, work_block& block, int db, char direction) {
  sales::document_state& document = block.document;
  document.search_key.fill(0);
  error::msg_show(end_message_flags, direction == 'P' ? "At beginning of file - no more matches"
                                                      : "At end of file - no more matches");
  // The title is copied out before `reset_order_screen` runs, cut to leave room for the closing
  // zero.
  const std::string title = slot_text(block, slot::title).substr(0, sizeof block.title_text - 1);
  std::snprintf(block.title_text, sizeof block.title_text, "%s", title.c_str());
  document.loaded_address = 0;
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  reset_order_screen(task, db);
  document.search_key.fill(0);
}

// Blank text, text whose first byte is 0x80 or above, and text that is no quantity all count as
// one, so a line with only a price still has an amount.
int64_t quantity_or_one(std::string_view text) {
  if (text.empty() || static_cast<uint8_t>(text[0]) >= 0x80) return sales::quantity_one;
  return sales::quantity_of(text).value_or(sales::quantity_one);
}

}  // namespace

// Each key must match, but one of the values offered to it is enough. With a customer key and an
// item key, an order of three items passes when the customer fits and at least one item does. With
// no keys set, every order passes.
bool order_matches(const work_block& block, int db, buf_block* order) {
  const search::search_block& search = block.document.search_state;
  if (search.key_count == 0) return true;
  bool tested = false;
  for (uint16_t i = 0; i < search.key_count; ++i) {
    const std::optional<values> offered = key_values(db, order, search.key_prompts[i]);
    if (!offered) return false;  // no module's own prompt: the search library rejects it
    tested = true;
    const bool any = std::ranges::any_of(*offered, [&](const std::string& value) {
      return search::key_matches(search.keys[i], value);
    });
    if (!any) return false;
  }
  return tested;
}

// The two uses answer in opposite senses. With `start` set, 0 means the current prompt can carry a
// key and 1 that it cannot, and `setkey` goes on only at 0. With `start` zero, nonzero means the
// loaded order matches. A task without a block gets the refusing answer in both.
int order_key_filter(PWS& task, int db, int start) {
  work_block* const block = block_of(task);
  if (!block) return start ? 1 : 0;
  if (start) return is_key_prompt(block->document.search_state, task.cur_prompt) ? 0 : 1;
  return block->document.loaded_record && order_matches(*block, db, block->document.loaded_record);
}

// Adds up the lines, then the tax on the taxable ones. The walk ends at the first line with
// neither quantity nor price, so lines after such a gap do not count. An amount that cannot be
// worked out adds zero.
int64_t order_amount(buf_block* order, int64_t rate) {
  int64_t total = 0, taxable = 0;
  const auto has_line = [&](int n) {
    return !field::fld_text(order, sales_order::qty_ordered, n).empty() ||
           !field::fld_text(order, sales_order::unit_price, n).empty();
  };
  for (int n = 1; has_line(n); ++n) {
    const int64_t quantity = quantity_or_one(field::fld_text(order, sales_order::qty_ordered, n));
    const bool is_group = field::fld_text(order, sales_order::line_code, n) == group_line;
    // A group line followed by component lines is priced from them; a group line with none falls
    // through and uses its own unit price.
    if (is_group && field::fld_text(order, sales_order::line_code, n + 1) == component_line) {
      int64_t price = 0;
      int last = n;
      while (field::fld_text(order, sales_order::line_code, last + 1) == component_line) {
        ++last;
        const int64_t part =
            quantity_or_one(field::fld_text(order, sales_order::qty_ordered, last));
        const int64_t each =
            sales::whole_of(field::fld_text(order, sales_order::kit_price, last)).value_or(0);
        // A component at 50,000 with quantity 20,000 adds 50,000 x 20,000 / 10,000 = 100,000 to
        // the price of one group.
        price += sales::line_amount(each, part, 2).value_or(0);  // x quantity / 10,000
      }
      // The summed price goes into the caller's buffer only; nothing here writes the record.
      field::fld_put(order, sales_order::unit_price, n, std::to_string(price));
      total += sales::line_amount(price, quantity, 4).value_or(0);
      // Goes on after the last component, so the components are not added again as lines of their
      // own.
      n = last;
      continue;
    }
    const int64_t price =
        sales::whole_of(field::fld_text(order, sales_order::unit_price, n)).value_or(0);
    const int64_t amount = sales::line_amount(price, quantity, 4).value_or(0);
    total += amount;
    // Here only a tax text that begins with N keeps the line out; an empty one is taxable.
    if (!field::fld_text(order, sales_order::tax, n).starts_with('N')) taxable += amount;
  }
  return total + sales::tax_of(taxable, rate).value_or(0);
}

void browse_orders(PWS& task, int db, char direction) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  // Comes before anything is freed or shown: the clerk may keep the changes, and then the order on
  // screen must stay as it is.
  if (!may_replace_order(task, block)) return;
  sales::document_state& document = block.document;
  put_slot(block, mode_label, "Searching...");
  show_slot(task, block, mode_label, 0x2000);

  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  const bool no_keys = document.search_state.key_count == 0 &&
                       std::ranges::all_of(document.search_key, [](uint8_t b) { return b == 0; });
  // A browse back with no keys and no earlier position starts from the text at ZR, trimmed and in
  // upper case. Otherwise the browse goes on from `search_key` as it stands.
  if (direction == 'P' && no_keys) {
    const std::string shown(text::text_trim(slot_text(block, zr)));
    sales::key_before(document.search_key, text::text_upper(shown), sales_order::number_key_text,
                      sales_order::number_key_length);
  }

  // `rules` holds plain pointers to this buffer and to `context`, so both must live until
  // `browse_documents` returns.
  const unique_buf index = order_index(db);
  browse_context context{&block, db};
  const sales::browse_rules rules{
      db,           index.get(),   order_file(db), sales_order::number_key_length,
      is_quote_key, accepts_order, order_row,      order_columns,
      &context};
  const sales::browse_result result =
      sales::browse_documents(task, direction, document.search_key, rules);
  if (result.outcome == sales::browse_outcome::found ||
      result.outcome == sales::browse_outcome::chosen) {
    show_stored_order(task, block, db, result.address);
    task.cur_line = 1;
    return;
  }
  reached_end(task, block, db, direction);
}

}  // namespace orders

buf_block* zr_mmd(int16_t start) {
  PWS* const task = find_pws();
  // `make_block` rather than `block_of`, so a task that has no block yet can step through the
  // orders too.
  orders::work_block* const block = task ? orders::make_block(*task) : nullptr;
  if (!block) return nullptr;
  const int db = task->dataset;
  // Captures nothing, so it finds the task and its block anew for each candidate; without a block
  // the candidate is refused.
  static constexpr auto accepts = [](buf_block* candidate, int db) {
    PWS* const self = find_pws();
    orders::work_block* const own = self ? orders::block_of(*self) : nullptr;
    return own && orders::order_matches(*own, db, candidate);
  };
  const unique_buf index = orders::order_index(db);
  // `stepper` belongs to the block, so it lasts from one call to the next, while the index is
  // fetched afresh each time.
  return sales::step_documents(db, index.get(), orders::order_file(db), block->document.stepper,
                               start != 0, accepts);
}
