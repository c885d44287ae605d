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

// The size of the task's window: its `window_rect` when the start placed one, else the size a
// script's `resize` last set, else `design_size`, else 800 x 600.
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
// contexts keep their handles and draw into the new buffer. False without a window.
OMBRIX_EXPORT bool resize_window_buffer(PWS& task, extent size);

// The host's own steps.
void open_window_buffer(PWS& task);
void close_window_buffer(PWS& task);
bool renew_window_dc(PWS& task);

}  // namespace host
