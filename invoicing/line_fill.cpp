// Filling an invoice line from its item: the special price, the description, the unit price from
// the sales library's pricing, the price of a kit priced by its components, the unit cost, the tax
// mark, the three account groups and the rule against selling more than is on hand.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "get/account_value.h"
#include "get/inventory_fields.h"
#include "get/invmod.h"
#include "invoicing/build_options.h"
#include "invoicing/currency.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/line_accounts.h"
#include "invoicing/line_flags.h"
#include "invoicing/standard_settings.h"
#include "invoicing/lines.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/category_item.h"
#include "sales/linked_text.h"
#include "sales/money.h"
#include "sales/price_fields.h"
#include "sales/price_line.h"

namespace invoicing {
namespace {

constexpr int customer_link_field = 1;  // of a name record
constexpr int aux_center_field = 3;     // of a serial, lot or location record
constexpr size_t aux_name_limit = 99;
constexpr size_t description_limit = 599;
constexpr size_t account_print_size = 600;
// Each number is the occurrence of the account, and its centre is the next one: 5 and 6 for sales,
// 3 and 4 for cost, 1 and 2 for inventory.
constexpr int sales_pair = 5, cost_pair = 3, inventory_pair = 1;  // occurrences of the item's pairs
constexpr std::string_view negative_stock_message =
    "Insufficient quantity on hand\rCan't sell negative quantity\rQuantity Shipped will be "
    "adjusted";
constexpr std::string_view short_stock_message = "Insufficient quantity on hand";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// The letter must be given as a capital; the setting may start with either case. An empty setting
// matches no letter, so a test for 'N' treats it as not switched off.
bool setting_starts(std::string_view key, char letter) {
  const std::string value = userprefs::user_setting(0, userprefs::installation_scope, key);
  return !value.empty() && (value[0] == letter || value[0] == letter + ('a' - 'A'));
}

struct line_links {
  dma item, serial, lot, location;
};

// The item, serial, lot and location stand in four prompts in a row from the item's. A screen
// without that prompt gives four zeros, which the callers read as no link.
line_links links_of(const work_block& block, int line) {
  if (!has_prompt(block, in)) return {};
  const uint16_t first = prompt_of(block, in);
  return {field::fld_num(0, first, line), field::fld_num(0, first + 1, line),
          field::fld_num(0, first + 2, line), field::fld_num(0, first + 3, line)};
}

// The description with the names of the serial, lot and location the settings ask for.
std::string described(int db, buf_block* item, const line_links& links) {
  std::string text = field::fld_text(item, get::item_field::description, 1);
  // An item without a description gives an empty text even when it has a serial or lot, and the
  // fill then leaves the line's description alone.
  if (text.empty()) return text;
  text += aux_names(db, {links.serial, links.lot, links.location}, aux_name_limit);
  return text.substr(0, description_limit);
}

dma aux_center_of(int db, const line_links& links) {
  // The first link that is set decides. If its record cannot be read or has no centre, the answer
  // is 0 and the later links are not tried.
  for (const dma link : {links.serial, links.lot, links.location}) {
    if (link == 0) continue;
    const unique_buf aux(record::rcredf(db, link, file_of(db, file_kind::inventory_aux)));
    return aux ? field::fld_num(aux.get(), aux_center_field, 1) : 0;
  }
  return 0;
}

// Prints the value, applies the customer's mask and puts the six links and the text in the group.
void store_account(const work_block& block, int db, slot s, int line, account_value value) {
  // A screen without this account column is passed over, so callers need not test for it.
  if (!has_prompt(block, s)) return;
  std::vector<char> printed(account_print_size);
  get::dspaccount(&value, printed.data(), static_cast<int>(printed.size()));
  std::string text = printed.data();
  sales::merge_linked_text(db, value, block.account_mask, text, account_print_size);
  put_line_account(block, s, line, value, text);
}

dma pair_link(buf_block* record, int occurrence) {
  return field::fld_num(record, sales::price_field::accounts, occurrence);
}

// The unit cost of the line from the inventory, nothing written. Quantity and price go in
// ten-thousandths, as the inventory posting reads them.
int64_t unit_cost(PWS& task, const work_block& block, const line_links& links, int64_t ordered,
                  const sales::price_answer& answer) {
  // The inventory call takes pointers, so it works on copies and the caller's links stay as they
  // were.
  int64_t item = links.item, serial = links.serial, lot = links.lot, location = links.location;
  // Negative because the goods go out; an order of 0 is costed as one unit.
  int64_t quantity = -(ordered == 0 ? sales::quantity_one : ordered);
  int64_t cost = answer.row_break;
  int64_t price = answer.table_price;
  // Both flags have to be set while invmod runs: cost_only is what makes this a preview, not a
  // posting. The scopes hold them until the function returns.
  const flag_scope preview(task, cost_only);
  const flag_scope filling(task, line_costing);
  get::invmod(block.cost_mode, &item, &serial, &lot, &location, &quantity, nullptr, nullptr, &cost,
              nullptr, &price, 0, 0);
  return cost;
}

// The kit line's price from its components coded "4": their prices times their quantities over
// the kit's quantity, written into the kit line, which is then recalculated.
void price_kit_above(PWS& task, int db, const work_block& block, int line) {
  int kit = line - 1;
  while (kit >= 1 && kit_code(slot_text(block, kt, kit)) != kit_line) --kit;
  // A component with no kit line above it prices nothing.
  if (kit < 1) return;
  std::vector<sales::kit_component> parts;
  for (int each = kit + 1; each <= max_lines; ++each) {
    // Just the unbroken run of such components below the kit counts; the first line with another
    // code ends it, even if more follow further down.
    if (kit_code(slot_text(block, kt, each)) != unpriced_component) break;
    // An unreadable price counts as 0 and an unreadable quantity as one, so a half-filled
    // component does not stop the kit from being priced.
    parts.push_back({sales::whole_of(slot_text(block, kp, each)).value_or(0),
                     sales::quantity_of(slot_text(block, qo, each)).value_or(sales::quantity_one)});
  }
  const std::optional<int64_t> price = sales::kit_unit_price(
      parts, sales::quantity_of(slot_text(block, qo, kit)).value_or(sales::quantity_one),
      block.up_decimals);
  if (!price) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return;
  }
  // The component prices are kept in home currency, as the fill writes them unconverted, so the
  // currency is converted once, on the finished kit price.
  const int64_t shown_price = convert_currency(task, db, *price, from_home);
  put_slot(block, up, std::to_string(shown_price), kit);
  write_twin(task, block, up, kit, shown_price, to_home);
  // The old amount is cleared first, so that the recalculation does not start from an amount that
  // belongs to the former price.
  put_slot(block, am, "", kit);
  const uint16_t here = task.cur_line;
  // recalc_line is given no line number, so the current line is moved to the kit for the call and
  // then put back; otherwise the rest of the fill would work with the wrong current line.
  task.cur_line = static_cast<uint16_t>(kit);
  recalc_line(task, db);
  task.cur_line = here;
}

}  // namespace

// Each name is led by a comma and a space, so the result is made to be appended: a lot described
// as A7 gives ", A7". The links must come in the order serial, lot, location, since the settings
// are matched by position. An empty setting leaves the name in.
std::string aux_names(int db, const std::array<dma, 3>& aux_links, size_t part_limit) {
  constexpr std::string_view settings[] = {"SERIAL IN DESCRIPTION", "LOT IN DESCRIPTION",
                                           "LOCATION IN DESCRIPTION"};
  std::string names;
  for (size_t k = 0; k < aux_links.size(); ++k) {
    if (aux_links[k] == 0 || setting_starts(settings[k], 'N')) continue;
    const unique_buf aux(record::rcredf(db, aux_links[k], file_of(db, file_kind::inventory_aux)));
    if (!aux) continue;
    std::string name = field::fld_text(aux.get(), get::aux_field::description, 0);
    // A record without a description is named by its number.
    if (name.empty()) name = field::fld_text(aux.get(), get::aux_field::number, 1);
    names += ", " + name.substr(0, part_limit);
  }
  return names;
}

std::string line_description(const work_block& block, int db, buf_block* item, int line) {
  return described(db, item, links_of(block, line));
}

// Just fills a gap: a code already in the block stays, and without a customer or a customer code
// nothing changes. One letter is taken, and the next byte is cleared to end the text.
void take_customer_price_code(work_block& block, int db) {
  if (block.default_price_code[0] != 0) return;
  const unique_buf customer = invoice_customer(block, db);
  if (!customer) return;
  const std::string code = field::fld_text(customer.get(), customer::price_code, 1);
  if (code.empty()) return;
  block.default_price_code[0] = code[0];
  block.default_price_code[1] = 0;
}

// The customer of the invoice's name, or null.
unique_buf invoice_customer(const work_block& block, int db) {
  // The way goes from the screen's name link to the name record and from its customer link to the
  // customer record. Null comes back as soon as a link is 0 or the name cannot be read.
  if (!has_prompt(block, nm)) return nullptr;
  const dma name_link = field::fld_num(0, prompt_of(block, nm), 1);
  if (name_link == 0) return nullptr;
  const unique_buf name(record::rcredf(db, name_link, file_of(db, file_kind::name)));
  if (!name) return nullptr;
  const dma customer_link = field::fld_num(name.get(), customer_link_field, 1);
  if (customer_link == 0) return nullptr;
  return unique_buf(record::rcredf(db, customer_link, file_of(db, file_kind::customer)));
}

// The category item that prices an item under category pricing, or null.
unique_buf category_item(int db, buf_block* item) { return sales::category_item(db, item); }

pricing_sources pricing_sources_of(const work_block& block, int db, buf_block* item) {
  pricing_sources sources;
  sources.customer = invoice_customer(block, db);
  sources.price_flags = static_cast<uint32_t>(
      field::fld_num(item, sales::price_field::price_flags, sales::price_field::word));
  sources.item_flags = static_cast<uint32_t>(
      field::fld_num(item, sales::price_field::flags, sales::price_field::narrow));
  // The item's own flag asks for category pricing in each build; the installation-wide switch
  // counts in the standard build alone.
  if ((sources.price_flags & sales::price_bit::category_pricing) ||
      (standard_build && category_pricing())) {
    sources.category = category_item(db, item);
  }
  // Falls back to the item when no category item was found. The pointer owns nothing: it is good
  // while the returned sources, which hold the category, and the caller's item both live.
  sources.source = sources.category ? sources.category.get() : item;
  return sources;
}

// Takes ownership of the given record, which is freed on each way out; with null the record is
// read by the line's item link. Everything is priced before the line is touched, so a fault in
// pricing leaves the line as the clerk had it. Accounts come after the price, because they depend
// on the price row found, and the stock rule comes near the end because it may run the whole fill
// again.
void fill_line_from_item(PWS& task, int db, buf_block* given) {
  unique_buf item(given);
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  const int line = task.cur_line ? task.cur_line : 1;
  // Cleared before the early returns, so that the special price of an earlier fill is not taken
  // for this line's.
  block.special_price[0] = 0;
  block.special_discount = 0;

  const line_links links = links_of(block, line);
  if (!item) {
    if (links.item == 0) return;
    item.reset(record::rcredf(db, links.item, file_of(db, file_kind::inventory)));
    if (!item) return;
  }
  const std::optional<int64_t> ordered = line_quantity(task, block, qo, line);
  if (!ordered) return;

  const pricing_sources sources = pricing_sources_of(block, db, item.get());
  const unique_buf& customer = sources.customer;
  const uint32_t price_flags = sources.price_flags, item_flags = sources.item_flags;
  buf_block* const source = sources.source;
  const std::string typed_code = slot_text(block, pc, line);
  // Whether the clerk stands in the price code column matters to the pricing in the standard build
  // alone.
  const bool at_code = has_prompt(block, pc) && task.cur_prompt == prompt_of(block, pc);
  const sales::price_request request{standard_build ? &sales::standard_invoice_line
                                                    : &sales::invoice_line,
                                     item.get(),
                                     links.item,
                                     source,
                                     customer.get(),
                                     typed_code,
                                     block.default_price_code,
                                     *ordered,
                                     text::text_to_date(slot_text(block, dt)),
                                     block.customer_discount,
                                     standard_build && at_code};
  const sales::price_answer answer = sales::price_line_from_item(request);
  // A notice is shown and the fill goes on; a fault or a value out of range ends it.
  if (!answer.notice.empty()) error::msg_show(build_flags(msg_flags::internal), answer.notice);
  if (!answer.fault.empty()) {
    error::msg_show(msg_flags::internal, answer.fault);
    return;
  }
  if (answer.out_of_range) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return;
  }

  // The line changes from here on.
  std::snprintf(block.special_price, sizeof block.special_price, "%s",
                answer.special_price.c_str());
  block.special_discount = answer.special_discount;
  // Read before the two fields are blanked, because the end of the function puts these values back
  // when the fill finds none.
  const int64_t kept_cost_account = text::text_to_long(slot_text(block, hc, line));
  const int64_t kept_price = text::text_to_long(slot_text(block, up, line));
  put_slot(block, hc, "", line);
  put_slot(block, up, "", line);
  if (answer.line_code != typed_code) put_slot(block, pc, answer.line_code, line);
  if (const std::string description = described(db, item.get(), links); !description.empty()) {
    put_slot(block, ds, description, line);
  }

  const int code = kit_code(slot_text(block, kt, line));
  if (code == unpriced_component) {
    // The component's own price is held in this column in home currency and its unit price stays
    // blank. It has to be written before the kit is priced, since price_kit_above reads it from
    // the line.
    put_slot(block, kp, std::to_string(answer.price), line);
    price_kit_above(task, db, block, line);
  } else if (code == priced_component) {
    // The kit line carries the price.
  } else if (code == kit_line && !answer.factor_row_priced &&
             (answer.price_text.empty() || answer.price_text.starts_with('0'))) {
    // A kit priced by its components: one without a price row too.
  } else {
    // The screen shows the invoice's currency, and the twin gets the same price converted back to
    // home.
    const int64_t shown = convert_currency(task, db, answer.price, from_home);
    put_slot(block, up, zb_putup(&task, std::to_string(shown).c_str()), line);
    write_twin(task, block, up, line, shown, to_home);
  }

  int64_t cost = unit_cost(task, block, links, *ordered, answer);
  // A cost found for the kit line itself is reported and replaced by 0, so the line is written
  // without a cost.
  if (code == kit_line && cost != 0) {
    error::msg_note(kit_cost_notice, 0, 0);
    cost = 0;
  }
  const int64_t shown_cost = convert_currency(task, db, cost, from_home);
  put_slot(block, uc, std::to_string(shown_cost), line);
  write_twin(task, block, uc, line, shown_cost, to_home);

  // For such an item the cursor is sent to the unit price, so that the clerk can type it.
  if (item_flags & sales::item_bit::price_typed) {
    task.cur_prompt = prompt_of(block, up);
    set_flag(task, goto_prompt);
  }
  // Components of either kind keep the tax mark and the sales account that are already on their
  // line.
  const bool component = code == priced_component || code == unpriced_component;
  if (!component) {
    // Any one of the three makes the line untaxed: the price row, the item or the invoice as a
    // whole.
    const bool untaxed =
        field::fld_text(source, sales::price_field::row_tax, answer.factor_row).starts_with('N') ||
        (item_flags & sales::item_bit::not_taxable) || block.taxable_flag == 'N';
    put_slot(block, tx, untaxed ? "N" : "Y", line);
  }
  if (block.in_quantity == 0) quantity();

  const dma aux_center = aux_center_of(db, links);
  if (!component) {
    store_account(
        block, db, ac, line,
        sales_account({field::fld_num(source, sales::price_field::row_account, answer.factor_row),
                       field::fld_num(source, sales::price_field::row_center, answer.factor_row),
                       pair_link(source, sales_pair), pair_link(source, sales_pair + 1),
                       block.customer_line_account.value, block.default_line_account.value,
                       aux_center}));
  }
  // Read back from the line and not from the value just built, so that a component passes on the
  // account it already has. The sales account must therefore be stored before the other two.
  const account_value line_account = sales::slot_account(block, ac, line);
  store_account(
      block, db, hc, line,
      second_account({pair_link(item.get(), cost_pair), pair_link(item.get(), cost_pair + 1),
                      line_account, block.customer_line_account.value,
                      block.default_cost_account.value, aux_center}));
  store_account(block, db, hi, line,
                second_account({pair_link(item.get(), inventory_pair),
                                pair_link(item.get(), inventory_pair + 1), line_account,
                                block.customer_line_account.value,
                                block.default_inventory_account.value, aux_center}));

  // Selling more than is on hand.
  const bool stop_setting = setting_starts(stop_negative_setting, 'Y');
  // stock_retry keeps the rule from running again inside the fill that it starts itself.
  if (block.stock_retry == 0 && (gbl().option_bits.has(check_stock) || stop_setting) &&
      !(item_flags & sales::item_bit::no_stock_rule) &&
      !(price_flags & sales::price_bit::no_stock_rule)) {
    const int64_t on_hand = sales::quantity_on_hand(item.get());
    const int64_t wanted = *ordered == 0 ? sales::quantity_one : *ordered;
    // An order of 0 is tested as one unit, and a negative order passes without a test.
    if (wanted > 0 && on_hand < wanted) {
      if (stop_setting) {
        error::msg_show(build_flags(msg_flags::internal), negative_stock_message);
        char buffer[32];
        const std::string shipped(sales::quantity_text(std::max<int64_t>(on_hand, 0), buffer));
        const std::string typed_order = slot_text(block, qo, line);
        put_slot(block, qs, shipped, line);
        // The order is lowered for the second fill, so that price and cost are worked out for what
        // can be shipped. With 10 ordered and 6 on hand, both quantities read 6 during that fill,
        // and afterwards the order is 10 again with 6 shipped. A negative stock ships 0.
        put_slot(block, qo, shipped, line);
        block.stock_retry = 1;
        // The record passes to the inner call, which frees it, so neither item nor source may be
        // read after this.
        fill_line_from_item(task, db, item.release());
        block.stock_retry = 0;
        put_slot(block, qo, typed_order, line);
      } else if (!has_flag(task, quiet_messages)) {
        error::msg_show(msg_flags::refusal, short_stock_message);
      }
      keyentry::flush_keys();
    }
  }

  // Set after the stock rule, because a second fill clears the special price at its start.
  if (answer.code_from_row) block.special_price[0] = '1';
  // Restores just the main cost link, and just when the fill found no cost account.
  if (text::text_to_long(slot_text(block, hc, line)) == 0 && kept_cost_account != 0) {
    put_slot(block, hc, std::to_string(kept_cost_account), line);
  }
  // A price the clerk typed stays when the item has none; a typed 0 is not restored, so that a
  // kit of priceless components stays one.
  if (sales::whole_of(slot_text(block, up, line)).value_or(0) == 0 && kept_price != 0) {
    // This price was read from the screen, so it goes back without a currency conversion. The
    // amount and the credit check depend on it and are done again.
    put_slot(block, up, std::to_string(kept_price), line);
    recalc_line(task, db);
    check_credit_limit(db, 0);
  }
}

}  // namespace invoicing
