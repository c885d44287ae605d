// The choice list of a drop-down prompt, headless: its items go into the pick-list transcript
// and the script picks one, by row or by text, as it picks in pick lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/display_types.h"
#include "common/export.h"

namespace dbselect {

// Opens the choice list of the calling task's `lbx_prompt` (else `cur_prompt`) at `lbx_line`
// (else `cur_line`): the items of the prompt's list (screen field 32, items ended by 0xFE). A
// chosen item's code (the text before its first ';', else the whole item) becomes the prompt's
// value at that line, and `exit_code` is 1; no choice leaves the value and gives 6. The list is
// closed when it returns: `lbx_closed_prompt`/`line` take the list, `lbx_prompt`/`line` become 0.
OMBRIX_EXPORT void list_show();
// The same under a heading of the caller's in place of the prompt's label.
OMBRIX_EXPORT void list_show_titled(std::string_view heading);

// The row of a list button under the mouse, painted as the list's hovered row.
struct list_hover_call {
  uint16_t button;
  const display_style* rows_style;
  const display_style* value_style;
  int16_t row;
  bool operator==(const list_hover_call&) const = default;
};
OMBRIX_EXPORT void list_hover(uint16_t button, const display_style* rows_style,
                              const display_style* value_style, int16_t row);
// The calls since the last time.
OMBRIX_EXPORT std::vector<list_hover_call> take_list_hovers();

}  // namespace dbselect
