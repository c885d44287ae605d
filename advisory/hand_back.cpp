/*
 * Carries a filed document back into the prompt of the task that opened this one. `opening_task`
 * yields that task only while its cursor still rests on the opening prompt and line, and the
 * second function then fills its input text, data record and `handover_record`.
 */
#include "advisory/hand_back.h"

#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/work_space.h"

namespace advisory {

PWS* opening_task(const PWS& task) {
  PWS* const opener = task.pws_parent.load();
  if (!opener || opener->opener_prompt.prompt == 0) return nullptr;
  if (opener->opener_prompt.prompt != opener->cur_prompt) return nullptr;
  if (opener->opener_prompt.line != opener->cur_line) return nullptr;
  return opener;
}

bool hand_back_to_opening_prompt(PWS& task, PWS& opener, std::string_view number_text, dma filed) {
  const auto prompt = static_cast<uint16_t>(opener.opener_prompt.prompt);
  const int line = opener.opener_prompt.line;
  // A nonzero number here is a link already held; returning before the first write leaves the
  // opener untouched.
  if (!opener.data_record || field::fld_num(opener.data_record, prompt, line) != 0) return false;
  text::copy_text(opener.input_text, sizeof opener.input_text, number_text);
  field::fld_put(opener.data_record, prompt, line, number_text);
  field::fld_put_num(opener.data_record, prompt, line, filed);
  opener.handover_record = filed;
  // The opener's screen is painted by its own task.
  screen::PutPWS(&opener);
  screen::prompt(screen::prompt_flag::current, prompt);
  screen::PutPWS(&task);
  set_flag(opener, data_changed);
  return true;
}

}  // namespace advisory
