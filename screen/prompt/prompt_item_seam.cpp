/*
 * Reads a prompt's attribute word from the screen record as text and converts it to a number, and
 * notes in the work space which prompt had nothing for event 54.
 */
#include "screen/prompt/prompt_item_seam.h"

#include "common/pws.h"
#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "screen/prompt/function_lists.h"

namespace screen {

uint64_t prompt_attribute_word(const PWS& pws, int prompt) {
  if (!pws.screen_record || prompt < 1 || prompt > max_prompt_items) return 0;
  return basecore::text_to_int64(
      field::fld_text(pws.screen_record, list_field::attribute_word, prompt));
}

void set_event54_none(PWS& pws, int prompt) { pws.event54_none_prompt = prompt; }

}  // namespace screen
