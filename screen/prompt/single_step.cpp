// `get_inpt`: one prompt step at a chosen prompt, for a handler that wants a value typed there.
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/prompt_loop.h"
#include "screen/task/screen_mods.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t get_inpt_id = 1366;
constexpr size_t max_screen_name = 99;
constexpr uint8_t one_step = 1;

}  // namespace

// The text returned belongs to the work space, and is handed back as it stands if prompt n has no
// item or `use_pws` fails.
const char* get_inpt(uint16_t n) {
  const basecore::trace_scope trace(get_inpt_id);
  PWS* const found = find_pws();
  if (!found) return "";
  PWS& pws = *found;
  if (!item_of(pws, n) || !use_pws(&pws)) return pws.input_text;
  // The flag and `single_step` frame the `scrnexec` call and are taken back after it, and
  // `release_pws` pairs with `use_pws` above, so a new return in between must undo all three.
  set_flag(pws, one_prompt_step);
  pws.cur_prompt = n;
  pws.single_step = one_step;
  pws.link_group_hit = 0;
  const std::string_view name(pws.screen_name);
  load_screen_mods(std::string(name.substr(0, std::min(name.size(), max_screen_name))));
  scrnexec();
  clear_flag(pws, one_prompt_step);
  pws.single_step = 0;
  release_pws(&pws);
  return pws.input_text;
}

}  // namespace screen
