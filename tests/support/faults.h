// Makes system calls fail. The test programs define the C library's functions themselves, so the
// system under test has no hooks for this.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

struct system_call {
  enum kind { open_to_read, open_to_write, read, write, allocate } what;
  int64_t position = 0;
  int64_t size = 0;
  std::string_view path = {};
};

// While it lives, `rule` sees the calling thread's calls first and returns an errno, or 0 to let a
// call through.
class fault_scope {
 public:
  explicit fault_scope(std::function<int(const system_call&)> rule);
  ~fault_scope();
};

// Every call of one kind fails.
inline fault_scope failing(system_call::kind what, int error) {
  return fault_scope([=](const system_call& call) { return call.what == what ? error : 0; });
}
