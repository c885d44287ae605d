// Which chemical line may not be filed as it stands.
#include <string>

#include "advisory/line_values.h"
#include "platform/field/field.h"
#include "platform/string/text.h"

namespace advisory {
namespace {

// Walks the label prompt from its first line and stops at the first line that fails, so the caller
// gets one refusal, with its line number and message, or nullopt.
constexpr uint32_t refusal_flags = 0x400;

}  // namespace

std::optional<line_refusal> first_unfiled_line(const work_block& block) {
  if (!has_prompt(block, la)) return std::nullopt;
  const int lines = field::fld_count(0, prompt_of(block, la));
  for (int n = 1; n <= lines; ++n) {
    std::string label = text_at(block, la, n);
    if (label.empty()) continue;
    if (label.size() > label_text_limit) label.resize(label_text_limit);
    // The range test stands before the index because `label_refused` is read by line number; lines
    // past the tracked ones get only the link test below.
    if (tracked_line(n) && block.label_refused[n]) {
      return line_refusal{n, refusal_flags,
                          text::join("?Line ", n, ": label ", label, " was refused")};
    }
    if (!link_at(block, la, n)) {
      return line_refusal{n, refusal_flags, text::join("?Line ", n, " has no label on file")};
    }
  }
  return std::nullopt;
}

}  // namespace advisory
