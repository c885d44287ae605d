/*
 * Finds a screen by name, installs its record and a fresh data record in the calling task, and
 * runs the prompt loop on the same thread. The records outlive the run, until
 * `release_screen_here` or the next successful search frees them.
 */
#include "screen/task/screen_here.h"

#include <cstdio>
#include <exception>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/error/messages.h"
#include "platform/funcnames/funcnames.h"
#include "platform/string/text.h"
#include "record/file_format.h"
#include "record/records.h"
#include "screen/prompt/function_lists.h"
#include "screen/prompt/prompt_loop.h"

namespace screen {

bool run_screen_here(std::string_view name) {
  PWS* const pws = find_pws();
  if (!pws) return false;
  const funcnames::dictionary_place place =
      funcnames::find_dictionary_record(name, record::definition::screen_kind);
  buf_block* const record = place.db != 0 ? record::rcred(place.db, place.address) : nullptr;
  if (!record) {
    error::msg_show(msg_flags::runtime_fault, text::join("?Can't find screen ", name));
    return false;
  }
  // The old records go once the new one has been read, so a failed search leaves the task's screen
  // as it was.
  release_screen_here();
  pws->screen_record = record;
  pws->data_record = record::rctmp();
  std::snprintf(pws->screen_name, sizeof pws->screen_name, "%s",
                text::text_upper(text::text_trim(name)).c_str());
  pws->prompt_count = 0;
  pws->cur_prompt = pws->cur_line = 0;
  clear_flag(*pws, screen_ending);
  try {
    loadscrfuncs(pws->screen_record);
    scrnexec();
  } catch (...) {
    // A fault ends the run but not the call: `screen_ending` is still set and the answer is true.
    error::fault_filter(std::current_exception());
  }
  set_flag(*pws, screen_ending);
  return true;
}

void release_screen_here() {
  PWS* const pws = find_pws();
  if (!pws) return;
  // Each pointer is nulled as its buffer is freed, so the task keeps no pointer to a freed record.
  basecore::buf_free(std::exchange(pws->screen_record, nullptr));
  basecore::buf_free(std::exchange(pws->data_record, nullptr));
  pws->screen_name[0] = '\0';
  pws->prompt_count = 0;
}

}  // namespace screen
