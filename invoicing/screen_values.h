// What the posting reads of the invoice screen and of stored texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/account_value.h"
#include "invoicing/invoice.h"
#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"

namespace invoicing {

inline constexpr int quantity_places = 4;
inline constexpr int64_t one_quantity = 10'000;
inline constexpr int64_t price_unit = 1'000'000;  // a price times a quantity, to hundredths

// A text that begins with a byte from 1 to 127; an empty one, or one that begins with a byte of
// 128 or above (the occurrence separator among them), counts as empty.
inline bool is_ordinary(std::string_view text) {
  return !text.empty() && static_cast<uint8_t>(text[0]) >= 1 && static_cast<uint8_t>(text[0]) < 128;
}

// A slot's prompt at a line; `offset` names the prompts that follow it (UP+1, IN+2).
inline std::string screen_text(const work_block& block, slot s, int line = 1, int offset = 0) {
  return has_prompt(block, s) ? field::fld_text(0, prompt_of(block, s) + offset, line)
                              : std::string();
}
inline int64_t screen_link(const work_block& block, slot s, int line = 1, int offset = 0) {
  return has_prompt(block, s) ? field::fld_num(0, prompt_of(block, s) + offset, line) : 0;
}
inline int64_t screen_amount(const work_block& block, slot s, int line = 1) {
  return basecore::text_to_int64(screen_text(block, s, line));
}
inline void put_screen_text(const work_block& block, slot s, std::string_view text, int line = 1,
                            int offset = 0) {
  if (has_prompt(block, s)) field::fld_put(0, prompt_of(block, s) + offset, line, text);
}

inline int64_t quantity_of(std::string_view text) {
  return text::text_scale(text, quantity_places);
}

// A quantity as the records keep it: four decimals at most, trailing zeros dropped, "0" for none.
inline std::string quantity_text(int64_t value) {
  std::string text = text::text_unscale(value, quantity_places);
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  return text.empty() || text == "-" ? "0" : text;
}

// a × b / c, halves rounded away from 0; 0 when c is 0.
inline int64_t muldiv_rounded(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return 0;
  const __int128 product = static_cast<__int128>(a) * b;
  const __int128 divisor = c < 0 ? -static_cast<__int128>(c) : c;
  const __int128 magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
  return static_cast<int64_t>((product < 0) != (c < 0) ? -magnitude : magnitude);
}

// price × quantity / 1,000,000, rounded: an amount in hundredths.
inline int64_t extend(int64_t price, int64_t quantity) {
  return muldiv_rounded(price, quantity, price_unit);
}

}  // namespace invoicing
