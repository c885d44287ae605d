// The customer of the invoice (NM) and the prompts that the same handler serves (OO, SM, ST): the
// name resolved, the cash customer, holds, and what the customer brings to the header.
#include <cstdio>
#include <cstring>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "get/prepay_search.h"
#include "invoicing/build_options.h"
#include "invoicing/customer_parts.h"
#include "invoicing/handlers.h"
#include "invoicing/header.h"
#include "invoicing/invoice.h"
#include "invoicing/standard_settings.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/taxrates/taxrates.h"
#include "record/records.h"
#include "sales/defaults_fields.h"
#include "sales/cash_customer.h"
#include "sales/customer_header.h"
#include "screen/prompt/page_switch.h"

namespace invoicing {

namespace defaults_field = sales::defaults_field;

// Turns what is typed or scanned at the name prompts into the header of an invoice. `name` picks
// the path by prompt, key and exit code, and `take_name` reads the name and customer records and
// parts the point of sale from the invoice screen. `apply_customer` copies the customer's settings
// into the block and returns an outcome, by which `take_name` may lay a cash sale or cash terms
// over them. `after_customer` runs after these, because it reads the terms flags and the tax
// account state that they leave in the shared work block.
account_value six_links(buf_block* record, int field) {
  account_value value{};
  value.main = field::fld_num(record, field, 1);
  for (size_t level = 0; level < account_levels; ++level) {
    value.levels[level] = field::fld_num(record, field, 2 + static_cast<int>(level));
  }
  value.job = field::fld_num(record, field, 2 + static_cast<int>(account_levels));
  return value;
}

void make_text(account_text& account) {
  get::dspaccount(&account.value, account.text, static_cast<int>(account_text_size));
}

bool is_new(const work_block& block) { return block.document.loaded_address == 0; }

// The date and the ship-to are read from the screen (DT and ST), not passed in, so both prompts
// must be filled before the call. A caller that changes ST has to call again, as `apply_customer`
// does.
void apply_tax(PWS&, work_block& block, int db, dma name, bool lookup_mark) {
  std::string work;
  account_value authority{};
  const uint16_t day = text::text_to_date(slot_text(block, dt));
  block.tax_rate =
      taxrates::get_tax_rate(db, name, field::fld_num(0, prompt_of(block, st), 1), day, work,
                             block.tax_flag, block.tax_code, sizeof block.tax_code, &authority);
  // A rate stored in the block wins over the one looked up; 0 counts as no stored rate. XR shows
  // whichever stands.
  if (block.stored_rate) block.tax_rate = block.stored_rate;
  put_slot(block, xr, std::to_string(block.tax_rate));
  block.taxable_flag = block.tax_flag ? 'N' : 'Y';
  // `tax_account_source` is 1 while TC holds an authority's account, 2 when that account must be
  // replaced, and 0 once the default is back. A customer with an authority sets 1; if the next one
  // has none, it becomes 2 here, and `after_customer` puts the default account in TC and sets 0.
  if (lookup_mark && is_new(block) && authority.main) {
    block.tax_authority_account.value = authority;
    make_text(block.tax_authority_account);
    put_header_account(block, tc, block.tax_authority_account);
    block.tax_account_source = 1;
  } else if (block.tax_account_source == 1) {
    block.tax_account_source = 2;
  }
}

namespace {

constexpr uint16_t move_exit = 14;
constexpr uint16_t lookup_again_key = 315;
constexpr uint16_t list_key = '*';
constexpr task_flag direct_cash_lookup{&PWS::flag_word_1, 0x20};
constexpr uint32_t cash_lookup_flags = 0x20000;
constexpr uint32_t customer_lookup_flags = 0x2002;
constexpr uint32_t other_lookup_flags = 0x2000;
constexpr int cash_page = 3;
constexpr size_t price_code_limit = 9, mask_limit = 19, location_text_limit = 19;
constexpr int defaults_password = 44;
constexpr uint32_t password_question_flags = 0x100a02;
constexpr uint32_t authorised_question_flags = 0x1000420;
constexpr uint32_t cash_notice_flags = 0x1000004;
constexpr size_t nm_input_limit = 2049;  // NM's text given to the customer steps again
constexpr uint32_t adding_box_flags = 0x430;
constexpr char no_charge_text[] = "Customer may not charge on account.\nThis will be a CASH sale.";
constexpr char hold_password_question[] =
    "This customer has a hold on all activity!\376Enter supervisor password to proceed: ";
constexpr char hold_question[] =
    "This customer has a hold on all activity!\376Are you authorized to proceed";
constexpr char incorrect_password[] = " \376    Incorrect Password    \376 ";
constexpr char adding_cash[] = "Adding a CASH SALE name record...";

// The cash customer of the point of sale: found by the look-up, else found or made once.
dma cash_customer(PWS& task, work_block& block, int db) {
  set_input(task, cash_id);
  put_slot(block, by, "0");
  dma found = 0;
  {
    const flag_scope direct(task, direct_cash_lookup);
    found = get::getnam(cash_lookup_flags, get::name_type::any);
  }
  if (found) {
    const unique_buf name(record::rcred(db, found));
    if (name) return found;
  }
  const sales::cash_name cash = sales::find_or_add_cash_name(db);
  if (cash.made) error::msg_box(adding_box_flags, adding_cash, 0, 0);
  clear_flag(task, goto_prompt);
  return cash.address;
}

// Whether the user may go on with a customer on hold: the supervisor's password, read afresh, twice
// at most, or without one the answer to a question.
bool hold_authorised(int db) {
  const unique_buf defaults(record::rcone(db, defaults_record));
  // The stored form is a crypt(3) string, which may be longer than a typed password: it is never
  // cut, or no answer would match it.
  const std::string stored =
      defaults ? field::fld_text(defaults.get(), defaults_field::settings, defaults_password)
               : std::string();
  if (stored.empty()) return error::msg_ask(authorised_question_flags, hold_question, 0, 0);
  // A wrong first answer shows the note and asks again; a wrong second one returns false without a
  // note. An empty answer gives up at once, on either attempt.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::string answer =
        error::msg_input(password_question_flags, hold_password_question, 0, 0, "");
    if (answer.empty()) return false;
    if (acctutil::password_matches(answer, stored)) return true;
    if (attempt == 0) error::msg_note(incorrect_password, 0, 0);
  }
  return false;
}

// The terms text of the customer: its own, else that of its terms code, else the defaults'.
std::string customer_terms(int db, buf_block* customer) {
  std::string terms = field::fld_text(customer, customer::terms, 1);
  if (terms.empty()) {
    terms = acctutil::terms_text(static_cast<uint32_t>(
        field::fld_num(customer, customer::terms_code, customer::terms_code_width)));
  }
  if (terms.empty()) {
    const unique_buf defaults(record::rcone(db, defaults_record));
    if (defaults) {
      terms =
          field::fld_text(defaults.get(), defaults_field::settings, defaults_field::sales_terms);
    }
  }
  return terms;
}

// Text and link are written as a pair: a zero link, or one whose record cannot be read, empties
// both, so the slot does not keep the link of an earlier name.
void put_name_link(const work_block& block, slot s, int db, dma link) {
  const unique_buf name(link ? record::rcred(db, link) : nullptr);
  if (name) {
    put_slot(block, s, field::fld_text(name.get(), get::name_field::id, 1));
    put_slot_link(block, s, link);
  } else {
    put_slot(block, s, "");
    put_slot_link(block, s, 0);
  }
}

// A cash sale: CASH terms, no credit, no memo.
void cash_sale(work_block& block) {
  // The cash id serves as the terms text here. Parsing it also fills the terms block, whose flags
  // `after_customer` reads to choose the account.
  acctutil::parse_terms(acctutil::terms_mode::from_text, cash_id, block.document.terms_block);
  put_slot(block, tr, block.document.terms_block.text);
  block.credit_limit = 0;
  block.name_state = 1;
  block.credit_memo_mark = block.debit_memo_mark = 0;
  if (block.tax_account_source == 1) block.tax_account_source = 2;
}

// What follows every customer: the tax account put back, and the cash or receivable account.
void after_customer(work_block& block, bool lookup_mark) {
  if (block.tax_account_source == 2) {
    block.tax_account_source = 0;
    put_header_account(block, tc, block.default_tax_account);
  }
  const uint32_t flags = block.document.terms_block.flags;
  // Cash or card terms take the cash account on a stored invoice too. The receivable account goes
  // in only for a new invoice with the look-up mark, so a stored one keeps what it has.
  if (flags & (acctutil::terms_flag::cash | acctutil::terms_flag::card)) {
    put_cash_account(block);
  } else if (lookup_mark && is_new(block)) {
    const bool own = block.customer_ar_account.value.main != 0;
    const account_text& shown = own ? block.customer_ar_account : block.ar_account;
    put_header_account(block, tn, shown);
  }
}

// What `take_name` still has to do: for `done` the settings stand, for `gave_up` the invoice is
// cleared, for `cash` a full cash sale is laid over the settings, and for `cash_terms` the credit
// limit and memos go but the terms stay.
enum class outcome { done, gave_up, cash, cash_terms };

// The customer's settings on the invoice screen.
outcome apply_customer(PWS& task, work_block& block, int db, dma name, buf_block* customer,
                       bool lookup_mark) {
  acctutil::terms_block& terms = block.document.terms_block;
  acctutil::parse_terms(acctutil::terms_mode::from_text, customer_terms(db, customer), terms);
  put_slot(block, tr, text::text_upper(terms.text));

  const std::string price =
      field::fld_text(customer, customer::price_code, 1).substr(0, price_code_limit);
  if (!price.empty())
    std::snprintf(block.default_price_code, sizeof block.default_price_code, "%s", price.c_str());

  apply_tax(task, block, db, name, lookup_mark);

  block.customer_line_account.value = six_links(customer, customer::account_a);
  // A first level without a main link borrows the main of the default line account: links 0 and 7
  // with a default main of 42 become 42 and 7. With both 0, the account stays without a main.
  if (!block.customer_line_account.value.main && block.customer_line_account.value.levels[0]) {
    block.customer_line_account.value.main = block.default_line_account.value.main;
  }
  make_text(block.customer_line_account);

  // A stored invoice, or a name without the look-up mark, keeps the salesman, ship-to and ship-via
  // that the screen already has.
  if (lookup_mark && is_new(block)) {
    put_name_link(block, sm, db, field::fld_num(customer, customer::salesman_link, 1));
    const dma ship_to = field::fld_num(customer, customer::ship_to_links, 1);
    put_name_link(block, st, db, ship_to);
    // The first call read ST before this ship-to was in it, so the tax is worked out again for the
    // new one.
    if (ship_to) apply_tax(task, block, db, name, lookup_mark);
    const std::string via = field::fld_text(customer, customer::ship_via, 1);
    if (!via.empty()) put_slot(block, sv, via);
  }
  const bool cash_terms = terms.flags & acctutil::terms_flag::cash;
  block.customer_balance = field::fld_num(customer, customer::balance, customer::balance_width);
  block.credit_limit =
      cash_terms ? 0
                 : basecore::text_to_int64(field::fld_text(customer, customer::credit_limit, 1));
  block.customer_discount =
      basecore::text_to_int64(field::fld_text(customer, customer::discount_pct, 1));
  block.default_location = field::fld_num(customer, customer::default_location, 1);
  {
    const unique_buf location(block.default_location ? record::rcred(db, block.default_location)
                                                     : nullptr);
    const std::string number =
        location ? field::fld_text(location.get(), 1, 1).substr(0, location_text_limit)
                 : std::string();
    std::snprintf(block.default_location_text, sizeof block.default_location_text, "%s",
                  number.c_str());
  }

  const uint16_t flags =
      static_cast<uint16_t>(field::fld_num(customer, customer::flags, customer::flags_width));
  // This test comes first: a customer who may not charge returns here, so `po_required`, the hold
  // question, the account mask and the customer's own receivable account are passed over.
  if (flags & customer::flag::no_charge) {
    error::msg_show(build_flags(cash_notice_flags), no_charge_text);
    return outcome::cash;
  }
  if (flags & customer::flag::po_required) block.po_required = 1;
  // The hold question is asked only for a customer with the hold flag. A refusal leaves the
  // settings above in the block, so the caller has to clear the invoice.
  if ((flags & customer::flag::hold) && !hold_authorised(db)) return outcome::gave_up;

  const std::string mask =
      field::fld_text(customer, customer::account_mask, 1).substr(0, mask_limit);
  std::snprintf(block.account_mask, sizeof block.account_mask, "%s", mask.c_str());
  // Emptied before the test, so a customer without a receivable account does not inherit the one
  // of the customer before.
  block.customer_ar_account = {};
  if (const dma receivable = field::fld_num(customer, customer::account_c, 1)) {
    block.customer_ar_account.value.main = receivable;
    block.customer_ar_account.value.levels[0] =
        field::fld_num(customer, customer::account_c_centre, 2);
    make_text(block.customer_ar_account);
  }
  if (is_new(block) && cash_terms) return outcome::cash_terms;
  return outcome::done;
}

// The hold refused: the invoice of this build is cleared, whichever build runs.
void give_up_customer() { basecore::call_export(module_name, "clear", ""); }

// The name record in hand: the "#" line, the customer and what follows.
void take_name(PWS& task, work_block& block, int db, dma link, bool lookup_mark) {
  const unique_buf name(link ? record::rcred(db, link) : nullptr);
  // A name found in the wrong role is treated as one without a customer record: on the invoice
  // screen it becomes a cash sale, though its name line and link are still filled in.
  const bool wrong_role = gbl().lookup_result.has(lookup_wrong_role);
  const dma customer_link =
      name && !wrong_role ? field::fld_num(name.get(), get::name_field::customer_link, 1) : 0;
  const unique_buf customer(customer_link ? record::rcred(db, customer_link) : nullptr);
  if (block.pos_mode) {
    if (apply_pos_customer(task, block, db, link, name.get(), customer.get())) {
      after_customer(block, lookup_mark);
    }
    put_slot_link(block, nm, link);
    return;
  }
  if (name) {
    put_slot(block, name_line, sales::name_line_text(name.get()));
    sales::fill_ship_to_choices(task, name.get(), db,
                                has_prompt(block, st) ? prompt_of(block, st) : 0, true);
  }
  outcome result = outcome::cash;
  if (customer) result = apply_customer(task, block, db, link, customer.get(), lookup_mark);
  if (result == outcome::gave_up) {
    give_up_customer();
    return;
  }
  if (result == outcome::cash) cash_sale(block);
  if (result == outcome::cash_terms) {
    // A new invoice of a customer with cash terms: its terms stand, the memos go.
    block.name_state = 2;
    block.credit_limit = 0;
    block.credit_memo_mark = block.debit_memo_mark = 0;
    if (block.tax_account_source == 1) block.tax_account_source = 2;
  }
  after_customer(block, lookup_mark);
  put_slot_link(block, nm, link);
}

}  // namespace

// Tries the cases in a fixed order: a scan at NM, exits that change no customer, an empty entry at
// the point of sale, NM, OO, and last the other name prompts. Where the invoice screen wants the
// cash name, the cash id is written as the input and the NM steps run on it like on a typed name.
void name() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const int db = task.dataset;
  const bool at_nm = task.cur_prompt == prompt_of(*block, nm);

  // A scan at NM takes the cash name and moves on to the lines. `scan_pending` is set around the
  // inner call, which could otherwise take this branch again without end.
  if (at_nm && is_scan(task) && !block->scan_pending) {
    block->scan_pending = 1;
    set_input(task, cash_id);
    put_slot(*block, nm, cash_id);
    name();
    block->scan_pending = 0;
    to_first_empty_line(task, *block);
    return;
  }
  block->name_error_flag = 0;
  block->po_required = 0;
  // These exits leave the customer alone, apart from the two marks cleared above. With
  // `move_exit`, keys 312 to 314 return here, while 315 can go on to the look-up at NM.
  if ((task.exit_code == move_exit && task.last_key >= 312 && task.last_key <= 314) ||
      task.exit_code == 3 || task.exit_code == 8 || task.exit_code == 9) {
    return;
  }

  if (block->pos_mode && task.last_key != list_key && !task.input_text[0]) {
    const dma cash = cash_customer(task, *block, db);
    block->name_state = 0;
    take_name(task, *block, db, cash, true);
    return;
  }

  if (at_nm) {
    block->customer_line_account.value.main = 0;
    block->name_state = 0;
    const bool typed = task.input_text[0] != 0;
    // An empty input still looks up after Enter or key 315; any other way out of an empty NM falls
    // to the cash steps below.
    if (typed || task.exit_code == enter_exit ||
        (task.exit_code == move_exit && task.last_key == lookup_again_key)) {
      block->customer_ar_account = {};
      const dma link = get::getnam(customer_lookup_flags, get::name_type::customer);
      const unique_buf name(link ? record::rcred(db, link) : nullptr);
      // The error flag is raised only when OO is empty, while the prompt is noted either way. The
      // name line and the link are emptied, so those of an earlier customer do not stay.
      if (!name) {
        set_flag(task, goto_prompt);
        if (slot_text(*block, oo).empty()) block->name_error_flag = 1;
        block->name_error_prompt = task.cur_prompt;
        put_slot(*block, name_line, "");
        put_slot_link(*block, nm, 0);
        return;
      }
      clear_flag(task, goto_prompt);
      // Outside a template, `if constexpr` still has this body compiled, so the call must be valid
      // in each build even where it does not run.
      if constexpr (standard_build) {
        if (report_prepay()) get::FindPrepayReceipts(&task, link);
      }
      take_name(task, *block, db, link, gbl().lookup_result.has(lookup_unique));
      if (block->scan_pending) to_first_empty_line(task, *block);
      return;
    }
    // The inner call finds the cash id as typed input, so it takes the look-up branch above and
    // does not come back here.
    if (screen::screen_page(0) == cash_page) {
      set_input(task, cash_id);
      put_slot(*block, nm, cash_id);
      name();
      return;
    }
    if (has_prompt(*block, oo)) {
      task.cur_prompt = prompt_of(*block, oo);
      task.cur_line = 1;
      set_flag(task, goto_prompt);
    }
    cash_sale(*block);
    after_customer(*block, false);
    return;
  }

  if (has_prompt(*block, oo) && task.cur_prompt == prompt_of(*block, oo)) {
    if (!slot_text(*block, oo).empty()) {
      put_slot(*block, st, "");
      put_slot_link(*block, st, 0);
      return;
    }
    if (slot_text(*block, nm).empty()) {
      set_input(task, cash_id);
      put_slot(*block, nm, cash_id);
      run_name_at_nm(task, *block);
      task.cur_prompt = prompt_of(*block, oo);
    }
    return;
  }

  // SM, ST and the other name prompts.
  const uint16_t last_key = task.last_key;
  // `last_key` is copied first, so the test below does not depend on what the look-up leaves in
  // the task. A result of 0 is stored too, which empties the prompt's link.
  const dma chosen = get::getnam(other_lookup_flags, get::name_type::any);
  field::fld_put_num(0, task.cur_prompt, task.cur_line, chosen);
  if (last_key != 0 || task.cur_prompt != prompt_of(*block, st)) return;
  const unique_buf ship_to(chosen ? record::rcred(db, chosen) : nullptr);
  if (standard_build && !ship_to) {
    // The standard build takes the customer's name again, and the cursor stays on ST.
    set_input(task, slot_text(*block, nm).substr(0, nm_input_limit));
    run_name_at_nm(task, *block);
    task.cur_prompt = prompt_of(*block, st);
    return;
  }
  if (!chosen) return;
  const dma customer_link =
      ship_to ? field::fld_num(ship_to.get(), get::name_field::customer_link, 1) : 0;
  const unique_buf customer(customer_link ? record::rcred(db, customer_link) : nullptr);
  // TC is not changed at once: 2 has the next `after_customer` put the default account back.
  if (customer) {
    block->taxable_flag = block->tax_flag ? 'N' : 'Y';
    if (block->tax_account_source == 1) block->tax_account_source = 2;
  }
}

}  // namespace invoicing
