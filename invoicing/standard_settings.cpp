#include "invoicing/standard_settings.h"

#include <atomic>

namespace invoicing {
namespace {

std::atomic<bool> prepay_reported{false};
std::atomic<bool> priced_by_category{false};

}  // namespace

void set_standard_settings(bool prepay, bool by_category) {
  prepay_reported = prepay;
  priced_by_category = by_category;
}

bool report_prepay() { return prepay_reported; }
bool category_pricing() { return priced_by_category; }

}  // namespace invoicing
