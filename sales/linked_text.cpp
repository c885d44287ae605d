/*
 * Moves an account value to the main account that a mask makes of its present number, and renews
 * the text shown for it. If the account cannot be read or the merged number is not found, value
 * and text both stay as they were.
 */
#include "sales/linked_text.h"

#include <vector>

#include "common/gbl.h"
#include "get/account_value.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace sales {
namespace {

constexpr size_t number_limit = 99;
constexpr int account_number_field = 1;

}  // namespace

std::string masked_number(std::string_view number, std::string_view mask) {
  std::string merged;
  for (size_t at = 0; at < mask.size(); ++at) {
    if (mask[at] == '*') {
      if (at < number.size()) merged += number.substr(at);
      break;
    }
    if (mask[at] == '?') {
      if (at < number.size()) merged += number[at];
    } else {
      merged += mask[at];
    }
  }
  return merged;
}

void merge_linked_text(int db, account_value& value, std::string_view mask, std::string& text,
                       size_t size) {
  if (mask.empty() || value.main == 0 || size == 0) return;
  const int file = gbl().file_tables[db].of(file_kind::ledger).file_number;
  const unique_buf account(record::rcredf(db, value.main, file));
  if (!account) return;
  const std::string number =
      field::fld_text(account.get(), account_number_field, 1).substr(0, number_limit);
  const std::string merged = masked_number(number, mask);
  account_value found{};
  if (get::defaccount(merged.c_str(), &found) == 0) return;
  value.main = found.main;
  // Without sublevels the merged number is the whole text, cut to leave room for a terminator;
  // otherwise the text is printed anew from the new main account and the sublevels kept.
  if (value.levels[0] == 0) {
    text = merged.substr(0, size - 1);
    return;
  }
  std::vector<char> printed(size);
  get::dspaccount(&value, printed.data(), static_cast<int>(size));
  text = printed.data();
}

}  // namespace sales
