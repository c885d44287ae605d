// A short text that one thread may change while others read it. A read takes a copy under the
// lock, so no reader sees half of a change; a text longer than `Size` - 1 characters is cut there,
// as the fixed field it stands for would cut it.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

template <size_t Size>
class guarded_text {
 public:
  static constexpr size_t size = Size;

  std::string get() const {
    std::scoped_lock hold(lock_);
    return text_;
  }
  void set(std::string_view text) {
    std::scoped_lock hold(lock_);
    text_.assign(text.substr(0, Size - 1));
  }

 private:
  mutable std::mutex lock_;
  std::string text_;
};
