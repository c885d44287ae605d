// Scaling a prompt item from the design size to the window.
#include "common/pws.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

struct scale {
  int64_t h, v;  // percent
};

uint16_t cut(int64_t value) { return static_cast<uint16_t>(value); }

// An edge size keeps at least one pixel; with `keep_one`, one pixel is not enlarged either.
uint16_t edge(uint16_t value, int64_t percent, bool keep_one) {
  if (value == 0) return 0;
  if (keep_one && value == 1) return 1;
  const int64_t scaled = value * percent / 100;
  return cut(scaled < 1 ? 1 : scaled);
}

void scale_area(display_area& area, scale s, bool block_bar) {
  place_scaled(area, area.x, area.y, area.width, area.height, s.h, s.v);
  area.offset_x = cut(area.offset_x * s.h / 100);
  area.offset_y = cut(area.offset_y * s.v / 100);
  area.e3 = edge(area.e3, s.h, true);
  area.e4 = edge(area.e4, s.h, true);
  if (block_bar && area.e1 != 0) --area.e1;
  area.e1 = edge(area.e1, s.v, false);
  if (block_bar) ++area.e1;
  area.e2 = edge(area.e2, s.v, false);
}

// Keeps a value area that lay right under its label, or a gap of g rows below it, as it was.
void keep_rows_together(const display_area& design_label, const display_area& design_value,
                        display_area& label, display_area& value) {
  const int64_t gap = int64_t{design_value.y} - (int64_t{design_label.y} + design_label.height);
  if (gap < 0) return;
  const int64_t scaled_gap = int64_t{value.y} - (int64_t{label.y} + label.height);
  if (gap == 0 && scaled_gap == 1) {
    --value.y;
    ++value.height;
  } else if (scaled_gap > gap) {
    label.height = cut(label.height + (scaled_gap - gap));
  }
}

}  // namespace

void place_scaled(display_area& area, int64_t x, int64_t y, int64_t width, int64_t height,
                  int64_t h_percent, int64_t v_percent) {
  const int64_t new_x = x * h_percent / 100, new_y = y * v_percent / 100;
  area.x = cut(new_x);
  area.y = cut(new_y);
  area.width = cut(width == 0 ? 0 : (x + width) * h_percent / 100 - new_x);
  area.height = cut(height == 0 ? 0 : (y + height - 1) * v_percent / 100 - new_y + 1);
}

void scale_prompt_item(PWS& pws, size_t index) {
  prompt_item* const item = item_of(pws, index + 1);
  if (!item) return;
  const scale s{pws.h_scale == 0 ? 100 : pws.h_scale, pws.v_scale == 0 ? 100 : pws.v_scale};
  const bool block_bar = attribute::is_block_bar(item->attribute_word);
  const display_area design_label = item->label_area, design_value = item->value_area;
  scale_area(item->label_area, s, block_bar);
  scale_area(item->value_area, s, block_bar);
  keep_rows_together(design_label, design_value, item->label_area, item->value_area);
  item->area_width2 = cut(item->area_width2 * s.h / 100);
}

}  // namespace screen
