#include "platform/keyentry/key_codes.h"

#include <array>

namespace keyentry {
namespace {

constexpr std::array<uint16_t, key_code::prev_page - key_code::delete_line + 1> line_action_exits{
    11, 12, 16, 21, 22, 23, 24};
constexpr std::array<uint16_t, key_code::prev_column - key_code::line_down + 1> move_exits{
    2, 17, 8, 18, 9, 20, 19, 7, 10, 3, 5};

}  // namespace

uint16_t key_exit(uint16_t code) {
  switch (code) {
    case key_code::backspace: return exit_code::none;
    case key_code::enter: return exit_code::enter;
    case key_code::esc: return exit_code::esc;
    case key_code::tab: return exit_code::tab;
    case key_code::star: return exit_code::star;
    default: break;
  }
  if (code >= key_code::first_typed && code <= key_code::last_typed) return exit_code::none;
  if (code >= key_code::delete_line && code <= key_code::prev_page)
    return line_action_exits[code - key_code::delete_line];
  if (code >= key_code::line_down && code <= key_code::prev_column)
    return move_exits[code - key_code::line_down];
  return exit_code::other_key;
}

}  // namespace keyentry
