// The header handlers of the seed order screen: `order` (ON), `date` (OD), `name` (NA and the
// other name prompts), `account` (AG, LG and the other account prompts) and `terms` (TE).
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common/customer_record.h"
#include "common/gbl.h"
#include "common/seed_order_records.h"
#include "get/account_value.h"
#include "get/ledger_lookup.h"
#include "get/name_lookup.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/taxrates/taxrates.h"
#include "platform/userprefs/userprefs.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/document_flags.h"
#include "sales/money.h"
#include "seed_orders/handlers.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

// Takes what the clerk types into the header prompts of a seed order, looks it up, and carries the
// result into other prompts and the shared work block. The handlers get the task and the block
// from context() and return at once without a block. The customer entry does the bulk of the work:
// it leaves the tax rate, terms, accounts, price code and credit figures in the block, where later
// handlers find them. A refused customer or account is remembered there by its prompt number. An
// order number can instead drop the loaded order and load another.
constexpr uint32_t refusal_flags = 0x44;
constexpr uint32_t no_hold_right_flags = 0x1000004;
constexpr uint32_t hold_question_flags = 0x1000420;
constexpr uint32_t notice_flags = 0x2000000;
constexpr uint32_t pick_list_key = 42;
constexpr uint16_t last_customer_key = 43;
constexpr uint16_t pick_exit = 13;
// The typed order number is cut to this length before it is copied into the index key, and the key
// is read back with the same bound.
constexpr size_t number_limit = 29;
constexpr size_t price_code_limit = 8, mask_limit = 18, licence_limit = 18;
constexpr size_t date_limit = 10, terms_limit = 100;
constexpr uint32_t name_flags = 0x2000;
constexpr uint32_t other_account_flags = 0x2000;
// Tested in gbl().lookup_result right after the account lookup; the bit below is tested after the
// customer lookup, where it counts the same as a name that was not found.
constexpr uint64_t refused_bit = 0x8000;
constexpr uint64_t no_part_bit = 0x4000;
constexpr uint16_t ledger_flags_field = -20;
constexpr uint32_t centre_bit = 0x1;
constexpr std::string_view comment_marks = "|~?&^:>";
constexpr char hold_text[] = "Customer has a hold on all activity.";

int names_of(int db) { return gbl().file_tables[db].of(file_kind::name).file_number; }
int customers_of(int db) { return gbl().file_tables[db].of(file_kind::customer).file_number; }

// A zero link gives a null buffer without a read, so callers can pass an unset link and test the
// result once.
unique_buf read_name(int db, dma link) {
  return unique_buf(link ? record::rcredf(db, link, names_of(db)) : nullptr);
}

// The customer record of a name record; null when it has none or it does not read.
unique_buf customer_of(int db, buf_block* name) {
  // A null name is accepted and gives link 0, hence a null result; callers pass the outcome of
  // read_name without testing it first. A dataset whose customer file number is 0 has no
  // customers.
  const dma link = name ? field::fld_num(name, get::name_field::customer_link, 1) : 0;
  const int file = customers_of(db);
  return unique_buf(link && file ? record::rcredf(db, link, file) : nullptr);
}

std::string typed_text(const PWS& task) { return std::string(task.input_text); }

// The day comes from the text in OD at the time of the call, so a tax rate taken earlier does not
// follow a later change of the date by itself.
uint16_t order_day(const work_block& block) {
  return text::text_to_date(text::text_trim(slot_text(block, od)));
}

void tax_rate_of(PWS& task, work_block& block, dma name, dma ship_to) {
  take_tax_rate(block, task.dataset, name, ship_to, order_day(block));
}

// The customer's terms: its terms text, else the words of its terms code; parsed into the block.
std::string customer_terms(work_block& block, buf_block* customer) {
  // The text is cut to 99 characters before parsing. What is returned is the text that parse_terms
  // left in the block, not the raw text of the record, so the TE prompt and terms_block agree.
  std::string terms = field::fld_text(customer, customer::terms, 1).substr(0, terms_limit - 1);
  if (terms.empty()) {
    terms = acctutil::terms_text(static_cast<uint32_t>(
        field::fld_num(customer, customer::terms_code, customer::terms_code_width)));
  }
  acctutil::parse_terms(acctutil::terms_mode::from_text, terms, block.terms_block);
  return block.terms_block.text;
}

// When the name does not read, neither link nor text is touched and the slot keeps what it had.
void put_name(const work_block& block, slot s, int db, dma link, int line = 1) {
  const unique_buf name = read_name(db, link);
  if (!name) return;
  put_slot_link(block, s, link, line);
  put_slot(block, s, field::fld_text(name.get(), get::name_field::id, 1), line);
}

// The six links of an account from consecutive occurrences of a number field: each of the levels
// 2 to 4 only while the one before it is set, the job always.
account_value account_from(buf_block* record, int field_number) {
  // Occurrence 1 is the main link, 2 to 5 the levels and 6 the job. With occurrences 10, 20, 0,
  // 40, 0, 60 the loop stops after the zero in the third, so the 40 is ignored and the levels are
  // 20, 0, 0, 0, while the job is still 60.
  account_value value{};
  value.main = field::fld_num(record, field_number, 1);
  value.levels[0] = field::fld_num(record, field_number, 2);
  for (size_t level = 1; level < account_levels && value.levels[level - 1]; ++level) {
    value.levels[level] = field::fld_num(record, field_number, 2 + static_cast<int>(level));
  }
  value.job = field::fld_num(record, field_number, 6);
  return value;
}

void print_account(account_text& account) {
  get::dspaccount(&account.value, account.text, static_cast<int>(account_text_size));
}

// The comment lines of the customer into CO: ';' lines never; every other line once, at the first
// empty occurrence after the running position unless an equal one comes first.
void merge_comments(const work_block& block, buf_block* customer) {
  // The position is shared by the whole list and moves forward from line to line. With "A" and "B"
  // in CO and customer lines "B" and "C", "B" is found at 2, the search for "C" starts at 3, finds
  // it empty and writes there.
  int position = 0;
  for (int k = 1;; ++k) {
    const std::string line = field::fld_text(customer, seed_customer::comments, k);
    if (line.empty()) break;
    if (line[0] == ';') continue;
    bool present = false;
    for (++position;; ++position) {
      const std::string there = slot_text(block, co, position);
      // Leaving here keeps the position on the empty occurrence, which is where the line is then
      // written.
      if (there.empty()) break;
      if (text::text_compare(there, line) == 0) {
        present = true;
        break;
      }
    }
    if (!present) put_slot(block, co, line, position);
  }
}

// The sales account that the customer gives to the lines of a new order.
void customer_line_account(PWS& task, work_block& block, buf_block* customer) {
  // There are three sources. A ledger record with the centre bit supplies the first level, under
  // the order's own line account. Another ledger record that reads is itself the main account.
  // Without a readable one, the customer's second occurrence is the level and the main link comes
  // from the order's line account. The caller has zeroed the main link beforehand, so an early
  // return leaves it zero, which later tests take as no customer account.
  const int db = task.dataset;
  account_value& value = block.customer_line_account.value;
  const dma a = field::fld_num(customer, customer::account_a, 1);
  const unique_buf ledger(a ? record::rcred(db, a) : nullptr);
  if (a && ledger && (field::fld_num(ledger.get(), ledger_flags_field, 4) & centre_bit) != 0) {
    value = block.line_account.value;
    value.levels[0] = a;
  } else if (a && ledger) {
    value.main = a;
    value.levels[0] = field::fld_num(customer, customer::account_a, 2);
  } else {
    value.levels[0] = field::fld_num(customer, customer::account_a, 2);
    if (!value.levels[0]) return;
    value.main = block.line_account.value.main;
    if (!value.main) return;
  }
  // Levels stop at the first zero, as in account_from, but zeros are written explicitly here
  // because the first case copied a whole account whose deeper levels would otherwise remain.
  for (size_t level = 1; level < account_levels; ++level) {
    value.levels[level] = value.levels[level - 1] ? field::fld_num(customer, customer::account_a,
                                                                   2 + static_cast<int>(level))
                                                  : 0;
  }
  value.job = field::fld_num(customer, customer::account_a, 6);
  // A profit centre already set for the order is kept; the customer's level fills it just when it
  // is still zero.
  if (block.order_profit_centre == 0) block.order_profit_centre = value.levels[0];
  print_account(block.customer_line_account);
}

// The notices of the status letters, in their order; terms CASH for a customer who may not
// charge, except at MIRKAS.
void status_notices(const work_block& block, std::string_view status) {
  // Runs after the customer's own terms have gone into TE, so that CASH replaces them; in the
  // other order the customer's terms would overwrite CASH.
  if (text::set_has(status, "3")) {
    error::msg_show(notice_flags,
                    "Customer is prohibited from charging on account.\nThis must be a CASH or "
                    "CREDIT/DEBIT CARD sale.");
    if (!acctutil::site_is("MIRKAS")) put_slot(block, te, "CASH");
  }
  if (text::set_has(status, "4")) error::msg_show(notice_flags, "Customer requires Purchase Order");
  if (text::set_has(status, "9")) {
    error::msg_show(notice_flags, "Customer requires ORGANIC seed when available");
  }
  if (text::set_has(status, "E")) error::msg_show(notice_flags, "Customer has Prebuy");
  if (text::set_has(status, "F")) {
    error::msg_show(notice_flags, "See special instructions for Delivery Ticket");
  }
}

// Whether the user may go on with a customer on hold: the right, the question and, with
// CUSTOMERHOLDPASSWORD, the password.
bool hold_passed(PWS& task, const work_block& block) {
  // The right is looked up with seed_startup set. The flag's earlier state is kept and the flag is
  // cleared afterwards only if it was clear before, so a caller that had set it still finds it
  // set.
  const bool was = set_flag(task, seed_startup);
  const bool right = userprefs::user_right(rights_group, rights_program, right::change);
  if (!was) clear_flag(task, seed_startup);
  if (!right) {
    error::msg_show(no_hold_right_flags,
                    "Customer has a hold on all activity.\nYou are not authorized to proceed.");
    return false;
  }
  if (!error::msg_ask(hold_question_flags,
                      std::string(hold_text) + '\xfe' + "Are you authorized to proceed", 0, 0)) {
    return false;
  }
  // Without the setting, a yes to the question is enough; with it, ask_password must also return a
  // nonzero value.
  return !block.settings.hold_password || acctutil::ask_password() != 0;
}

// The text remembered here is what customer_entry puts back into NA when the last-customer key is
// pressed, so this must run after NA has its final text.
void finish_customer(work_block& block, dma found) {
  put_slot_link(block, na, found);
  text::copy_text(block.last_customer_text, sizeof block.last_customer_text,
                  slot_text(block, na).substr(0, sizeof block.last_customer_text - 1));
}

// For a name that is missing or is no customer. On exit codes 3, 14 and 6 the clerk may leave the
// prompt without a notice; otherwise goto_prompt is set, and the notice appears if a name was
// found but has no customer record. In both cases the prompt is remembered as in error and the
// link, even zero, goes into NA.
void refuse_customer(PWS& task, work_block& block, dma found, uint16_t saved_exit) {
  if (saved_exit == 3 || saved_exit == 14 || saved_exit == 6) {
    clear_flag(task, goto_prompt);
  } else {
    set_flag(task, goto_prompt);
    if (found) error::msg_show(refusal_flags, "Name must be a customer");
  }
  block.customer_requires_po = 0;
  block.name_error_prompt = prompt_of(block, na);
  finish_customer(block, found);
}

// Runs in a fixed order: find the name, refuse non-customers, refuse inactive ones, settle a hold,
// and only then copy defaults into the order. A return at one of the refusals therefore leaves
// terms, comments and accounts of the new customer out of the order.
void customer_entry(PWS& task, work_block& block) {
  const int db = task.dataset;
  // Cleared before the lookup, so that a refusal cannot leave the previous customer's line account
  // or discount in force for later lines.
  block.customer_line_account.value.main = 0;
  block.customer_line_account.value.levels[0] = 0;
  block.customer_line_account.text[0] = 0;
  block.blanket_discount = 0;
  if (task.last_key == last_customer_key) {
    std::snprintf(task.input_text, sizeof task.input_text, "%s", block.last_customer_text);
    put_slot(block, na, block.last_customer_text);
  }
  // Saved before the lookup so that refuse_customer judges by the key that left the prompt,
  // whatever the lookup does to exit_code.
  const uint16_t saved_exit = task.exit_code;
  const dma found = get::getnam(name_flags, 1);
  const unique_buf name = read_name(db, found);
  if (!found || gbl().lookup_result.has(no_part_bit) || !name) {
    refuse_customer(task, block, found, saved_exit);
    return;
  }
  clear_flag(task, goto_prompt);
  put_slot(block, address_line, sales::name_line_text(name.get()));
  fill_ship_to_choices(task, block, name.get());
  const unique_buf customer = customer_of(db, name.get());
  // A first rate without a ship-to, taken before the customer test, so the block holds this name's
  // rate even if the entry is refused below. It is taken again once a single ship-to is known.
  tax_rate_of(task, block, found, 0);
  if (!customer) {
    refuse_customer(task, block, found, saved_exit);
    return;
  }
  const std::string status = field::fld_text(customer.get(), seed_customer::status, 1);
  // An inactive customer is turned away before finish_customer, so the remembered last customer
  // stays the one entered before.
  if (text::set_has(status, "0")) {
    put_slot(block, na, "");
    put_slot_link(block, na, 0);
    error::msg_show(refusal_flags, "Customer is inactive");
    block.name_error_prompt = prompt_of(block, na);
    set_flag(task, goto_prompt);
    return;
  }
  block.credit_balance = field::fld_num(customer.get(), customer::balance, customer::balance_width);
  block.credit_limit =
      sales::whole_of(field::fld_text(customer.get(), customer::credit_limit, 1)).value_or(0);
  block.customer_requires_po = text::set_has(status, "4");
  // The hold question is put only for status "2". On refusal NA is emptied before finish_customer,
  // so that an empty text is what gets remembered.
  if (text::set_has(status, "2") && !hold_passed(task, block)) {
    set_flag(task, goto_prompt);
    put_slot(block, na, "");
    put_slot(block, address_line, "");
    block.name_error_prompt = prompt_of(block, na);
    finish_customer(block, found);
    return;
  }

  // Customer terms that come out empty leave TE as it is.
  if (const std::string terms = customer_terms(block, customer.get()); !terms.empty()) {
    put_slot(block, te, terms);
  }
  status_notices(block, status);
  text::copy_text(
      block.customer_price_code, sizeof block.customer_price_code,
      field::fld_text(customer.get(), customer::price_code, 1).substr(0, price_code_limit));
  if (!block.settings.no_customer_comments) merge_comments(block, customer.get());
  // A loaded order already carries accounts on its lines, so the customer's default is worked out
  // only for a new one.
  if (!block.loaded_order) customer_line_account(task, block, customer.get());

  // One ship-to is the order's; with several the choice is the clerk's.
  dma ship_to = 0;
  // An empty second occurrence means at most one ship-to. With links 71 and 0, ship-to 71 goes
  // into ST and into the tax lookup; with 71 and 72, ST is left alone and the rate is taken with
  // ship-to 0.
  if (!field::fld_num(customer.get(), customer::ship_to_links, 2)) {
    ship_to = field::fld_num(customer.get(), customer::ship_to_links, 1);
    if (ship_to) put_name(block, st, db, ship_to);
  }
  tax_rate_of(task, block, found, ship_to);

  if (const dma salesman = field::fld_num(customer.get(), customer::salesman_link, 1)) {
    const unique_buf salesman_name = read_name(db, salesman);
    if (salesman_name) {
      put_name(block, sa, db, salesman);
      if (customer_of(db, salesman_name.get()) && slot_text(block, wa).empty()) {
        put_slot(block, wa, field::fld_text(customer.get(), seed_customer::default_wa, 1));
      }
    }
  }
  // SV is replaced even by an empty text, whereas OB just below is filled only when it is empty
  // and the customer has a default.
  put_slot(block, sv, field::fld_text(customer.get(), customer::ship_via, 1));
  const std::string ob_default = field::fld_text(customer.get(), seed_customer::default_ob, 1);
  if (slot_text(block, ob).empty() && !ob_default.empty()) put_slot(block, ob, ob_default);
  text::copy_text(block.account_mask, sizeof block.account_mask,
                  field::fld_text(customer.get(), customer::account_mask, 1).substr(0, mask_limit));

  // The customer's own receivable account wins over the one held in the block. Whichever is used
  // becomes both order_account and the content of AG, so the two agree after a customer entry.
  account_text receivable{account_from(customer.get(), customer::account_c), {}};
  if (receivable.value.main) {
    print_account(receivable);
    block.order_account = receivable.value;
  } else {
    receivable = block.receivable_account;
    block.order_account = receivable.value;
  }
  put_account(block, ag, receivable);
  // Millionths, as the customer keeps it.
  block.blanket_discount =
      sales::whole_of(field::fld_text(customer.get(), customer::discount_pct, 1)).value_or(0);
  finish_customer(block, found);
}

// The licence text of a line's item for the first of the end user, the ship-to and the customer
// whose customer record lists the item's code.
void licence_text(PWS& task, const work_block& block, dma end_user) {
  const int db = task.dataset;
  const int line = task.cur_line;
  // TRA is filled from the item first, because the search below compares the customers' lists with
  // that text.
  if (slot_text(block, tra, line).empty() && slot_link(block, in, line)) {
    const unique_buf item(record::rcred(db, slot_link(block, in, line)));
    if (item) put_slot(block, tra, field::fld_text(item.get(), 56, 1), line);
  }
  const std::string code = slot_text(block, tra, line);
  // The order of the parties is the order of preference: if both the end user and the customer
  // list the code, the end user's text is used and the search ends. Parties that are unset or are
  // no customers are passed over.
  for (const dma party : {end_user, slot_link(block, st, line), slot_link(block, na, line)}) {
    const unique_buf name = read_name(db, party);
    const unique_buf customer = customer_of(db, name.get());
    if (!customer) continue;
    for (int k = 1;; ++k) {
      // The codes and the texts are parallel lists: a match at position 3 takes text 3. The first
      // empty code ends the list, and case is ignored in the comparison.
      const std::string listed = field::fld_text(customer.get(), seed_customer::licence_codes, k);
      if (listed.empty()) break;
      if (text::text_compare(text::text_upper(listed), text::text_upper(code)) == 0) {
        put_slot(block, zo,
                 field::fld_text(customer.get(), seed_customer::licence_texts, k)
                     .substr(0, licence_limit),
                 line);
        return;
      }
    }
  }
}

// Finds the name for a prompt other than NA and stores its link, zero included, before the extra
// work of the ST, PR and EU prompts. Prompts besides these get just the link.
void other_name(PWS& task, work_block& block, uint16_t prompt) {
  const int db = task.dataset;
  const dma found = get::getnam(name_flags, 0);
  field::fld_put_num(0, prompt, task.cur_line, found);
  if (prompt == prompt_of(block, st)) {
    const unique_buf name = read_name(db, found);
    if (name) {
      if (const unique_buf customer = customer_of(db, name.get())) {
        // WA follows the ship-to's customer record whatever it held, while the salesman and the
        // terms are filled only if the order has none yet.
        put_slot(block, wa, field::fld_text(customer.get(), seed_customer::default_wa, 1));
        if (!slot_link(block, sa)) {
          put_name(block, sa, db, field::fld_num(customer.get(), customer::salesman_link, 1));
        }
        if (slot_text(block, te).empty()) {
          const std::string terms = customer_terms(block, customer.get());
          if (!terms.empty()) put_slot(block, te, terms);
        }
      }
      // The rate depends on both the customer and the ship-to, so it is taken again whenever a
      // ship-to reads, even one that is no customer.
      tax_rate_of(task, block, slot_link(block, na), found);
    }
    // The ship-to gave no WA, so the order's customer supplies it.
    if (slot_text(block, wa).empty()) {
      const unique_buf customer_name = read_name(db, slot_link(block, na));
      if (const unique_buf customer = customer_of(db, customer_name.get())) {
        put_slot(block, wa, field::fld_text(customer.get(), seed_customer::default_wa, 1));
      }
    }
  } else if (prompt == prompt_of(block, pr) && found) {
    const unique_buf name = read_name(db, found);
    if (name) {
      // The link alone was stored above; the text becomes id and name, such as "G12, Green Farm",
      // cut to 99 characters.
      put_slot(block, pr,
               (field::fld_text(name.get(), get::name_field::id, 1) + ", " +
                field::fld_text(name.get(), get::name_field::name, 1))
                   .substr(0, 99),
               task.cur_line);
    }
  } else if (prompt == prompt_of(block, eu)) {
    licence_text(task, block, found);
  }
}

}  // namespace

// Three outcomes are kept apart: nothing when the name does not read, a name with `customer` false
// when it has no customer record, and otherwise the two marks from status "2" and "4", the same
// letters that customer_entry tests.
std::optional<customer_standing> customer_standing_of(int db, dma name) {
  const unique_buf found = read_name(db, name);
  if (!found) return std::nullopt;
  customer_standing standing;
  standing.name = field::fld_text(found.get(), get::name_field::name, 1);
  const unique_buf customer = customer_of(db, found.get());
  if (!customer) return standing;
  standing.customer = true;
  const std::string status = field::fld_text(customer.get(), seed_customer::status, 1);
  standing.on_hold = text::set_has(status, "2");
  standing.requires_po = text::set_has(status, "4");
  return standing;
}

// Lets handlers outside this unnamed namespace apply the same hold rule as the customer entry.
bool customer_hold_passed(PWS& task, const work_block& block) { return hold_passed(task, block); }

// Replaces the rate and both texts together, so nothing of an earlier customer remains. The
// "EXEMPT" text is more than a display: the line handler writes "N" into TX whenever tax_text is
// not empty. The code buffer has the size of tax_text2, so the copy fits.
void take_tax_rate(work_block& block, int db, dma name, dma ship_to, uint16_t day) {
  std::string work;
  uint16_t exempt = 0;
  char code[sizeof block.tax_text2] = {};
  block.order_tax_rate =
      taxrates::get_tax_rate(db, name, ship_to, day, work, exempt, code, sizeof code, nullptr);
  // The first text marks an exempt customer, whose new lines are not taxable; the second is the
  // area's code.
  text::copy_text(block.tax_text, sizeof block.tax_text, exempt ? "EXEMPT" : "");
  text::copy_text(block.tax_text2, sizeof block.tax_text2, code);
}

void fill_ship_to_choices(PWS& task, const work_block& block, buf_block* name) {
  // The one ship-to of a customer is put into ST by the customer entry itself.
  for (const slot s : {st, eu}) {
    sales::fill_ship_to_choices(task, name, task.dataset, prompt_of(block, s), false,
                                ship_to_list_lead);
  }
}

// Loads the order whose number is typed, if it exists and is not the one already loaded. The
// number goes into ON first, so it stays on the screen as a new order's number when nothing is
// loaded. An empty entry does nothing.
void order() {
  const auto [task, block] = context();
  if (!block) return;
  const std::string typed(text::text_trim(typed_text(*task)));
  if (typed.empty()) return;
  put_slot(*block, on, typed);
  const int db = task->dataset;
  const int file = order_file(db);
  const unique_buf index(file > 0 ? indexes::index_open(db, file, seed_order::number_index)
                                  : nullptr);
  if (!index) return;
  const std::string wanted = text::text_upper(typed.substr(0, number_limit));
  index_key key{};
  std::memcpy(key.data(), wanted.data(), wanted.size());
  // The best match need not be the exact number, hence the comparison below. Typing "ab12"
  // searches for "AB12"; if the key that comes back is "AB123", no order is loaded.
  const dma found = record::ixbest(db, index.get(), key);
  // Zeroed first so that bytes beyond number_key_length hold nothing of an earlier key. The browse
  // position is set whether or not the number matches.
  block->browse_key.fill(0);
  std::memcpy(block->browse_key.data(), key.data(), block->number_key_length);
  const std::string key_text(reinterpret_cast<const char*>(key.data()),
                             strnlen(reinterpret_cast<const char*>(key.data()), number_limit));
  // Typing the number of the order already loaded does not load it again, which would discard the
  // clerk's changes.
  if (found && found != block->order_address &&
      text::text_compare(text::text_trim(key_text), wanted) == 0) {
    // Another salesman's order is refused before anything of it is shown.
    if (block->lsv) {
      const unique_buf stored(record::rcredf(db, found, file));
      // A record that does not read is refused like another salesman's.
      if (!stored || !salesman_may_view(db, stored.get())) {
        error::msg_show(refusal_flags, other_salesman);
        clear();
        return;
      }
    }
    drop_loaded_order(*task, *block);
    // load_order is passed no address, so the new one goes into the block before the call, after
    // the old order has been dropped.
    block->order_address = found;
    block->entry_made = 0;
    block->order_changed = 0;
    clear_flag(*task, data_changed);
    load_order(*task, db);
    return;
  }
  if (acctutil::site_is("TOLVENMAR")) {
    did_it_change();
    make_shipment_number(*task);
  }
}

void date() {
  const auto [task, block] = context();
  if (!block) return;
  const std::string typed = typed_text(*task);
  // A text that is no date leaves the block's date and the default date unchanged.
  if (!acctutil::check_date(typed)) return;
  text::copy_text(block->date_text, sizeof block->date_text, typed.substr(0, date_limit));
  acctutil::set_default_date(block->date_text);
}

void name() {
  const auto [task, block] = context();
  if (!block) return;
  const uint16_t prompt = task->cur_prompt;
  // Text typed into OS replaces a ship-to name, so both the text and the link of ST are removed; a
  // link left behind would still be used for tax and pricing customers. The zero test keeps prompt
  // 0 from matching a slot that has no prompt.
  if (prompt && prompt == prompt_of(*block, os)) {
    if (!typed_text(*task).empty()) {
      put_slot(*block, st, "");
      put_slot_link(*block, st, 0);
    }
    return;
  }
  // Turns the pick key into an ordinary entry with a star, so "GRE" is looked up as "GRE*". The
  // length passed to strncat leaves room for the closing zero.
  if (task->exit_code == pick_exit && task->last_key == pick_list_key) {
    task->exit_code = 1;
    std::strncat(task->input_text, "*", sizeof task->input_text - strlen(task->input_text) - 1);
  }
  // Cleared before the lookup; the customer entry sets it again if it refuses the name.
  block->name_error_prompt = 0;
  if (prompt == prompt_of(*block, na)) {
    customer_entry(*task, *block);
  } else {
    other_name(*task, *block, prompt);
  }
}

void account() {
  const auto [task, block] = context();
  if (!block) return;
  block->account_error_prompt = 0;
  // Leaving an empty prompt with an exit code above 1 skips the lookup and keeps the links as they
  // are.
  if (!task->input_text[0] && task->exit_code > 1) return;
  const uint16_t prompt = task->cur_prompt;
  account_text found{};
  get::getgl(prompt == prompt_of(*block, ag) ? 0 : other_account_flags, &found.value);
  if (gbl().lookup_result.has(refused_bit)) {
    block->account_error_prompt = prompt;
    block->account_error_line = task->cur_line;
    set_flag(*task, goto_prompt);
    return;
  }
  // An account without a main link does not replace the remembered ones. An account typed into LG
  // becomes the default that the line handler gives to later lines; one typed into AG becomes the
  // order's receivable account.
  if (found.value.main) {
    print_account(found);
    if (prompt == prompt_of(*block, lg)) block->customer_line_account = found;
    if (prompt == prompt_of(*block, ag)) block->receivable_account = found;
  }
  // The order matters: the links go into six consecutive prompts starting at the current one. From
  // prompt 20, the main link goes to 20, the levels to 21 through 24 and the job to 25. Zeros are
  // written too, which clears what a longer account left there.
  const dma links[account_links] = {found.value.main,      found.value.levels[0],
                                    found.value.levels[1], found.value.levels[2],
                                    found.value.levels[3], found.value.job};
  for (size_t i = 0; i < account_links; ++i) {
    field::fld_put_num(0, prompt + static_cast<int>(i), task->cur_line, links[i]);
  }
}

void terms() {
  const auto [task, block] = context();
  if (!block) return;
  // TE is parsed again from its own text, so terms_block matches what the clerk typed, and the
  // parsed text goes back in capitals.
  acctutil::parse_terms(acctutil::terms_mode::from_text, slot_text(*block, te), block->terms_block);
  put_slot(*block, te, text::text_upper(block->terms_block.text));
  // AG is written again only if its main link differs from the receivable account held in the
  // block.
  if (slot_link(*block, ag) != block->receivable_account.value.main) {
    put_account(*block, ag, block->receivable_account);
  }
}

}  // namespace seed_orders
