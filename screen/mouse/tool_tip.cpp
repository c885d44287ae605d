#include "screen/mouse/tool_tip.h"

#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/pick_list.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/get_key.h"
#include "platform/keyentry/keyentry.h"
#include "platform/keyentry/mouse_input.h"
#include "platform/string/text.h"
#include "platform/tooltip/tooltip.h"
#include "screen/mouse/mouse_hooks.h"
#include "screen/mouse/tool_tip.h"
#include "screen/paint/display.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t tooltip_id = 372;
constexpr char directory_screen[] = "DIRECTORY";
constexpr size_t export_name_length = 59;
constexpr size_t max_tip_length = 10'000;
constexpr int note_row_offset = 4;
constexpr uint32_t bar_flags = 0x1A00;
// Fields `tooltip_prompt` + 98 of prompts 2 to 5 are the next prompt, the first line, the page
// state and the saved attributes.
constexpr int first_untipped = 2, last_untipped = 5;
constexpr uint16_t ending_keys[] = {13, 27, 302, 303, 306, 307, 501, 503};

constexpr uint32_t tip_bar_pending = 0x20;      // of `flag_word_7`
constexpr uint32_t tip_shown = 0x40000;         // of `flag_word_9`
constexpr uint32_t flush_after_tip = 0x8000000;  // of `flag_word_1`

bool is_export_name(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    const char upper = text::to_upper(c);
    return (upper >= 'A' && upper <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// A DIRECTORY screen asks the tool-tip library for the line's tip; false when the kind cannot
// name an export, and nothing is to be shown.
bool ask_library(PWS& pws) {
  if (std::string_view(pws.screen_name) != directory_screen) return true;
  const PWS* const parent = pws.pws_parent;
  if (!parent || !parent->pick_list) return true;
  const char* const kind_text = parent->pick_list->directory_kind;
  const std::string_view kind(kind_text, strnlen(kind_text, sizeof parent->pick_list->directory_kind));
  if (kind.empty()) return true;
  if (!is_export_name(kind)) return false;
  std::string name = text::join("get_", kind, "_tooltip");
  if (name.size() > export_name_length) name.resize(export_name_length);
  if (!pws.lib_slots[lib_slot::tooltip]) tooltips::ini_G_tooltip();
  if (auto* const block = static_cast<tooltips::tooltip_block*>(pws.lib_slots[lib_slot::tooltip])) {
    block->value = static_cast<uint64_t>(field::fld_num(field::screen_data, 1, pws.tooltip_line)) >> 1;
  }
  basecore::call_export("tooltip", name, "");
  return true;
}

bool has_tip_field(const PWS& pws) {
  return pws.screen_record && pws.tooltip_prompt >= 1 &&
         (pws.tooltip_prompt < first_untipped || pws.tooltip_prompt > last_untipped);
}

void bar_to_tip_line(PWS& pws) {
  if (!has_flag(pws, bar_off_by_prompt)) return;
  hi_lo_bar(0, bar_flags);
  pws.cur_line = pws.tooltip_line;
  hi_lo_bar(1, bar_flags);
  clear_flag(pws, bar_off_by_prompt);
}

// Step e: the mouse event that ended the tip, placed by the hit test. On a line of a prompt other
// than the tip's, the tip follows it there: the input step raises it anew at that line (exit 29
// with the pending mark), whose prompt's entries run as for the hover. Anything else ends the
// tips and the list that showed them.
void place_ending_event(PWS& pws) {
  uint16_t prompt = 0, line = 0;
  if (keyentry::is_mouse_event(pws.mouse_event)) {
    uint16_t zone = 0;
    const uint32_t hit = mouse_hit_test(&zone);
    prompt = static_cast<uint16_t>(hit & 0xFFFF);
    line = static_cast<uint16_t>(hit >> 16);
  }
  const bool elsewhere = prompt >= 1 && prompt <= pws.prompt_count && line >= 1 &&
                         (prompt != pws.tooltip_prompt || line != pws.tooltip_line);
  if (elsewhere) {
    pws.exit_code = tip_follows_exit;
    set_flag(pws, tip_pending);
    pws.mouse_prompt = prompt;
    pws.mouse_line = line;
    return;
  }
  pws.exit_code = 0;
  pws.tooltip_prompt = pws.tooltip_line = 0;
  stop_funcs();
}

void show_tip(PWS& pws, std::string_view tip) {
  const unique_buf copy(basecore::buf_alloc(std::min(tip.size(), max_tip_length) + 1));
  if (!copy) return;
  const size_t length = std::min(tip.size(), max_tip_length);
  std::memcpy(copy->data, tip.data(), length);
  copy->data[length] = '\0';
  const uint16_t prompt = pws.cur_prompt, line = pws.cur_line;
  bar_to_tip_line(pws);
  pws.cur_prompt = pws.tooltip_prompt;

  const prompt_item* const item = item_of(pws, pws.tooltip_prompt);
  const uint16_t char_width = gbl().char_width != 0 ? gbl().char_width : 1;
  const int column = item ? item->value_area.x / char_width : 0;
  pws.flag_word_9.set(tip_shown);
  error::msg_note(std::string_view(reinterpret_cast<const char*>(copy->data), length),
                  pws.tooltip_line + note_row_offset, column);
  pws.flag_word_9.clear(tip_shown);

  for (uint16_t key = keyentry::poll_key(); key != 0; key = keyentry::poll_key()) {
    if (std::ranges::find(ending_keys, key) != std::end(ending_keys)) {
      pws.mouse_event = key;
      break;
    }
  }
  if (pws.flag_word_1.clear(flush_after_tip)) keyentry::flush_keys();
  hi_lo_bar(1, bar_flags);
  pws.flag_word_7.clear(tip_bar_pending);
  pws.cur_prompt = prompt;
  pws.cur_line = line;
  field::fld_put(pws.screen_record, pws.tooltip_prompt + tooltips::tooltip_field_offset,
                 pws.tooltip_line, "");
  place_ending_event(pws);
}

}  // namespace

void tooltip() {
  const basecore::trace_scope trace(tooltip_id);
  PWS* const found = find_pws();
  if (!found) return;
  PWS& pws = *found;
  clear_flag(pws, tip_pending);
  if (ask_library(pws)) {
    const std::string tip =
        has_tip_field(pws)
            ? field::fld_text(pws.screen_record, pws.tooltip_prompt + tooltips::tooltip_field_offset,
                              pws.tooltip_line)
            : std::string();
    if (tip.empty()) {
      const uint16_t prompt = pws.cur_prompt, line = pws.cur_line;
      bar_to_tip_line(pws);
      pws.cur_prompt = prompt;
      pws.cur_line = line;
    } else {
      show_tip(pws, tip);
    }
  }
  pws.tooltip_prompt = 0;
  pws.tooltip_line = 0;
  // The tip that follows the mouse is at the place the mouse went to.
  if (has_flag(pws, tip_pending)) {
    pws.tooltip_prompt = pws.mouse_prompt;
    pws.tooltip_line = pws.mouse_line;
  }
}

}  // namespace screen
