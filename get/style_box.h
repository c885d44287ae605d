// The choice list of forms that a prompt offers, from the style file beside the company, and the
// job adjustment that has nothing to do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/export.h"

namespace get {

inline constexpr char style_separator = '\xFE';

// Fills prompt `prompt`'s choice list (field 32 of the screen record) with the entries of the
// sections "[" key "/" entry "]" whose key is `name` that the user may use, highest first, and
// makes the prompt an automatic list box. -1 when the style file cannot be opened (the list is
// then empty).
OMBRIX_EXPORT int32_t FillStyleBox(std::string_view name, uint16_t prompt);

// The style file of a company database: its path with the file name's extension made "INI".
OMBRIX_EXPORT std::string style_file_of(std::string_view database_path);

OMBRIX_EXPORT void AdjustJob(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                             int32_t, int32_t);

}  // namespace get
