// Whether a document may be filed in the current accounting period: its date, and the date of its
// first filing when it was filed before, must lie in the period. Outside it, the installation
// either refuses or asks whether to file anyway.
#pragma once

#include <cstdint>
#include <optional>

#include "common/pws.h"

namespace sales {

// `option_bits`: documents dated outside the current period are refused, not asked about.
inline constexpr uint32_t documents_in_period = 0x4000000;
// `install_options`: the installation exempts every user from that rule.
inline constexpr uint32_t period_rule_exempt = 0x10000000;
// The last day of a period that is still open.
inline constexpr uint16_t open_period_end = 0xFFFF;
inline constexpr uint32_t period_question_flags = 0x420;

// True when the document may be filed: `date` lies in the current period and so does `original`
// (the day of its first filing, when it has one), or the user answered that it is to be filed
// anyway. False after the refusal or a "no", with `goto_prompt` set. `exempt`: this user is not
// held to the rule (asked rather than refused).
bool filing_period_allows(PWS& task, uint16_t date, std::optional<uint16_t> original, bool exempt);

// True when a stored document dated `date` may be voided ('V'), un-voided ('U') or deleted (any
// other letter) in the current period: inside it, or when the user answers "Date is outside
// current period - void anyway" (or "unvoid", "delete") yes. Under the installation's period rule
// (and not `exempt`) it is refused with "Date is outside current period" shown with
// `refusal_flags`. No current period allows everything.
bool removal_period_allows(uint16_t date, char choice, bool exempt, uint32_t refusal_flags);

}  // namespace sales
