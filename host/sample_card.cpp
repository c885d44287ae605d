#include "host/sample_card.h"

#include <cstring>
#include <vector>

#include "platform/gfx/gfx.h"

namespace host {
namespace {

using namespace gfx;

constexpr COLORREF white = RGB(255, 255, 255), black = 0, navy = RGB(0, 0, 128),
                   teal = RGB(0, 128, 128), cream = RGB(255, 248, 220), grey = RGB(192, 192, 192),
                   dark_grey = RGB(128, 128, 128), red = RGB(220, 30, 30), gold = RGB(240, 190, 40),
                   green = RGB(40, 160, 60), key = RGB(255, 0, 255);

void fill(dc_handle dc, const rectangle& area, COLORREF colour) {
  const gdi_handle brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

void frame(dc_handle dc, const rectangle& area, COLORREF pen_colour, int width, gdi_handle brush) {
  const gdi_handle pen = CreatePen(PS_SOLID, width, pen_colour);
  const gdi_handle old_pen = SelectObject(dc, pen);
  const gdi_handle old_brush = SelectObject(dc, brush);
  Rectangle(dc, area.left, area.top, area.right, area.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

void write(dc_handle dc, int32_t x, int32_t y, const char* text, const char* face, int32_t height,
           int32_t weight = FW_NORMAL, bool italic = false, bool underline = false) {
  LOGFONTA asked{};
  asked.lfHeight = height;
  asked.lfWeight = weight;
  asked.lfItalic = italic;
  asked.lfUnderline = underline;
  std::strncpy(asked.lfFaceName, face, LF_FACESIZE - 1);
  const gdi_handle font = CreateFontIndirectA(&asked);
  const gdi_handle old = SelectObject(dc, font);
  TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
  SelectObject(dc, old);
  DeleteObject(font);
}

void caption(dc_handle dc, int32_t x, int32_t y, const char* text) {
  write(dc, x, y, text, "ARIAL", 14, FW_BOLD);
}

void fills_and_frames(dc_handle dc) {
  caption(dc, 16, 8, "Fills and frames");
  const COLORREF colours[] = {red, gold, green, teal, navy};
  for (int i = 0; i < 5; ++i) fill(dc, {16 + 22 * i, 28, 36 + 22 * i, 48}, colours[i]);
  frame(dc, {16, 56, 76, 96}, navy, 1, GetStockObject(NULL_BRUSH));
  const gdi_handle brush = CreateSolidBrush(gold);
  frame(dc, {84, 56, 124, 96}, red, 3, brush);
  DeleteObject(brush);
  const gdi_handle pen = CreatePen(PS_SOLID, 1, black);
  const gdi_handle old = SelectObject(dc, pen);
  for (int i = 0; i < 5; ++i) {
    MoveToEx(dc, 132, 56 + 10 * i, nullptr);
    LineTo(dc, 180, 96 - 10 * i);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The checker that a negative brush colour asks for: the colour where row plus column is even.
std::vector<uint8_t> checker(COLORREF colour) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = header.biHeight = 8;
  header.biPlanes = 1;
  header.biBitCount = 32;
  std::vector<uint8_t> packed(sizeof header + 64 * 4);
  std::memcpy(packed.data(), &header, sizeof header);
  for (int i = 0; i < 64; ++i) {
    const COLORREF c = (i / 8 + i % 8) % 2 ? white : colour;
    const uint8_t pixel[4] = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
    std::memcpy(&packed[sizeof header + 4 * i], pixel, 4);
  }
  return packed;
}

void checker_and_clip(dc_handle dc) {
  caption(dc, 220, 8, "A checker, a clipped area");
  const auto pattern = checker(teal);
  const gdi_handle brush = CreateDIBPatternBrushPt(pattern.data(), DIB_RGB_COLORS);
  const rectangle area{220, 28, 300, 96};
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  const gdi_handle clip = CreateRectRgn(312, 28, 412, 96);
  const gdi_handle hole = CreateRectRgn(337, 45, 387, 79);
  CombineRgn(clip, clip, hole, RGN_DIFF);
  SelectClipRgn(dc, clip);
  const gdi_handle hatch = CreateHatchBrush(HS_DIAGCROSS, navy);
  SetBkColor(dc, cream);
  SetBkMode(dc, OPAQUE);
  const rectangle all{300, 20, 430, 110};
  FillRect(dc, &all, hatch);
  SetBkMode(dc, TRANSPARENT);
  SelectClipRgn(dc, gdi_handle::none);
  DeleteObject(hatch);
  DeleteObject(hole);
  DeleteObject(clip);
  frame(dc, {312, 28, 412, 96}, black, 1, GetStockObject(NULL_BRUSH));
}

// A small picture on a key colour, drawn three times its size with the key left out.
void keyed_picture(dc_handle dc) {
  caption(dc, 440, 8, "A colour-keyed picture");
  const dc_handle picture = CreateCompatibleDC(dc);
  const gdi_handle bitmap = CreateCompatibleBitmap(picture, 24, 20);
  const gdi_handle old = SelectObject(picture, bitmap);
  fill(picture, {0, 0, 24, 20}, key);
  fill(picture, {8, 0, 16, 20}, red);
  fill(picture, {0, 6, 24, 14}, red);
  fill(picture, {10, 8, 14, 12}, white);
  for (int x = 440; x < 620; x += 12) fill(dc, {x, 28, x + 6, 96}, grey);
  TransparentBlt(dc, 448, 30, 72, 60, picture, 0, 0, 24, 20, key);
  TransparentBlt(dc, 540, 46, 48, 40, picture, 0, 0, 24, 20, key);
  SelectObject(picture, old);
  DeleteObject(bitmap);
  DeleteDC(picture);
}

void gradient_and_alpha(dc_handle dc) {
  caption(dc, 16, 112, "A gradient, translucency");
  const TRIVERTEX corners[2] = {{16, 132, 0x0000, 0x4000, 0x8000, 0},
                                {296, 200, 0xF000, 0xF800, 0xFF00, 0}};
  const GRADIENT_RECT mesh{0, 1};
  GradientFill(dc, corners, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
  for (int x = 312; x < 620; x += 20) fill(dc, {x, 132, x + 10, 200}, black);
  const dc_handle source = CreateCompatibleDC(dc);
  const gdi_handle bitmap = CreateCompatibleBitmap(source, 1, 1);
  const gdi_handle old = SelectObject(source, bitmap);
  fill(source, {0, 0, 1, 1}, gold);
  AlphaBlend(dc, 330, 142, 270, 48, source, 0, 0, 1, 1, {AC_SRC_OVER, 0, 160, 0});
  SelectObject(source, old);
  DeleteObject(bitmap);
  DeleteDC(source);
}

void lettering(dc_handle dc) {
  caption(dc, 16, 214, "Text");
  const char* const faces[] = {"ARIAL", "TIMES NEW ROMAN", "COURIER NEW"};
  const int32_t sizes[] = {13, 18, 26};
  int32_t y = 234;
  for (const char* face : faces) {
    int32_t x = 16;
    for (const int32_t size : sizes) {
      write(dc, x, y, face, face, size);
      x += 20 + (size * static_cast<int32_t>(std::strlen(face)) * 6) / 10;
    }
    y += 34;
  }
  write(dc, 16, y, "Bold 0123", "ARIAL", 20, FW_BOLD);
  write(dc, 150, y, "Italic 4567", "TIMES NEW ROMAN", 20, FW_NORMAL, true);
  write(dc, 290, y, "Underlined 89", "COURIER NEW", 20, FW_NORMAL, false, true);
  write(dc, 470, y, "All three", "ARIAL", 20, FW_BOLD, true, true);
  y += 36;
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, navy);
  SetTextColor(dc, white);
  write(dc, 16, y, " Opaque: white on navy ", "ARIAL", 18);
  SetBkColor(dc, cream);
  SetTextColor(dc, red);
  SetTextCharacterExtra(dc, 3);
  write(dc, 260, y, "Spaced out", "TIMES NEW ROMAN", 18, FW_BOLD);
  SetTextCharacterExtra(dc, 0);
  SetTextColor(dc, black);
  SetBkMode(dc, TRANSPARENT);
  write(dc, 16, y + 40, "Missing face falls back: NOSUCHFACE", "NOSUCHFACE", 16);
}

}  // namespace

std::string write_sample_card(const std::string& path) {
  const dc_handle dc = CreateCompatibleDC(dc_handle::none);
  const gdi_handle bitmap = CreateCompatibleBitmap(dc, sample_card_width, sample_card_height);
  if (dc == dc_handle::none || bitmap == gdi_handle::none) return "cannot make the card";
  const gdi_handle old = SelectObject(dc, bitmap);
  fill(dc, {0, 0, sample_card_width, sample_card_height}, white);
  SetBkMode(dc, TRANSPARENT);
  fills_and_frames(dc);
  checker_and_clip(dc);
  keyed_picture(dc);
  gradient_and_alpha(dc);
  lettering(dc);
  frame(dc, {0, 0, sample_card_width, sample_card_height}, dark_grey, 1,
        GetStockObject(NULL_BRUSH));
  SelectObject(dc, old);
  std::string failed = write_png(bitmap, path);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return failed;
}

}  // namespace host
