// The latest calls of `check_credit_limit` and `show_pos_totals` since the last look, for tests.
#pragma once

#include <string>
#include <vector>

namespace invoicing {

struct recorded_call {
  std::string name;
  int argument;
  bool operator==(const recorded_call&) const = default;
};

std::vector<recorded_call> take_recorded_calls();

}  // namespace invoicing
