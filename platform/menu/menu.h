// The main menu: its entries and what choosing one does. Entry n is prompt n of the menu record:
// field 8 its text, field 23 its action, "KIND    ) NAME" with eight characters of kind.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

namespace menu {

inline constexpr int entry_text_field = 8;
inline constexpr int entry_action_field = 23;
inline constexpr size_t action_kind_width = 8;

// Takes the calling task's screen record, the main menu with the site's entries merged, as the
// menu (`GBL` `menu_record`).
OMBRIX_EXPORT void menu_start();

// The texts of the entries, trimmed, by entry number from 1 (empty ones included).
OMBRIX_EXPORT std::vector<std::string> menu_entries();

// Runs the action of the entry whose text is `text` (case ignored) on the calling thread: SCREEN
// starts the screen NAME, REPORT runs the report NAME, TASK opens the Task prompt (`menu_task`
// with NAME); any other action is refused with "?Unknown menu action ACTION" (0x30). False when
// no entry has this text.
OMBRIX_EXPORT bool menu_choose(std::string_view text);

// Opens the Task prompt (`do_task`) for the calling task, with `text` and Enter typed into it
// first when it is not empty. The menu stays open.
OMBRIX_EXPORT void menu_task(std::string_view text);

// The title of the window that the screen being made shows (`GBL` `window_title`), at most 59
// characters; and the title as it stands.
OMBRIX_EXPORT void set_window_title(std::string_view title);
OMBRIX_EXPORT std::string window_title();

}  // namespace menu
