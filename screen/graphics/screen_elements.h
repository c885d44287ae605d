// The 26 screen elements of a colour scheme: where each one's colour is stored in the display
// styles, and the shades derived from it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/display_types.h"
#include "common/export.h"

struct PWS;

namespace screen {

inline constexpr int element_count = 26;

// The names of elements 1 to 26.
extern const std::array<std::string_view, element_count> screen_elements;

// The element (1 to 26) of this name; 0 for none.
int element_number(std::string_view name);

// Stores `colour` where the element keeps it and derives its shades. `applied` is set when the
// colour is newly chosen rather than shown again, which the Display mask also derives field 14
// from.
void store_element(PWS& pws, int element, COLORREF colour, bool applied);
// Derives the element's shades from its stored colour.
void derive_element(PWS& pws, int element, bool applied);
// The colour the element stores.
COLORREF element_colour(const PWS& pws, int element);

// For the host: the name (1 to 26) and the current colour of an element, in the calling task.
OMBRIX_EXPORT std::string_view element_name(int element);
OMBRIX_EXPORT COLORREF current_element_colour(int element);

}  // namespace screen
