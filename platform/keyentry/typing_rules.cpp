/*
 * Decides byte by byte what typing may put into a value. typing_rule_for turns the mask and draw
 * flags into a rule of kind, width and alignment, and takes then tests each byte against that rule
 * and the text typed so far. The rule holds no state of its own, so the caller passes the current
 * text every time.
 */
#include "platform/keyentry/typing_rules.h"

#include <cctype>
#include <string>

namespace keyentry {
namespace {

constexpr size_t longest_offset = 5;  // digits of n in "[T+n]"

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether `text` is a beginning of "[T]", "[T+n]" or "[T-n]", blanks allowed between the parts.
bool begins_bracket_date(std::string_view text) {
  // Each state names the part expected next. The state close is entered with the first digit, so
  // "[T+]" fails while "[T+1]" ends in done, and a sixth digit is refused.
  enum class at { open, letter, sign, digits, close, done } expected = at::open;
  size_t digits = 0;
  for (const char c : text) {
    if (c == ' ') {
      if (expected == at::done) return false;
      continue;
    }
    switch (expected) {
      case at::open:
        if (c != '[') return false;
        expected = at::letter;
        break;
      case at::letter:
        if (c != 'T' && c != 't') return false;
        expected = at::sign;
        break;
      case at::sign:
        if (c == ']') {
          expected = at::done;
        } else if (c == '+' || c == '-') {
          expected = at::digits;
        } else {
          return false;
        }
        break;
      case at::digits:
      case at::close:
        if (is_digit(c) && digits < longest_offset) {
          ++digits;
          expected = at::close;
        } else if (c == ']' && expected == at::close) {
          expected = at::done;
        } else {
          return false;
        }
        break;
      case at::done: return false;
    }
  }
  // Stopping in any state is fine, as the text is still being typed: "[T+" passes.
  return true;
}

bool takes_date(std::string_view typed) {
  // An empty text passes here too. Digits and slashes are taken in any order; whether they form a
  // real date is not looked at.
  if (typed.find_first_not_of("0123456789/") == std::string_view::npos) return true;
  return begins_bracket_date(typed);
}

bool takes_number(std::string_view text, size_t at, char byte) {
  const bool signed_already = !text.empty() && text[0] == '-';
  if (at == 0 && signed_already) return false;  // nothing goes before the sign
  if (is_digit(byte)) return true;
  if (byte == '-') return at == 0;
  if (byte == '.') return text.find('.') == std::string_view::npos;
  return false;
}

}  // namespace

size_t mask_width(std::string_view mask) {
  if (mask.starts_with("{{")) return 0;
  if (mask.starts_with('>')) mask.remove_prefix(1);
  size_t width = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    // A "(" in first place has no character to repeat and counts as a position itself. For
    // "9(5)^99" the 9 gives 1, "(5)" adds 4, and "^99" adds 3, which makes 8. Without a closing
    // bracket the counting stops there.
    if (mask[i] == '(' && i > 0) {
      const size_t close = mask.find(')', i);
      if (close == std::string_view::npos) break;
      size_t count = 0;
      for (size_t d = i + 1; d < close && is_digit(mask[d]); ++d) {
        count = count * 10 + static_cast<size_t>(mask[d] - '0');
      }
      // The character before stands once already.
      if (count > 0) width += count - 1;
      i = close;
      continue;
    }
    ++width;
  }
  return width;
}

typing_rule typing_rule_for(const char* mask, uint32_t draw_flags) {
  const std::string_view picture = mask ? mask : "";
  const size_t width = mask_width(picture);
  const bool numeric = picture.starts_with('>') || picture.starts_with('#');
  // Tested before the date flag, so a "*" or "@" mask refuses typing even in a date prompt.
  if (picture == "*" || picture.starts_with('@')) return {typing_kind::none, width, false};
  if (draw_flags & date_value) return {typing_kind::date, width, numeric};
  return {numeric ? typing_kind::numeric : typing_kind::text, width, numeric};
}

bool takes(const typing_rule& rule, std::string_view text, size_t at, char byte) {
  if (rule.width != 0 && text.size() >= rule.width) return false;
  // Clamped because std::string::insert throws for a position past the end.
  at = std::min(at, text.size());
  switch (rule.kind) {
    case typing_kind::none: return false;
    case typing_kind::text: return true;
    case typing_kind::numeric: return takes_number(text, at, byte);
    case typing_kind::date: {
      std::string typed(text);
      // A date is judged as it would read with the byte in place, so a byte put into the middle is
      // checked together with what follows it.
      typed.insert(at, 1, byte);
      return takes_date(typed);
    }
  }
  return false;
}

}  // namespace keyentry
