// Filling a point-of-sale line from its item: price code, description, the unit price through the
// sales pricing core's point-of-sale rule, the header discount, cost, tax mark, the three account
// groups and the stock warning.
#include <cstdio>
#include <string>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "invoicing/build_options.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/lines.h"
#include "invoicing/pos.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "sales/price_line.h"

namespace invoicing {
namespace {

// Message flags of the stock warning, passed through build_flags before use.
constexpr uint32_t stock_warning_flags = 0x1000004;
constexpr std::string_view short_stock_message = "Insufficient quantity on hand";
constexpr uint32_t stock_warning_option = 0x10000000;  // of `option_bits`
constexpr uint32_t no_cost_text = 0x800;               // of the item's flags
// The same pair positions as the invoice load uses; both read the item's accounts field, so they
// must change together.
constexpr int sales_pair = 5, cost_pair = 3, inventory_pair = 1;

int inventory_file(int db) { return gbl().file_tables[db].of(file_kind::inventory).file_number; }

dma pair_link(buf_block* record, int occurrence) {
  return field::fld_num(record, sales::price_field::accounts, occurrence);
}

// The remaining levels stay zero, because the value is zero-initialized.
account_value two_links(dma main, dma centre) {
  account_value value{};
  value.main = main;
  value.levels[0] = centre;
  return value;
}

}  // namespace

void pos_stock_check(PWS& task, work_block& block, int db) {
  const int line = task.cur_line ? task.cur_line : 1;
  block.special_price[0] = 0;
  block.special_discount = 0;
  put_slot(block, hc, "", line);
  put_slot(block, up, "", line);
  const dma item_link = has_prompt(block, in) ? field::fld_num(0, prompt_of(block, in), line) : 0;
  if (item_link == 0) return;
  const unique_buf item(record::rcredf(db, item_link, inventory_file(db)));
  if (!item) return;
  // An empty or unreadable quantity becomes 0. The discount and the stock test below treat that 0
  // as one unit.
  const int64_t quantity = sales::quantity_of(slot_text(block, qs, line), 0).value_or(0);

  // sources owns the customer record, and the price request holds plain pointers to it, so sources
  // has to live until the pricing call is over. Its source record is read again below for the tax
  // mark and the sales account.
  const pricing_sources sources = pricing_sources_of(block, db, item.get());
  const unique_buf& customer = sources.customer;
  const uint32_t price_flags = sources.price_flags, item_flags = sources.item_flags;
  buf_block* const source = sources.source;
  std::string code = slot_text(block, pc, line);
  // A code that starts with the byte 0xFF counts as no code.
  if (code.starts_with('\xFF')) code.clear();
  const sales::price_request request{&sales::pos_line,
                                     item.get(),
                                     item_link,
                                     source,
                                     customer.get(),
                                     code,
                                     block.default_price_code,
                                     quantity,
                                     text::text_to_date(slot_text(block, dt)),
                                     block.customer_discount};
  const sales::price_answer answer = sales::price_line_from_item(request);
  // The fault text is shown, and the line keeps its cleared price and cost.
  if (!answer.fault.empty()) {
    error::msg_show(msg_flags::internal, answer.fault);
    return;
  }
  std::snprintf(block.special_price, sizeof block.special_price, "%s",
                answer.special_price.c_str());
  block.special_discount = answer.special_discount;
  if (answer.line_code != slot_text(block, pc, line)) put_slot(block, pc, answer.line_code, line);
  // An item without a description leaves the text already on the line.
  if (const std::string description = field::fld_text(item.get(), get::item_field::description, 1);
      !description.empty() && has_prompt(block, ds)) {
    field::fld_store(0, prompt_of(block, ds), line, description);
  }
  const int64_t price = answer.price;

  // The header discount, as a discount of the line.
  if (!slot_text(block, di, 0).empty()) {
    // When the pricing flags forbid discounts, both discount slots are emptied, so none stays from
    // an earlier item.
    if (price_flags & sales::price_bit::no_discounts) {
      put_slot(block, dp, "", line);
      put_slot(block, ud, "", line);
    } else {
      const int64_t percent = sales::whole_of(slot_text(block, di, 0).substr(0, 19)).value_or(0);
      // The price carries two more decimals than a two-decimal screen shows: 123400 becomes 1234.
      const int64_t shown_price = block.up_decimals == 2 ? price / 100 : price;
      const int64_t gross =
          pos_gross(block, shown_price, quantity == 0 ? sales::quantity_one : quantity).value_or(0);
      int64_t discount = 0;
      // The discount is gross times percent over percent_one. A percent worth a tenth of
      // percent_one takes 500 off a gross of 5000.
      basecore::int64_muldiv(gross, percent, percent_one, discount);
      put_slot(block, ud, number_text(discount, true), line);
      // A discount of 0 empties ud and dp together, so no percentage stands beside an empty
      // amount.
      put_slot(block, dp, discount ? slot_text(block, di, 0) : std::string(), line);
    }
  }
  // With any other kit price kind the unit price stays blank, as cleared at the start.
  if (block.kit_price_kind == 0 && has_prompt(block, up)) {
    int64_t shown = price;
    if (block.up_decimals == 2) {
      int64_t rounded = price;
      basecore::int64_muldiv(price, 1, 100, rounded);
      shown = rounded;
    }
    field::fld_store(0, prompt_of(block, up), line, std::to_string(shown));
  }
  // For items with this flag the cost also stays blank.
  if (!(item_flags & no_cost_text)) {
    put_slot(block, hc,
             std::to_string(
                 field::fld_num(item.get(), sales::price_field::cost, sales::price_field::wide)),
             line);
  }
  // The price of such an item is typed by hand, so the cursor is sent to the unit price.
  if (item_flags & sales::item_bit::price_typed) {
    task.cur_prompt = prompt_of(block, up);
    set_flag(task, goto_prompt);
  }
  // One reason is enough to leave the line untaxed: the price row's mark, the item's own flag or
  // the block's taxable flag.
  const bool untaxed =
      field::fld_text(source, sales::price_field::row_tax, answer.factor_row).starts_with('N') ||
      (item_flags & sales::item_bit::not_taxable) || block.taxable_flag == 'N';
  put_slot(block, tx, untaxed ? "N" : "Y", line);
  // Skipped while in_quantity is set; otherwise it runs with the line's price, discount and tax
  // mark already in place.
  if (block.in_quantity == 0) pos_line_entry(task, block, db);

  // The sales account is looked for in three places: the price row used, the sales pair of the
  // pricing source, then the default line account. A main account of 0 moves the search on, and
  // the centre comes from the same place as the main account.
  account_value sales_account =
      two_links(field::fld_num(source, sales::price_field::row_account, answer.factor_row),
                field::fld_num(source, sales::price_field::row_center, answer.factor_row));
  if (sales_account.main == 0) {
    sales_account = two_links(pair_link(source, sales_pair), pair_link(source, sales_pair + 1));
  }
  if (sales_account.main == 0) sales_account = block.default_line_account.value;
  put_group_links(block, ac, line, sales_account);
  // Cost and inventory accounts come from the item itself, not from the pricing source.
  put_group_links(
      block, hc, line,
      two_links(pair_link(item.get(), cost_pair), pair_link(item.get(), cost_pair + 1)));
  put_group_links(
      block, hi, line,
      two_links(pair_link(item.get(), inventory_pair), pair_link(item.get(), inventory_pair + 1)));

  if (gbl().option_bits.has(stock_warning_option) &&
      !(item_flags & sales::item_bit::no_stock_rule)) {
    const int64_t wanted = quantity == 0 ? sales::quantity_one : quantity;
    // Wanting exactly what is on hand gives no warning. The message only warns, and the line stays
    // as filled.
    if (wanted > sales::quantity_on_hand(item.get())) {
      error::msg_show(build_flags(stock_warning_flags), short_stock_message);
      // Drops keys typed ahead, so they do not run on into the next prompt.
      keyentry::flush_keys();
    }
  }
  // Has to follow the snprintf above, which would overwrite this mark.
  if (answer.code_from_row) block.special_price[0] = '1';
}

}  // namespace invoicing
