/*
 * Chooses the account, levels and job of a line's account groups by trying sources in a fixed
 * order until one is set. The main account and the centre are settled separately and may come from
 * different sources. Both functions work on their arguments alone, and the sales result is meant
 * to be passed to second_account as its line account.
 */
#include "invoicing/line_accounts.h"

namespace invoicing {
namespace {

// The first level from `from`, the next levels while they are set, and always its job.
void take_levels(account_value& into, const account_value& from) {
  into.levels[0] = from.levels[0];
  for (size_t level = 1; level < account_levels && from.levels[level] != 0; ++level) {
    into.levels[level] = from.levels[level];
  }
  // The job is copied even when level 1 of the source is 0.
  into.job = from.job;
}

}  // namespace

account_value sales_account(const sales_account_sources& sources) {
  account_value value{};
  value.main = sources.row_account ? sources.row_account : sources.item_account;
  value.levels[0] = sources.row_center ? sources.row_center : sources.item_center;
  if (value.main == 0) value.main = sources.customer_line.main;
  if (value.levels[0] == 0) take_levels(value, sources.customer_line);
  if (value.main == 0) value.main = sources.default_line.main;
  if (value.levels[0] == 0) {
    // The serial, lot or location centre goes before the defaults but after the customer's; in
    // second_account it comes last.
    if (sources.aux_center) {
      value.levels[0] = sources.aux_center;
    } else {
      take_levels(value, sources.default_line);
    }
  }
  return value;
}

account_value second_account(const second_account_sources& sources) {
  account_value value{};
  value.main = sources.item_account;
  value.levels[0] = sources.item_center;
  // Without a default account or centre or a customer centre, the sales account's centre is not
  // passed on.
  if (sources.default_account.main || sources.default_account.levels[0] ||
      sources.customer_line.levels[0]) {
    if (value.main == 0) value.main = sources.default_account.main;
    if (value.levels[0] == 0) take_levels(value, sources.line_account);
    if (value.levels[0] == 0) {
      take_levels(
          value, sources.customer_line.levels[0] ? sources.customer_line : sources.default_account);
    }
  }
  if (value.levels[0] == 0) value.levels[0] = sources.aux_center;
  return value;
}

}  // namespace invoicing
