/*
 * Looks up a module's prompt codes in one pass and writes each result to two parallel arrays at
 * the code's own index.
 */
#include "sales/prompt_codes.h"

#include <algorithm>
#include <string>

#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"

namespace sales {

void resolve_prompt_codes(PWS& task, std::span<const std::string_view> codes,
                          std::span<uint16_t> slots, std::span<uint8_t> present) {
  const flag_scope quiet(task, quiet_labels);
  const std::string first_code = text::text_upper(
      text::text_trim(field::fld_text(task.screen_record, screen::screen_field::label_code, 1)));
  // The shortest span bounds the pass; entries past it keep what they held.
  const size_t count = std::min({codes.size(), slots.size(), present.size()});
  for (size_t s = 0; s < count; ++s) {
    if (codes[s].empty()) {
      slots[s] = 0;
      present[s] = 0;
      continue;
    }
    slots[s] = screen::pmtlbl(codes[s]);
    // Only the screen's label is trimmed and upper-cased, so codes must arrive unpadded and in
    // capitals to match prompt 1.
    present[s] = slots[s] > 1 || first_code == codes[s];
  }
}

}  // namespace sales
