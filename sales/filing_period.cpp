/*
 * Checks a document's date against the first and last day of the current accounting period and,
 * outside them, refuses or asks the user. Filing and removal weigh the same two option bits and
 * the caller's exemption, but treat the period's bounds differently. Filing tests against whatever
 * start it gets, while removal lets everything through when the start is 0. A filing turned down
 * also sets `goto_prompt` on the task; a removal turned down only returns false.
 */
#include "sales/filing_period.h"

#include <string_view>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"

namespace sales {
namespace {

constexpr uint32_t refusal_flags = 0x2000000;

bool date_allowed(PWS& task, uint16_t date, uint16_t start, uint16_t end, bool exempt,
                  std::string_view outside) {
  // Both bounds belong to the period. The first caller has already found its date outside; this
  // test serves the original date, which comes here unchecked.
  if (date >= start && date <= end) return true;
  const bool rule = gbl().option_bits.has(documents_in_period) &&
                    !gbl().install_options.has(period_rule_exempt) && !exempt;
  if (rule) {
    error::msg_show(refusal_flags, outside);
  } else if (error::msg_ask(period_question_flags, text::join(outside, " - file anyway"), 0, 0)) {
    return true;
  }
  set_flag(task, goto_prompt);
  return false;
}

}  // namespace

bool filing_period_allows(PWS& task, uint16_t date, std::optional<uint16_t> original, bool exempt) {
  uint16_t end = 0;
  const uint16_t start = acctutil::current_period(&end);
  // An end of 0 would put every later date outside, so it becomes the highest value a 16-bit date
  // can hold.
  if (end == 0) end = open_period_end;
  if (date < start || date > end) {
    return date_allowed(task, date, start, end, exempt, "Document date is outside current period");
  }
  // Reached only when the document's own date lies inside, so one call shows at most one refusal
  // or question. A yes about the document date lets the original date pass unasked.
  if (!original) return true;
  return date_allowed(task, *original, start, end, exempt,
                      "Original document date is outside current period");
}

bool removal_period_allows(uint16_t date, char choice, bool exempt, uint32_t refusal_flags) {
  uint16_t end = 0;
  const uint16_t start = acctutil::current_period(&end);
  // An end of 0 leaves the period open upwards: with start 100 and end 0, date 99 is outside and
  // date 5000 is inside.
  const bool outside = start != 0 && (date < start || (end != 0 && date > end));
  if (!outside) return true;
  const bool rule = gbl().option_bits.has(documents_in_period) &&
                    !gbl().install_options.has(period_rule_exempt) && !exempt;
  if (rule) {
    error::msg_show(refusal_flags, "Date is outside current period");
    return false;
  }
  const char* const question = choice == 'V'   ? "Date is outside current period - void anyway"
                               : choice == 'U' ? "Date is outside current period - unvoid anyway"
                                               : "Date is outside current period - delete anyway";
  return error::msg_ask(period_question_flags, question, 0, 0);
}

}  // namespace sales
