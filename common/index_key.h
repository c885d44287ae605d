#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr size_t max_key_length = 248;

// A key buffer: the key part, the record address behind it, and room for a child address. It is
// also the caller's cursor in an index, since a search leaves the element it found in it.
using index_key = std::array<uint8_t, max_key_length + 16>;
