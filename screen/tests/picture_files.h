// The bytes of small picture files that tests write: BMP files of 4 x 4 pixels in three layouts.
#pragma once

#include <cstdint>
#include <string>

namespace picture_files {

// 0x00RRGGBB of the fixture's pixels, top row first.
inline constexpr uint32_t red_pixel = 0xFF0000, green_pixel = 0x00FF00, blue_pixel = 0x0000FF, white_pixel = 0xFFFFFF;

inline std::string le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
inline std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// A BMP file: the file header (its size field `claimed`, 0 for the true size) and `dib`.
inline std::string bmp_file(const std::string& dib, uint32_t claimed = 0) {
  const uint32_t size = static_cast<uint32_t>(14 + dib.size());
  return "BM" + le32(claimed ? claimed : size) + le32(0) + le32(14 + 40) + dib;
}

inline std::string info_header(int32_t width, int32_t height, uint16_t bits, uint32_t colours = 0) {
  return le32(40) + le32(width) + le32(static_cast<uint32_t>(height)) + le16(1) + le16(bits) +
         le32(0) + le32(0) + le32(0) + le32(0) + le32(colours) + le32(0);
}

// 4 x 4, 24 bits, bottom-up: the top row red_pixel, then green_pixel, blue_pixel and white.
inline std::string dib24() {
  std::string dib = info_header(4, 4, 24);
  for (const uint32_t colour : {white_pixel, blue_pixel, green_pixel, red_pixel}) {  // the bottom row first
    for (int x = 0; x < 4; ++x) {
      dib += char(colour & 0xFF);
      dib += char(colour >> 8 & 0xFF);
      dib += char(colour >> 16);
    }
  }
  return dib;
}

// 4 x 4, 8 bits with two colours: the left half index 1 (green_pixel), the right half 0 (red_pixel).
inline std::string dib8() {
  std::string dib = info_header(4, 4, 8, 2);
  dib += std::string("\x00\x00\xFF\x00", 4) + std::string("\x00\xFF\x00\x00", 4);
  for (int row = 0; row < 4; ++row) dib += std::string("\x01\x01\x00\x00", 4);
  return dib;
}

// The same with a 12-byte core header and 3-byte colour entries.
inline std::string dib_core() {
  std::string dib = le32(12) + le16(4) + le16(4) + le16(1) + le16(8);
  for (int i = 0; i < 256; ++i)
    dib += i == 1 ? std::string("\x00\xFF\x00", 3) : std::string("\x00\x00\xFF", 3);
  for (int row = 0; row < 4; ++row) dib += std::string("\x01\x01\x00\x00", 4);
  return dib;
}

}  // namespace picture_files
