/*
 * Turns a key name of the script into its 16-bit code by searching a fixed table from top to
 * bottom. The wanted name is put into upper case first, so an entry with a lower-case letter would
 * never be found. Many codes are counted up from a named base, F3 as f1 + 2, and hold only while
 * key_codes.h keeps those keys consecutive.
 */
#include <array>
#include <utility>

#include "host/key_script.h"
#include "platform/keyentry/key_codes.h"
#include "platform/string/text.h"

namespace host {
namespace {

using namespace keyentry::key_code;

// Upper case, as the names are compared.
constexpr std::pair<std::string_view, uint16_t> key_names[] = {
    {"ENTER", enter},
    {"ESC", esc},
    {"TAB", tab},
    {"STAR", star},
    {"BACKSPACE", backspace},
    {"LINEDOWN", line_down},
    {"UP", line_down + 1},
    {"PGUP", line_down + 2},
    {"DOWN", line_down + 3},
    {"PGDN", line_down + 4},
    {"LEFT", line_down + 5},
    {"RIGHT", line_down + 6},
    {"HOME", line_down + 7},
    {"END", line_down + 8},
    {"SHIFTTAB", line_down + 9},
    {"PREVCOLUMN", prev_column},
    {"DELETELINE", delete_line},
    {"INSERTLINE", delete_line + 1},
    {"JOINLINE", delete_line + 2},
    {"COPYLINE", delete_line + 3},
    {"COPYOWNLINE", delete_line + 4},
    {"NEXTPAGE", delete_line + 5},
    {"PREVPAGE", prev_page},
    {"F1", f1},
    {"F2", f1 + 1},
    {"F3", f1 + 2},
    {"F4", f1 + 3},
    {"F5", f1 + 4},
    {"F6", f1 + 5},
    {"F7", f1 + 6},
    {"F8", f1 + 7},
    {"F9", f1 + 8},
    {"F10", f10},
    {"F11", f10 + 1},
    {"F12", f10 + 2},
    {"TASK", task},
};

}  // namespace

uint16_t key_named(std::string_view name) {
  const std::string upper = text::text_upper(name);
  for (const auto& [each, code] : key_names)
    if (each == upper) return code;
  // key_in takes this 0 as no such key and refuses the line.
  return 0;
}

}  // namespace host
