#include <array>
#include <atomic>

#include "platform/obxini/obxini.h"

namespace obxini {
namespace {

constexpr COLORREF rgb(int red, int green, int blue) { return red | green << 8 | blue << 16; }

constexpr std::array<COLORREF, standard_colours> standard = {
    rgb(0, 0, 0),       rgb(128, 0, 0),   rgb(0, 128, 0),   rgb(128, 128, 0),
    rgb(0, 0, 128),     rgb(128, 0, 128), rgb(0, 128, 128), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(255, 0, 0),   rgb(0, 255, 0),   rgb(255, 255, 0),
    rgb(0, 0, 255),     rgb(255, 0, 255), rgb(0, 255, 255), rgb(255, 255, 255),
};
constexpr int cube_side = 6;
constexpr int cube_step = 51;  // 0, 51, ... 255
constexpr int grey_start = standard_colours + cube_side * cube_side * cube_side;
constexpr int grey_first = 8, grey_step = 10;

constexpr COLORREF standard_entry(int i) {
  if (i < standard_colours) return standard[i];
  if (i < grey_start) {
    const int n = i - standard_colours;
    return rgb(n / (cube_side * cube_side) * cube_step, n / cube_side % cube_side * cube_step,
               n % cube_side * cube_step);
  }
  const int grey = grey_first + (i - grey_start) * grey_step;
  return rgb(grey, grey, grey);
}

// Painting threads read entries while a screen sets them; each entry is one atomic word.
struct palette {
  std::array<std::atomic<COLORREF>, palette_size> entries;
  palette() { reset(); }
  void reset() {
    for (int i = 0; i < palette_size; ++i) entries[i] = standard_entry(i);
  }
};

palette& shared() {
  static palette the_palette;
  return the_palette;
}

}  // namespace

void palette_reset() { shared().reset(); }

int palette_set_entry(int index, uint8_t red, uint8_t green, uint8_t blue) {
  if (index < 0 || index >= palette_size) return 0;
  shared().entries[index] = rgb(red, green, blue);
  return 1;
}

int palette_from_bitmap(const uint8_t* colour_table, int count, int) {
  if (!colour_table || count <= 0) return 0;
  constexpr int entry_size = 4;
  for (int i = 0; i < count && i < palette_size; ++i) {
    const uint8_t* entry = colour_table + i * entry_size;
    shared().entries[i] = rgb(entry[2], entry[1], entry[0]);
  }
  return 1;
}

COLORREF palette_entry(int index) {
  return index < 0 || index >= palette_size ? 0 : shared().entries[index].load();
}

}  // namespace obxini
