/*
 * Deals with a scan that ends a header prompt, and fills the header's cash account and status
 * bits. take_scan marks the scan as pending, has name() bring the cash customer when NM is blank,
 * then requests a jump to IN. name() has no arguments, so the text and cursor position go into the
 * task before it runs.
 */
#include "invoicing/header.h"

#include <cstdio>
#include <utility>

#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "printers/printer_state.h"

namespace invoicing {

bool is_scan(const PWS& task) {
  const printers::printer_state* const state = printers::state_of(const_cast<PWS&>(task));
  if (!state || !state->scan_lead_char[0] || task.exit_code != enter_exit) return false;
  // Where char is signed, the cast keeps a lead character above 127 from comparing as negative.
  return task.last_key == static_cast<uint8_t>(state->scan_lead_char[0]);
}

void set_input(PWS& task, std::string_view text) {
  // The precision bounds the read, since a string_view need not end in a zero byte.
  std::snprintf(task.input_text, sizeof task.input_text, "%.*s", static_cast<int>(text.size()),
                text.data());
}

void to_first_empty_line(PWS& task, const work_block& block) {
  if (!has_prompt(block, in)) return;
  task.cur_prompt = prompt_of(block, in);
  task.cur_line = static_cast<uint16_t>(field::fld_count(0, prompt_of(block, in)) + 1);
  set_flag(task, goto_prompt);
}

void run_name_at_nm(PWS& task, work_block& block) {
  const uint16_t prompt = std::exchange(task.cur_prompt, prompt_of(block, nm));
  const uint16_t line = std::exchange(task.cur_line, 1);
  name();
  task.cur_prompt = prompt;
  task.cur_line = line;
}

void take_scan(PWS& task, work_block& block) {
  block.scan_pending = 1;
  if (slot_text(block, nm).empty()) {
    set_input(task, cash_id);
    put_slot(block, nm, cash_id);
    run_name_at_nm(task, block);
  }
  to_first_empty_line(task, block);
}

void put_header_account(const work_block& block, slot s, const account_text& account) {
  put_account(block, s, account.value, account.text);
}

void put_cash_account(const work_block& block) {
  const uint32_t flags = block.document.terms_block.flags;
  // Cash is tested first, so terms with both bits get the default cash account.
  if (flags & acctutil::terms_flag::cash) {
    put_header_account(block, cc, block.default_cash_account);
  } else if (flags & acctutil::terms_flag::card) {
    put_header_account(block, cc, block.card_cash_account);
  }
}

uint32_t status_bits(const work_block& block) {
  return acctutil::flags_from_text(slot_text(block, fl));
}

void put_status_bits(const work_block& block, uint32_t bits) {
  // Bits above the lowest 16 are dropped here.
  put_slot(block, fl, acctutil::flags_to_text(static_cast<uint16_t>(bits)));
}

}  // namespace invoicing
