// The category filter text of the item pick list: one text of the process, at most 39 characters,
// first the setting "INVENTORY CATEGORY KEY", then what a pick list wrote last. Tasks read and
// write copies of it under its lock.
#pragma once

#include <string>
#include <string_view>

#include "common/export.h"

namespace get {

OMBRIX_EXPORT std::string category_filter();
OMBRIX_EXPORT void set_category_filter(std::string_view text);

// Whether the running screen is a document screen that the filter applies to.
bool category_screen(std::string_view screen_name);

}  // namespace get
