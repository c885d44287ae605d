#include "screen/prompt/input_step.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/keyentry/get_key.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

using field::screen_data;
constexpr uint32_t step_bits = 0x2800;  // of `flag_word_2`
constexpr task_flag store_nothing_once{&PWS::flag_word_3, 0x40000};

}  // namespace

int run_input_step(PWS& pws, uint32_t) {
  const uint16_t prompt = pws.cur_prompt, line = pws.cur_line;
  const std::string value = field::fld_text(screen_data, prompt, line);
  text::copy_text(pws.old_input, sizeof pws.old_input, value);
  text::copy_text(pws.input_text, sizeof pws.input_text, value);

  field_request& request = pws.input_block;
  request.text = pws.input_text;
  request.capacity = sizeof pws.input_text;
  request.prompt = prompt;
  request.line = line;
  // A new step types at the end of the text; after a split or a join, where the loop put the caret.
  request.caret = clear_flag(pws, split_at_caret) ? pws.typing_column : 0;
  pws.mouse_target = 0;
  pws.flag_word_2.clear(step_bits);

  keyentry::get_key(request);

  const std::string_view typed = pws.input_text;
  if (has_flag(pws, data_changed) || (pws.old_input[0] == '\0' && !typed.empty())) {
    if (clear_flag(pws, store_nothing_once)) {
      // The handlers asked for the value to stay as it is.
    } else {
      std::string_view stored = typed;
      if (stored.ends_with(' ')) stored.remove_suffix(1);
      field::fld_store(screen_data, prompt, line, stored);
    }
  }
  gbl().lookup_result.store(has_flag(pws, data_changed) ? 1 : 0);
  return 1;
}

}  // namespace screen
