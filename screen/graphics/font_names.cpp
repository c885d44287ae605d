#include "screen/graphics/font_names.h"

#include <cstring>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/string/text.h"

namespace screen {
namespace {

constexpr uint16_t add_font_id = 344;

void put_entry(char (&entry)[32], std::string_view face) {
  const size_t length = std::min(face.size(), face_length);
  std::memcpy(entry, face.data(), length);
  entry[length] = '\0';
}

// The number of `face` (upper case) in the table, entering it in the first empty entry; -1 when
// the table is full of other faces. A face is compared as far as the table keeps it, so a long
// face is found again instead of filling the table.
int enter_face(PWS& pws, std::string_view face) {
  const std::string_view kept = face.substr(0, face_length);
  for (int n = 0; n < max_fonts; ++n) {
    char(&entry)[32] = pws.font_names[n];
    if (entry[0] == '\0') {
      put_entry(entry, kept);
      return n;
    }
    if (entry[0] == kept.front() && std::string_view(entry) == kept) return n;
  }
  return -1;
}

void enter_default(PWS& pws, int entry, std::string_view face) {
  pws.font_names[entry][0] = '\0';
  enter_face(pws, text::text_upper(face.substr(0, face_input)));
}

}  // namespace

uint8_t add_font(std::string_view face) {
  const basecore::trace_scope trace(add_font_id);
  PWS* const pws = find_pws();
  if (!pws) return 0;
  clear_flag(*pws, font_names_fresh);

  const std::string_view first = gbl().default_face[0];
  const std::string_view second = gbl().default_face[1];
  if (!first.empty()) enter_default(*pws, 0, first);
  if (!second.empty() && text::text_upper(second) != text::text_upper(first)) {
    enter_default(*pws, 1, second);
  }

  if (face.empty()) return 0;
  const int number = enter_face(*pws, text::text_upper(face.substr(0, face_input)));
  if (number >= 0) return static_cast<uint8_t>(number);
  error::msg_show(0, "Only 64 fonts may be used at once.");
  return 0;
}

}  // namespace screen
