// Handles and styles of the display that work spaces and the global block hold.
#pragma once

#include <array>
#include <cstdint>

enum class window_handle : uint32_t { none };
enum class dc_handle : uint32_t { none };
enum class gdi_handle : uint32_t { none };
enum class cursor_handle : uint32_t { none };  // a mouse cursor shape that the host can show  // a pen, brush, font, bitmap or region

using COLORREF = uint32_t;  // 0x00BBGGRR

struct rectangle {
  int32_t left, top, right, bottom;

  bool operator==(const rectangle&) const = default;
};

struct extent {
  uint32_t width, height;
};

// The sixteen colour words with which an area is painted.
using display_style = std::array<uint32_t, 16>;
