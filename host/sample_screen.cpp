#include "host/sample_screen.h"

#include <cstdio>
#include <utility>

#include "common/find_pws.h"
#include "common/pws.h"
#include "platform/gfx/gfx.h"
#include "screen/graphics/drawing.h"
#include "screen/graphics/font_names.h"
#include "screen/graphics/font_selection.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/graphics/picture_painting.h"
#include "screen/graphics/pictures.h"
#include "screen/graphics/wallpaper.h"

namespace host {
namespace {

constexpr int columns = 10;
constexpr int cell_width = sample_screen_width / columns;
constexpr int cell_height = sample_screen_height / (sample_prompts / columns);
constexpr int inset = 4, label_height = 22, gap = 2;
constexpr int label_size = 13, value_size = 15;
constexpr uint16_t picture_prompt = sample_prompts + 1;
constexpr int picture_x = 1040, picture_y = 610;
constexpr COLORREF frame_colour = 0x000000, label_ink = 0x202020, value_ink = 0x603000;

display_area area(int x, int y, int width, int height) {
  display_area made{};
  made.x = static_cast<uint16_t>(x);
  made.y = static_cast<uint16_t>(y);
  made.width = static_cast<uint16_t>(width);
  made.height = static_cast<uint16_t>(height);
  return made;
}

uint16_t channel(int value) { return static_cast<uint16_t>(value << 8); }

void gradient(dc_handle dc, const display_area& a, int n) {
  const int warm = 200 + (n * 7) % 55;
  const gfx::TRIVERTEX vertices[]{
      {a.x, a.y, channel(255), channel(250), channel(235), 0},
      {a.x + a.width, a.y + a.height, channel(warm), channel(warm - 30), channel(150), 0}};
  const gfx::GRADIENT_RECT mesh{0, 1};
  gfx::GradientFill(dc, vertices, 2, &mesh, 1, gfx::GRADIENT_FILL_RECT_V);
}

void frame(const display_area& a) {
  const auto x1 = static_cast<int16_t>(a.x), y1 = static_cast<int16_t>(a.y);
  const auto x2 = static_cast<int16_t>(a.x + a.width - 1), y2 = static_cast<int16_t>(a.y + a.height - 1);
  screen::want_brush(static_cast<int32_t>(frame_colour));
  screen::draw_line(1, x1, y1, x2, y1);
  screen::draw_line(1, x1, y2, x2 + 1, y2);
  screen::draw_line(1, x1, y1, x1, y2);
  screen::draw_line(1, x2, y1, x2, y2);
}

void raised_edge(const display_area& a) {
  const auto x1 = static_cast<int16_t>(a.x), y1 = static_cast<int16_t>(a.y);
  const auto x2 = static_cast<int16_t>(a.x + a.width - 2), y2 = static_cast<int16_t>(a.y + a.height - 2);
  screen::h_3d_line(screen::raised_line, x1, y1, x2, y1);
  screen::v_3d_line(screen::raised_line, x1, y1, x1, y2);
  screen::h_3d_line(0, x1, y2, x2, y2);
  screen::v_3d_line(0, x2, y1, x2, y2);
}

void text(dc_handle dc, const display_area& a, COLORREF ink, uint8_t face, uint16_t size,
          const std::string& words) {
  screen::want_font(dc, ink, face, 0, size, 0);
  gfx::TextOutA(dc, a.x + inset, a.y + gap, words.c_str(), static_cast<int>(words.size()));
}

}  // namespace

sample_screen::sample_screen(PWS& pws, const std::string& picture)
    : pws_(pws),
      items_(std::make_unique<std::array<prompt_item, sample_prompts + 1>>()),
      saved_count_(pws.prompt_count) {
  for (size_t n = 1; n < saved_items_.size(); ++n) saved_items_[n] = pws.prompt_items[n];
  for (int n = 0; n < sample_prompts; ++n) {
    prompt_item& item = (*items_)[n];
    const int x = (n % columns) * cell_width, y = (n / columns) * cell_height;
    item.label_area = area(x + inset, y + inset, cell_width - 2 * inset, label_height);
    item.value_area = area(x + inset, y + inset + label_height + gap, cell_width - 2 * inset,
                           cell_height - 2 * inset - label_height - gap);
    pws.prompt_items[n + 1] = &item;
  }
  prompt_item& shown = (*items_)[sample_prompts];
  shown.label_area = area(picture_x, picture_y, sample_picture_width, sample_picture_height);
  shown.item_word24 = sample_picture_width;
  shown.item_word26 = sample_picture_height;
  pws.prompt_items[picture_prompt] = &shown;
  pws.prompt_count = picture_prompt;
  shown.picture_handles[0] = screen::resolve_picture(pws, picture, 0, 1, 0, 0, sample_picture_width,
                                                     sample_picture_height, 0);
}

sample_screen::~sample_screen() {
  screen::release_bitmaps(pws_);
  for (size_t n = 1; n < saved_items_.size(); ++n) pws_.prompt_items[n] = saved_items_[n];
  pws_.prompt_count = saved_count_;
}

bool sample_screen::has_picture() const {
  return (*items_)[sample_prompts].picture_handles[0] != nullptr;
}

void sample_screen::paint(unsigned parts) const {
  const dc_handle dc = pws_.draw_dc;
  static const uint8_t face = screen::add_font("ARIAL");
  gfx::SetBkMode(dc, gfx::TRANSPARENT);
  for (int n = 0; n < sample_prompts; ++n) {
    const prompt_item& item = (*items_)[n];
    const bool papered = n < sample_papered;
    if ((parts & sample_part::wallpaper) && papered) {
      screen::display_wallpaper(static_cast<uint16_t>(n + 1), 0);
    }
    if (parts & sample_part::fills) gradient(dc, item.value_area, n);
    if (parts & sample_part::frames) {
      frame(item.value_area);
      raised_edge(item.label_area);
    }
    if (parts & sample_part::text) {
      char label[16], value[24];
      std::snprintf(label, sizeof label, "Field %d", n + 1);
      std::snprintf(value, sizeof value, "%d,%03d.%02d", n * 7 + 1, (n * 37) % 1000, n % 100);
      text(dc, item.label_area, label_ink, face, label_size, label);
      text(dc, item.value_area, value_ink, face, value_size, value);
    }
  }
  if (parts & sample_part::pictures) screen::display_bitmap(picture_prompt, 1);
}

std::string write_sample_screen(const std::string& path) {
  PWS* const pws = find_pws();
  if (!pws) return "the station has no work space";
  const gdi_handle bitmap =
      gfx::CreateCompatibleBitmap(dc_handle::none, sample_screen_width, sample_screen_height);
  const dc_handle dc = gfx::create_surface_dc(bitmap);
  if (dc == dc_handle::none) {
    gfx::DeleteObject(bitmap);
    return "no room for the screen";
  }
  const dc_handle window = std::exchange(pws->window_dc, dc);
  const dc_handle draw = std::exchange(pws->draw_dc, dc);
  const dc_handle back = std::exchange(pws->back_dc, dc_handle::none);
  screen::zap_current_pen();
  std::string problem;
  {
    const rectangle all{0, 0, sample_screen_width, sample_screen_height};
    const gdi_handle paper = gfx::CreateSolidBrush(0xF0F0F0);
    gfx::FillRect(dc, &all, paper);
    gfx::DeleteObject(paper);
    const sample_screen screen_shown(*pws, "HARVEST");
    if (!screen_shown.has_picture()) problem = "the company has no picture HARVEST";
    screen_shown.paint();
  }
  for (const int stock : {gfx::WHITE_BRUSH, gfx::BLACK_PEN, gfx::SYSTEM_FONT}) {
    gfx::SelectObject(dc, gfx::GetStockObject(stock));
  }
  pws->window_dc = window;
  pws->draw_dc = draw;
  pws->back_dc = back;
  screen::zap_current_pen();
  gfx::DeleteDC(dc);
  const std::string failed = gfx::write_png(bitmap, path);
  gfx::DeleteObject(bitmap);
  return failed.empty() ? problem : failed;
}

}  // namespace host
