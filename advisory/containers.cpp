// `containers_required`: a total brought to whole containers of the chemical's sizes, and the
// "Containers required" list of them.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "advisory/line_values.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "platform/using/using.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

constexpr int64_t thousandths_per_hundredth = 10;
constexpr std::string_view size_picture = "##,###^##";
constexpr std::string_view size_mark_start = "{{r320}}";
constexpr std::string_view size_mark_end = "{{z}}";
constexpr std::string_view heading = "{{x260}}Containers required:    \xFE";

using wide = __int128;

// How many steps of `size` a running total can take while the total after the step is not above
// `limit`, when the first step ends at `first`: the count of a loop "while first <= limit".
wide steps_within(wide first, wide size, wide limit) {
  return first > limit ? 0 : (limit - first) / size + 1;
}

void write_text(work_block& block, const std::string& text) {
  if (!block.container_text) return;
  const size_t length = std::min(text.size(), container_text_size - 1);
  std::memcpy(block.container_text->data, text.data(), length);
  block.container_text->data[length] = 0;
}

}  // namespace

std::string container_size_text(int64_t hundredths) {
  std::string formatted;
  pictures::picture_format(size_picture, std::to_string(hundredths), formatted);
  std::string number(text::text_trim(formatted));
  if (number.find('.') != number.npos) {
    while (number.ends_with('0')) number.pop_back();
    if (number.ends_with('.')) number.pop_back();
  }
  return text::join(size_mark_start, number, size_mark_end);
}

int64_t containers_required(work_block& block, int64_t total, const int64_t* sizes, uint16_t last,
                            buf_block* chem) {
  const uint16_t top = std::min<uint16_t>(last, max_container_sizes - 1);
  const wide q = total / thousandths_per_hundredth;
  wide a = 0, b = 0;
  std::array<wide, max_container_sizes> up{}, down{};
  // Each size from the largest down: `down` fills below the total, `up` reaches past it. The
  // loops of single containers are counted at once, so a large total takes no time.
  for (int k = top; k >= 0; --k) {
    const wide s = sizes[k];
    b += s;
    wide c = steps_within(b, s, q);
    b += c * s;
    a += c * s;
    a += s;
    b -= s;
    down[k] = c;
    const wide more = steps_within(a, s, q);
    a += more * s;
    c += more;
    up[k] = c > 0 ? c - 1 : 0;
    a -= s;
    if (c != 0) a -= s;
  }
  a += sizes[0];
  up[0] += 1;
  const auto& chosen = b < a ? up : down;

  std::string text(heading);
  const std::string unit = field::fld_text(chem, rr::chem::container_unit, 1);
  for (int k = 0; k <= top; ++k) {
    if (!chosen[k]) continue;
    text += text::join("{{x260,a0}}{", std::to_string(static_cast<int64_t>(chosen[k])),
                       "}{{a=}} - ", container_size_text(sizes[k]), " ", unit, "s\xFE");
  }
  write_text(block, text);
  const wide held = std::max(a, b) * thousandths_per_hundredth;
  constexpr auto most = static_cast<wide>(std::numeric_limits<int64_t>::max());
  return static_cast<int64_t>(std::min(held, most));
}

}  // namespace advisory
