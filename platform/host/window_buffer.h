// The windows of tasks as pixel buffers. Command 200 gives a task's window a 32-bit buffer of the
// size `host_client_size` answers, and `window_dc` and `draw_dc` contexts on it; closing the
// window (command 202) or releasing the task deletes them.
#pragma once

#include "common/display_types.h"
#include "common/export.h"
#include "platform/gfx/gfx.h"

struct PWS;

namespace host {

inline constexpr extent default_client_size{800, 600};

// The largest side of a window, in pixels. A window has a buffer and a back buffer of 32 bits a
// pixel, so a window of 8192 x 8192 holds 512 MB: more than a desktop of two 4K screens shows, and
// far below what would exhaust a station. A larger size (a script's `resize`, OMBRIX_DESIGN_SIZE,
// a placed window) is refused, or bounded to it where the user gives it.
inline constexpr uint32_t largest_window_side = 8192;

// Whether both sides lie from 1 to `largest_window_side`.
constexpr bool is_window_size(extent size) {
  return size.width >= 1 && size.height >= 1 && size.width <= largest_window_side &&
         size.height <= largest_window_side;
}
// The size with each side brought into 1 to `largest_window_side`.
constexpr extent bounded_window_size(extent size) {
  const auto side = [](uint32_t n) {
    return n < 1 ? 1u : (n > largest_window_side ? largest_window_side : n);
  };
  return {side(size.width), side(size.height)};
}

// The size of the task's window: its `window_rect` when the start placed one, else the size a
// script's `resize` last set, else `design_size`, else 800 x 600; bounded to the largest window.
OMBRIX_EXPORT extent host_client_size(const PWS& task);
// The same for the task of a window; without one, the size a script set or the design size.
OMBRIX_EXPORT extent host_client_size(window_handle window);
// What a script's `resize W H` sets; 0 x 0 forgets it.
OMBRIX_EXPORT void set_resize_size(extent size);

// The client area of one of the host's own windows, in the coordinates of window 0's client area:
// window 0 is the area of the design size (or of the last `resize`) at 0, 0; the others have
// no area until a test or the interactive host gives them one.
OMBRIX_EXPORT rectangle host_window_area(size_t index);
OMBRIX_EXPORT void set_host_window_area(size_t index, rectangle area);

// Answers the client area of a task's window, whose top-left is 0, 0; 0 for a window without
// a buffer.
OMBRIX_EXPORT gfx::BOOL GetClientRect(window_handle window, rectangle* area);
// The buffer of a task's window (to write it as a PNG, say); none when it has none.
OMBRIX_EXPORT gdi_handle window_bitmap(window_handle window);

// Gives the task's window a new buffer of this client size, grey until it is painted: its
// contexts keep their handles and draw into the new buffer. False without a window, for a size
// that is no window size, and when the buffer cannot be had (the window keeps its old one).
OMBRIX_EXPORT bool resize_window_buffer(PWS& task, extent size);
// Whether the task's window has a buffer.
OMBRIX_EXPORT bool has_window_buffer(const PWS& task);

// The host's own steps. A buffer that cannot be had is a message, and the window stays without
// one: painting into it draws nothing.
bool open_window_buffer(PWS& task);
void close_window_buffer(PWS& task);
bool renew_window_dc(PWS& task);

}  // namespace host
