// `quit` and `did_it_change`: leaving the screen, and the first change of what it shows.
#include <string>

#include "advisory/advisory.h"
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "sales/document_flags.h"

namespace advisory {
void quit() {
  PWS* const found = find_pws();
  if (!found) return;
  work_block* const held = block_of(*found);
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const bool kept = has_flag(task, sales::quit_kept);
  clear_flag(task, sales::quit_kept);
  const char* const question = (block.state_flags & state::record_changed)
                                   ? "Record changed - quit anyway"
                               : (block.state_flags & state::screen_changed)
                                   ? "Screen changed - quit anyway"
                                   : nullptr;
  if (question && !error::msg_ask(msg_flags::question, question, 0, 0)) return;
  if (kept) set_flag(task, sales::quit_kept);
  basecore::buf_free(std::exchange(block.current_record, nullptr));
  block.display_objects = {};
  set_flag(task, close_screen);
  basecore::buf_free(std::exchange(block.search_record, nullptr));
  block.search_state.temp_record = nullptr;
  basecore::buf_free(std::exchange(block.number_index, nullptr));
  block.current_address = 0;
  // The task leaves the module: its reference of the shared defaults goes back.
  sales::give_back_defaults(block.defaults);
}

void did_it_change() {
  PWS* const found = find_pws();
  if (!found) return;
  work_block* const held = block_of(*found);
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  block.state_flags |= state::screen_changed;
  if (!block.current_address || (block.state_flags & state::record_changed)) return;
  // The loaded recommendation is read again, with its lock; what was just typed stays, whole.
  const std::string text = field::fld_text(0, task.cur_prompt, task.cur_line);
  const dma link = field::fld_num(0, task.cur_prompt, task.cur_line);
  block.state_flags |= state::record_changed;
  switch (load_recommendation(task)) {
    case load_outcome::shown:
      field::fld_put(0, task.cur_prompt, task.cur_line, text);
      field::fld_put_num(0, task.cur_prompt, task.cur_line, link);
      break;
    case load_outcome::locked:
      // Someone else is changing it: the screen shows it as stored again, and stays unchanged.
      block.state_flags &= ~(state::record_changed | state::screen_changed);
      if (block.current_record) {
        show_recommendation(task, block, false);
      } else {
        block.current_address = 0;
        new_recommendation(task);
      }
      break;
    case load_outcome::gone: break;
  }
}

}  // namespace advisory
