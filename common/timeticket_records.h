// The stored time ticket, the journal entry its labour posting makes, and what the tickets read
// of a job. A ticket holds one employee's hours of one pay period; its lines are the occurrences
// 1..n of the line fields, stored as the screen holds them.
#pragma once

#include <cstdint>
#include <string_view>

namespace timeticket_record {

inline constexpr std::string_view file_name = "TIMETICKET";
inline constexpr int key_index = 1;  // the employee's name link, then the period start

// Text fields, one occurrence per line.
inline constexpr int line_date = 1;
inline constexpr int time_from = 2;
inline constexpr int time_to = 3;
inline constexpr int hours = 4;  // hundredths of an hour
inline constexpr int rate = 5;   // in the rate's own scale
inline constexpr int description = 8;
inline constexpr int ad = 9;
inline constexpr int line_status = 10;
inline constexpr int class_code = 11;
inline constexpr int first_column = 12;  // "#0" to "#9": 12 to 21
inline constexpr int wage_code = 22;
inline constexpr int job_cost = 23;    // hundredths
inline constexpr int job_amount = 24;  // hundredths
inline constexpr int job_billed = 25;  // eight digits

// Number fields.
inline constexpr int name_link = 1;      // occurrence 0
inline constexpr int account_links = 2;  // line k: 2k-1 the main account, 2k its first level
inline constexpr int paycheck_link = 4;  // occurrence 0
inline constexpr int category_links = 5;
inline constexpr int job_links = 6;
inline constexpr int first_account_level = 7;  // 7, 8, 9: the second to fourth levels
inline constexpr int gj_link = 10;             // occurrence 0
inline constexpr int billed_invoice_links = 11;
inline constexpr int sales_accounts = 12;
inline constexpr int cost_accounts = 13;

// Header values, 2 bytes each.
inline constexpr int period_start = -2;  // a day number
inline constexpr int period_end = -4;
inline constexpr int flags = -6;
inline constexpr int header_width = 2;
namespace flag {
inline constexpr uint16_t paycheck_made = 0x1;
inline constexpr uint16_t three_decimals = 0x2;
inline constexpr uint16_t four_decimals = 0x4;
inline constexpr uint16_t final_ticket = 0x8;  // the "FI" prompt was 'Y'
}  // namespace flag

}  // namespace timeticket_record

// A paycheck made from time tickets ("PJ"): its number is text field 1, the file's index 1.
namespace paycheck_record {
inline constexpr std::string_view file_name = "PJ";
inline constexpr int number = 1;
}  // namespace paycheck_record

// The journal entry of a ticket's labour, as the posting writes it (common/general_journal_record.h
// has the file, the number and the kind).
namespace gj_labor {
inline constexpr int descriptions = 2;   // text, at each posted line's first entry
inline constexpr int entry_numbers = 6;  // text, the entry's own number at each entry
inline constexpr int transaction_link = 1;  // number field, occurrence 1
inline constexpr std::string_view description_lead = "From timeticket dated:";
inline constexpr size_t description_limit = 99;
}  // namespace gj_labor

// What the time tickets read and write of a job.
namespace job_labor {
inline constexpr int number = 1;  // text
inline constexpr int flags = -2;  // header, 2 bytes
inline constexpr int flags_width = 2;
inline constexpr uint16_t closed = 0x1;
inline constexpr uint16_t voided = 0x2;
inline constexpr int labor_links = 7;        // number field: one address per ticket
inline constexpr int wip_labor_account = 11;  // number field, first occurrence
}  // namespace job_labor
