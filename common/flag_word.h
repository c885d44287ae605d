#pragma once

#include <atomic>
#include <cstdint>

// A word of flag bits that several threads may change without losing each other's bits.
template <typename T>
class basic_flag_word {
 public:
  T bits() const { return bits_.load(); }
  bool has(T mask) const { return (bits() & mask) != 0; }

  // Sets or clears the bits of `mask`; returns whether any of them was set before.
  bool assign(T mask, bool on) {
    const T before = bits();
    if ((before & mask) == (on ? mask : 0)) return on;
    return ((on ? bits_.fetch_or(mask) : bits_.fetch_and(~mask)) & mask) != 0;
  }
  bool set(T mask) { return assign(mask, true); }
  void store(T whole) { bits_.store(whole); }  // replaces every bit
  bool clear(T mask) { return assign(mask, false); }

 private:
  std::atomic<T> bits_{0};
};

using flag_word = basic_flag_word<uint32_t>;
