// `account`: the payable account (TN), the freight account (FC), the line account (AC), the
// profit centre (PC) and the line's cost and sales accounts (PCS, PSA).
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/ledger_lookup.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "purchasing/purchasing.h"
#include "record/records.h"

namespace purchasing {
namespace {

namespace gl = purchasing_records::gl;

constexpr uint32_t centre_lookup = 0x2008;
constexpr uint32_t empty_accepted = 0x2000;
constexpr uint32_t type_refusal = 0x1000800;

// The slot is tested first, so prompt_of is asked only for a prompt that the screen has.
bool at(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

// Whether the typed payable account suits the terms; it then becomes their default account.
bool payable_accepted(int db, work_block& block, const account_value& value) {
  const int ledger = gbl().file_tables[db].of(file_kind::ledger).file_number;
  const unique_buf account(record::rcredf(db, value.main, ledger));
  // An account that cannot be read from the ledger file is refused without a message from here.
  if (!account) return false;
  const uint32_t terms = block.document.terms_block.flags;
  // Card terms accept any ledger account and return before the block is touched, so the default
  // accounts stay as they were.
  if (terms & acctutil::terms_flag::card) return true;
  const auto type =
      static_cast<uint32_t>(field::fld_num(account.get(), gl::flags.field, gl::flags.width));
  account_text taken{};
  taken.value = value;
  get::dspaccount(&taken.value, taken.text, account_text_size);
  if (terms & acctutil::terms_flag::cash) {
    if (!(type & gl::cash_type)) {
      error::msg_show(type_refusal, "Account type must be CASH");
      return false;
    }
    // The block is written only after the type test, so a refused account changes none of the
    // three stored accounts.
    block.cash_account = taken;
  } else {
    if (!(type & gl::payable_type)) {
      error::msg_show(type_refusal, "Account type must be ACCOUNTS PAYABLE");
      return false;
    }
    block.ap_account = taken;
  }
  block.payable_account = taken;
  return true;
}

}  // namespace

// Looks up the account typed at the current prompt and spreads its links over that prompt and
// those after it. The prompt decides how much is written and whether a refusal sends the clerk
// back.
void account() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const int db = task.dataset;
  const int line = task.cur_line ? task.cur_line : 1;
  const uint16_t prompt = task.cur_prompt;
  block.account_error = 0;

  account_value value{};
  bool refused = false;
  if (at(task, block, pc)) {
    get::getgl(centre_lookup, &value);
    if (!(gbl().lookup_result.bits() & lookup_failed)) {
      // The centre and the levels under it: links 2 to 6 of the value.
      for (size_t level = 0; level < account_levels; ++level) {
        // A centre has no main link to store, so level 0 goes to the prompt itself, not to the one
        // after it as for a full account.
        field::fld_put_num(0, prompt + static_cast<int>(level), line, value.levels[level]);
      }
      field::fld_put_num(0, prompt + static_cast<int>(account_levels), line, value.job);
    }
    // A failed centre lookup leaves the fields alone and sets no account_error.
    return;
  }
  if (at(task, block, pcs) || at(task, block, psa)) {
    get::getgl(centre_lookup, &value);
    field::fld_put_num(0, prompt, line, value.main);
    return;
  }

  const bool payable = at(task, block, tn);
  const dma main = get::getgl(payable ? 0 : empty_accepted, &value);
  if (!main) {
    // Zero from getgl is a refusal for every account that gets this far; only the flags passed
    // differ for the payable account.
    refused = true;
  } else if (at(task, block, ac)) {
    block.line_account.value = value;
    get::dspaccount(&block.line_account.value, block.line_account.text, account_text_size);
  } else if (payable) {
    refused = !payable_accepted(db, block, value);
  }
  if (!refused) {
    field::fld_put_num(0, prompt, line, value.main);
    for (size_t level = 0; level < account_levels; ++level) {
      // With the cursor at prompt 20, the main link goes to 20, level 0 to 21, level 1 to 22, and
      // the job to 21 + account_levels.
      field::fld_put_num(0, prompt + 1 + static_cast<int>(level), line, value.levels[level]);
    }
    field::fld_put_num(0, prompt + 1 + static_cast<int>(account_levels), line, value.job);
    return;
  }
  // No link has been written on this path; the prompt is noted and the flag asks for the cursor to
  // return to it.
  block.account_error = 1;
  block.account_error_prompt = prompt;
  set_flag(task, goto_prompt);
}

}  // namespace purchasing
