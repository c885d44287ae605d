/*
 * Reads or marks a single prompt's item; numbers of 0 or below are turned away before the lookup,
 * and a prompt without an item is left alone.
 */
#include "screen/prompt/item_words.h"

#include "screen/prompt/prompt_items.h"

namespace screen {

uint64_t prompt_attribute_word(const PWS& pws, int prompt) {
  const prompt_item* const item = prompt > 0 ? item_of(pws, prompt) : nullptr;
  return item ? item->attribute_word : 0;
}

void set_event54_none(PWS& pws, int prompt) {
  if (prompt_item* const item = prompt > 0 ? item_of(pws, prompt) : nullptr) {
    item->list_flags |= event54_none;
  }
}

}  // namespace screen
