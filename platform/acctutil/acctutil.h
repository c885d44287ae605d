// Small services of the accounting libraries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"

struct buf_block;

namespace acctutil {

// The day number of today (`today_date` when the host set it) and the time of day in minutes
// after midnight.
OMBRIX_EXPORT uint16_t today();
OMBRIX_EXPORT uint16_t now_time();

// Whether the seed edition is active.
OMBRIX_EXPORT bool addon_edition();

// The status letters of a flag word: '0' to '9' and 'A' to 'F' for bits 0 to 15.
OMBRIX_EXPORT std::string flags_to_text(uint16_t flags);

// The inverse of `flags_to_text`, over 32 bits: '0' to '9' are bits 0 to 9, 'A' to 'T' bits 10 to
// 29 (lower case alike). Any other character adds nothing, so letters such as 'U' to 'Z', '@', '&'
// and '%', which some callers read themselves, set no bit. A 16-bit caller keeps the low half.
OMBRIX_EXPORT uint32_t flags_from_text(std::string_view text);
// `flags_to_text` over the 30 bits that `flags_from_text` reads: 'G' to 'T' follow 'F'.
OMBRIX_EXPORT std::string flags_to_text32(uint32_t flags);

// The form in which a password is stored, such as the supervisor's in the System Defaults record: a
// crypt(3) string, "$method$parameters$salt$hash", with a fresh salt and the system's preferred
// method. Empty on failure.
OMBRIX_EXPORT std::string hash_password(const std::string& password);
OMBRIX_EXPORT bool password_matches(const std::string& password, const std::string& stored);

// Nonzero when the link is the address of an employee record of the task's current database:
// the record reads and belongs to the employee file.
OMBRIX_EXPORT int link_active(int64_t link);

// Whether the record at `address` of the task's current database reads and belongs to the file
// of that dictionary name.
OMBRIX_EXPORT bool dma_in_file(int64_t address, std::string_view file_name);

// Whether the installation's setting "SITE CODE" is `code` (any case, blanks around it ignored).
OMBRIX_EXPORT bool site_is(std::string_view code);

// Asks for the supervisor's override password; nonzero when the answer matches the one stored in
// the current database's System Defaults. 0 without asking when none is stored.
OMBRIX_EXPORT int ask_password();

// Workstation settings of this computer (`workstation_name`): the value, at most `size` - 1
// characters, empty when unset. Putting an empty value removes the setting; false when the file
// cannot be read (it is then left alone) or written, or the key or value cannot be stored.
OMBRIX_EXPORT std::string station_setting(std::string_view key, size_t size);
OMBRIX_EXPORT bool put_station_setting(std::string_view key, std::string_view value);
OMBRIX_EXPORT std::string station_settings_path();

// Raises the last run of digits of a document number by one in place, keeping the run's width
// and growing it by a digit on a carry: "100245" gives "100246", "P0099" "P0100", "A99" "A100".
// False, with the text unchanged, when it has no digit.
OMBRIX_EXPORT bool next_number(std::string& text);

// Writes one change-log record ("EE") of the current database for the change of a stored record
// from `before` to `after` (null when it was deleted) under `tag` and `mode` (1 refiled, 2
// deleted, 8 voided, 128 un-voided). False when the database has no change log or it could not be
// written.
OMBRIX_EXPORT bool log_change(const buf_block* before, const buf_block* after, std::string_view tag,
                              int mode);

// The current period of the current database: its first day, and its last in `end`, from
// `period_end_date` of the System Defaults record (text 2, occurrence 14, a date as month, day and
// year). 0 and an end of 0 when none is set.
inline constexpr int period_end_field = 2, period_end_occurrence = 14;
OMBRIX_EXPORT uint16_t current_period(uint16_t* end);

// Tells, with the notice "Invoice date is outside the current period" (0x800), of a day outside
// the current period; false then. True for a day inside it, for day 0 and when no period is set.
inline constexpr std::string_view outside_period_notice = "Invoice date is outside the current period";
OMBRIX_EXPORT bool current_date_check(uint16_t day);

// The time tickets' start in a task. It keeps nothing yet; the calls are counted for the tests.
OMBRIX_EXPORT void time_tickets_init();
OMBRIX_EXPORT int time_tickets_init_calls();

// What to do with a stored document: "Void, Delete or Quit" ('V', 'D', 'Q') and, for a voided
// one, "Un-void, Delete or Quit" ('U', 'D', 'Q'). The letter is also left in `choice`; an answer
// that is none of them, or none at all, is 'Q'.
OMBRIX_EXPORT char ask_remove_mode(char& choice);
OMBRIX_EXPORT char ask_voided_mode(char& choice);
// "Delete or Quit" of a document without a void: 'D' or 'Q'; no answer gives the preset.
OMBRIX_EXPORT char ask_delete_quit(char preset);

// The mod-10 check digit of a run of data digits: weight 3 on the rightmost data digit, then 1
// and 3 in turn leftwards; the digit is (10 - sum mod 10) mod 10. -1 when the text is empty or
// holds anything but digits.
OMBRIX_EXPORT int check_digit(std::string_view digits);

}  // namespace acctutil
