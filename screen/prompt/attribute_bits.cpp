// The attribute word of a prompt: read from its item, changed in the screen record.
#include "screen/prompt/attribute_bits.h"

#include "common/find_pws.h"
#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace screen {
namespace {

constexpr size_t int64_digits = 20;  // a sign and 19 digits

}  // namespace

// Bits are cleared after they are set, so a bit in both masks ends up clear: word 0x1 with set 0x6
// and clear 0x2 gives 0x5. The record keeps the word as signed decimal text, so a word with bit 63
// set is stored as a negative number.
void change_stored_attribute_word(PWS& pws, uint16_t n, uint64_t set, uint64_t clear) {
  const std::string stored = field::fld_text(pws.screen_record, screen_field::attribute_word, n);
  uint64_t word = static_cast<uint64_t>(basecore::text_to_int64(stored));
  word = (word | set) & ~clear;
  char text[int64_digits + 1];
  basecore::int64_to_text(static_cast<int64_t>(word), text, int64_digits);
  field::fld_put(pws.screen_record, screen_field::attribute_word, n, text);
}

void change_attribute_word(PWS& pws, uint16_t n, uint64_t set, uint64_t clear) {
  // The record must change first, because the rebuild reads the word from there.
  change_stored_attribute_word(pws, n, set, clear);
  const uint16_t current = pws.cur_prompt;
  pws.cur_prompt = n;
  pokescreenarrays(pws.screen_record);
  pws.cur_prompt = current;
}

// Returns 0 without a task or item too, which a caller cannot tell from a word with no bits set.
uint64_t action(uint16_t n) {
  PWS* const pws = find_pws();
  const prompt_item* const item = pws ? item_of(*pws, n) : nullptr;
  return item ? item->attribute_word : 0;
}

}  // namespace screen
