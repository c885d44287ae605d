// `check_required`: what must be on the screen before a recommendation is filed, and what must
// fit the record's header values.
#include <cstdint>
#include <limits>
#include <string>

#include "advisory/filing.h"
#include "common/task_flags.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"
#include "screen/prompt/prompt_api.h"

namespace advisory {
namespace {

struct required_link {
  slot prompt;
  std::string_view message;
};
constexpr required_link required_links[] = {
    {cr, "?A crop must be specified"},
    {fs, "?A field scout must be specified"},
    {pc, "?A pc advisor must be specified"},
};

struct required_text {
  slot prompt;
  std::string_view message;
};
constexpr required_text required_texts[] = {
    {in, "?Recommendation number is required"},
    {na, "?Acreage is required"},
};

// The header values that are read from a typed number, with the range of their width.
struct ranged_value {
  slot prompt;
  int64_t lowest, highest;
};
constexpr int64_t low32 = std::numeric_limits<int32_t>::min();
constexpr int64_t high32 = std::numeric_limits<int32_t>::max();
constexpr int64_t low16 = std::numeric_limits<int16_t>::min();
constexpr int64_t high16 = std::numeric_limits<int16_t>::max();
constexpr ranged_value ranged_values[] = {
    {na, low32, high32}, {aa, low32, high32}, {ac, low32, high32},
    {cc, low32, high32}, {cv, low16, high16},
};
constexpr slot dated_prompts[] = {ad, cd};

// More digits than this cannot be a 64-bit value; they are out of every range here.
constexpr size_t most_digits = 18;

// Whether the whole number at the start of `text` (as `text_to_long` reads it: blanks, a sign,
// digits up to the first other character) lies in the range.
bool in_range(std::string_view text, int64_t lowest, int64_t highest) {
  size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int64_t value = 0;
  size_t digits = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    if (++digits > most_digits) return false;
    value = value * 10 + (text[at] - '0');
  }
  if (negative) value = -value;
  return value >= lowest && value <= highest;
}

int refuse(PWS& task, const work_block& block, slot s, std::string_view message) {
  error::msg_ask3(msg_flags::question, 0, 0, message);
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = 1;
  set_flag(task, goto_prompt);
  return 1;
}

std::string code_message(slot s, std::string_view ending) {
  return "?" + std::string(prompt_codes[s]) + std::string(ending);
}

}  // namespace

int check_required(PWS& task, work_block& block) {
  if (screen::ck_required() != 0) return 1;
  for (const required_link& test : required_links) {
    if (link_at(block, test.prompt) == 0) return refuse(task, block, test.prompt, test.message);
  }
  for (const required_text& test : required_texts) {
    if (text_at(block, test.prompt).empty()) {
      return refuse(task, block, test.prompt, test.message);
    }
  }
  // A value that does not fit its header value would be stored wrapped, a date that does not
  // read as 0: both are refused before anything is written.
  for (const ranged_value& value : ranged_values) {
    if (!in_range(text_at(block, value.prompt), value.lowest, value.highest)) {
      return refuse(task, block, value.prompt, code_message(value.prompt, " is out of range"));
    }
  }
  for (const slot dated : dated_prompts) {
    const std::string typed = text_at(block, dated);
    if (!text::text_trim(typed).empty() && text::text_to_date(typed) == 0) {
      return refuse(task, block, dated, code_message(dated, " is not a date"));
    }
  }
  return 0;
}

}  // namespace advisory
