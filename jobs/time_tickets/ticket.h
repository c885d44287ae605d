// What the time-ticket handlers share inside the module.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/pws.h"
#include "jobs/time_tickets/work_block.h"

namespace time_tickets {

inline constexpr std::string_view screen_name = "TIMETICKET";
inline constexpr std::string_view version = "10.2(B)";
inline constexpr std::string_view version_tag = "ZW";

// Rights of the time tickets: group and program, and the bits.
inline constexpr int rights_group = 0x10, rights_program = 14;
namespace right {
inline constexpr uint32_t open = 0x1;
inline constexpr uint32_t add = 0x2;
inline constexpr uint32_t edit = 0x4;
inline constexpr uint32_t remove = 0x10;
inline constexpr uint32_t program = 0x8000;
}  // namespace right

// `line_status` bits.
namespace status {
inline constexpr uint32_t flat = 0x1;
inline constexpr uint32_t overtime = 0x2;
inline constexpr uint32_t double_time = 0x4;
inline constexpr uint32_t triple_time = 0x8;
inline constexpr uint32_t no_rate = 0x400;
inline constexpr uint32_t not_regular = 0x40F;
inline constexpr uint32_t rate_once_without_hours = 0xFF0;
}  // namespace status

// Message flags.
inline constexpr uint32_t refusal = 0x2000000;
inline constexpr uint32_t range_fault = 0x4;

// Sends the cursor to the prompt at the line.
void cursor_to(PWS& task, uint16_t prompt, int line);

// The premium factor of a status, in tenths.
int premium_factor(uint32_t line_status);

// Clears the screen for a new ticket.
void reset_time_ticket(PWS& task);

// The totals of every line; with the cursor on the hours also the rate of the current line and
// the overtime questions.
void check_overtime(PWS& task, work_block& block);
// Splits `excess` hours of the current line off into a premium line after it. A line left with
// no hours is removed, and the premium line takes its place and its times.
enum class split_result { none, made, line_replaced };
split_result make_overtime_line(PWS& task, work_block& block, int64_t excess, int factor,
                                std::string_view status_text);

// The job cost and job amount of a line at the premium factor; `amount_too` false leaves the job
// amount as it is. False, after "Line amount is out of range", when a value does not fit: the
// line is then unchanged.
bool cost_line(work_block& block, int line, int factor, bool amount_too = true);

// The day number of a date text, 0 for none.
uint16_t day_of(std::string_view text);
// Whether a line's hours text is a whole number of hundredths (or empty).
bool hours_text_valid(std::string_view text);

// The burdened rate: the pay rate (or the salary per hour from the block's salary texts) plus or
// times the burden, or the burden itself as a rate. Rates are in the rate's scale; a burden's
// amount is in hundredths. 0 for no burden.
int64_t burdened_rate_of(const work_block& block, std::string_view burden);
// The employee's labour account as the default account of a new line, with its text.
void take_line_account(work_block& block, buf_block* employee);

// The stored ticket at `ticket_address` on the screen; with `ticket_changed` set it is first
// taken for editing (the edit right and the record lock), which clears `ticket_changed` when it
// cannot be had.
void load_time_ticket(PWS& task);
// The first change of a stored ticket on the screen takes the change mode, keeping what was typed.
void did_it_change_now(PWS& task);

// Nothing more that way: the screen reset for a new ticket.
void browse_time_tickets(PWS& task, char direction);
// Mode 1: 0 when the current prompt is a key prompt, else 1. Mode 0: 1 when the ticket in
// `ticket_record` passes the keys that are set, else 0.
uint16_t ticket_key_filter(PWS& task, int mode);
// Whether a stored ticket passes the keys set in the block.
bool ticket_passes(work_block& block, int db, buf_block* ticket);
bool is_ticket_key_prompt(work_block& block, uint16_t prompt);

}  // namespace time_tickets
