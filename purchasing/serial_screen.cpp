// The handlers of the sub-screen "zk serial": its start, the numbers prompt that takes scanned
// numbers, the three radio buttons and the two ways out.
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "purchasing/purchasing.h"
#include "purchasing/serial_entry.h"
#include "screen/prompt/prompt_api.h"

namespace purchasing {
namespace {

constexpr uint32_t refusal = 0x44;
// Record numbers for the field calls: 0 is the sub-screen's own record and -1 the screen that
// opened it. serial_ini copies the price from -1 to 0.
constexpr int own_record = 0, caller_record = -1;

// The purchase invoice that opened the sub-screen: its task's block.
work_block* caller_block(PWS& task) {
  // The parent is loaded once into a local, so the null test and the use see the same pointer.
  PWS* const caller = task.pws_parent.load();
  return caller ? block_of(*caller) : nullptr;
}

// The sub-screen's own marker wins. Without one the caller's is taken, and 0 means that there is
// no marker, which turns serial_bar_code off.
char scan_marker_for(PWS& task) {
  if (const work_block* const own = block_of(task); own && own->scan_marker)
    return own->scan_marker;
  const work_block* const caller = caller_block(task);
  return caller ? caller->scan_marker : 0;
}

}  // namespace

void serial_ini() {
  PWS* const task = find_pws();
  if (!task) return;
  ini();
  // A button already chosen is left as it is, so a second start does not put the choice back to
  // Serial.
  if (!chosen_button(own_record)) {
    field::fld_put(own_record, serial_field::serial, 1, radio_chosen);
    for (const int field : {serial_field::lot, serial_field::location}) {
      if (field::fld_text(own_record, field, 1).empty())
        field::fld_put(own_record, field, 1, radio_clear);
    }
  }
  if (const work_block* const caller = caller_block(*task); caller && has_prompt(*caller, up)) {
    field::fld_put(own_record, serial_field::price, 1,
                   field::fld_text(caller_record, prompt_of(*caller, up),
                                   caller->serial_line ? caller->serial_line : 1));
  }
}

void serial_bar_code() {
  PWS* const task = find_pws();
  if (!task) return;
  const char marker = scan_marker_for(*task);
  const std::string_view typed = task->input_text;
  // Text without the marker in front was typed by hand and stays as it is. With the marker '^',
  // "^A12" is stored as "A12".
  if (!marker || typed.empty() || typed.front() != marker) return;
  const int line = task->cur_line ? task->cur_line : 1;
  field::fld_put(own_record, task->cur_prompt, line, typed.substr(1));
}

void se_lt_lc() {
  PWS* const task = find_pws();
  if (!task) return;
  for (const int field : {serial_field::serial, serial_field::lot, serial_field::location}) {
    field::fld_put(own_record, field, 1, radio_clear);
  }
  // The button clicked; when the click is over, the button being left (Enter on it).
  const auto is_button = [](int prompt) {
    return prompt >= serial_field::serial && prompt <= serial_field::location;
  };
  // If neither prompt is a button, the result is 0 and all three stay clear.
  const int chosen = is_button(task->prev_prompt) ? task->prev_prompt
                     : is_button(task->cur_prompt) ? task->cur_prompt
                                                   : 0;
  if (chosen) field::fld_put(own_record, chosen, 1, radio_chosen);
  for (const int field : {serial_field::serial, serial_field::lot, serial_field::location}) {
    screen::prompt(screen::prompt_flag::with_labels_only, field);
  }
}

void zk_serial_file() {
  PWS* const task = find_pws();
  if (!task) return;
  // Returning before the flag is set keeps the sub-screen open until a button is chosen.
  if (!chosen_button(own_record)) {
    error::msg_show(refusal, "You must set Serial, Lot or Location.");
    return;
  }
  set_flag(*task, close_screen);
}

void zk_serial_quit() {
  PWS* const task = find_pws();
  if (!task) return;
  field::fld_put(own_record, serial_field::numbers, 0, "");
  set_flag(*task, close_screen);
}

}  // namespace purchasing
