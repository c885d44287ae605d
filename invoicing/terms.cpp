// The terms (TR), the status text (FL) and the cost code (CU) of the invoice.
#include <cstdio>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "invoicing/handlers.h"
#include "invoicing/header.h"
#include "invoicing/invoice.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/error/messages.h"
#include "platform/exchange/exchange.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace invoicing {
namespace {

constexpr size_t terms_limit = 99;
constexpr task_flag card_without_password{&PWS::flag_word_10, 0x200};
constexpr task_flag multi_currency{&PWS::flag_word_6, 0x400000};
constexpr uint32_t customer_only_flags = 0x44;
constexpr uint32_t cash_amount_flags = 0x420;
constexpr uint32_t void_refusal_flags = 0x2000000;
constexpr char cash_amount_question[] =
    "Invoice shows a {Cash Amount}. Zero\376this out and move it to {A/R}";
constexpr int money_places = 2;
constexpr int64_t cost_divisor = 100;
constexpr size_t cost_text_limit = 19;

using acctutil::terms_flag::card;
using acctutil::terms_flag::cash;
using acctutil::terms_flag::credit_memo;
using acctutil::terms_flag::debit_memo;
using acctutil::terms_flag::status_kind;

// The cash amount moves to the receivable: PD loses it, CA is emptied.
void move_cash_amount(PWS& task, const work_block& block) {
  const int64_t cash_amount =
      text::text_scale(field::fld_text(0, prompt_of(block, ca), 0), money_places);
  int64_t paid =
      text::text_scale(field::fld_text(0, prompt_of(block, pd), 0), money_places) - cash_amount;
  if (paid < 0) paid = 0;
  field::fld_put(0, prompt_of(block, pd), 0, text::text_unscale(paid, money_places));
  field::fld_put(0, prompt_of(block, ca), 0, "");
  if (has_flag(task, multi_currency)) {
    const int64_t converted =
        exchange::currency_convert(task.dataset, text::text_to_date(slot_text(block, dt)), 0, paid,
                                   0, exchange::direction::to_document);
    field::fld_put(0, prompt_of(block, pd) + 1, 0, std::to_string(converted * exchange::unit_rate));
    field::fld_put(0, prompt_of(block, ca) + 1, 0, "");
  }
}

// The memo marks follow the terms, and the status follows the marks.
void mark_memos(work_block& block) {
  const uint32_t flags = block.document.terms_block.flags;
  block.credit_memo_mark = (flags & credit_memo) ? 1 : 0;
  block.debit_memo_mark = !(flags & credit_memo) && (flags & debit_memo) ? 1 : 0;
  if (!block.credit_memo_mark && !block.debit_memo_mark) return;
  uint32_t status = status_bits(block);
  if (block.credit_memo_mark) {
    status =
        (status | sales_invoice::status_bit::credit_memo) & ~sales_invoice::status_bit::debit_memo;
  } else {
    status =
        (status | sales_invoice::status_bit::debit_memo) & ~sales_invoice::status_bit::credit_memo;
  }
  put_status_bits(block, status);
}

}  // namespace

void terms() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const std::string typed = std::string(task.input_text).substr(0, terms_limit);
  std::string text = typed;
  acctutil::terms_block typed_terms{};
  acctutil::parse_terms(acctutil::terms_mode::from_text, typed, typed_terms);
  const bool already_cash = typed_terms.flags & cash;
  if (!already_cash &&
      (block->name_state == 1 || (block->name_state == 2 && !acctutil::ask_password()))) {
    text = "CASH," + text;
  }
  acctutil::terms_block parsed{};
  if (!acctutil::parse_terms(acctutil::terms_mode::from_text, text, parsed)) {
    // Nothing is taken from terms that do not read: the clerk corrects them.
    error::msg_show(msg_flags::internal, text::join("These terms cannot be read: ", typed));
    set_flag(task, goto_prompt);
    return;
  }
  if ((parsed.flags & card) && (block->name_state == 1 || (!has_flag(task, card_without_password) &&
                                                           !acctutil::ask_password()))) {
    text = typed;
    acctutil::parse_terms(acctutil::terms_mode::from_text, text, parsed);
  }
  // Repair terms are a credit memo; once marked, a second pass over TR adds nothing.
  if (text::text_upper(text).find("REPAIR") != std::string::npos && !(parsed.flags & credit_memo)) {
    text += ",CRMEMO";
    acctutil::parse_terms(acctutil::terms_mode::from_text, text, parsed);
  }
  block->document.terms_block = parsed;
  put_slot(*block, tr, text::text_upper(text::text_trim(text)));
  apply_terms_kinds(task, *block);
}

void apply_terms_kinds(PWS& task, work_block& block) {
  const acctutil::terms_block& terms = block.document.terms_block;
  if (terms.flags & status_kind) {
    if (block.name_state != 0) {
      error::msg_show(customer_only_flags, "Name must be a customer");
      return;
    }
    put_status_bits(block, status_bits(block) | sales_invoice::status_bit::terms_kind);
  }
  put_cash_account(block);
  if (!(terms.flags & (cash | card)) && block.document.change_mode && has_prompt(block, ca) &&
      text::text_scale(field::fld_text(0, prompt_of(block, ca), 0), money_places) != 0 &&
      error::msg_ask2(cash_amount_flags, cash_amount_question, 0, 0)) {
    move_cash_amount(task, block);
  }
  mark_memos(block);
}

void flag() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  if (has_prompt(*block, tn) && field::fld_text(0, prompt_of(*block, tn) + 1, 1).empty()) {
    field::fld_put(0, prompt_of(*block, tn) + 1, 1, task.old_input);
  }
  const uint32_t stored = block->document.loaded_record
                              ? static_cast<uint32_t>(field::fld_num(block->document.loaded_record,
                                                                     sales_invoice::status.field,
                                                                     sales_invoice::status.width))
                              : 0;
  uint32_t typed = acctutil::flags_from_text(task.input_text) & 0xFFFF;
  const uint32_t added = typed & ~stored;
  if (added & sales_invoice::status_bit::voided) {
    error::msg_show(void_refusal_flags, "You must use F8 to void a document");
    typed &= ~uint32_t{sales_invoice::status_bit::voided};
  } else if (added & sales_invoice::status_bit::credit_memo) {
    error::msg_show(void_refusal_flags, "You must use Invc to CR field to make credit invoice");
    typed &= ~uint32_t{sales_invoice::status_bit::credit_memo};
  }
  put_status_bits(*block, typed);
}

void show_cost() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const int line = task.cur_line ? task.cur_line : 1;
  int64_t cost = basecore::text_to_int64(slot_text(*block, hc, line));
  basecore::int64_div(cost, cost_divisor);
  if (cost == 0) {
    put_slot(*block, cu, "", line);
    return;
  }
  const char letter = block->default_price_code[0] ? block->default_price_code[0] : 'Q';
  put_slot(*block, cu, text::join(std::string(1, letter), cost).substr(0, cost_text_limit), line);
}

}  // namespace invoicing
