/*
 * Fills the accounts that job billing posts to, leaving alone those whose main link is already
 * set. Sales, cost and receivable come from the defaults record, the two WIP accounts from user
 * settings. An account found in neither place keeps a main link of 0.
 */
#include "jobs/job/billing_accounts.h"

#include <array>
#include <span>
#include <string_view>

#include "get/account_value.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "sales/defaults_cache.h"

namespace jobs {
namespace {

// The defaults record's number field 1: the occurrences of each account's main link and level.
constexpr int defaults_accounts = 1;
constexpr int receivable_occurrence = 7, cost_occurrence = 11, sales_occurrence = 13;

constexpr std::array<std::string_view, 2> wip_settings{"WIP G/L", "WIP GL"};
constexpr std::array<std::string_view, 2> wip_labor_settings{"WIP LABOR G/L", "WIP LABOR GL"};

void from_defaults(account_value& value, buf_block* defaults, int occurrence) {
  if (value.main != 0 || !defaults) return;
  value.main = static_cast<dma>(field::fld_num(defaults, defaults_accounts, occurrence));
  // The level sits right after the main link: sales reads occurrences 13 and 14.
  value.levels[0] = static_cast<dma>(field::fld_num(defaults, defaults_accounts, occurrence + 1));
}

// Keys are tried in order and the first with a non-blank text decides; the second spelling is read
// only when the first is blank.
void from_settings(account_value& value, std::span<const std::string_view> keys) {
  if (value.main != 0) return;
  for (const std::string_view key : keys) {
    const std::string text(text::text_trim(userprefs::user_setting(0, userprefs::user_scope, key)));
    if (text.empty()) continue;
    get::defaccount(text.c_str(), &value);
    return;
  }
}

}  // namespace

void take_billing_accounts(work_block& block, int db) {
  buf_block* defaults = block.job_defaults.record;
  // Loaded only when the block does not hold the record yet.
  if (!defaults) defaults = sales::take_defaults(block.job_defaults, db);
  from_defaults(block.sales_account, defaults, sales_occurrence);
  from_defaults(block.cost_account, defaults, cost_occurrence);
  from_defaults(block.receivable_account, defaults, receivable_occurrence);
  from_settings(block.wip_account, wip_settings);
  from_settings(block.wip_labor_account, wip_labor_settings);
  // Must follow both settings, since it borrows the WIP account just settled.
  if (block.wip_labor_account.main == 0) block.wip_labor_account.main = block.wip_account.main;
}

std::string missing_account(std::string_view account, std::string_view setting) {
  return text::join("No ", account, " for job billing: set ", setting);
}

}  // namespace jobs
