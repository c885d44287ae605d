#include "tools/mkcompany/installation_pictures.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"
#include "screen/graphics/picture_record.h"
#include "screen/graphics/stored_pictures.h"
#include "tools/mkcompany/record_editor.h"

namespace mkcompany {
namespace {

constexpr uint8_t ink = 0, paper = 192;  // black on the LtGray of the key colour

// A packed 24-bit DIB of `width` x `height` all paper, and the bytes of one of its rows.
struct paper_dib {
  std::vector<uint8_t> packed;
  size_t row;
  // The pixel at (x, y), y counted from the bottom row as the DIB stores it.
  uint8_t* pixel(int x, int y) {
    return packed.data() + sizeof(gfx::BITMAPINFOHEADER) + row * y + 3 * x;
  }
};
paper_dib blank(int width, int height) {
  gfx::BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  paper_dib made{{}, screen::dib_row_bytes(width)};
  made.packed.assign(sizeof header + made.row * height, paper);
  std::memcpy(made.packed.data(), &header, sizeof header);
  return made;
}

// A packed 24-bit DIB of `width` x `height` with a triangle pointing `direction` ('l', 'r', 'u'
// or 'd'), its tip at the middle of that side.
std::vector<uint8_t> triangle(int width, int height, char direction) {
  paper_dib dib = blank(width, height);
  const bool sideways = direction == 'l' || direction == 'r';
  const int along = sideways ? width : height, across = sideways ? height : width;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int depth = sideways ? x : y;  // from the tip
      if (direction == 'r' || direction == 'd') depth = along - 1 - depth;
      const int side = sideways ? y : x;
      const int half = (across - 1) * depth / (2 * std::max(along - 1, 1));
      const int middle = (across - 1) / 2;
      if (side < middle - half || side > middle + (across - 1) % 2 + half) continue;
      uint8_t* const pixel = dib.pixel(x, height - 1 - y);
      pixel[0] = pixel[1] = pixel[2] = ink;
    }
  }
  return std::move(dib.packed);
}

// A packed 24-bit DIB of a radio button `side` pixels square: a ring, filled when `chosen`.
std::vector<uint8_t> radio(int side, bool chosen) {
  paper_dib dib = blank(side, side);
  const int centre2 = side - 1;  // twice the centre, so that odd and even sides both work
  const int outer = side * side, inner = (side - 4) * (side - 4), dot = (side - 8) * (side - 8);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int dx = 2 * x - centre2, dy = 2 * y - centre2;
      const int distance = dx * dx + dy * dy;
      const bool ring = distance <= outer && distance > inner;
      if (!ring && !(chosen && distance <= dot)) continue;
      uint8_t* const pixel = dib.pixel(x, y);
      pixel[0] = pixel[1] = pixel[2] = ink;
    }
  }
  return std::move(dib.packed);
}

// A packed 24-bit DIB of `width` x `height` on the paper: a tick of two strokes, two pixels thick,
// in the grey `shade`.
std::vector<uint8_t> tick(int width, int height, uint8_t shade) {
  paper_dib dib = blank(width, height);
  const auto mark = [&](int x, int y) {
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    uint8_t* const pixel = dib.pixel(x, height - 1 - y);
    pixel[0] = pixel[1] = pixel[2] = shade;
  };
  // The short stroke down to the turn at a third of the width, then the long one up.
  const int turn = width / 3;
  for (int x = 0; x < width; ++x) {
    const int down = height / 2 + (height / 2 - 1) * x / std::max(turn, 1);
    const int up = (height - 1) - (height - 1) * (x - turn) / std::max(width - 1 - turn, 1);
    const int y = x <= turn ? down : up;
    mark(x, y);
    mark(x, y - 1);
  }
  return std::move(dib.packed);
}

// A packed 24-bit DIB of a round switch `side` pixels square: the ring, or only its dot in the
// colour blue, green, red.
std::vector<uint8_t> round_mark(int side, bool dot_only, std::array<uint8_t, 3> colour) {
  paper_dib dib = blank(side, side);
  const int centre2 = side - 1;
  const int outer = side * side, inner = (side - 3) * (side - 3);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int dx = 2 * x - centre2, dy = 2 * y - centre2;
      const int distance = dx * dx + dy * dy;
      const bool drawn = dot_only ? distance <= outer : distance <= outer && distance > inner;
      if (!drawn) continue;
      std::copy(colour.begin(), colour.end(), dib.pixel(x, y));
    }
  }
  return std::move(dib.packed);
}

void write(int db, const std::string& name, std::vector<uint8_t> data) {
  require(screen::write_stored_picture(db, {.name = name, .data = std::move(data)}));
}

}  // namespace

void write_installation_pictures(int db) {
  // The offsets from the button's centre at which the painter places each size: the picture is
  // twice as long and twice as wide.
  constexpr std::array<std::pair<int, int>, 8> sizes{
      {{2, 2}, {3, 2}, {4, 3}, {6, 3}, {8, 5}, {11, 6}, {15, 8}, {19, 10}}};
  for (size_t n = 0; n < sizes.size(); ++n) {
    const auto [along, across] = sizes[n];
    for (const char direction : {'l', 'r', 'u', 'd'}) {
      const bool sideways = direction == 'l' || direction == 'r';
      const int width = 2 * (sideways ? along : across), height = 2 * (sideways ? across : along);
      write(db, std::string("arrw_") + direction + std::to_string(n),
            triangle(width, height, direction));
    }
  }
  write(db, "lbxsmall", triangle(5, 3, 'd'));
  write(db, "lbxnorm", triangle(7, 4, 'd'));
  write(db, "lbxbig", triangle(9, 5, 'd'));
  write_missing_radio_pictures(db);
}

void write_missing_radio_pictures(int db) {
  // The radio buttons of the installation's sub-screens ("ZK SERIAL"); an installation's own
  // pictures of these names stay.
  constexpr int radio_side = 13;
  const std::pair<const char*, bool> radios[] = {{"radio_black", true}, {"radio_clear", false}};
  for (const auto& [name, chosen] : radios) {
    if (!screen::stored_picture_address(db, name, 1)) write(db, name, radio(radio_side, chosen));
  }
  // The ticks and round switches of the job's billing page.
  constexpr int tick_width = 14, tick_height = 10, ring_side = 14, dot_side = 8;
  constexpr uint8_t light_gray = 150;
  const auto missing = [&](const char* name) {
    return !screen::stored_picture_address(db, name, 1);
  };
  if (missing("checkmark")) write(db, "checkmark", tick(tick_width, tick_height, ink));
  if (missing("checkmark_lightgray")) {
    write(db, "checkmark_lightgray", tick(tick_width, tick_height, light_gray));
  }
  if (missing("circle")) write(db, "circle", round_mark(ring_side, false, {ink, ink, ink}));
  if (missing("dot_green")) write(db, "dot_green", round_mark(dot_side, true, {0, 160, 0}));
}

}  // namespace mkcompany
