// Finding a prompt by its label code.
#include <algorithm>
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr uint16_t pmtlbl_id = 1361;
constexpr size_t max_code = 9;
constexpr uint32_t label_missing_flags = 0x30;
constexpr uint16_t missing_quietly = 1;  // start-up code maps optional prompts onto prompt 1
constexpr int this_screen = 0, calling_screen = -1;

// The number of the first label of field 22 that is `code`, byte for byte; 0 when none is.
uint16_t label_number(buf_block* screen_record, std::string_view code) {
  // Occurrences are counted from 1, which leaves 0 free to mean that nothing matched; of duplicate
  // labels the lowest number wins.
  occurrences labels(screen_record, screen_field::label_code);
  uint16_t n = 1;
  for (auto label = labels.next(); label; label = labels.next(), ++n) {
    if (*label == code) return n;
  }
  return 0;
}

uint16_t find_label(const PWS& pws, buf_block* screen_record, std::string_view code) {
  if (!screen_record) return 0;
  // The wanted code is cut to nine characters and put in upper case, but the record's labels are
  // compared as they stand, so a stored label that is longer or in lower case is not matched.
  const std::string wanted = text::text_upper(code.substr(0, std::min(code.size(), max_code)));
  if (const uint16_t n = label_number(screen_record, wanted)) return n;
  // The caller cannot tell this answer from a real match on prompt 1.
  if (has_flag(pws, quiet_labels)) return missing_quietly;
  error::msg_show(label_missing_flags, text::join("?Screen label ", wanted, " not found"));
  return 0;
}

}  // namespace

uint16_t pmtlbl(std::string_view code) {
  const basecore::trace_scope trace(pmtlbl_id);
  PWS* const pws = find_pws();
  return pws ? find_label(*pws, pws->screen_record, code) : 0;
}

uint16_t pmtlbl_ext(int which, std::string_view code) {
  const basecore::trace_scope trace(pmtlbl_id);
  PWS* const pws = find_pws();
  if (!pws) return 0;
  // Both searches pass the running task's own work space, so its `quiet_labels` flag decides
  // whether a miss in the caller's record is reported. An unknown selector, or a task without a
  // parent, answers 1 and not 0.
  if (which == this_screen) return find_label(*pws, pws->screen_record, code);
  PWS* const caller = pws->pws_parent;
  if (which != calling_screen || !caller) return missing_quietly;
  return find_label(*pws, caller->screen_record, code);
}

}  // namespace screen
