// The installation's report screens of the invoice screens: "IAT115" prints an invoice, "IAT155" a
// sales order and "POS_40" a receipt, each of the document whose number the opener hands over.
#pragma once

namespace sitescreens {

// The start of "IAT115" and "IAT155": bit 0x400000 of `flag_word_8` says that the report asks for
// a confirmation; the number handed over is shown in "NO".
void report_start();
// F3: the cursor goes to the confirmation "OK".
void report_confirm();
// F9: prints, unless the confirmation is "N", and ends the screen.
void print_invoice();
void print_order();
// The start of "POS_40": prints the receipt and ends the screen.
void print_receipt();

}  // namespace sitescreens
