/*
 * Passes a filed document's number and record address from a screen to the prompt of the parent
 * screen that opened it, and closes the screen afterwards. The link between the two is the
 * parent's `opener_prompt`: the hand-back needs it, and ending the screen clears it, so the
 * hand-back has to run first.
 */
#include "sales/hand_back.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/task_flags.h"
#include "platform/field/field.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/work_space.h"

namespace sales {
namespace {

constexpr int opener_screen = -1;  // the record selector of the parent's screen
constexpr uint32_t show_cell = 4;

}  // namespace

void put_handover(PWS& task, std::string_view number) {
  for (char* const text : {task.handover_text, task.handover_text2}) {
    constexpr size_t size = sizeof task.handover_text;
    static_assert(sizeof task.handover_text2 == size);
    // A string_view need not end in a zero byte, so its length goes along as the precision, held
    // to `size - 1` to leave room for the terminator.
    std::snprintf(text, size, "%.*s", static_cast<int>(std::min(number.size(), size - 1)),
                  number.data());
  }
}

bool opened_from_prompt(const PWS& task) {
  const PWS* const opener = task.pws_parent.load();
  // Prompt 0 means that no prompt opened the screen. If the parent's cursor has moved since, the
  // number would land in a cell that did not ask for it, so both prompt and line must still match.
  return opener && opener->opener_prompt.prompt != 0 &&
         opener->opener_prompt.prompt == opener->cur_prompt &&
         opener->opener_prompt.line == opener->cur_line;
}

bool hand_back_to_opener(PWS& task, std::string_view number, dma address) {
  if (!opened_from_prompt(task)) return false;
  PWS& opener = *task.pws_parent.load();
  const int prompt = opener.opener_prompt.prompt;
  const int line = opener.opener_prompt.line;
  // A cell that already has a link keeps its number and link. The data record is still emptied
  // below and the result is still true.
  if (field::fld_num(opener_screen, prompt, line) == 0) {
    std::snprintf(opener.input_text, sizeof opener.input_text, "%.*s",
                  static_cast<int>(number.size()), number.data());
    field::fld_put(opener_screen, prompt, line, opener.input_text);
    opener.handover_record = address;
    field::fld_put_num(opener_screen, prompt, line, address);
    // The redisplay concerns the opener's cell, so it runs between the two `PutPWS` calls; the
    // second one puts this task back before the code goes on.
    screen::PutPWS(&opener);
    screen::prompt(show_cell, static_cast<uint16_t>(prompt));
    screen::PutPWS(&task);
    set_flag(opener, data_changed);
  }
  record::rcclr(0);
  return true;
}

void end_for_opener(PWS& task, const char* saved_text, const char* saved_text2,
                    int16_t saved_flag) {
  set_flag(task, close_screen);
  if (PWS* const opener = task.pws_parent.load()) opener->opener_prompt = {};
  // Both saved texts are copied at full field size, so each must point to a buffer at least that
  // large. Without a saved text `handover_flag` keeps its present value.
  if (saved_text && saved_text[0]) {
    std::memcpy(task.handover_text, saved_text, sizeof task.handover_text);
    std::memcpy(task.handover_text2, saved_text2, sizeof task.handover_text2);
    task.handover_flag = saved_flag;
  } else {
    task.handover_text[0] = task.handover_text2[0] = 0;
  }
}

}  // namespace sales
