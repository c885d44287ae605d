// Hot links and drill-down links in prompt text: underlined under the mouse, followed on a click.
//
// A link is a mark in the text of a prompt's line (see link_marks.h). A "DO" link runs one of the
// registered link commands (platform/acctutil/link_commands.h); any other kind opens the screen
// of that kind of record with the record handed over (`handover_record`, `opener_prompt`), when
// the screen lets its user go on to another (`may_restart`), and comes back to the same prompt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/database.h"
#include "common/export.h"
#include "common/pws.h"

namespace screen {

// The mouse is over an ordinary prompt at `line` with `event`: on a click with a link underlined
// the link is followed; then the line is scanned for links and the underline drawn or removed.
OMBRIX_EXPORT void hot_link_mouse(uint16_t target, uint16_t line, uint16_t event);

// The mouse is over no prompt: forget the link under it.
OMBRIX_EXPORT void clear_link_text();

// What a followed record link opened, as the linked screen found the task.
struct link_screen_call {
  std::string name;
  int dataset;  // the task's `dataset`, which is also the selected database
  dma handover_record;
  prompt_place opener;
  uint64_t attribute;  // the clicked prompt's attribute word in the screen record
};

// Whether followed links start their screens (the default) or only record them, as a host does
// that shows what a click would do.
OMBRIX_EXPORT void start_link_screens(bool on);

// The calls since the last time.
OMBRIX_EXPORT std::vector<link_screen_call> take_link_screen_calls();

}  // namespace screen
