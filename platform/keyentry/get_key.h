// The field engine's input: `get_key` lets the user edit one text until a key ends the edit.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/export.h"
#include "common/field_request.h"

struct PWS;

namespace keyentry {

enum class input_kind : uint8_t {
  key,        // `number` is the key code
  text,       // `text` is typed at the caret
  clear,      // empties the text
  caret,      // `number` is the new typing column
  exit_code,  // ends the edit with exit code `number` and key code `code`
  mouse,      // mouse event `number` at `x`, `y` (see mouse_input.h); `double_click` for a 501;
              // ends the edit with exit `code`, or with the event's click exit when it is 0
  queued,     // the source put entries into the task's queue: they come next
};

struct input_event {
  input_kind kind;
  uint16_t number = 0;
  uint16_t code = 0;
  std::string text = {};
  int16_t x = 0, y = 0;
  bool double_click = false;
};

// Where a station's input comes from once a task's queue is empty: the user, or a script. Called on
// the task's thread; nothing means that there is no input now.
using input_source = std::function<std::optional<input_event>(PWS& task)>;

// Replaces the station's input source; an empty function leaves the station without input.
OMBRIX_EXPORT void set_input_source(input_source source);

// Edits the request's text with the calling task's queued keys, then with the station's input,
// until a key that is not Backspace and does not type ends it (see `key_exit`), or a mouse event
// comes. Sets the request's `caret` (a caret of 0 stands for the end of the text), `key` and `exit`,
// and returns the exit code. For the task's `input_block` it also sets `last_key`, `exit_code`,
// `typing_column`, `mouse_event` (0 after a key) and, when the text changed, `data_changed`.
//
// A mouse event ends the edit with the exit of `click_exit_of` and the event as its key; it sets
// the task's `mouse_x`, `mouse_y`, for a click (501) `press_x`, `press_y` too, and for a double
// click `double_click` = 1 and `click_kind` = 3 (a single click sets `double_click` = 0).
//
// Without any input the answer is Esc, so that nothing waits for ever; the second such answer in a
// row also sets `close_screen`, the third `stop_function_list` as well. A request that is the
// task's `paint_block` only draws: it takes no input and changes nothing.
OMBRIX_EXPORT uint16_t get_key(field_request& request);

// While `get_key` edits the task's input line on this thread and waits for input, draws that line
// again as the edit has it, with its caret: a window painted anew meanwhile (a new size) shows
// the typing where it stands. Nothing otherwise.
OMBRIX_EXPORT void redraw_edited_line(PWS& task);

// The next key waiting in the calling task's own queue, without waiting and without asking the
// station's input: its code, a typed byte as its code; 0 when the queue is empty.
OMBRIX_EXPORT uint16_t poll_key();

}  // namespace keyentry
