// The account groups of the invoice: TN, TC, CC, AC, GP and the others. A group is six prompts,
// the account text with its link, then levels 1 to 4 and the job.
#include <cstdio>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "get/account_value.h"
#include "get/ledger_lookup.h"
#include "invoicing/build_options.h"
#include "invoicing/handlers.h"
#include "invoicing/header.h"
#include "invoicing/invoice.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace invoicing {
namespace {

constexpr uint16_t list_key = '*';
constexpr uint32_t centre_lookup = 0x2008;
constexpr uint32_t account_lookup = 0x2000;
constexpr int gl_flags_field = -20;  // of a ledger record, 4 bytes
constexpr int gl_flags_width = 4;
constexpr uint32_t receivable_flag = 0x200;
constexpr uint32_t cash_in_bank_flag = 0x400;
constexpr uint32_t not_receivable_flags = 0x1000800;
constexpr uint32_t not_cash_flags = 0x1000004;
constexpr size_t line_text_limit = 39;

// has_prompt is asked first, so a group that the block lacks never matches the current prompt.
bool at(const PWS& task, const work_block& block, slot s) {
  return has_prompt(block, s) && task.cur_prompt == prompt_of(block, s);
}

// The six links of the value into the group at the line (header groups at line 1).
void store_links(uint16_t first, int line, const account_value& value) {
  // The group's prompts are consecutive: the main link at first, the levels from first + 1, and
  // the job right after the last level.
  field::fld_put_num(0, first, line, value.main);
  for (size_t level = 0; level < account_levels; ++level) {
    field::fld_put_num(0, first + 1 + static_cast<uint16_t>(level), line, value.levels[level]);
  }
  field::fld_put_num(0, first + 1 + account_levels, line, value.job);
}

void remember(account_text& into, const account_value& value) {
  // The value is stored first because dspaccount is handed the stored copy.
  into.value = value;
  get::dspaccount(&into.value, into.text, static_cast<int>(account_text_size));
}

bool refuse(PWS& task, work_block& block) {
  // account() clears only the flag on its next call, so the saved prompt and line mean something
  // only while the flag is set.
  block.account_error_flag = 1;
  block.account_error_prompt = task.cur_prompt;
  block.account_error_line = task.cur_line;
  return false;
}

}  // namespace

// Handles the entry of an account at the first prompt of a group, whose number is the base for
// storing the links. The text is looked up with getgl, the ledger record's flags are checked
// against the group, and then the links are stored. AC, TC and TN also leave their account in the
// block.
void account() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  if (task.exit_code == enter_exit && task.last_key == list_key) {
    task.exit_code = 1;
    // The bound leaves room for the terminator; when input_text is already full, nothing is
    // appended.
    std::strncat(task.input_text, "*", sizeof task.input_text - std::strlen(task.input_text) - 1);
  }
  block->account_error_flag = 0;
  // Leaving an empty prompt with an exit code of 2 or more keeps the links as they are, while the
  // error flag has already been cleared.
  if (!task.input_text[0] && task.exit_code >= 2) return;

  const uint16_t first = task.cur_prompt;
  const int line = task.cur_line ? task.cur_line : 1;
  account_value value{};
  if (at(task, *block, gp)) {
    get::getgl(centre_lookup, &value);
    if (gbl().lookup_result.has(lookup_failed)) return;
    // GP holds a profit centre: links 2 to 6 of the value go into GP to GP+4.
    for (size_t level = 0; level < account_levels; ++level) {
      field::fld_put_num(0, first + static_cast<uint16_t>(level), 1, value.levels[level]);
    }
    field::fld_put_num(0, first + account_levels, 1, value.job);
    return;
  }

  const bool receivable_group = at(task, *block, tn);
  const dma main = get::getgl(receivable_group ? 0 : account_lookup, &value);
  if (gbl().lookup_result.has(lookup_failed)) {
    refuse(task, *block);
    return;
  }
  // A look-up that succeeds without an account empties the group: all six links become zero.
  if (!main) {
    store_links(first, line, {});
    return;
  }
  const int db = task.dataset;
  const unique_buf gl(
      record::rcredf(db, main, gbl().file_tables[db].of(file_kind::ledger).file_number));
  if (!gl) {
    refuse(task, *block);
    return;
  }
  const uint32_t flags =
      static_cast<uint32_t>(field::fld_num(gl.get(), gl_flags_field, gl_flags_width));
  // An AC account without the receivable flag becomes the default for lines. One with the flag
  // passes on to the plain store below and leaves both defaults unchanged.
  if (at(task, *block, ac) && !(flags & receivable_flag)) {
    remember(block->customer_line_account, value);
    const std::string text = std::string(task.input_text).substr(0, line_text_limit);
    block->default_line_account.value = value;
    std::snprintf(block->default_line_account.text, sizeof block->default_line_account.text, "%s",
                  text.c_str());
    // Comes after remember, whose text it replaces with what the user typed, cut to 39 characters.
    std::snprintf(block->customer_line_account.text, sizeof block->customer_line_account.text, "%s",
                  text.c_str());
    store_links(first, line, value);
    return;
  }
  // Unlike the CC check below, this does not refuse: once the message returns, the links are
  // stored and the account becomes ar_account.
  if (receivable_group && !(flags & receivable_flag)) {
    error::msg_show(not_receivable_flags, "Account is not accounts receivable");
  }
  if (at(task, *block, cc) && !(flags & cash_in_bank_flag)) {
    error::msg_show(build_flags(not_cash_flags), "Account must be cash in bank");
    // Returns before store_links, so the group keeps its earlier links when the account is not
    // cash in bank.
    refuse(task, *block);
    return;
  }
  store_links(first, line, value);
  if (at(task, *block, tc)) remember(block->default_tax_account, value);
  if (receivable_group) remember(block->ar_account, value);
}

}  // namespace invoicing
