// Loads and stores of little-endian values at any alignment. Every number that reaches a file
// goes through these.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "big-endian machines need byte swaps here");

template <typename T>
inline T load_le(const uint8_t* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

template <typename T>
inline void store_le(uint8_t* bytes, T value) {
  std::memcpy(bytes, &value, sizeof value);
}

// An unsigned value of 0 to 8 bytes.
inline uint64_t load_uint(const uint8_t* bytes, size_t width) {
  uint64_t value = 0;
  std::memcpy(&value, bytes, width);
  return value;
}

inline void store_uint(uint8_t* bytes, size_t width, uint64_t value) {
  std::memcpy(bytes, &value, width);
}

// One line of a byte table: a value of type T at a fixed offset of a stored structure.
template <typename T>
struct stored {
  size_t offset;

  constexpr size_t end() const { return offset + sizeof(T); }
  T load(const uint8_t* base) const { return load_le<T>(base + offset); }
  void store(uint8_t* base, T value) const { store_le<T>(base + offset, value); }
};
