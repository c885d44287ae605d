/*
 * Measures text in the calling task's draw context and gives 0 when there is no task, no context
 * or the measuring fails. text_width takes whatever font the context holds, so text_width_font
 * selects its font there first and then calls it.
 */
#include "platform/keyentry/text_measure.h"

#include <string>

#include "common/find_pws.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/font_names.h"
#include "screen/graphics/font_selection.h"

namespace keyentry {

int32_t text_width(std::string_view text) {
  PWS* const pws = find_pws();
  if (!pws || pws->draw_dc == dc_handle::none) return 0;
  const std::string copy(text);
  gfx::SIZE size{};
  if (!gfx::GetTextExtentPoint32A(pws->draw_dc, copy.c_str(), static_cast<int>(copy.size()),
                                  &size)) {
    return 0;
  }
  return size.cx;
}

int32_t text_width_font(int, std::string_view text, std::string_view face, uint32_t style,
                        uint16_t size, uint32_t) {
  PWS* const pws = find_pws();
  // Tested before add_font, so a call that cannot measure adds no font.
  if (!pws || pws->draw_dc == dc_handle::none) return 0;
  const uint8_t number = screen::add_font(face);
  screen::want_font(pws->draw_dc, pws->cur_text_colour, number, style, size, 0);
  return text_width(text);
}

}  // namespace keyentry
