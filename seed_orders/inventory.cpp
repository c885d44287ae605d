// The line item handler of the seed order screen, `inventory`: the variety and lot typed into IN
// fill the line from the item, the lot and the customer, and the line and the order are priced.
#include <cstring>
#include <string>
#include <string_view>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "platform/_glnget/glnget.h"
#include "platform/_glnget/pick_variety.h"
#include "platform/_glnzb/origin_text.h"
#include "platform/_glnzb/price_table.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "sales/linked_text.h"
#include "sales/money.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/pricing.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

// Turns a variety and lot typed on an order line into a filled and priced line. The chosen links
// go into IN first; then values are gathered by preference, as a rule from the lot, its parent lot
// and the item, and mostly put into slots that are still empty, so the order of the steps decides
// which source wins. The account comes from the customer, the lot, the item or the order's
// default. Filling happens only when data_changed is set and an item was chosen, but the default
// account and the pricing at the end also run for an unchanged line.
constexpr int max_lines = 500;
constexpr uint32_t too_many_lines_flags = 0x800;
constexpr uint32_t discount_question_flags = 0x400;
constexpr size_t description_limit = 199, account_text_limit = 200, price_code_limit = 8;
constexpr uint64_t refused_bit = 0x8000;
constexpr int account_occurrence = 3;
constexpr size_t customer_id_limit = 18;

// A zero link gives null without a read, and text_of and has_class accept null, so a missing lot
// or parent needs no test before them. fld_num calls on a parent are guarded separately.
unique_buf read(int db, dma link) { return unique_buf(link ? record::rcred(db, link) : nullptr); }

std::string text_of(buf_block* record, int field_number, int occurrence = 1) {
  return record ? field::fld_text(record, field_number, occurrence) : std::string();
}

bool has_class(buf_block* record, int field_number, std::string_view code) {
  return record && class_has(text_of(record, field_number), code);
}

// A lot's text, else its parent's.
std::string lot_or_parent(buf_block* lot, buf_block* parent, int field_number, int occurrence = 1) {
  std::string value = text_of(lot, field_number, occurrence);
  if (value.empty()) value = text_of(parent, field_number, occurrence);
  return value;
}

// The position of the first non-empty element of a list field; 0 for none.
int first_filled(buf_block* record, int field_number) {
  // Positions count from 1, so 0 is free to mean none: a list of "", "95", "98" gives 2.
  if (!record) return 0;
  const int count = field::fld_count(record, field_number);
  for (int k = 1; k <= count; ++k) {
    if (!field::fld_text(record, field_number, k).empty()) return k;
  }
  return 0;
}

// Text that is empty or no whole number counts as 0, so callers treat a missing value and a zero
// alike and go on to the next source.
int64_t number(std::string_view text) { return sales::whole_of(text::text_trim(text)).value_or(0); }

bool first_link(const account_text& account) { return account.value.main != 0; }

// Links 1 and 2 of a record's sales account pair (occurrence 3), the order's profit centre
// before the record's own level.
account_value pair_account(const work_block& block, buf_block* record, int main_field,
                           int level_field) {
  // With an order profit centre of 7 and a record level of 3 the result has level 7; without a
  // profit centre it has 3. A zero main link means that the record names no account, which callers
  // test.
  account_value value{};
  value.main = field::fld_num(record, main_field, account_occurrence);
  value.levels[0] = block.order_profit_centre
                        ? block.order_profit_centre
                        : field::fld_num(record, level_field, account_occurrence);
  return value;
}

account_value with_centre(const work_block& block, account_value value) {
  // The reverse preference of pair_account: a level already in the account stays, and the order's
  // profit centre only fills a gap.
  if (!value.levels[0]) value.levels[0] = block.order_profit_centre;
  return value;
}

// The customer's account comes before the order's line account. The pointer refers into the block,
// so it is good only as long as the block is and shows later changes to it.
const account_text* default_account(const work_block& block) {
  if (first_link(block.customer_line_account)) return &block.customer_line_account;
  if (first_link(block.line_account)) return &block.line_account;
  return nullptr;
}

void clear_at(const work_block& block, std::initializer_list<slot> slots, int line) {
  for (const slot s : slots) put_slot(block, s, "", line);
}

// The description of the item: category, the two texts, in the order the settings ask.
std::string item_description(const order_settings& settings, buf_block* item) {
  const std::string category = variety_category(settings, item);
  const std::string d2 = text_of(item, seed_item::variety);
  const std::string d3 = text_of(item, seed_item::description);
  std::string middle;
  // With category "HRW", variety "Alpha" and description "Wheat" the plain result is "HRW Alpha,
  // Wheat"; with category_last it is "Alpha, HRW, Wheat"; with variety_first it is "Wheat HRW
  // Alpha". The category arrives with a trailing space, which separates it in the plain form and
  // is trimmed where a comma is used.
  if (d2.empty()) {
    middle = " " + category;
  } else if (settings.category_last && !category.empty()) {
    middle = d2 + ", " + std::string(text::text_trim(category));
  } else {
    middle = category + d2;
  }
  std::string whole =
      settings.variety_first ? d3 + " " + middle : middle + (d3.empty() ? "" : ", " + d3);
  // Removes separators left in front by missing parts: without category and variety the text is "
  // , Wheat" and becomes "Wheat". A text of nothing but separators becomes empty.
  const size_t start = whole.find_first_not_of(" ,");
  whole = start == std::string::npos ? std::string() : whole.substr(start);
  return whole.substr(0, description_limit);
}

struct certification_name {
  std::string_view code, name;
};
// The first entry found in a lot's codes decides, so the order of the table settles which name is
// added when a lot carries several codes.
constexpr certification_name certifications[] = {
    {"FOU", "Foundation"},  {"BRE", "Breeder"},    {"STK", "Seedstock"}, {"CRT", "Certified"},
    {"UNC", "Uncertified"}, {"REG", "Registered"}, {"SOD", "Sod"},
};

// The lot's values into the line (the parent's where the lot's are empty).
void lot_values(work_block& block, int db, int line, buf_block* lot, buf_block* item) {
  const unique_buf parent = read(db, field::fld_num(lot, seed_lot::parent, 1));
  buf_block* const up_lot = parent.get();

  // SC is written even when neither lot has a scale, as "0".
  int64_t scale = field::fld_num(lot, seed_lot::scale_code, 4);
  if (!scale && up_lot) scale = field::fld_num(up_lot, seed_lot::scale_code, 4);
  put_slot(block, sc, std::to_string(scale), line);

  // The entry position picks which occurrence of the test values is read, with 1 when nothing is
  // selected; the pack position may redirect the purity figures further down.
  const int v = first_filled(lot, seed_lot::entry_select);
  const int w = first_filled(lot, seed_lot::pack_select);
  const int at = v ? v : 1;
  if (slot_text(block, ge, line).empty()) {
    // Germination plus hard seed, so 85 and 10 give 95. A lot without hard seed at the position
    // uses its parent's sum, and a result of zero falls back to the viable figure of the lot or
    // parent. If that is zero too, GE stays empty.
    int64_t germ = 0;
    if (!text_of(lot, seed_lot::hard_seed, at).empty()) {
      germ = number(text_of(lot, seed_lot::germination)) +
             number(text_of(lot, seed_lot::hard_seed, at));
    } else if (up_lot) {
      germ = number(text_of(up_lot, seed_lot::germination)) +
             number(text_of(up_lot, seed_lot::hard_seed));
    }
    if (germ == 0) germ = number(lot_or_parent(lot, up_lot, seed_lot::viable, at));
    put_slot(block, ge, germ ? std::to_string(germ) : std::string(), line);
  }

  // The four purity figures are read from one record at one position, so they belong together. The
  // parent is used when the lot has no purity at all; otherwise a selected pack wins: with purity
  // filled at 1 and the pack selected at 3, position 3 is read. Position 0 leaves the slots alone.
  buf_block* source = lot;
  int d = first_filled(lot, seed_lot::purity_lists);
  if (up_lot && text_of(lot, seed_lot::purity_lists, d ? d : 1).empty()) {
    source = up_lot;
    d = first_filled(up_lot, seed_lot::purity_lists);
  } else if (w) {
    d = w;
  }
  if (d) {
    const std::pair<slot, int> packs[] = {{pu, seed_lot::purity_lists},
                                          {ir, seed_lot::purity_lists + 3},
                                          {oc, seed_lot::purity_lists + 2},
                                          {we, seed_lot::purity_lists + 1}};
    for (const auto& [s, f] : packs) {
      if (slot_text(block, s, line).empty()) put_slot(block, s, text_of(source, f, d), line);
    }
  }

  const std::pair<slot, int> when_empty[] = {
      {td, seed_lot::treatment_date}, {tr, seed_lot::treatment}, {ct, seed_lot::certificate}};
  // These three keep what the line already has, while the three in the next loop are replaced even
  // by an empty text. The treatment date is read at the entry position, the others at 1.
  for (const auto& [s, f] : when_empty) {
    if (slot_text(block, s, line).empty()) {
      put_slot(block, s, lot_or_parent(lot, up_lot, f, s == td ? at : 1), line);
    }
  }
  for (const auto& [s, f] :
       {std::pair{rs, seed_lot::release_text}, std::pair{bs, seed_lot::bag_text},
        std::pair{lbn, seed_lot::label_number}}) {
    put_slot(block, s, lot_or_parent(lot, up_lot, f), line);
  }

  dma producer = field::fld_num(lot, seed_lot::producer, 1);
  if (!producer && up_lot) producer = field::fld_num(up_lot, seed_lot::producer, 1);
  // Link and text are set together; without a producer both are emptied, so that nothing of an
  // earlier lot's producer stays.
  put_slot_link(block, pr, producer, line);
  const unique_buf producer_record = read(db, producer);
  put_slot(block, pr, text_of(producer_record.get(), 1), line);

  // A last resort, since the caller has already tried the picked description and the item's
  // defaults. The lot's two texts come before the parent's.
  if (slot_text(block, pa, line).empty()) {
    for (const std::string& candidate :
         {text_of(lot, seed_lot::pack_text), text_of(lot, seed_lot::variety_text),
          text_of(up_lot, seed_lot::pack_text), text_of(up_lot, seed_lot::variety_text)}) {
      if (!candidate.empty()) {
        put_slot(block, pa, candidate, line);
        break;
      }
    }
  }

  // With a customer account this is skipped, and the caller's closing step supplies that account
  // instead. Otherwise the lot, its parent and the item are asked in turn until one has a main
  // link.
  if (!slot_link(block, lg, line) && !first_link(block.customer_line_account)) {
    account_value value =
        pair_account(block, lot, seed_lot::sales_account_main, seed_lot::sales_account_level);
    if (!value.main && up_lot) {
      value =
          pair_account(block, up_lot, seed_lot::sales_account_main, seed_lot::sales_account_level);
    }
    if (!value.main) {
      value =
          pair_account(block, item, seed_item::sales_account_main, seed_item::sales_account_level);
    }
    if (value.main) put_line_account(block, db, value, line);
  }

  const std::string codes = lot_or_parent(lot, up_lot, seed_lot::certification);
  if (!codes.empty()) {
    // Codes that match no table entry go into QU as they are.
    std::string quality = codes;
    for (const certification_name& c : certifications) {
      if (class_has(codes, c.code)) {
        quality = class_add(codes, c.name);
        break;
      }
    }
    put_slot(block, qu, quality, line);
  }
}

// The customer's own price of the item, from its item list.
void special_price(work_block& block, int db, dma item_link, dma lot_link) {
  // Reset first, so that a price, code or flag found for another line does not carry over when
  // this customer has none.
  block.has_special_price = 0;
  block.special_price = 0;
  block.item_price_code[0] = 0;
  block.item_price_flag = 0;
  const unique_buf name = read(db, slot_link(block, na));
  const unique_buf customer =
      read(db, name ? field::fld_num(name.get(), get::name_field::customer_link, 1) : 0);
  if (!customer) return;
  const int count = field::fld_count_num(customer.get(), customer::special_prices);
  for (int k = 1; k <= count; ++k) {
    // The lists run parallel by position and the first entry for the item ends the search. Its
    // price code and flag are taken even if its price is empty.
    if (field::fld_num(customer.get(), customer::special_prices, k) != item_link) continue;
    text::copy_text(
        block.item_price_code, sizeof block.item_price_code,
        text_of(customer.get(), seed_customer::item_price_code, k).substr(0, price_code_limit));
    const std::string flag = text_of(customer.get(), seed_customer::item_price_flag, k);
    block.item_price_flag = flag.empty() ? 0 : flag[0];
    const std::string price = text_of(customer.get(), seed_customer::special_price, k);
    if (!price.empty()) {
      int64_t value = number(price);
      // A price per pound is converted in place with the lot's unit weight, so it needs a lot; the
      // other three results are not used.
      if (lot_link && text_of(customer.get(), seed_customer::price_per_pound, k) == "Y") {
        int64_t q = 0, q2 = 0, p2 = 0;
        glnget::convert_weight_pair(glnget::lot_unit_weight(db, lot_link).value_or(0), q, q2, value,
                                    p2);
      }
      block.special_price = value;
      // Kept apart from the price because a price of "0" in the customer's list is a real price.
      // It also stops the price table below from being asked, where by contrast 0 means no price.
      block.has_special_price = 1;
    }
    break;
  }
  if (!block.has_special_price && block.settings.use_price_table) {
    const int64_t price = glnzb::price_table_lookup(
        db, text_of(name.get(), get::name_field::id).substr(0, customer_id_limit), item_link);
    if (price) {
      block.special_price = price;
      block.has_special_price = 1;
    }
  }
}

}  // namespace

std::string variety_category(const order_settings& settings, buf_block* item) {
  std::string category = item ? field::fld_text(item, seed_item::category, 1) : std::string();
  // The space belongs to the result, so callers can join it directly to the variety. A category
  // beginning with a space counts as none.
  if (settings.show_category && !category.empty() && category[0] != ' ') return category + ' ';
  return {};
}

std::string variety_description(const order_settings& settings, buf_block* item) {
  return item_description(settings, item);
}

// Prints the account, merges in the text for the customer's account mask, and puts links and text
// into LG together. The mask is set by the customer entry, so the customer must be entered before
// the line.
void put_line_account(const work_block& block, int db, account_value value, int line) {
  char printed[account_text_limit] = {};
  get::dspaccount(&value, printed, static_cast<int>(sizeof printed));
  std::string text = printed;
  sales::merge_linked_text(db, value, block.account_mask, text, account_text_limit);
  account_text merged{value, {}};
  text::copy_text(merged.text, sizeof merged.text, text);
  put_account(block, lg, merged, line);
}

// Needs the header's customer, tax text and accounts in the block to give a new line its defaults.
// The links of the line are stored before its values are worked out, and pricing comes last.
void inventory() {
  const auto [task, block_pointer] = context();
  if (!block_pointer) return;
  work_block& block = *block_pointer;
  const int db = task->dataset;
  const int line = task->cur_line;

  if (line > max_lines) {
    error::msg_show(too_many_lines_flags, "Order can't have more than 500 lines");
    // The prompts from OQ to TX are emptied on the surplus line and the cursor goes back one, so
    // from 501 to 500. A screen without OQ skips the loop.
    const uint16_t from = prompt_of(block, oq), to = prompt_of(block, tx);
    for (uint16_t p = from; from && p <= to; ++p) field::fld_put(0, p, line, "");
    task->cur_line = static_cast<uint16_t>(line - 1);
    return;
  }
  block.inventory_error_prompt = 0;
  // Read before IN is overwritten, because the comparison with the new choice decides which slots
  // are cleared.
  const dma old_item = slot_link(block, in, line);
  const dma old_lot = slot_link(block, in, line, 1);

  // The line's own end user comes before the order's ship-to, and that before its customer.
  dma customer = slot_link(block, eu, line);
  if (!customer) customer = slot_link(block, st);
  if (!customer) customer = slot_link(block, na);
  std::string description;
  const glnget::variety_choice choice = glnget::pick_variety(
      glnget::empty_allowed, slot_text(block, um, line), customer, description);

  // Most slots are filled only when empty, so old values must go first. A new lot of the same item
  // clears quality and treatment but keeps the description; figures such as purity are cleared
  // even for the same lot. At this one site nothing is cleared here.
  if (!acctutil::site_is("TOLVENMAR")) {
    if (choice.item != old_item) clear_at(block, {de, pa, loc, tra}, line);
    if (choice.lot != old_lot) clear_at(block, {qu, zo, td, tr, ct, lbn, loc}, line);
    clear_at(block, {sc, ge, pu, ir, oc, we, td, ps}, line);
  }
  put_slot_link(block, in, choice.item, line);
  put_slot_link(block, in, choice.lot, line, 1);
  // Comes after the links are stored, so on a refusal IN holds what the lookup returned and the
  // rest of the line is not filled or priced.
  if (gbl().lookup_result.has(refused_bit)) return;

  const bool changed = has_flag(*task, data_changed);
  if (changed) {
    // Without this the later tests for an empty LG would keep the account of the earlier item.
    if (choice.item) {
      put_slot(block, lg, "", line);
      put_slot_link(block, lg, 0, line);
      put_slot_link(block, lg, 0, line, 1);
    }
    clear_at(block, {sc, tx}, line);
  }

  // A comment line: the customer's account, and on to the description.
  if (!task->input_text[0] && !choice.item) {
    if (!slot_link(block, lg, line)) {
      if (const account_text* account = default_account(block)) {
        put_line_account(block, db, with_centre(block, account->value), line);
      }
    }
    task->cur_prompt = prompt_of(block, de);
    return;
  }

  // What the picked description says about pack and location is stored before the item's defaults
  // are tried, so it wins over them.
  const auto [pack, location] = glnzb::code_description(description);
  if (slot_text(block, pa, line).empty()) put_slot(block, pa, pack, line);
  if (slot_text(block, loc, line).empty()) put_slot(block, loc, location, line);

  const unique_buf item = read(db, choice.item);
  if (changed && item) {
    // The setting turns the rule round: with it an item is taxable unless it carries NTX, without
    // it only if it carries TAX. A nonempty tax text in the block gives "N" in either case.
    const bool taxable = block.settings.all_items_taxable
                             ? !has_class(item.get(), seed_item::item_class, "NTX")
                             : has_class(item.get(), seed_item::item_class, "TAX");
    if (slot_text(block, tx, line).empty()) {
      put_slot(block, tx, block.tax_text[0] || !taxable ? "N" : "Y", line);
    }
    if (has_class(item.get(), seed_item::item_class, "NDS")) put_slot(block, di, "", line);
    if (has_class(item.get(), seed_item::item_class, "NOR")) {
      put_slot(block, lc, text::set_add(slot_text(block, lc, line), "N"), line);
    }

    const unique_buf lot = read(db, choice.lot);
    if (slot_text(block, um, line).empty()) {
      // The lot's unit, else (also when the lot names none) the item's.
      std::string unit = text_of(lot.get(), seed_lot::unit_code);
      if (unit.empty()) unit = text_of(item.get(), seed_item::unit_code);
      put_slot(block, um, unit, line);
    }

    // The unit cost, in ten-thousandths.
    int64_t cost = 0;
    // A lot that costs 0 uses its parent's cost and does not go on to the item's. In
    // ten-thousandths, 125000 stands for 12.50. If the cost is still 0, UC is left untouched.
    if (lot) {
      cost = number(text_of(lot.get(), seed_lot::unit_cost));
      if (!cost) {
        const unique_buf parent = read(db, field::fld_num(lot.get(), seed_lot::parent, 1));
        cost = number(text_of(parent.get(), seed_lot::unit_cost));
      }
      if (has_class(lot.get(), seed_lot::lot_class, "NOR")) {
        put_slot(block, lc, text::set_add(slot_text(block, lc, line), "N"), line);
      }
    } else {
      std::string text = text_of(item.get(), seed_item::unit_cost);
      if (text.empty()) text = text_of(item.get(), seed_item::unit_cost_old);
      cost = number(text);
    }
    if (cost) put_slot(block, uc, std::to_string(cost), line);

    class_checks(*task, db, item.get(), choice.item, choice.lot);
    if (slot_text(block, pa, line).empty()) {
      std::string pack_default = text_of(item.get(), seed_item::unit_text2);
      if (pack_default.empty()) pack_default = text_of(item.get(), seed_item::unit_text);
      put_slot(block, pa, pack_default, line);
    }

    // Leaves its result in the block, so it runs before the line is computed again.
    special_price(block, db, choice.item, choice.lot);
    recompute_line(*task, db);

    if (slot_text(block, de, line).empty()) {
      put_slot(block, de, item_description(block.settings, item.get()), line);
    }
    if (lot) lot_values(block, db, line, lot.get(), item.get());

    const bool non_seed = has_class(item.get(), seed_item::item_class, "NSD");
    // An item with class NSD uses its own account even when the customer has one; other items then
    // wait for the customer's account at the end.
    if (!slot_link(block, lg, line) && (!first_link(block.customer_line_account) || non_seed)) {
      const account_value value = pair_account(block, item.get(), seed_item::sales_account_main,
                                               seed_item::sales_account_level);
      if (value.main) put_line_account(block, db, value, line);
    }

    // The question stands last in the condition, so the clerk is asked only about items that have
    // discount types and are not barred from discounts by NDS.
    if (!text_of(item.get(), seed_item::discount_types).empty() &&
        !has_class(item.get(), seed_item::item_class, "NDS") &&
        error::msg_ask(discount_question_flags, "Calculate a discount for this item", 0, 0)) {
      item_discount(*task, item.get());
    }
    // The item's own rate comes before the setting for seed or non-seed. A screen without VR skips
    // this, and a rate already on the line is kept.
    if (prompt_of(block, vr) && slot_text(block, vr, line).empty()) {
      int64_t rate = field::fld_num(item.get(), seed_item::tax_rate, 4);
      if (!rate) rate = non_seed ? block.settings.non_seed_rate : block.settings.seed_rate;
      if (rate) {
        put_slot(block, vr, std::to_string(rate), line);
        price_line(db, 0);
      }
    }
    if (choice.lot && slot_text(block, ps, line).empty()) {
      const int64_t weight = glnget::lot_unit_weight(db, choice.lot).value_or(0);
      if (weight) put_slot(block, ps, std::to_string(weight), line);
    }
  }

  // Stands outside the changed branch, so a line that was not altered but lacks an account gets
  // the default as well.
  if (!slot_link(block, lg, line)) {
    if (const account_text* account = default_account(block)) {
      put_line_account(block, db, with_centre(block, account->value), line);
    }
  }
  // Runs last because the account, the cost and the other values of the line are then in place; 0
  // asks for the line's price as well as the totals.
  price_line(db, 0);
}

}  // namespace seed_orders
