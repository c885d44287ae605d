// The screen runtime's own handlers, module 96, which function lists name like any module's.
#include <iterator>

#include "common/module_handlers.h"
#include "platform/basecore/dispatcher.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/mouse/tool_tip.h"
#include "screen/prompt/menu_choice.h"
#include "screen/prompt/prompt_accessors.h"
#include "screen/prompt/prompt_api.h"

namespace screen {
namespace {

constexpr int16_t runtime_module = 96;

void stayfield_handler() { stayfield(); }
void did_it_change_handler() { _did_it_change(); }
void popscreen_handler() { popscreen(); }

// Numbered as the screens name them.
const module_handler entries[] = {
    {1, "menu", menu},
    {2, "tooltip", tooltip},
    {3, "stayfield", stayfield_handler},
    {4, "_did_it_change", did_it_change_handler},
    {5, "popscreen", popscreen_handler},
    {6, "connect_scrollbar", connect_scrollbar},
    {7, "vert_scrollbar_block", vert_scrollbar_block},
};
constexpr module_handler_table table{std::size(entries), entries};

const bool registered = [] {
  basecore::register_builtin_module(runtime_module, "screen", &table);
  return true;
}();

}  // namespace
}  // namespace screen
