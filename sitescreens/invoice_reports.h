// The installation's report screens of the invoice screens: "IAT115" prints an invoice, "IAT155" a
// sales order and "POS_40" a receipt, each of the document whose number the opener hands over.
#pragma once

namespace sitescreens {

// The start of "IAT115", "IAT155" and "IAT185": bit 0x400000 of `flag_word_8` says that the report
// asks for a confirmation; the number handed over is shown in "NO".
void report_start();
// F3: the cursor goes to the confirmation "OK".
void report_confirm();
// F9: prints, unless the confirmation is "N", and ends the screen.
void print_invoice();
// "IAT155" prints the order report: of the kind "O" (an order) form "1" with prices, form "2" as a
// picking list; else the order as an invoice takes it.
void print_order();
// "IAT185" prints the order acknowledgement.
void print_acknowledgement();
// The start of "POS_40": prints the receipt and ends the screen.
void print_receipt();

}  // namespace sitescreens
