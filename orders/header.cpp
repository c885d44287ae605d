// The header of the sales-order screen: the order number (ZR) and its proposed number, the date,
// the customer and the other name prompts, the accounts, the terms and the repeat interval.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "get/account_value.h"
#include "get/ledger_lookup.h"
#include "get/name_lookup.h"
#include "orders/handlers.h"
#include "orders/order.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/wait.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/os/clock.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "platform/taxrates/taxrates.h"
#include "platform/userprefs/userprefs.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/document_flags.h"
#include "sales/header_handlers.h"
#include "screen/prompt/prompt_api.h"

namespace orders {
namespace {

constexpr size_t typed_limit = 259, name_line_limit = 99;
constexpr size_t price_code_limit = 9, location_limit = 19, mask_limit = 19, tax_code_limit = 9;
constexpr uint32_t customer_lookup_flags = 0x2002, other_lookup_flags = 0x2000;
constexpr uint32_t ta_lookup_flags = 16, ac_lookup_flags = 0x2000;
constexpr uint32_t warning_flags = 0x44, notice_flags = 0x1000044, hold_question_flags = 0x1000420;
constexpr uint32_t ar_notice_flags = 0x800;
constexpr uint32_t show_at_once = 0x2000;
constexpr uint16_t ar_account_bit = 0x200;
constexpr int gl_flags_value = -20, gl_flags_width = 2;
constexpr uint32_t ar_pause_ms = 200;
constexpr uint16_t exit_move = 14, exit_back = 3, exit_pick_list = 11;

constexpr char other_salesman[] = "This order belongs to another\rsalesman. You may not view it.";
constexpr char no_charge_text[] = "Customer may not charge on account.\nThis will be a CASH sale.";
constexpr char hold_refused[] =
    "Customer has a hold on all activity.\nYou are not authorized to proceed.";
constexpr char hold_question[] =
    "?Customer has a hold on all activity.\376Are you authorized to proceed?";
constexpr char not_a_customer[] = "Name must be a customer";
constexpr char not_receivable[] =
    "That account is not an A/R account.\nAn Account Receivable should be used.";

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

uint32_t wall_seconds() { return static_cast<uint32_t>(os::utc_now().time_since_epoch().count()); }

void apply_tax(work_block& block, int db, dma ship_to) {
  std::string work;
  block.tax_rate = taxrates::get_tax_rate(
      db, slot_link(block, nm), ship_to, text::text_to_date(slot_text(block, dt)), work,
      block.tax_flag, block.tax_code, tax_code_limit + 1, nullptr);
  block.taxable_flag = block.tax_flag ? 'N' : 'Y';
}

void put_name(const work_block& block, slot s, int db, dma link) {
  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  const unique_buf name(link ? record::rcredf(db, link, names) : nullptr);
  if (!name) return;
  put_slot(block, s, field::fld_text(name.get(), get::name_field::id, 1));
  put_slot_link(block, s, link);
}

account_text customer_line_account(buf_block* customer) {
  account_text account{};
  account_value& value = account.value;
  value.main = field::fld_num(customer, customer::account_a, 1);
  if (value.main) {
    for (size_t level = 0; level < account_levels; ++level) {
      const dma link = field::fld_num(customer, customer::account_a, 2 + static_cast<int>(level));
      if (!link) break;
      value.levels[level] = link;
    }
    value.job = field::fld_num(customer, customer::account_a, 2 + account_levels);
  } else {
    value.levels[0] = field::fld_num(customer, customer::account_a, 2);
  }
  get::dspaccount(&value, account.text, static_cast<int>(account_text_size));
  return account;
}

// What an accepted customer brings to a new order.
void take_customer(PWS& task, work_block& block, int db, buf_block* customer) {
  block.customer_line_account = customer_line_account(customer);
  copy_text(block.price_code, sizeof block.price_code,
            field::fld_text(customer, customer::price_code, 1).substr(0, price_code_limit));
  block.customer_balance = field::fld_num(customer, customer::balance, customer::balance_width);
  block.credit_limit =
      basecore::text_to_int64(field::fld_text(customer, customer::credit_limit, 1));
  const int64_t discount =
      basecore::text_to_int64(field::fld_text(customer, customer::discount_pct, 1));
  block.discount_factor = discount ? rate_one - discount : 0;
  block.customer_location = field::fld_num(customer, customer::default_location, 1);
  block.customer_location_number[0] = 0;
  if (const unique_buf location(block.customer_location ? record::rcred(db, block.customer_location)
                                                        : nullptr);
      location) {
    copy_text(block.customer_location_number, sizeof block.customer_location_number,
              field::fld_text(location.get(), 1, 1).substr(0, location_limit));
  }

  const dma ship_to = field::fld_num(customer, customer::ship_to_links, 1);
  if (ship_to) {
    put_name(block, st, db, ship_to);
  } else if (has_flag(task, data_changed)) {
    put_slot(block, st, "");
    put_slot_link(block, st, 0);
  }
  apply_tax(block, db, ship_to);
  put_name(block, sm, db, field::fld_num(customer, customer::salesman_link, 1));
  // A customer without a ship-via of its own leaves the default standing.
  if (const std::string via = field::fld_text(customer, customer::ship_via, 1); !via.empty()) {
    put_slot(block, sv, via);
  }
  copy_text(block.account_mask, sizeof block.account_mask,
            field::fld_text(customer, customer::account_mask, 1).substr(0, mask_limit));

  block.customer_ar_account = {};
  if (const dma receivable = field::fld_num(customer, customer::account_c, 1)) {
    block.customer_ar_account.value.main = receivable;
    block.customer_ar_account.value.levels[0] =
        field::fld_num(customer, customer::account_c_centre, 2);
    get::dspaccount(&block.customer_ar_account.value, block.customer_ar_account.text,
                    static_cast<int>(account_text_size));
  }
  const account_text& chosen =
      block.customer_ar_account.value.main ? block.customer_ar_account : block.default_ar_account;
  if (chosen.value.main != slot_link(block, ta)) {
    block.ar_account = chosen;
    put_account(block, ta, block.ar_account);
  }
}

enum class verdict { accepted, refused };

// The customer's flags: no charge makes it a cash sale; a hold stops the user without the right,
// and asks the one with it. The terms of an accepted customer.
verdict judge_customer(PWS& task, work_block& block, buf_block* customer, std::string& terms) {
  const auto flags =
      static_cast<uint16_t>(field::fld_num(customer, customer::flags, customer::flags_width));
  if (flags & customer::flag::no_charge) {
    error::msg_show(notice_flags, no_charge_text);
    terms = "CASH";
    return verdict::accepted;
  }
  block.requires_po = flags & customer::flag::po_required;
  if (flags & customer::flag::hold) {
    bool allowed = false;
    {
      const flag_scope rights(task, sales::rights_query);
      allowed = userprefs::user_right(rights_group, rights_program, right::change);
    }
    if (!allowed) {
      error::msg_show(notice_flags, hold_refused);
      return verdict::refused;
    }
    if (!error::msg_ask(hold_question_flags, hold_question, 0, 0)) return verdict::refused;
  }
  terms = field::fld_text(customer, customer::terms, 1);
  if (terms.empty()) {
    terms = acctutil::terms_text(static_cast<uint32_t>(
        field::fld_num(customer, customer::terms_code, customer::terms_code_width)));
  }
  return verdict::accepted;
}

void refuse_name(PWS& task, work_block& block) {
  if (task.exit_code == exit_back || task.exit_code == exit_move) {
    clear_flag(task, goto_prompt);
  } else if (task.input_text[0]) {
    set_flag(task, goto_prompt);
    error::msg_show(warning_flags, not_a_customer);
  }
  block.name_error = 1;
  block.taxable_flag = 'Y';
}

void customer_name(PWS& task, work_block& block, int db) {
  block.name_error = 0;
  const dma link = get::getnam(customer_lookup_flags, get::name_type::customer);
  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  const unique_buf name(link && !gbl().lookup_result.has(lookup_wrong_role)
                            ? record::rcredf(db, link, names)
                            : nullptr);
  const auto refused = [&] {
    refuse_name(task, block);
    put_slot_link(block, nm, link);
  };
  if (!name) {
    block.customer_line_account = {};
    refused();
    return;
  }
  clear_flag(task, goto_prompt);
  put_slot(block, name_line, sales::name_line_text(name.get()).substr(0, name_line_limit));
  sales::fill_ship_to_choices(task, name.get(), db,
                              has_prompt(block, st) ? prompt_of(block, st) : 0, true);
  if (block.document.loaded_address) {
    put_slot_link(block, nm, link);
    return;
  }
  const int customers = gbl().file_tables[db].of(file_kind::customer).file_number;
  const dma customer_link = field::fld_num(name.get(), get::name_field::customer_link, 1);
  const unique_buf customer(customer_link ? record::rcredf(db, customer_link, customers) : nullptr);
  if (!customer) {
    refused();
    return;
  }
  std::string terms;
  if (judge_customer(task, block, customer.get(), terms) == verdict::refused) {
    // The refused customer stays named, in error: filing says so.
    set_flag(task, goto_prompt);
    block.name_error = 1;
    block.taxable_flag = 'Y';
    put_slot_link(block, nm, link);
    return;
  }
  put_slot(block, tr, terms);
  // The link first: the tax rate of the ship-to is looked up for this customer.
  put_slot_link(block, nm, link);
  take_customer(task, block, db, customer.get());
}

}  // namespace

dma find_order_number(PWS&, work_block& block, int db, std::string_view typed_text) {
  const std::string typed = text::text_upper(typed_text);
  const unique_buf index = order_index(db);
  if (!index || typed.empty()) return 0;
  const std::span<const key_segment> segments = descriptor_of(index.get()).key_segments();
  if (segments.empty()) return 0;
  index_key& key = block.document.search_key;
  key.fill(0);
  text::put_key_text(key.data(), segments[0], typed);
  index_key wanted{};
  text::put_key_text(wanted.data(), segments[0], typed);
  const dma found = record::ixbest(db, index.get(), key);
  const bool same =
      std::equal(wanted.begin(), wanted.begin() + sales_order::number_key_text, key.begin());
  return found && same ? found : 0;
}

void order() {
  const auto [task, block] = context();
  if (!block) return;
  sales::document_state& document = block->document;
  if (!task->input_text[0]) {
    document.typed_new_number = 0;
    return;
  }
  const std::string typed(
      text::text_trim(std::string_view(task->input_text).substr(0, typed_limit)));
  const int db = task->dataset;
  const dma found = find_order_number(*task, *block, db, typed);
  if (!found || found == document.loaded_address) {
    document.typed_new_number = 1;
    return;
  }
  if (block->lsv_on) {
    // The salesman rule is asked before anything of the order reaches the screen.
    const unique_buf stored(record::rcredf(db, found, order_file(db)));
    const dma salesman = stored ? field::fld_num(stored.get(), sales_order::salesman_link, 1) : 0;
    if (!sales::salesman_may_view(db, salesman, gbl().station.user_name)) {
      error::msg_show(warning_flags, other_salesman);
      clear();
      return;
    }
  }
  if (!may_replace_order(*task, *block)) {
    // The changed order stays, under its own number.
    if (document.loaded_record) {
      put_slot(*block, zr, field::fld_text(document.loaded_record, sales_order::number, 1));
    }
    return;
  }
  show_stored_order(*task, *block, db, found);
}

void update_zr_no() {
  const auto [task, block] = context();
  if (!block || !has_prompt(*block, zr)) return;
  const std::string number =
      sales::refresh_number(*task, block->document, order_module(), prompt_of(*block, zr),
                            slot_text(*block, zr), wall_seconds());
  if (number.empty()) return;
  put_slot(*block, zr, number);
  show_slot(*task, *block, zr, show_at_once);
}

void date() {
  const auto [task, block] = context();
  if (block) sales::document_date(*task, block->doc_date_text, sizeof block->doc_date_text);
}

void name() {
  const auto [task, block] = context();
  if (!block) return;
  const int db = task->dataset;
  block->requires_po = 0;
  if (task->cur_prompt == prompt_of(*block, nm)) {
    customer_name(*task, *block, db);
    return;
  }
  // SM, ST and the other name prompts leave the customer's verdict as it stands.
  const dma chosen = get::getnam(other_lookup_flags, get::name_type::any);
  field::fld_put_num(0, task->cur_prompt, task->cur_line, chosen);
  clear_flag(*task, goto_prompt);
  if (has_prompt(*block, st) && task->cur_prompt == prompt_of(*block, st)) {
    apply_tax(*block, db, chosen);
  }
}

void account() {
  const auto [task, block] = context();
  if (!block) return;
  if (task->exit_code == exit_pick_list) {
    quantity();
    return;
  }
  block->account_error = 0;
  const bool at_ta = task->cur_prompt == prompt_of(*block, ta);
  account_text typed{};
  if (task->input_text[0] || task->exit_code < 2) {
    get::getgl(at_ta ? ta_lookup_flags : ac_lookup_flags, &typed.value);
  }
  const int db = task->dataset;
  if (at_ta && !typed.value.main) {
    set_flag(*task, goto_prompt);
    put_account(*block, ta, typed);
    return;
  }
  if (at_ta) {
    basecore::delay_ms(ar_pause_ms);
    const int ledger = gbl().file_tables[db].of(file_kind::ledger).file_number;
    const unique_buf gl(record::rcredf(db, typed.value.main, ledger));
    if (!gl || !(field::fld_num(gl.get(), gl_flags_value, gl_flags_width) & ar_account_bit)) {
      error::msg_show(ar_notice_flags, not_receivable);
      keyentry::flush_keys();
    }
  }
  if (gbl().lookup_result.has(lookup_failed)) {
    block->account_error = 1;
    block->account_error_prompt = task->cur_prompt;
    set_flag(*task, goto_prompt);
    return;
  }
  get::dspaccount(&typed.value, typed.text, static_cast<int>(account_text_size));
  if (at_ta) {
    block->default_ar_account = typed;
    block->ar_account = typed;
  } else {
    block->default_line_account = typed;
  }
  const uint16_t first = task->cur_prompt;
  field::fld_put_num(0, first, task->cur_line, typed.value.main);
  for (size_t level = 0; level < account_levels; ++level) {
    field::fld_put_num(0, first + 1 + level, task->cur_line, typed.value.levels[level]);
  }
  field::fld_put_num(0, first + 1 + account_levels, task->cur_line, typed.value.job);
}

void terms() {
  const auto [task, block] = context();
  if (!block) return;
  acctutil::terms_block& parsed = block->document.terms_block;
  acctutil::parse_terms(acctutil::terms_mode::from_text, slot_text(*block, tr), parsed);
  put_slot(*block, tr, text::text_upper(parsed.text));
  const dma shown = slot_link(*block, ta);
  const bool customer_has = block->customer_ar_account.value.main != 0;
  const account_text& chosen = customer_has && shown != block->customer_ar_account.value.main
                                   ? block->customer_ar_account
                                   : block->default_ar_account;
  if (!chosen.value.main) return;
  const account_text& put = customer_has ? block->customer_ar_account : block->default_ar_account;
  block->ar_account = put;
  put_account(*block, ta, put);
}

void interval() {
  const auto [task, block] = context();
  if (!block || !slot_text(*block, fr).starts_with('E')) return;
  const uint32_t status =
      acctutil::flags_from_text(slot_text(*block, fl)) | sales_order::status_bit::every;
  put_slot(*block, fl, acctutil::flags_to_text(static_cast<uint16_t>(status)));
}

}  // namespace orders
