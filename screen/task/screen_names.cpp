// The names of the screens around the current one, and the overlay stack of popups.
#include "common/find_pws.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "screen/prompt/screen_record.h"
#include "screen/task/screen_start.h"

namespace screen {
namespace {

constexpr size_t overlay_entries = 5;

}  // namespace

std::string get_screen_name(int16_t which) {
  const PWS* pws = find_pws();
  if (pws && which == -1) pws = pws->pws_parent;
  if (pws && which == -2) {
    pws = pws->pws_parent;
    if (pws) pws = pws->pws_parent;
  }
  if (pws && which == 1) pws = pws->pws_child;
  if (!pws || !pws->screen_record) return {};
  return field::fld_text(pws->screen_record, screen_field::name, 1);
}

void push_ovl_screen(buf_block* saved_area) {
  PWS* const pws = find_pws();
  if (!pws) return;
  // Past the last entry nothing is written, and the area is given back rather than lost.
  if (pws->overlay_top + 1u >= overlay_entries) {
    basecore::object_op(basecore::release_gdi_entry, saved_area);
    return;
  }
  pws->overlay_stack[++pws->overlay_top] = saved_area;
}

void pop_ovl_screen() {
  PWS* const pws = find_pws();
  if (!pws || pws->overlay_top >= overlay_entries) return;
  if (buf_block*& top = pws->overlay_stack[pws->overlay_top]) {
    basecore::object_op(basecore::release_gdi_entry, std::exchange(top, nullptr));
  }
  if (pws->overlay_top > 1) --pws->overlay_top;
}

}  // namespace screen
