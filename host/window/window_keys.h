// What the keyboard of a window gives the task: SDL's keys by the names of the key scripts, so
// that a key pressed and a key named in a script are one key of the system.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace window {

// One entry for the task's key queue: a key code, or a byte to type.
struct key_entry {
  uint16_t code;
  bool typed;

  bool operator==(const key_entry&) const = default;
};

// The script's name of an SDL key with these modifiers ("ENTER", "SHIFTTAB", "F5"); empty for a
// key that the table does not know.
std::string_view key_name_of(SDL_Keycode key, uint16_t modifiers);

// The entry of a key press: the system's code of its name; nothing for a key that types (its text
// comes as text), for a key without a name, or for a key held with Ctrl or Alt.
std::vector<key_entry> key_entries(const SDL_KeyboardEvent& key);

// The entries of a text (UTF-8) typed into the window: each character as a byte of the station's
// character set; `*` is the look-up key. A character that the set has not is left out.
std::vector<key_entry> text_entries(std::string_view utf8);

// Whether the key asks the program to end (Ctrl+Q).
bool is_quit_key(const SDL_KeyboardEvent& key);

// The system's text (one byte a character, 0xFE a line break) as UTF-8 for the display.
std::string to_utf8(std::string_view text);

}  // namespace window
