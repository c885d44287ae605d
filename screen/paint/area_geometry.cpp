/*
 * Cuts a display area into equal rows and gives the rectangle of one of them: the bare row between
 * the margins or, for `whole_cells`, the cell with the bands around it. The separator width read
 * from the style bits comes off the height before it is shared out, and the caller gets it back in
 * e1.
 */
#include "screen/paint/area_geometry.h"

#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t get_display_xywd_id = 333;
constexpr uint32_t double_separator = 0x3000000;
constexpr uint32_t single_separator = 0xA00000;

}  // namespace

uint16_t separator_width(const display_area& area) {
  const auto low = static_cast<uint32_t>(area.style_values[0] | area.style_values[1]);
  if (low & double_separator) return 2;
  if (low & single_separator) return 1;
  return 0;
}

void get_display_xywd(uint32_t, uint32_t, const display_area* area, uint16_t rows, uint16_t row,
                      display_area* out) {
  const basecore::trace_scope trace(get_display_xywd_id);
  if (!area || !out) return;
  PWS* const pws = find_pws();
  const bool cells = rows == whole_cells;
  if (cells) {
    const prompt_item* const current = pws ? item_of(*pws, pws->cur_prompt) : nullptr;
    rows = current ? current->rows : 1;
  }
  if (rows == 0) rows = 1;
  if (row == 0 && !(pws && has_flag(*pws, row_zero_kept))) row = 1;
  const int32_t sep = separator_width(*area);
  // Height 100, margins 2 and 2, 4 rows and separators of 1 give (100 - 3 - 2 - 2) / 4 = 23, so
  // row 2 starts 2 + 24 below the area's top.
  const int32_t h = (int32_t{area->height} - (rows - 1) * sep - area->e2 - area->e1) / rows;
  int32_t x = area->x + area->e3;
  int32_t width = int32_t{area->width} - area->e4 - area->e3;
  int32_t y = area->y + area->e1 + (int32_t{row} - 1) * (h + sep);
  int32_t height = h;
  if (cells) {
    x = area->x;
    width = area->width;
    if (rows == 1) {
      y = area->y;
      height = area->height;
    } else {
      // The extra pixel takes in a separator of width 1; the first and last cells also take the
      // top and bottom margins.
      height = h + 1;
      if (row <= 1) {
        y -= area->e1;
        height += area->e1;
      }
      if (row >= rows) height += area->e2;
    }
  }
  display_area shape = *area;
  shape.x = static_cast<uint16_t>(x);
  shape.y = static_cast<uint16_t>(y);
  shape.width = static_cast<uint16_t>(width < 0 ? 0 : width);
  shape.height = static_cast<uint16_t>(height < 0 ? 0 : height);
  shape.e1 = static_cast<uint16_t>(sep);
  shape.e2 = 0;
  shape.offset_x = static_cast<uint16_t>(x + shape.width / 2);
  shape.offset_y = static_cast<uint16_t>(y + shape.height / 2);
  *out = shape;
}

}  // namespace screen
