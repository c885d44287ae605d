// `order`: the purchase order received against (PO). "*" lists the vendor's open orders; a typed
// number is looked up. The order brings its vendor, reference, contact, payable account, ship via
// and orderer, and into an invoice without lines its open lines with their accounts.
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/little_endian.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/inventory_fields.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "purchasing/lines.h"
#include "purchasing/purchasing.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/document_browse.h"
#include "sales/money.h"

namespace purchasing {
namespace {

namespace recs = purchasing_records;
namespace po_rec = purchasing_records::purchase_order;

constexpr uint16_t exit_enter_key = 13, exit_back = 3, exit_up = 5;
constexpr uint32_t notice = 0x2000000;
constexpr uint32_t serial_entry = 0x40000;  // of `install_options`
constexpr uint32_t aux_required = 0x400;    // of the item's flags
constexpr size_t key_text_length = 20;

constexpr sales::pick_column order_columns[] = {
    {"Invoice", 90, sales::text_column},
    {"Date", 60, sales::date_column},
    {"Description", 240, sales::text_column},
};

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }
index_handle order_index(int db, int number) {
  return gbl().file_tables[db].of(file_kind::purchase_order).index(number);
}

// The day is narrowed to 16 bits before conversion. Eight digits such as "12345678" come out as
// "12/34/5678"; a text of another length is returned unchanged.
std::string listed_date(int64_t day) {
  const std::string digits = text::date_to_digits8(static_cast<uint16_t>(day));
  if (digits.size() != 8) return digits;
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(4));
}

// The vendor's orders that are not complete, listed for the clerk's choice; 0 for none.
dma pick_order(PWS& task, const work_block& block, int db) {
  const dma vendor = link_at(block, nm);
  const index_handle index = order_index(db, po_rec::vendor_index);
  bool opened = false;
  pick_list_definition* list = nullptr;
  // Without the index or a vendor no list is begun, and control falls through to the message below
  // with list still null.
  if (index && vendor) {
    list = &sales::begin_pick_rows(task, order_columns);
    keyentry::interrupt_arm();
    index_key key{};
    // The key starts with the vendor in its first eight bytes and zeros behind, so the walk begins
    // at the front of this vendor's entries. Step 0 is used for the first read and 1 for each one
    // after it.
    store_le<int64_t>(key.data(), vendor);
    for (int step = 0;; step = 1) {
      const dma address = record::ixstep(db, index, key, step);
      // The key is compared again after each step: another vendor in it means this vendor's
      // entries are used up.
      if (!address || load_le<int64_t>(key.data()) != vendor) break;
      if (sales::pick_closed_early(*list) || keyentry::interrupt_requested()) break;
      const unique_buf order(record::rcredf(db, address, file_of(db, file_kind::purchase_order)));
      // An order that can't be read is passed over and does not end the list.
      if (!order) continue;
      if (field::fld_num(order.get(), po_rec::status.field, po_rec::status.width) &
          po_rec::status_bit::complete)
        continue;
      const std::vector<std::string> row{
          field::fld_text(order.get(), po_rec::number, 1),
          listed_date(field::fld_num(order.get(), po_rec::date.field, po_rec::date.width)),
          field::fld_text(order.get(), po_rec::description, 1)};
      sales::post_pick_row(*list, opened, address, row);
    }
  }
  // opened is handed to post_pick_row and changed nowhere else, so if it is still false no row was
  // posted. This return also keeps the null list from being dereferenced below.
  if (!opened) {
    error::msg_show(refusal_flags, "Vendor has no open orders");
    set_flag(task, goto_prompt);
    put_text(block, po, "");
    return 0;
  }
  return sales::end_pick_rows(*list, true);
}

// Looks for exactly the typed number, cut to key_text_length characters. The result 0 also stands
// for a missing index, and order() reports both as not found.
dma find_order(int db, std::string_view typed) {
  const index_handle index = order_index(db, po_rec::number_index);
  if (!index) return 0;
  index_key key{};
  text::put_key_text(key.data(), descriptor_of(index).key_segments()[0],
                     typed.substr(0, key_text_length));
  return record::ixexac(db, index, key);
}

// Gives an empty string when there is no link or the record can't be read, so callers need no
// check of their own.
std::string name_id(int db, dma link) {
  const unique_buf name(link ? record::rcredf(db, link, file_of(db, file_kind::name)) : nullptr);
  return name ? field::fld_text(name.get(), recs::name::id, 1) : std::string();
}

// The order line's account: the account and its first centre (two occurrences of number 3 per
// line), the further levels (numbers 10 to 12) and the job (number 6).
account_value line_account_of(buf_block* order, int line) {
  account_value value{};
  value.main = field::fld_num(order, po_rec::line_account, 2 * line - 1);
  value.levels[0] = field::fld_num(order, po_rec::line_account, 2 * line);
  value.levels[1] = field::fld_num(order, po_rec::line_level_2, line);
  value.levels[2] = field::fld_num(order, po_rec::line_level_3, line);
  value.levels[3] = field::fld_num(order, po_rec::line_level_4, line);
  value.job = field::fld_num(order, po_rec::job_links, line);
  return value;
}

// Unlike the lines, the header keeps everything in one field: the account in occurrence 1,
// levels[0] in 2 and so on, with the job right after the last level. An order without a header
// account gives main 0, which take_order tests.
account_value header_account_of(buf_block* order) {
  account_value value{};
  value.main = field::fld_num(order, po_rec::account, 1);
  for (size_t level = 0; level < account_levels; ++level) {
    value.levels[level] = field::fld_num(order, po_rec::account, 2 + static_cast<int>(level));
  }
  value.job = field::fld_num(order, po_rec::account, 2 + static_cast<int>(account_levels));
  return value;
}

std::string aux_number(int db, dma link) {
  const unique_buf aux(link ? record::rcredf(db, link, file_of(db, file_kind::inventory_aux))
                            : nullptr);
  return aux ? field::fld_text(aux.get(), recs::inventory_aux::number, 1) : std::string();
}

// Decides where take_lines stops. Blanks count as empty, and one filled field of the three is
// enough.
bool order_line_present(buf_block* order, int line) {
  for (const int field : {po_rec::qty_open, po_rec::unit_price, po_rec::description}) {
    if (!text::text_trim(field::fld_text(order, field, line)).empty()) return true;
  }
  return false;
}

// The order's open lines as the invoice's lines; the first 500.
void take_lines(PWS& task, work_block& block, int db, buf_block* order) {
  int line = 0;
  // n counts the order's lines and line the invoice's; they drift apart as soon as an order line
  // is skipped.
  for (int n = 1; order_line_present(order, n); ++n) {
    const std::string open(text::text_trim(field::fld_text(order, po_rec::qty_open, n)));
    const std::string description = field::fld_text(order, po_rec::description, n);
    const std::optional<int64_t> quantity = sales::quantity_of(open, 0);
    // Only a quantity that reads as 0 can cause a skip; an empty or unreadable one does not. With
    // block.zero_lines set, a zero line is still taken if it has a description.
    if (!open.empty() && quantity && *quantity == 0 &&
        (!block.zero_lines || text::text_trim(description).empty()))
      continue;
    // Checked before the count goes up, so the lines already taken stay on the invoice and the
    // rest of the order is left out.
    if (line >= last_line) {
      error::msg_show(refusal_flags, too_many_lines);
      break;
    }
    ++line;
    const std::string price(text::text_trim(field::fld_text(order, po_rec::unit_price, n)));
    put_text(block, qo, open, line);
    put_text(block, qr, open, line);
    put_text(block, ds, description, line);
    put_text(block, up, price, line);
    int64_t amount = 0;
    // An empty open quantity is charged as one unit, while text that is no number counts as 0 and
    // gives an amount of 0.
    const int64_t counted = open.empty() ? one : quantity.value_or(0);
    // The amount is price times quantity divided by price_scale. If the result does not fit, the
    // clerk gets a message and the line is kept with amount 0.
    if (!basecore::int64_muldiv(sales::whole_of(price).value_or(0), counted, price_scale, amount)) {
      error::msg_show(range_flags, out_of_range);
      amount = 0;
    }
    put_text(block, am, whole_text(amount), line);

    const dma item_link = field::fld_num(order, po_rec::item_links, n);
    const unique_buf item(
        item_link ? record::rcredf(db, item_link, file_of(db, file_kind::inventory)) : nullptr);
    std::string item_text = item ? field::fld_text(item.get(), recs::inventory::number, 1) : "";
    const dma auxes[] = {field::fld_num(order, po_rec::serial_links, n),
                         field::fld_num(order, po_rec::lot_links, n),
                         field::fld_num(order, po_rec::location_links, n)};
    // Each linked part is appended after a dot, in the order serial, lot, location. Item "A100"
    // with only a lot "L7" becomes "A100.L7".
    for (const dma aux : auxes) {
      if (aux) item_text += "." + aux_number(db, aux);
    }
    put_text(block, in, item_text, line);
    // The links go into the item prompt and the three prompts numbered right after it, in the
    // order of auxes. Zero links are written too, so no link of an earlier entry on this line
    // survives.
    if (has_prompt(block, in)) {
      field::fld_put_num(0, prompt_of(block, in), line, item_link);
      for (int k = 0; k < 3; ++k)
        field::fld_put_num(0, prompt_of(block, in) + 1 + k, line, auxes[k]);
    }
    account_value account = line_account_of(order, n);
    char text[account_text_size * 2];
    get::dspaccount(&account, text, sizeof text);
    put_line_account(block, ac, line, account, text);

    const auto item_flags =
        item ? static_cast<uint32_t>(field::fld_num(item.get(), recs::inventory::flags.field,
                                                    recs::inventory::flags.width))
             : 0u;
    // Asks for a serial only if the option is installed, the item requires one and the order line
    // names none.
    if (gbl().install_options.has(serial_entry) && (item_flags & aux_required) && !auxes[0]) {
      // serial_entry_for_line gets no line argument, so the current line is set first.
      task.cur_line = static_cast<uint16_t>(line);
      serial_entry_for_line(task, block);
      // The count is read again from the screen, because the entry may have changed the number of
      // lines; the next order line goes in behind them.
      line = lines_on_screen(block);
    }
  }
}

// Fills the invoice from the order at this address. The vendor check comes before the copying, so
// a refused order leaves the invoice's other fields as they were. The order's buffer is held until
// the function returns, and the helpers only borrow it.
void take_order(PWS& task, work_block& block, int db, dma address) {
  const unique_buf order(record::rcredf(db, address, file_of(db, file_kind::purchase_order)));
  if (!order) {
    error::msg_show(notice, "Order not found");
    return;
  }
  const dma screen_vendor = link_at(block, nm);
  const dma order_vendor = field::fld_num(order.get(), po_rec::name_link, 1);
  // With vendor 5 on the screen, an order of vendor 7 or of no vendor is refused. With no vendor
  // on the screen, an order of vendor 7 is accepted and brings its vendor along.
  if ((screen_vendor || !order_vendor) && order_vendor != screen_vendor) {
    error::msg_show(notice, "Order does not belong to vendor");
    put_link(block, po, 0);
    return;
  }
  if (!screen_vendor) {
    const unique_buf name(record::rcredf(db, order_vendor, file_of(db, file_kind::name)));
    if (name) {
      put_text(block, nm, field::fld_text(name.get(), recs::name::id, 1));
      put_link(block, nm, order_vendor);
      put_text(block, name_line, name_and_address(name.get()));
      block.is_vendor = field::fld_num(name.get(), recs::name::vendor_link, 1) ? 1 : 0;
    }
    block.name_error = 0;
  }

  put_text(block, oo, field::fld_text(order.get(), po_rec::reference, 1));
  // The order's own contact comes first. Without one, the way leads from the vendor's name record
  // to its vendor record and the link there; if a step is missing, contact is 0 and the invoice's
  // field stays untouched.
  dma contact = field::fld_num(order.get(), po_rec::st_link, 1);
  if (!contact) {
    const unique_buf name(record::rcredf(db, order_vendor, file_of(db, file_kind::name)));
    const dma vendor_link = name ? field::fld_num(name.get(), recs::name::vendor_link, 1) : 0;
    const unique_buf vendor(
        vendor_link ? record::rcredf(db, vendor_link, file_of(db, file_kind::vendor)) : nullptr);
    contact = vendor ? field::fld_num(vendor.get(), recs::vendor::link4, 1) : 0;
  }
  if (contact) {
    put_text(block, st, name_id(db, contact));
    put_link(block, st, contact);
  }

  if (text::text_trim(text_at(block, qo, 1)).empty() && lines_on_screen(block) == 0) {
    take_lines(task, block, db, order.get());
    std::string terms = field::fld_text(order.get(), po_rec::terms, 1);
    // Terms written out on the order win; the terms code is used only if that text is blank.
    if (text::text_trim(terms).empty()) {
      terms = acctutil::terms_text(static_cast<uint32_t>(
          field::fld_num(order.get(), po_rec::terms_code.field, po_rec::terms_code.width)));
    }
    // Must run before the next line, which shows the text from the block filled here.
    acctutil::parse_terms(acctutil::terms_mode::from_text, terms, block.document.terms_block);
    put_text(block, tr, text::text_upper(block.document.terms_block.text));
  }

  // Comes after the terms, so that the block already holds those of the order. It also runs when
  // no lines were taken.
  fill_due_date(block, text_at(block, dt));
  // An order without a header account leaves the payable account that the vendor gave.
  if (account_value payable = header_account_of(order.get()); payable.main) {
    account_text taken{};
    taken.value = payable;
    get::dspaccount(&taken.value, taken.text, account_text_size);
    // The account goes both to the screen and into the block, so that the two agree.
    put_account(block, tn, taken);
    block.payable_account = taken;
  }
  // Replaces what was typed, or the "*", with the order's own number, and the link ties the
  // invoice to the record.
  put_text(block, po, field::fld_text(order.get(), po_rec::number, 1));
  put_link(block, po, address);
  put_text(block, sv, field::fld_text(order.get(), po_rec::ship_via, 1));
  put_text(block, ob, field::fld_text(order.get(), po_rec::ordered_by, 1));
  // Comes last, when the line amounts and terms are in place.
  compute_paid_amount(task, db);
}

}  // namespace

// Handles the clerk's exit from the order field: it settles what was asked for, finds the order's
// address by list or by number, and hands it to take_order. Without a task or its work block it
// does nothing.
void order() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const int db = task.dataset;
  std::string typed(text::text_trim(task.input_text));
  // Enter with the lookup key acts as if "*" had been typed, whatever is in the field.
  if (task.exit_code == exit_enter_key && task.last_key == lookup_key) typed = "*";
  // Tested before the empty case, so moving up or back out of an empty field does not clear the
  // link.
  if (task.exit_code == exit_up || task.exit_code == exit_back) return;
  if (typed.empty()) {
    put_link(block, po, 0);
    return;
  }
  dma address = 0;
  if (typed == "*") {
    address = pick_order(task, block, db);
    // No message is needed here: pick_order has shown its own if there was nothing to list, and
    // otherwise no order was chosen.
    if (!address) return;
  } else {
    address = find_order(db, typed);
    if (!address) {
      error::msg_show(notice, "Order not found");
      return;
    }
  }
  take_order(task, block, db, address);
}

}  // namespace purchasing
