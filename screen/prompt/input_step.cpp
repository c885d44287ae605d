#include "screen/prompt/input_step.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "common/gbl.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/paint_text.h"
#include "platform/keyentry/typing_rules.h"
#include "platform/string/compare.h"
#include "screen/mouse/input_mouse.h"
#include "screen/mouse/line_selection.h"
#include "screen/mouse/mouse_targets.h"
#include "screen/paint/enlarged_prompt.h"
#include "screen/paint/screen_paint.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

using field::screen_data;
constexpr uint32_t step_bits = 0x2800;  // of `flag_word_2`
constexpr task_flag store_nothing_once{&PWS::flag_word_3, 0x40000};

std::atomic<input_engine> engine{keyentry::get_key};

}  // namespace

void set_input_engine(input_engine given) { engine = given ? given : keyentry::get_key; }

uint16_t ask_input_engine(field_request& request) { return engine.load()(request); }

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
  // What the engine redraws after every key: the value's line in the prompt's area, hot. The
  // enlarged prompt is typed with its enlarged mask, area and width.
  const prompt_item* const item = item_of(pws, prompt);
  const std::string mask = value_mask(pws, prompt);
  const bool enlarged = pws.big_prompt == prompt && has_enlarged_value(pws, prompt);
  request.mask = mask.c_str();
  request.area = item ? &item->value_area : nullptr;
  request.style = pws.style_value_hot.data();
  request.rows = item && item->rows > 1 ? item->rows : 1;
  request.line = item && item->rows > 1 ? static_cast<uint16_t>(line - pws.list_top + 1) : 1;
  request.width = enlarged ? enlarged_typing_width(pws, prompt) : item ? item->area_width2 : 0;
  request.fill_char = item ? item->fill_char : 0;
  // A date prompt's value is typed as a date.
  const bool date = item && (item->attribute_word & attribute::date_prompt_bit) != 0;
  request.draw_flags = draw_flag::draw | (date ? keyentry::date_value : 0);
  pws.mouse_target = 0;
  pws.flag_word_2.clear(step_bits);

  // The engine is asked again while it returns for a mouse event that the step has dealt with;
  // one that never ends the input is stopped after its thousandth return, as a key would.
  input_cycles cycles{prompt, line};
  run_input_cycles(pws, request, cycles);
  const field_request drawn = request;
  request.line = line;
  request.area = nullptr;
  request.mask = nullptr;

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
  // The line left is drawn plain again, with what it now holds and without the caret.
  // A line under the list's bar keeps the bar.
  if (drawn.area) {
    const uint16_t group = item && item->link_leader ? item->link_leader : prompt;
    const bool barred = pws.bar_state == 1 && pws.bar_group == group && pws.bar_line == line;
    paint_value_row(pws, prompt, line, barred ? bar_style(pws) : pws.style_value);
  }
  // The lines the mouse selected in the step's list stay selected while the button is held;
  // else they are drawn plain again.
  if (pws.anchor_prompt && same_group(pws, pws.anchor_prompt, prompt) &&
      pws.select_from != pws.select_to) {
    if (!pws.button_held) pws.select_from = pws.select_to = 0;
    draw_selection(pws, prompt, line);
  }
  end_input_cycles(pws, cycles);
  return 1;
}

}  // namespace screen
