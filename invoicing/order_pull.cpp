// `order`: the ZR prompt takes the number of an open sales order or quote, and the invoice takes
// the order's header and, while it has no lines, the order's open lines.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/purchasing_records.h"
#include "common/sales_invoice_record.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "invoicing/build_options.h"
#include "invoicing/currency.h"
#include "invoicing/customer_parts.h"
#include "invoicing/handlers.h"
#include "invoicing/header.h"
#include "invoicing/invoice.h"
#include "invoicing/line_accounts.h"
#include "invoicing/line_flags.h"
#include "invoicing/line_steps.h"
#include "invoicing/line_tools.h"
#include "invoicing/lines.h"
#include "invoicing/screen_values.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/document_browse.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace invoicing {
namespace {

namespace so = sales_order;
namespace pr = purchasing_records;

constexpr uint32_t notice_flags = msg_flags::notice;
constexpr uint32_t refusal_flags = msg_flags::refusal;
constexpr uint32_t ask_flags = msg_flags::question;
constexpr int skip_exit_a = 5, skip_exit_b = 3;
constexpr char link_separator = '.';
constexpr task_flag order_mark{&PWS::flag_word_2, 0x10000};
constexpr task_flag order_pulled{&PWS::flag_word_10, 0x40000};
// `tax_account_source`: TC holds the authority's account of the tax rates; the rates gave none.
constexpr uint16_t tax_from_rates = 1, tax_rates_unset = 2;

constexpr uint16_t search_exit = 13, entered_exit = 1;
constexpr char search_mark = '*';
constexpr char expired_text[] = "{{c=ired}}expired{{c=}}";

enum class pull_mode { both, orders, quotes };

constexpr sales::pick_column search_columns[] = {
    {"Order", 90, sales::text_column}, {"Date", 60, sales::text_column},
    {"O/Q", 30, sales::text_column},   {"CycleCd", 60, sales::text_column},
    {"Exp", 70, sales::text_column},   {"Description", 200, sales::text_column},
};

int64_t header_of(buf_block* order, int field) {
  return field::fld_num(order, field, so::header_width);
}
bool is_quote(buf_block* order) { return header_of(order, so::status) & so::status_bit::quote; }

std::string record_number(int db, int64_t link) {
  const unique_buf record(link ? record::rcred(db, link) : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : std::string();
}

void put_name(const work_block& block, slot s, int db, int64_t link) {
  put_slot(block, s, record_number(db, link));
  put_slot_link(block, s, link);
}

std::string shown_account(account_value value) {
  char text[get::account_text_size] = {};
  if (value.main) get::dspaccount(&value, text, sizeof text);
  return text;
}

// The order of that number: none when there is none of the mode's kind.
dma find_order(int db, std::string_view typed, pull_mode mode) {
  const int orders = record::dadfil(db, so::file_name);
  const unique_buf index(orders ? indexes::index_open(db, orders, so::number_index) : nullptr);
  if (!index) return 0;
  const std::string number =
      text::text_upper(text::text_trim(typed)).substr(0, so::number_key_text);
  index_key key{};
  std::copy(number.begin(), number.end(), key.begin());
  for (dma address = record::ixbest(db, index.get(), key); address;
       address = record::ixstep(db, index.get(), key, 1)) {
    const unique_buf order(record::rcredf(db, address, orders));
    if (!order || text::text_upper(field::fld_text(order.get(), so::number, 1)) != number) return 0;
    const bool quote = is_quote(order.get());
    if (mode == pull_mode::orders && quote) return 0;
    if (mode == pull_mode::quotes && !quote) continue;  // an order of the same number: the next
    return address;
  }
  return 0;
}

bool has_expired(const work_block& block, buf_block* quote) {
  const int64_t expiry = header_of(quote, so::cd_date);
  return expiry != 0 && expiry < block.doc_date;
}

// The customer's open orders and quotes of the mode, from the customer index, listed for the
// clerk's choice: the number chosen; nothing when there was no row or none was chosen (told).
std::optional<std::string> pick_order(PWS& task, const work_block& block, int db, pull_mode mode) {
  const int orders = record::dadfil(db, so::file_name);
  const unique_buf index(orders ? indexes::index_open(db, orders, so::customer_index) : nullptr);
  const int64_t customer = screen_link(block, nm);
  bool opened = false;
  pick_list_definition& list = sales::begin_pick_rows(task, search_columns);
  if (index) {
    keyentry::interrupt_arm();
    index_key key{};
    std::memcpy(key.data(), &customer, sizeof customer);
    for (int step = 0;; step = 1) {
      const dma address = record::ixstep(db, index.get(), key, step);
      if (!address || sales::pick_closed_early(list) || keyentry::interrupt_requested()) break;
      int64_t listed = 0;
      std::memcpy(&listed, key.data(), sizeof listed);
      if (listed != customer) break;
      uint16_t status = 0;
      std::memcpy(&status, key.data() + sizeof listed, sizeof status);
      const bool quote = status & so::status_bit::quote;
      if ((status & so::status_bit::closed) || (mode == pull_mode::orders && quote) ||
          (mode == pull_mode::quotes && !quote)) {
        continue;
      }
      const unique_buf order(record::rcredf(db, address, orders));
      if (!order) continue;
      const std::string cycle = field::fld_text(order.get(), so::cycle_code, 1);
      const std::vector<std::string> row{
          field::fld_text(order.get(), so::number, 1),
          six_digit_date(header_of(order.get(), so::date)),
          quote ? "Q" : "O",
          cycle,
          quote ? (has_expired(block, order.get()) ? expired_text : "") : cycle,
          field::fld_text(order.get(), so::description, 1)};
      sales::post_pick_row(list, opened, address, row);
    }
  }
  const dma chosen = opened ? sales::end_pick_rows(list, true) : 0;
  const unique_buf order(chosen ? record::rcredf(db, chosen, orders) : nullptr);
  if (!order) {
    if (!opened) {
      error::msg_show(notice_flags, mode == pull_mode::quotes ? "Customer has no open quotes"
                                                              : "Customer has no open orders");
    }
    const int line = task.cur_line ? task.cur_line : 1;
    set_flag(task, goto_prompt);
    put_slot(block, zr, "", line);
    put_slot_link(block, zr, 0, line);
    return std::nullopt;
  }
  return std::string(text::text_trim(field::fld_text(order.get(), so::number, 1)))
      .substr(0, so::number_key_text);
}

bool has_lines(const work_block& block) {
  return !slot_text(block, qo).empty() || !slot_text(block, ds).empty() ||
         !slot_text(block, am).empty();
}

// The site whose standard-build invoices take an order line's text 17 into column "#2".
constexpr std::string_view qeltom_site = "QELTOM";
constexpr int qeltom_order_text = 17;
constexpr slot qeltom_column = static_cast<slot>(col0 + 2);

constexpr int item_flags_field = -2, item_flags_width = 4;
constexpr uint32_t aux_required = 0x400;  // the item needs a serial, lot or location record
constexpr int64_t break_scale = 100;  // a break's hundredths of a unit to ten-thousandths
constexpr int aux_center_field = 3;       // of a serial, lot or location record: its centre
constexpr int sales_pair = 5, cost_pair = 3, inventory_pair = 1;  // the item's account pairs
// The order line's number fields of the three line references, in the order of the screen's
// number fields 46, 48 and 47 that take them.
constexpr std::array<std::pair<int, uint16_t>, 3> order_line_refs{{{12, 46}, {13, 48}, {15, 47}}};

// The centre of the last of the line's serial, lot and location records that names one; 0 none.
dma centre_override(int db, const int64_t (&parts)[3]) {
  dma centre = 0;
  for (const int64_t part : parts) {
    const unique_buf aux(part ? record::rcred(db, part) : nullptr);
    if (const dma own = aux ? field::fld_num(aux.get(), aux_center_field, 1) : 0) centre = own;
  }
  return centre;
}

// The pulled line's accounts are the order's and the item's as they are: the customer's account
// mask is not laid over them.
void store_line_account(const work_block& block, slot s, int line, const account_value& value) {
  if (has_prompt(block, s)) put_line_account(block, s, line, value, shown_account(value));
}

// An item's account pair, with the line's centre override in place of its centre.
account_value item_pair(buf_block* item, int occurrence, dma centre) {
  account_value value{};
  value.main = field::fld_num(item, sales::price_field::accounts, occurrence);
  value.levels[0] =
      centre ? centre : field::fld_num(item, sales::price_field::accounts, occurrence + 1);
  return value;
}

// The price row whose account a pulled line takes: among the rows of the line's price code and
// the rows without a code, the last whose break (hundredths of a unit) the line's quantity
// reaches; 0 when there is none. A break that is no number is no break the quantity reaches.
int account_row(buf_block* source, std::string_view code, int64_t quantity) {
  const int rows = std::max({field::fld_count(source, sales::price_field::prices),
                             field::fld_count(source, sales::price_field::breaks),
                             field::fld_count(source, sales::price_field::codes)});
  int found = 0;
  for (int row = 1; row <= rows; ++row) {
    const std::string row_code(
        text::text_trim(field::fld_text(source, sales::price_field::codes, row)));
    if (!row_code.empty() && row_code != code) continue;
    const std::optional<int64_t> units =
        sales::whole_of(field::fld_text(source, sales::price_field::breaks, row));
    if (!units || *units < 0 || *units > quantity / break_scale) continue;
    found = row;
  }
  return found;
}

// The sales account of a pulled line whose order line names none whole: the account of the price
// row that the line's price code and quantity reach (of the category item under category
// pricing), then the item's sales pair, the customer's and the defaults' line accounts; the
// line's centre override wins.
account_value found_sales_account(const work_block& block, int db, buf_block* item, int line,
                                  int64_t quantity, dma centre) {
  const pricing_sources sources = pricing_sources_of(block, db, item);
  std::string code = slot_text(block, pc, line);
  if (code.empty()) code = block.default_price_code;
  const int row = account_row(sources.source, code, quantity);
  const auto row_link = [&](int field) {
    return row > 0 ? field::fld_num(sources.source, field, row) : 0;
  };
  account_value value = sales_account(
      {row_link(sales::price_field::row_account), row_link(sales::price_field::row_center),
       field::fld_num(sources.source, sales::price_field::accounts, sales_pair),
       field::fld_num(sources.source, sales::price_field::accounts, sales_pair + 1),
       block.customer_line_account.value, block.default_line_account.value, 0});
  if (centre) value.levels[0] = centre;
  return value;
}

bool aux_needed(buf_block* item) {
  return static_cast<uint32_t>(field::fld_num(item, item_flags_field, item_flags_width)) &
         aux_required;
}

// The serial, lot or location of a pulled line whose item needs one, chosen as at item entry; a
// line left without one is marked so that it cannot be filed. The last line the choice filled.
int serial_for_pulled_line(PWS& task, work_block& block, int line) {
  task.cur_line = static_cast<uint16_t>(line);
  zb_serial();
  const uint16_t first = prompt_of(block, in);
  if (field::fld_num(0, first + 1, line) == 0 && field::fld_num(0, first + 2, line) == 0 &&
      field::fld_num(0, first + 3, line) == 0) {
    error::msg_show(build_flags(msg_flags::internal), "Auxiliary record required");
    block.item_error_prompt = task.cur_prompt;
    block.item_error_line = static_cast<uint16_t>(line);
    return line;
  }
  return std::max<int>(line, task.cur_line);
}

// The order's open lines onto the invoice's first lines, each then worked out as a line typed in:
// a line without a price is priced from its item as item entry prices it, its cost comes from
// the stock, its accounts from the order or the item, its serial or lot is asked for when the item
// needs one, and its amount and tax mark are agreed.
void pull_lines(PWS& task, work_block& block, int db, buf_block* order) {
  const bool recurring = !field::fld_text(order, so::cycle_code, 1).empty();
  const int items = field::fld_count_num(order, so::item_links);
  const int inventory = gbl().file_tables[db].of(file_kind::inventory).file_number;
  const bool foreign = has_flag(task, multi_currency);
  const uint16_t line_shown = task.cur_line;
  int line = 0;
  for (int u = 1; u <= so::max_lines; ++u) {
    const std::string remaining = field::fld_text(order, so::qty_remaining, u);
    const std::string price = field::fld_text(order, so::unit_price, u);
    const std::string description = field::fld_text(order, so::description, u);
    if (remaining.empty() && price.empty() && description.empty() && u > items) break;
    if (!remaining.empty() && sales::quantity_of(remaining).value_or(0) == 0) {
      // Delivered; a recurring order delivers its lines without an ordered quantity again.
      const std::string ordered = field::fld_text(order, so::qty_ordered, u);
      if (!recurring || sales::quantity_of(ordered, 0).value_or(0) != 0) continue;
    }
    if (++line > sales_invoice::max_lines) break;
    task.cur_line = static_cast<uint16_t>(line);
    put_slot(block, qo, remaining, line);
    put_slot(block, qs, remaining, line);
    put_slot(block, plus_minus, field::fld_text(order, so::plus_minus, u), line);
    const int64_t item = field::fld_num(order, so::item_links, u);
    const int64_t parts[] = {field::fld_num(order, so::serial_links, u),
                             field::fld_num(order, so::lot_links, u),
                             field::fld_num(order, so::location_links, u)};
    const unique_buf stock(item ? record::rcredf(db, item, inventory) : nullptr);
    const dma centre = stock ? centre_override(db, parts) : 0;
    if (stock) {
      std::string shown = field::fld_text(stock.get(), pr::inventory::number, 1);
      for (const int64_t part : parts) {
        if (part) shown += text::join(link_separator, record_number(db, part));
      }
      put_slot(block, in, shown, line);
      put_slot_link(block, in, item, line);
      for (int i = 0; i < 3; ++i) {
        if (has_prompt(block, in))
          field::fld_put_num(0, prompt_of(block, in) + 1 + i, line, parts[i]);
      }
      store_line_account(block, hc, line, item_pair(stock.get(), cost_pair, centre));
      store_line_account(block, hi, line, item_pair(stock.get(), inventory_pair, centre));
    }
    const std::string line_code = field::fld_text(order, so::line_code, u);
    put_slot(block, kt, line_code, line);
    put_slot(block, kp, field::fld_text(order, so::kit_price, u), line);
    const std::string code = field::fld_text(order, so::price_code, u);
    put_slot(block, pc, code.empty() ? std::string(block.default_price_code) : code, line);

    put_slot(block, up, zb_putup(&task, price.c_str()), line);
    if (slot_text(block, up, line).empty()) {
      if (stock && line_code.empty()) fill_line_from_item(task, db, nullptr);
    } else if (foreign) {
      // The order's price is in the home currency: the twin keeps it, the line shows it converted.
      const int64_t home = sales::whole_of(price).value_or(0);
      field::fld_put(0, prompt_of(block, up) + 1, line, std::to_string(home * sales::millionths));
      const int64_t shown = convert_currency(task, db, home, from_home);
      put_slot(block, up, zb_putup(&task, std::to_string(shown).c_str()), line);
    }
    const int64_t cost = stock ? preview_unit_cost(task, block, line) : 0;
    const int64_t shown_cost = convert_currency(task, db, cost, from_home);
    put_slot(block, uc, std::to_string(shown_cost), line);
    if (stock) write_twin(task, block, uc, line, shown_cost, to_home);

    const int64_t quantity = sales::quantity_of(remaining).value_or(sales::quantity_one);
    const int64_t unit =
        sales::whole_of(zb_getup(&task, slot_text(block, up, line).c_str())).value_or(0);
    put_slot(block, am, std::to_string(sales::line_amount(unit, quantity, 4).value_or(0)), line);
    if (!description.empty()) {
      put_slot(block, ds, description, line);
    } else if (stock) {
      put_slot(block, ds, field::fld_text(stock.get(), pr::inventory::description, 1), line);
    }
    if (has_prompt(block, ac) && field::fld_num(0, prompt_of(block, ac), line) == 0) {
      account_value account{};
      account.main = field::fld_num(order, so::line_accounts, 2 * u - 1);
      account.levels[0] = field::fld_num(order, so::line_accounts, 2 * u);
      if (account.main == 0 || account.levels[0] == 0) {
        if (stock) {
          account = found_sales_account(block, db, stock.get(), line, quantity, centre);
        } else {
          account = sales_account(
              {0, 0, 0, 0, block.customer_line_account.value, block.default_line_account.value, 0});
        }
      } else if (centre) {
        account.levels[0] = centre;
      }
      store_line_account(block, ac, line, account);
    }
    if (slot_text(block, tx, line).empty()) {
      put_slot(block, tx, field::fld_text(order, so::tax, u), line);
    }
    if constexpr (standard_build) {
      if (acctutil::site_is(qeltom_site)) {
        put_slot(block, qeltom_column, field::fld_text(order, qeltom_order_text, u), line);
      }
    } else {
      for (const auto& [stored, screen_field] : order_line_refs) {
        const int64_t link = field::fld_num(order, stored, u);
        if (!link) continue;
        field::fld_put(0, screen_field, line, record_number(db, link));
        field::fld_put_num(0, screen_field, line, link);
      }
    }
    // Asked only when the order names none of the three: a line that names its lot (or
    // location) has what its item needs, as at item entry.
    if (stock && aux_needed(stock.get()) && parts[0] == 0 && parts[1] == 0 && parts[2] == 0 &&
        gbl().install_options.has(serial_lot_location)) {
      line = serial_for_pulled_line(task, block, line);
    }
    task.cur_line = static_cast<uint16_t>(line);
    // The amount is worked out again from the order's price; left standing, it would be taken
    // as typed, and the price worked back from it rounded to cents (12.9950 on 3 would become
    // 12.9967).
    put_slot(block, am, "0", line);
    recalc_line(task, db);
  }
  task.cur_line = line_shown;
}

// The order's header on the invoice.
void pull_header(PWS& task, work_block& block, int db, buf_block* order) {
  const unique_buf name(record::rcred(db, screen_link(block, nm)));
  const dma customer_link =
      name ? field::fld_num(name.get(), get::name_field::customer_link, 1) : 0;
  const unique_buf customer(customer_link ? record::rcred(db, customer_link) : nullptr);
  const auto from_customer = [&](int field) {
    return customer ? field::fld_text(customer.get(), field, 1) : std::string();
  };
  int64_t ship_to = field::fld_num(order, so::ship_to_link, 1);
  if (!ship_to && customer) ship_to = field::fld_num(customer.get(), customer::ship_to_links, 1);
  if (ship_to) put_name(block, st, db, ship_to);
  // The tax of the customer at this ship-to; the authority's account only when the rates give one.
  if (customer) {
    apply_tax(task, block, db, screen_link(block, nm), true);
  } else if (block.tax_account_source == tax_from_rates) {
    block.tax_account_source = tax_rates_unset;
  }
  if (const std::string text = field::fld_text(order, so::name_text, 1); !text.empty()) {
    put_slot(block, oo, text);
  }
  std::string terms = field::fld_text(order, so::terms, 1);
  if (terms.empty()) terms = from_customer(customer::terms);
  acctutil::parse_terms(acctutil::terms_mode::from_text, terms, block.document.terms_block);
  put_slot(block, tr, text::text_upper(block.document.terms_block.text));
  const uint32_t kinds = block.document.terms_block.flags;
  if (kinds & acctutil::terms_flag::card) {
    put_account(block, cc, block.card_cash_account.value, block.card_cash_account.text);
  } else if (kinds & acctutil::terms_flag::cash) {
    put_account(block, cc, block.default_cash_account.value, block.default_cash_account.text);
  }
  if (const std::string fob = field::fld_text(order, so::fob, 1); !fob.empty())
    put_slot(block, fo, fob);
  std::string via = field::fld_text(order, so::ship_via, 1);
  if (via.empty()) via = from_customer(customer::ship_via);
  put_slot(block, sv, via);
  int64_t salesman = field::fld_num(order, so::salesman_link, 1);
  if (!salesman && customer) salesman = field::fld_num(customer.get(), customer::salesman_link, 1);
  if (salesman) put_name(block, sm, db, salesman);
  if constexpr (!standard_build) {
    if (const int64_t day = header_of(order, so::ship_date)) {
      put_slot(block, sd, text::date_to_digits8(static_cast<uint16_t>(day)));
    }
    if (const int64_t day = header_of(order, so::cd_date)) {
      put_slot(block, dd, text::date_to_digits8(static_cast<uint16_t>(day)));
    }
  }
  const std::string price_code = from_customer(customer::price_code).substr(0, 5);
  if (!price_code.empty()) {
    std::snprintf(block.default_price_code, sizeof block.default_price_code, "%s",
                  price_code.c_str());
  }
  // Rates that named no authority leave the defaults' tax account.
  if (block.tax_account_source == tax_rates_unset) {
    block.tax_account_source = 0;
    put_header_account(block, tc, block.default_tax_account);
  }
}

// NM takes the order's customer, and the customer handler runs for it as if the number had been
// typed there: the name line, the customer's tax rate, terms and accounts come as they would. ZR's
// typing and the cursor's moves stay as they were.
void take_order_customer(PWS& task, work_block& block, int db, int64_t owner) {
  const std::string number = record_number(db, owner);
  put_name(block, nm, db, owner);
  char typed[sizeof task.input_text];
  std::memcpy(typed, task.input_text, sizeof typed);
  const bool going = has_flag(task, goto_prompt);
  const uint16_t exit = task.exit_code;
  set_input(task, number);
  task.exit_code = entered_exit;
  run_name_at_nm(task, block);
  std::memcpy(task.input_text, typed, sizeof typed);
  task.exit_code = exit;
  assign_flag(task, goto_prompt, going);
  if (screen_link(block, nm) != owner) {
    // The handler did not take it (a name of another role): the order's customer stays named.
    put_name(block, nm, db, owner);
    const unique_buf name(record::rcred(db, owner));
    if (name) put_slot(block, name_line, sales::name_line_text(name.get()));
  }
}

void finish(PWS& task) {
  if constexpr (!standard_build) clear_flag(task, order_mark);
  set_flag(task, order_pulled);
}

void refuse(PWS& task, const work_block& block, std::string_view message) {
  error::msg_show(refusal_flags, message);
  put_slot_link(block, zr, 0, task.cur_line ? task.cur_line : 1);
  finish(task);
}

}  // namespace

void order() {
  PWS* const found = find_pws();
  work_block* const found_block = found ? block_of(*found) : nullptr;
  if (!found_block) return;
  PWS& task = *found;
  work_block& block = *found_block;
  const int db = task.dataset;
  if (task.exit_code == skip_exit_a || task.exit_code == skip_exit_b) return;
  // Orders are pulled only where the installation handles serials, lots and locations; elsewhere
  // ZR is a plain text.
  if (!gbl().install_options.has(serial_lot_location)) return;
  // The look-up key at ZR asks for the list.
  if (task.exit_code == search_exit && task.last_key == search_mark) {
    task.exit_code = entered_exit;
    const size_t length = std::strlen(task.input_text);
    if (length + 1 < sizeof task.input_text) {
      task.input_text[length] = search_mark;
      task.input_text[length + 1] = '\0';
    }
  }
  std::string typed = task.input_text;
  if (text::text_trim(typed).empty()) {
    put_slot_link(block, zr, 0);
    return finish(task);
  }
  pull_mode mode = pull_mode::both;
  const std::string upper = text::text_upper(typed);
  if (const size_t at = upper.find("/O"); at != std::string::npos) {
    mode = pull_mode::orders;
    typed.resize(at);
  } else if (const size_t q = upper.find("/Q"); q != std::string::npos) {
    mode = pull_mode::quotes;
    typed.resize(q);
  }
  if (const std::string_view trimmed = text::text_trim(typed);
      !trimmed.empty() && trimmed.back() == search_mark) {
    const std::optional<std::string> chosen = pick_order(task, block, db, mode);
    if (!chosen) return finish(task);
    typed = *chosen;
  }
  const dma address = find_order(db, typed, mode);
  if (!address)
    return refuse(task, block, mode == pull_mode::quotes ? "Quote not found" : "Order not found");
  const unique_buf order(record::rcredf(db, address, record::dadfil(db, so::file_name)));
  if (!order) return refuse(task, block, "Order not found");
  const bool quote = is_quote(order.get());

  const int64_t owner = field::fld_num(order.get(), so::name_link, 1);
  const int64_t shown_customer = screen_link(block, nm);
  bool used_anyway = false;
  if (shown_customer || !owner) {
    if (shown_customer != owner) {
      if (quote && owner &&
          error::msg_ask(ask_flags, "Quote does not belong to customer. Use anyway", 0, 0)) {
        used_anyway = true;
      } else {
        return refuse(task, block, "Order does not belong to customer");
      }
    }
  } else {
    take_order_customer(task, block, db, owner);
  }

  const uint16_t status = static_cast<uint16_t>(header_of(order.get(), so::status));
  if (status & so::status_bit::closed) {
    error::msg_show(notice_flags, quote ? "This quote has been completed"
                                        : "This sales order has been completed");
    keyentry::flush_keys();
  }
  if (quote && has_expired(block, order.get())) {
    error::msg_show(notice_flags, "This quote has expired");
    keyentry::flush_keys();
  }

  pull_header(task, block, db, order.get());
  if (!has_lines(block)) pull_lines(task, block, db, order.get());
  if (field::fld_num(order.get(), so::account, 1)) {
    account_value receivable{};
    receivable.main = field::fld_num(order.get(), so::account, 1);
    receivable.levels[0] = field::fld_num(order.get(), so::account, 2);
    put_account(block, tn, receivable, shown_account(receivable));
  }
  check_credit_limit(db, 0);
  if (const std::string po_text = field::fld_text(order.get(), so::customer_po, 1);
      !po_text.empty()) {
    put_slot(block, po, po_text);
  }
  if (const std::string by = field::fld_text(order.get(), so::ordered_by, 1); !by.empty()) {
    put_slot(block, ob, by);
  }
  if (field::fld_text(order.get(), so::cycle_code, 1).empty()) {
    if (const int64_t day = header_of(order.get(), so::date)) {
      put_slot(block, od, text::date_to_digits8(static_cast<uint16_t>(day)));
    }
  }
  if (const std::string t1_text = field::fld_text(order.get(), so::tn, 1); !t1_text.empty()) {
    put_slot(block, t1, t1_text);
  }
  if (used_anyway) {
    put_slot(block, zr, "");
    put_slot_link(block, zr, 0);
  } else {
    put_slot(block, zr, field::fld_text(order.get(), so::number, 1));
    put_slot_link(block, zr, address);
  }
  block.standing_order_mark = status & so::status_bit::every;
  finish(task);
}

}  // namespace invoicing
