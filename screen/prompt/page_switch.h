// The pages of a screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/export.h"

struct PWS;

namespace screen {

// Whether `page` is one of the comma-separated numbers of a page list such as "1,3": "1" is not
// in "10,12".
OMBRIX_EXPORT bool page_listed_in(std::string_view list, int page);

// Whether prompt p is shown on `page`: its page is 0, that page, or a list that names it.
bool on_page(const PWS& pws, int p, int page);

// The first page that prompt p's list names; 0 when none.
int first_listed_page(const PWS& pws, int p);

// Shows another page and chooses the prompt to go to on it; remembers where the cursor was on the
// page it leaves. Nothing while the run is ending.
OMBRIX_EXPORT void swap_page_3(uint16_t page);

// The page being shown (`page` 0), or shows `page`.
OMBRIX_EXPORT int screen_page(int page);
int swap_page(PWS& pws, int page);

}  // namespace screen
