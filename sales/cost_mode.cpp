/*
 * Turns a code into a mode number by exact comparison after trimming, so "03" gives 1.
 */
#include "sales/cost_mode.h"

#include "platform/string/text.h"

namespace sales {

uint16_t cost_mode_of(std::string_view code) {
  const std::string_view mode = text::text_trim(code);
  if (mode == "2") return 2;
  if (mode == "3") return 64;
  if (mode == "4") return 128;
  if (mode == "5") return 32;
  return 1;
}

}  // namespace sales
