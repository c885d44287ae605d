// The customer on the point-of-sale screen: its name and address in DN, and what it brings to the
// sale.
#include <cstdio>

#include "common/customer_record.h"
#include "get/name_lookup.h"
#include "invoicing/customer_parts.h"
#include "invoicing/header.h"
#include "invoicing/invoice.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "record/records.h"

#include "sales/defaults_fields.h"
namespace invoicing {

namespace defaults_field = sales::defaults_field;
namespace {

// Carries a customer and its terms into the point-of-sale invoice held in the work block.
// apply_pos_customer drives the sequence: name lines go to DN, a customer on hold needs the
// operator's confirmation, and then the payment terms are parsed into the document's terms block.
// That parse must come before customer_settings, which reads the terms' flags and discount to
// choose DI and the credit limit. Tax is applied after the settings, and the terms and rate are
// then written to their own lines of DN. A sale without a customer record still gets terms and
// tax, with a credit limit of 0.
constexpr uint32_t authorisation_flags = 0x1000420;
constexpr char authorisation_question[] =
    "?Authorization must be obtained to process this sale.\376Have you received authorization?";
constexpr char phone_picture[] = "('  )   -   '";
constexpr char rate_picture[] = "Sales tax rate: ##^####";
constexpr int terms_line = 6, rate_line = 7;
// Entry 0 gives the main account, the entries from 1 up give the levels and entry 5 gives the job.
constexpr int tax_authority_occurrences[] = {0, 2, 3, 4, 5, 6};
constexpr int64_t percent_hundredths_per_millionth = 100;  // millionths / 100: hundredths of a %

// The customer's own terms win, then the sales terms of the defaults record, then cash_id. Without
// a customer record the defaults are not read at all and the result is cash_id.
std::string pos_terms(int db, buf_block* customer) {
  std::string terms = customer ? field::fld_text(customer, customer::terms, 1) : std::string();
  if (terms.empty() && customer) {
    const unique_buf defaults(record::rcone(db, defaults_record));
    if (defaults) {
      terms =
          field::fld_text(defaults.get(), defaults_field::settings, defaults_field::sales_terms);
    }
  }
  return terms.empty() ? std::string(cash_id) : terms;
}

void customer_settings(work_block& block, buf_block* customer) {
  const acctutil::terms_block& terms = block.document.terms_block;
  const std::string price = field::fld_text(customer, customer::price_code, 1);
  std::snprintf(block.default_price_code, sizeof block.default_price_code, "%.1s", price.c_str());
  // Any text in the exempt field makes the sale untaxed. pos_line_amount copies this mark to lines
  // whose TX is still empty.
  block.taxable_flag =
      text::text_trim(field::fld_text(customer, customer::tax_exempt, 1)).empty() ? 'Y' : 'N';
  const int64_t discount =
      basecore::text_to_int64(field::fld_text(customer, customer::discount_pct, 1));
  // Accounts, discount and ship-via are proposed for a new invoice only; on an existing one they
  // would replace what it already holds.
  if (is_new(block)) {
    if (field::fld_num(customer, customer::account_b, 1)) {
      account_value& authority = block.tax_authority_account.value;
      authority.main = field::fld_num(customer, customer::account_b, tax_authority_occurrences[0]);
      for (size_t level = 0; level < account_levels; ++level) {
        authority.levels[level] =
            field::fld_num(customer, customer::account_b, tax_authority_occurrences[1 + level]);
      }
      authority.job = field::fld_num(customer, customer::account_b, tax_authority_occurrences[5]);
      make_text(block.tax_authority_account);
    }
    // DI holds hundredths of a percent, as the terms' discount does.
    if ((terms.flags & acctutil::terms_flag::cash) && terms.discount != 0) {
      // The larger of the two discounts goes to DI. With terms of 200 (2.00%) and a customer
      // discount of 50,000 millionths, 50,000 / 100 = 500, so DI becomes 500 (5.00%).
      int64_t shown = terms.discount;
      if (discount / percent_hundredths_per_millionth >= shown) {
        shown = discount / percent_hundredths_per_millionth;
      }
      put_slot(block, di, std::to_string(shown));
    }
    if (field::fld_num(customer, customer::account_a, 1)) {
      block.default_line_account.value = six_links(customer, customer::account_a);
      make_text(block.default_line_account);
    }
    const std::string via = field::fld_text(customer, customer::ship_via, 1);
    if (!via.empty()) put_slot(block, sv, via);
  }
  block.customer_balance = field::fld_num(customer, customer::balance, customer::balance_width);
  // Cash terms leave no credit, whatever limit the customer record holds.
  block.credit_limit =
      (terms.flags & acctutil::terms_flag::cash)
          ? 0
          : basecore::text_to_int64(field::fld_text(customer, customer::credit_limit, 1));
  block.customer_discount = discount;
}

}  // namespace

void put_name_lines(const work_block& block, buf_block* name) {
  const auto text = [&](int field, int occurrence = 1) {
    return field::fld_text(name, field, occurrence);
  };
  const uint16_t n = prompt_of(block, dn);
  field::fld_put(0, n, 0, text(get::name_field::name));
  int line = 2;
  field::fld_put(0, n, line++, text(get::name_field::address, 1));
  // An empty second address line takes no line of its own, so the city and phone move up by one.
  if (const std::string second = text(get::name_field::address, 2); !second.empty()) {
    field::fld_put(0, n, line++, second);
  }
  std::string city = text::join(text(get::name_field::city), ", ", text(get::name_field::state),
                                " ", text(get::name_field::zip));
  // Without a city the joined text starts with the comma; the state and zip are then dropped too,
  // and the line stays blank.
  if (city.starts_with(',')) city.clear();
  field::fld_put(0, n, line++, city);
  if (const std::string phone = text(get::name_field::phone); !phone.empty()) {
    std::string shown;
    pictures::picture_format(phone_picture, phone, shown);
    field::fld_put(0, n, line, shown);
  }
}


bool apply_pos_customer(PWS& task, work_block& block, int db, dma link, buf_block* name,
                        buf_block* customer) {
  if (name && has_prompt(block, dn)) put_name_lines(block, name);
  if (customer) {
    const uint16_t flags =
        static_cast<uint16_t>(field::fld_num(customer, customer::flags, customer::flags_width));
    // A refusal leaves before terms, settings and tax are touched, and sends the operator back to
    // a prompt. The name lines are already in DN by then.
    if ((flags & customer::flag::hold) &&
        !error::msg_ask(authorisation_flags, authorisation_question, 0, 0)) {
      set_flag(task, goto_prompt);
      return false;
    }
  }
  acctutil::parse_terms(acctutil::terms_mode::from_text, pos_terms(db, customer),
                        block.document.terms_block);
  put_slot(block, tr, block.document.terms_block.text);
  if (customer) {
    customer_settings(block, customer);
  } else {
    block.credit_limit = 0;
  }
  apply_tax(task, block, db, link, false);
  if (has_prompt(block, dn)) {
    field::fld_put(0, prompt_of(block, dn), terms_line,
                   text::join("Terms: ", block.document.terms_block.text));
    // The rate is read from the block only after apply_tax has run for this customer.
    std::string rate;
    pictures::picture_format(rate_picture, std::to_string(block.tax_rate), rate);
    field::fld_put(0, prompt_of(block, dn), rate_line, rate);
  }
  return true;
}

}  // namespace invoicing
