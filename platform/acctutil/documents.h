// Services of the accounting libraries that the document modules use: the screen a task runs,
// the time of day as text, the control record of each database and the terms of payment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/export.h"

namespace acctutil {

// Whether the calling task runs the screen of this name (any case). With `which` 0 only the
// task's own screen counts; with `any_caller` also the screens that called it. `mode` is 0.
inline constexpr int any_caller = 0xFFFF;
inline constexpr size_t max_caller_depth = 64;  // more than the nested screens a task may run
OMBRIX_EXPORT int screen_is(int which, std::string_view name, int mode);

// The time of day as "HH:MM", 24 hours.
OMBRIX_EXPORT std::string now_time_text();

// The defaults record that a module keeps of a database, one per database; null none. The record
// stays the module's: it hands in null before it frees it.
OMBRIX_EXPORT void set_control_rec(int db, buf_block* record);
OMBRIX_EXPORT buf_block* control_rec(int db);

// Terms of payment. A terms text is a list separated by ',': words that give the kind, "NET n"
// (due in n days) and "n% d" (a discount of n percent within d days); other words are kept in
// the text only.
namespace terms_flag {
inline constexpr uint32_t cash = 0x1;  // CASH or CHECK: paid at the sale
inline constexpr uint32_t card = 0x8;
inline constexpr uint32_t credit_memo = 0x200;
inline constexpr uint32_t debit_memo = 0x1000;
inline constexpr uint32_t status_kind = 0x4000;  // marks the invoice's status with 0x80
inline constexpr uint32_t debit_card = 0x200008;
inline constexpr uint32_t gift_card = 0x2000008;
inline constexpr uint32_t paid_at_sale = cash | card;
}  // namespace terms_flag

inline constexpr size_t terms_text_size = 40;

struct terms_block {
  uint32_t flags;
  int32_t discount;            // hundredths of a percent, like DI and DP
  int32_t discount_days;       // 0: none
  int32_t net_days;            // 0: none
  char text[terms_text_size];  // the terms as parsed, upper-cased
};

// Parses `text` (upper-cased, at most `terms_text_size` - 1 characters kept) into `block`. False,
// with `block` holding what was understood, when a part is no number where one belongs. Mode 0
// reads the kinds from the text. Mode 1 keeps the kinds that `block` holds and makes the text
// agree with them: the words of kinds it lacks go, those of kinds it has are appended, so that
// flags 0x200 turn "NET 30" into "NET 30,CRMEMO".
namespace terms_mode {
inline constexpr int from_text = 0;
inline constexpr int from_flags = 1;
}  // namespace terms_mode
OMBRIX_EXPORT bool parse_terms(int mode, std::string_view text, terms_block& block);

// The words of the kinds in `flags`, separated by ','; empty for none.
OMBRIX_EXPORT std::string terms_text(uint32_t flags);

// The day a document dated `date` (a text `check_date` accepts) is due under the terms: the date
// plus the terms' net days, as eight digits; the date itself for cash or card terms and for terms
// without days. Empty for a date that is none.
OMBRIX_EXPORT std::string terms_due_date(const terms_block& block, std::string_view date);

// Whether a typed document date is a date: "MMDDYYYY", "M/D/YY" or "M/D/YYYY" (month and day of
// one or two digits), a real day of the calendar. 1 when it is, else 0.
OMBRIX_EXPORT int check_date(std::string_view text);

// Makes a date that `check_date` accepts the default date of the calling thread's screens, which
// `default_date` gives until another is set: 1, or 0 (nothing changed) for a bad date.
OMBRIX_EXPORT int set_default_date(std::string_view text);
// The day set last on this thread; `today` when none was.
OMBRIX_EXPORT uint16_t default_date();

}  // namespace acctutil
