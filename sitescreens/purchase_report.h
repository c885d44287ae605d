// The installation's report screen "IAT134": prints the purchase invoice whose number the opener
// hands over.
#pragma once

namespace sitescreens {

// F9 of "IAT134": prints, unless the confirmation is "N", and ends the screen. Its start and F3
// are the invoice report's (`report_start`, `report_confirm`).
void print_purchase_invoice();

}  // namespace sitescreens
