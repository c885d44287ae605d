// The record of the credit checks made and of the customer display's calls, so that the callers'
// order of calls can be seen.
#include <mutex>
#include <vector>

#include "invoicing/invoice.h"
#include "invoicing/lines.h"
#include "invoicing/recorded_calls.h"

namespace invoicing {
namespace {

// Only the latest calls are kept: nothing but a test takes them, and a station runs for days.
constexpr size_t kept_calls = 64;

std::mutex calls_lock;
std::vector<recorded_call> calls;

void record(std::string_view name, int argument) {
  const std::scoped_lock guard(calls_lock);
  if (calls.size() == kept_calls) calls.erase(calls.begin());
  calls.push_back({std::string(name), argument});
}

}  // namespace

void record_credit_check(int mode) { record("check_credit_limit", mode); }
void record_display_call(int mode) { record("show_pos_totals", mode); }

std::vector<recorded_call> take_recorded_calls() {
  const std::scoped_lock guard(calls_lock);
  return std::exchange(calls, {});
}

}  // namespace invoicing
