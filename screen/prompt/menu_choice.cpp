/*
 * Turns a typed letter into a jump to a menu choice. `menu` takes the letter from the work space,
 * walks the other prompts in a circle and lets `names_letter` compare each label. The labels come
 * from the screen record, while the typed value is emptied in the screen data. The first match
 * ends the walk.
 */
#include "screen/prompt/menu_choice.h"

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

using field::screen_data;
constexpr uint64_t not_a_choice = attribute::display_only | attribute::no_stop |
                                  attribute::switched_off;

// Letters, digits and the accented letters of the screens' code page start a choice's text.
bool starts_choice(unsigned char c) {
  // Without the accented ranges, a text with an accented first letter would be matched by its
  // second.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c >= 128 && c <= 154) || (c >= 160 && c <= 165) || (c >= 224 && c <= 239);
}

// `letter` must be upper case already. "1. {S}ave" starts with 1, so S matches through the braces.
bool names_letter(std::string_view text, char letter) {
  size_t first = 0;
  while (first < text.size() && !starts_choice(static_cast<unsigned char>(text[first]))) ++first;
  if (first < text.size() && text::to_upper(text[first]) == letter) return true;
  const std::string braced = text::join("{", std::string(1, letter), "}");
  return text::text_upper(text).find(braced) != std::string::npos;
}

}  // namespace

void menu() {
  PWS* const pws = find_pws();
  if (!pws) return;
  const char letter = text::to_upper(pws->input_text[0]);
  field::fld_put(screen_data, pws->cur_prompt, 0, "");
  const int count = pws->prompt_count;
  for (int step = 1; letter != '\0' && count > 0 && step < count; ++step) {
    // With 5 prompts and the cursor on 3, the steps 1 to 4 give 4, 5, 1, 2.
    const int p = (pws->cur_prompt - 1 + step) % count + 1;
    const prompt_item* const item = item_of(*pws, p);
    if (!item || (shown_attribute_word(*item) & attribute::hidden) != 0 || (item->attribute_word & not_a_choice) != 0) continue;
    if (!names_letter(field::fld_text(pws->screen_record, screen_field::label_text, p), letter)) {
      continue;
    }
    if (p != pws->cur_prompt) {
      pws->cur_prompt = static_cast<uint16_t>(p);
      pws->cur_line = 1;
      screen::prompt(prompt_flag::current, static_cast<uint16_t>(p));
    }
    break;
  }
  set_flag(*pws, goto_prompt);
}

}  // namespace screen
