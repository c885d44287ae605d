/*
 * Turns SDL key presses and typed text into entries for a task's key queue, and the system's
 * one-byte text back into UTF-8 for the screen. A key reaches the task by one of two paths:
 * key_entries takes named keys such as Enter or F5, and text_entries takes the characters that SDL
 * delivers as text. key_entries answers nothing for keys that type, so that a letter is not queued
 * twice. None of the functions keeps state between calls.
 */
#include "host/window/window_keys.h"

#include <cstdio>
#include <utility>

#include "host/key_script.h"
#include "platform/keyentry/key_codes.h"

namespace window {
namespace {

constexpr uint16_t latin_last = 0xFF;
// A char, not an unsigned byte, so that comparing it with a char of the text works whether char is
// signed or not.
constexpr char message_line_break = '\xFE';

// SDL's keys by the names of the key scripts (docs/keys.md).
constexpr std::pair<SDL_Keycode, std::string_view> named_keys[] = {
    {SDLK_RETURN, "ENTER"},   {SDLK_KP_ENTER, "ENTER"},  {SDLK_ESCAPE, "ESC"},
    {SDLK_TAB, "TAB"},        {SDLK_BACKSPACE, "BACKSPACE"},
    {SDLK_UP, "UP"},          {SDLK_DOWN, "DOWN"},       {SDLK_PAGEUP, "PGUP"},
    {SDLK_PAGEDOWN, "PGDN"},  {SDLK_LEFT, "LEFT"},       {SDLK_RIGHT, "RIGHT"},
    {SDLK_HOME, "HOME"},      {SDLK_END, "END"},         {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},          {SDLK_F3, "F3"},           {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},          {SDLK_F6, "F6"},           {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},          {SDLK_F9, "F9"},           {SDLK_F10, "F10"},
};

// Keys that give text events and so nothing here.
bool types_text(SDL_Keycode key) { return key >= SDLK_SPACE && key < SDLK_DELETE; }

// A key nobody named is dropped, with one note in the host log for each key.
void note_unknown(SDL_Keycode key) {
  std::fprintf(stderr, "ombrix: the key \"%s\" has no meaning here\n", SDL_GetKeyName(key));
}

}  // namespace

std::string_view key_name_of(SDL_Keycode key, uint16_t modifiers) {
  // Tested before the table, which would answer TAB whatever the modifiers are.
  if (key == SDLK_TAB && (modifiers & KMOD_SHIFT)) return "SHIFTTAB";
  for (const auto& [each, name] : named_keys)
    if (each == key) return name;
  return {};
}

std::vector<key_entry> key_entries(const SDL_KeyboardEvent& key) {
  const SDL_Keycode code = key.keysym.sym;
  const uint16_t modifiers = key.keysym.mod;
  if (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return {};
  // The keypad range runs across its Enter key, which is excepted because it gives no text event
  // and would otherwise be lost.
  if (types_text(code) || (code >= SDLK_KP_DIVIDE && code <= SDLK_KP_PERIOD && code != SDLK_KP_ENTER))
    return {};
  const std::string_view name = key_name_of(code, modifiers);
  const uint16_t system_code = name.empty() ? 0 : host::key_named(name);
  if (system_code == 0) {
    // Shift or Caps Lock pressed alone is part of ordinary typing and gets no note; the repeat
    // test keeps a held key from printing one again and again.
    const bool modifier_only = code == SDLK_LSHIFT || code == SDLK_RSHIFT || code == SDLK_LCTRL ||
                               code == SDLK_RCTRL || code == SDLK_LALT || code == SDLK_RALT ||
                               code == SDLK_LGUI || code == SDLK_RGUI || code == SDLK_CAPSLOCK ||
                               code == SDLK_NUMLOCKCLEAR;
    if (!modifier_only && key.repeat == 0) note_unknown(code);
    return {};
  }
  return {{system_code, false}};
}

std::vector<key_entry> text_entries(std::string_view utf8) {
  std::vector<key_entry> entries;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    uint32_t character = lead;
    size_t length = 1;
    if (lead >= 0xC0 && lead < 0xE0 && i + 1 < utf8.size()) {
      // Joins five bits of the lead byte with six of the next: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
      character = (lead & 0x1Fu) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      length = 2;
    } else if (lead >= 0xE0) {
      length = lead < 0xF0 ? 3 : 4;
      character = latin_last + 1;  // beyond the station's characters
    }
    i += length;
    if (character == keyentry::key_code::star) {
      entries.push_back({keyentry::key_code::star, false});
    } else if (character <= latin_last && keyentry::is_typable(static_cast<unsigned char>(character))) {
      entries.push_back({static_cast<uint16_t>(character), true});
    }
  }
  return entries;
}

bool is_quit_key(const SDL_KeyboardEvent& key) {
  // Ctrl counts if either the event or SDL's current modifier state has it.
  return key.keysym.sym == SDLK_q && ((key.keysym.mod | SDL_GetModState()) & KMOD_CTRL);
}

std::string to_utf8(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == message_line_break || c == '\r') {
      out += '\n';
    } else if (byte < 0x80) {
      out += c;
    } else if (byte != 0xFF) {
      // Splits the byte into two UTF-8 bytes, the reverse of text_entries: 0xE9 becomes C3 A9. The
      // byte 0xFF is dropped.
      out += static_cast<char>(0xC0 | byte >> 6);
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

}  // namespace window
