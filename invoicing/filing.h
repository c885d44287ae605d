// Filing the invoice on screen, and printing it.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/pws.h"
#include "common/task_flags.h"

namespace invoicing {

// Set when a filing ends with the invoice written (or, viewed only, let go).
inline constexpr task_flag filing_ended{&PWS::flag_word_5, 0x2000};

// The exported handlers.
void file();
void print();

// 0 when the invoice on screen may be filed; 1 when filing must stop: the reason was shown and the
// cursor placed on the faulty prompt.
uint16_t validate_invoice(PWS& task, int db);

// The print options of the user's setting "PIM" after an invoice was filed.
void print_after_filing(PWS& task);

// What starts a report as a child task of the calling one: `run::run_report`, unless a test gave
// another (null gives it back). 1 when the report runs.
using report_runner = int (*)(std::string_view name);
void set_report_runner(report_runner runner);

// Report screens that print invoices, receipts and sales orders.
inline constexpr std::string_view invoice_report = "IAT115";
inline constexpr std::string_view order_report = "IAT155";
inline constexpr std::string_view receipt_report = "POS_40";

// The start of the screen text that a failed filing shows, and its end.
inline constexpr std::string_view not_filed = "Invoice not filed: ";
inline constexpr std::string_view nothing_changed = ". Nothing was changed.";

}  // namespace invoicing
