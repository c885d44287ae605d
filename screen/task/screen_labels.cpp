/*
 * Looks a label code up by walking the occurrences of the code field in the task's screen record.
 */
#include "screen/task/screen_labels.h"

#include "common/pws.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/screen_record.h"

namespace screen {

int prompt_of_label(const PWS& pws, std::string_view code) {
  const std::string wanted = text::text_upper(text::text_trim(code));
  // A blank code answers 0 at once and is never compared with the prompts' codes.
  if (wanted.empty() || !pws.screen_record) return 0;
  occurrences codes(pws.screen_record, screen_field::label_code);
  int n = 1;
  for (auto item = codes.next(); item; item = codes.next(), ++n) {
    if (text::text_upper(text::text_trim(*item)) == wanted) return n;
  }
  return 0;
}

}  // namespace screen
