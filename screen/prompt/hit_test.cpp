/*
 * Finds no hot spot anywhere and clears the caller's zone, if given.
 */
#include "screen/prompt/hit_test.h"

namespace screen {

uint32_t is_hot_spot(uint16_t* zone) {
  if (zone) *zone = hit_zone::none;
  return 0;
}

}  // namespace screen
