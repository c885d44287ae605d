// The growing buffers of a run: plain arrays, as the block is plain data, zeroed as they grow.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace statements {

// Makes room for `needed` entries, growing by `step`; false when there is no memory, and the
// buffer is then as it was.
template <typename T>
bool make_room(T*& buffer, uint32_t& capacity, uint32_t needed, uint32_t first, uint32_t step) {
  static_assert(std::is_trivially_copyable_v<T>);
  if (needed <= capacity && buffer) return true;
  uint32_t wanted = capacity ? capacity : first;
  while (wanted < needed) wanted += step;
  void* const grown = std::realloc(static_cast<void*>(buffer), size_t{wanted} * sizeof(T));
  if (!grown) return false;
  std::memset(static_cast<char*>(grown) + size_t{capacity} * sizeof(T), 0,
              size_t{wanted - capacity} * sizeof(T));
  buffer = static_cast<T*>(grown);
  capacity = wanted;
  return true;
}

template <typename T>
void free_buffer(T*& buffer, uint32_t& capacity) {
  std::free(static_cast<void*>(buffer));
  buffer = nullptr;
  capacity = 0;
}

}  // namespace statements
