// Settings that only the standard build reads, on every `ini`: whether the name handler looks for
// the customer's prepayments, and whether the line fill prices every line by its category. One
// copy per process, like the module's other statics.
#pragma once

namespace invoicing {

void set_standard_settings(bool prepay, bool by_category);
bool report_prepay();
bool category_pricing();

}  // namespace invoicing
