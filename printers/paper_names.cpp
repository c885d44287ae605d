// The paper names of the set-up screen's choice list ("{LETTER", "{ENV #10", ...), told by their
// characters as the list writes them.
#include <string>

#include "common/find_pws.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "printers/page_settings.h"

namespace printers {
namespace {

constexpr size_t max_name = 59;
constexpr int width_prompt = 26, length_prompt = 27;
using size = std::pair<int, int>;
constexpr size unknown{0, 0};

// Character n of the name counting from 1; 0 past its end.
struct name_text {
  std::string_view text;
  char at(size_t n) const { return n >= 1 && n <= text.size() ? text[n - 1] : '\0'; }
};

size envelope(const name_text& name) {
  const char kind = name.at(6), first = name.at(7), second = name.at(8);
  switch (kind) {
    case '#':
      if (first == '9') return {388, 888};
      if (first != '1') return unknown;
      if (second == '0') return {413, 950};
      if (second == '1') return {450, 1038};
      if (second == '2') return {450, 1100};
      if (second == '4') return {500, 1150};
      return unknown;
    case 'B':
      if (first == '4') return {984, 1390};
      if (first == '5') return {693, 984};
      if (first == '6') return {693, 492};
      return unknown;
    case 'C':
      if (first == '3') return {1276, 1803};
      if (first == '4') return {902, 1276};
      if (first == '5') return {638, 902};
      if (first == '6') return second == '5' ? size{449, 902} : size{449, 638};
      return unknown;
    case 'D': return {433, 866};
    case 'I': return {433, 906};
    case 'M': return {388, 750};
    case 'P': return {363, 650};
    default: return unknown;
  }
}

size sheet(const name_text& name) {
  const char third = name.at(3);
  switch (name.at(2)) {
    case '1': return {1000, 1400};
    case 'A':
      if (third == '3') return {1169, 1654};
      if (third == '4') return {827, 1169};
      if (third == '5') return {583, 827};
      return unknown;
    case 'B':
      if (third == '4') return {984, 1394};
      if (third == '5') return {717, 1012};
      return unknown;
    case 'C':
      if (third == 'H') return {850, 700};
      if (third == ' ') return {1800, 2400};
      return unknown;
    case 'D': return {2400, 3600};
    case 'E':
      if (third == 'X') return {750, 1050};
      if (third == ' ') return {3600, 4800};
      return unknown;
    case 'F':
      if (third == 'O') return {850, 1300};
      if (name.at(10) == 'S') return {850, 1200};
      if (name.at(10) == 'L') return {850, 1300};
      return unknown;
    case 'G': return {1350, 1100};
    case 'L':
      if (name.at(4) == 'D') return {1700, 1100};
      if (name.at(4) == 'G') return {850, 1400};
      if (name.at(4) == 'T') return {850, 1100};
      return unknown;
    case 'Q': return {846, 1083};
    case 'S': return {550, 850};
    case 'T': return {1100, 1700};
    default: return unknown;
  }
}

}  // namespace

std::pair<int, int> paper_size_of(std::string_view text) {
  const std::string upper = text::text_upper(text.substr(0, max_name));
  const name_text name{upper};
  if (name.at(1) != '{') return unknown;
  if (upper.starts_with("{ENV ")) return envelope(name);
  return sheet(name);
}

void papersize_listbox() {
  if (!find_pws()) return;
  const std::string chosen = field::fld_text(0, width_prompt, 1);
  // A width typed as a number is no paper name: it stays as typed.
  const std::string_view typed = text::text_trim(chosen);
  if (!typed.empty() && typed.find_first_not_of("0123456789") == std::string_view::npos) return;
  const auto [width, length] = paper_size_of(chosen);
  field::fld_put(0, width_prompt, 1, std::to_string(width));
  field::fld_put(0, length_prompt, 1, std::to_string(length));
}

}  // namespace printers
