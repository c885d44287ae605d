// A handler that other handlers run from inside it (a line fill runs `quantity`) keeps a guard in
// its work block: the outer run sets it, a nested run sees it set and does nothing.
#pragma once

#include <cstdint>

namespace sales {

class handler_run {
 public:
  explicit handler_run(uint16_t& guard) : guard_(guard), nested_(guard != 0) { guard_ = 1; }
  ~handler_run() {
    if (!nested_) guard_ = 0;
  }
  handler_run(const handler_run&) = delete;
  handler_run& operator=(const handler_run&) = delete;
  bool nested() const { return nested_; }

 private:
  uint16_t& guard_;
  bool nested_;
};

}  // namespace sales
