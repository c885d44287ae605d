// The card request block: 682 bytes, zero-filled before every use, passed by address to the card
// library. Texts are NUL-terminated and never longer than their width less one; bytes not listed
// are zero when sent and not read back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cardgate {

inline constexpr size_t request_size = 682;
using card_request = std::array<uint8_t, request_size>;

struct request_field {
  size_t offset;
  size_t width;
};

namespace request {
inline constexpr request_field result{0, 10};  // "ACCEPT" when approved
inline constexpr request_field address{10, 60};
inline constexpr request_field amount{70, 13};      // "26.50"; a refund is negative
inline constexpr request_field cash_back{102, 10};  // of a debit sale, two decimals
inline constexpr request_field clerk{134, 20};
inline constexpr request_field merchant_id{184, 20};
inline constexpr request_field market_type{204, 4};
inline constexpr request_field password{208, 20};
inline constexpr request_field invoice_number{228, 20};
inline constexpr request_field operation{352, 30};
inline constexpr request_field user_id{382, 20};
inline constexpr request_field reference{422, 20};
inline constexpr request_field zip{442, 10};
inline constexpr request_field card_number{452, 20};
inline constexpr request_field card_type{472, 20};
inline constexpr request_field expiry{492, 10};  // MMYY
inline constexpr request_field holder{502, 60};
inline constexpr request_field register_id{592, 10};
}  // namespace request
static_assert(request::register_id.offset + request::register_id.width <= request_size);

inline constexpr std::string_view accepted = "ACCEPT";

// A field's text, up to its NUL or its width.
inline std::string request_text(const card_request& block, request_field field) {
  const char* at = reinterpret_cast<const char*>(block.data() + field.offset);
  size_t length = 0;
  while (length < field.width && at[length]) ++length;
  return std::string(at, length);
}

// Puts a text into a field, cut to the width less one, the rest of the field zero.
inline void put_request_text(card_request& block, request_field field, std::string_view text) {
  const size_t length = std::min(text.size(), field.width - 1);
  for (size_t i = 0; i < field.width; ++i) {
    block[field.offset + i] = i < length ? static_cast<uint8_t>(text[i]) : 0;
  }
}

}  // namespace cardgate
