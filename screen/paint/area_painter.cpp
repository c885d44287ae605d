/*
 * Paints a display area layer by layer: background or gradient, bevel, edge lines, row separators,
 * scroll and drop-down buttons, hot frame and text. `DisplayPrompt` is the way in: it holds the
 * drawing context, has `paint_area` paint the window, repeats that for the back buffer by
 * switching `draw_dc`, and then erases a vanished prompt. `paint_area` calls itself through
 * `scroll_buttons` and `drop_down_button`, whose buttons are small areas of their own. Bits
 * cleared in the prompt's attribute word and `scroll_button_mode` keep that recursion one level
 * deep. Pictures asked for on the way are noted per PWS until `take_painted_pictures` fetches
 * them.
 */
#include "screen/paint/area_painter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "platform/basecore/wait.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/font_selection.h"
#include "screen/graphics/overlay.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/graphics/picture_painting.h"
#include "screen/mouse/hot_spots.h"
#include "screen/paint/area_geometry.h"
#include "screen/paint/dc_hold.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t paint_area_id = 326;
// Prompt numbers outside 1 to 999 are painted as prompt 1.
constexpr uint16_t highest_prompt = 999;

// Bits of an area's attribute: low word A, high word H.
constexpr uint32_t a_vanish = 0x1, a_vanish_with = 0x8000000;
constexpr uint32_t h_vanish = 0x1, h_hot_spot = 0x40000, h_gradient = 0x8000, h_shaded = 0x4000;
constexpr uint32_t a_bevel = 0x40000000, a_bevel_wide = 0x4000000;
constexpr uint32_t a_drop_down = 0x2000000, h_no_drop_down = 0x80000;
constexpr uint32_t a_hot_frame = 0x3E00000;
constexpr uint32_t a_edge_top = 0x20000, a_edge_left = 0x40000, a_edge_bottom = 0x80000,
                   a_edge_right = 0x100000;
constexpr uint32_t a_inner_box = 0xE, h_inner_box = 0x2;
// This mask and the next two contain the bevel bit 0x40000000, which has no effect: `paint_area`
// tests them just for areas without a bevel. `a_second_bottom` is part of this mask, so the second
// line comes together with the first.
constexpr uint32_t a_bottom_lines = 0x40015540, h_bottom_lines = 0x28, a_second_bottom = 0x4000;
constexpr uint32_t a_right_lines = 0x40011100, h_right_lines = 0x20;
constexpr uint32_t a_top_left_lines = 0x4000aaa0, h_top_left_lines = 0x14;
constexpr uint32_t label_bits = 0x100200;  // of `flag_word_2`: a label or a button paints

// A button's look is `a_bevel` and `a_bevel_wide` in the low word and `h_gradient` in the high
// word: a double bevel on a gradient.
constexpr uint32_t button_low = 0x44000000, button_high = 0x8000;

// Exit codes for which the end button of that side is drawn pressed.
constexpr uint16_t exit_left = 43, exit_right = 44, exit_up = 41, exit_down = 42;
constexpr uint16_t exit_list_open = 52;

std::mutex pictures_mutex;
// Keyed by the address of the PWS. A list stays here, and grows with further painting, until
// `take_painted_pictures` removes it.
std::unordered_map<const PWS*, std::vector<painted_picture>> pictures_asked;

// Right and bottom are exclusive. The coordinates are signed and wider than those of an area, so
// margins larger than the area give an empty box instead of wrapping: x 100, width 10 and side
// margins of 6 give left 106 and right 104.
struct box {
  int32_t left, top, right, bottom;
  bool empty() const { return right <= left || bottom <= top; }
  rectangle rect() const { return {left, top, right, bottom}; }
};

uint32_t low_of(uint64_t word) { return static_cast<uint32_t>(word); }
uint32_t high_of(uint64_t word) { return static_cast<uint32_t>(word >> 32); }

box outer_box(const display_area& area) {
  return {area.x, area.y, area.x + area.width, area.y + area.height};
}
// e1 to e4 are the top, bottom, left and right margins, in that order.
box inner_box(const display_area& area) {
  return {area.x + area.e3, area.y + area.e1, area.x + area.width - area.e4,
          area.y + area.height - area.e2};
}

// The FillRect of a band, tried again once after the host made a new context.
void fill(PWS& pws, const box& where, COLORREF colour) {
  if (where.empty()) return;
  const gdi_handle brush = want_brush(static_cast<int32_t>(colour));
  const rectangle r = where.rect();
  if (!gfx::FillRect(pws.draw_dc, &r, brush)) {
    host::host_renew_dc(&pws);
    // `draw_dc` and the brush are both fetched again, since the renewal can replace the context; a
    // handle kept from before would repeat the failure. A second failure is ignored.
    gfx::FillRect(pws.draw_dc, &r, want_brush(static_cast<int32_t>(colour)));
  }
}

// Works as `fill` does, but takes the signed number that `want_brush` expects, because
// `paint_area` passes a negated colour for the track of a scroll bar.
void fill_brush(PWS& pws, const box& where, int32_t brush_colour) {
  if (where.empty()) return;
  const rectangle r = where.rect();
  if (!gfx::FillRect(pws.draw_dc, &r, want_brush(brush_colour))) {
    host::host_renew_dc(&pws);
    gfx::FillRect(pws.draw_dc, &r, want_brush(brush_colour));
  }
}

// x2 is exclusive: 0 to 10 paints ten pixels. Reversed ends make an empty box and paint nothing.
void hline(PWS& pws, int32_t x1, int32_t x2, int32_t y, COLORREF colour) {
  fill(pws, {x1, y, x2, y + 1}, colour);
}
void vline(PWS& pws, int32_t x, int32_t y1, int32_t y2, COLORREF colour) {
  fill(pws, {x, y1, x + 1, y2}, colour);
}

// A one-pixel outline inside the box, and the inside filled with `inside` when given.
void outline(PWS& pws, const box& b, COLORREF colour) {
  // The lines lie on the outermost pixels of the box itself, hence bottom - 1 and right - 1.
  hline(pws, b.left, b.right, b.top, colour);
  hline(pws, b.left, b.right, b.bottom - 1, colour);
  vline(pws, b.left, b.top, b.bottom, colour);
  vline(pws, b.right - 1, b.top, b.bottom, colour);
}

// Raised: light top and left, dark bottom and right; sunken the other way round.
void bevel(PWS& pws, const box& b, COLORREF light, COLORREF dark, bool raised) {
  const COLORREF top_left = raised ? light : dark, bottom_right = raised ? dark : light;
  // The top and left lines stop one pixel short and the other two are drawn at full length, so the
  // top right and bottom left corners take the bottom-right colour.
  hline(pws, b.left, b.right - 1, b.top, top_left);
  vline(pws, b.left, b.top, b.bottom - 1, top_left);
  hline(pws, b.left, b.right, b.bottom - 1, bottom_right);
  vline(pws, b.right - 1, b.top, b.bottom, bottom_right);
}

// Takes three quarters of each channel, rounded down, and turns a result of 1 into 0: 200 gives
// 150, 3 gives 2, 2 gives 0. The top byte of the colour is dropped.
COLORREF shaded(COLORREF colour) {
  COLORREF out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t channel = (colour >> shift & 0xFF) * 24 / 32;
    if (channel < 2) channel = 0;
    out |= channel << shift;
  }
  return out;
}

// A vertical gradient over the box, with the retries of a failing draw: after 1 ms, then in a
// context the host made again.
void gradient(PWS& pws, const box& b, const gradient_pair& pair) {
  gfx::TRIVERTEX vertices[2]{};
  vertices[0] = {b.left, b.top, pair[0][0], pair[0][1], pair[0][2], 0};
  vertices[1] = {b.right, b.bottom, pair[1][0], pair[1][1], pair[1][2], 0};
  // The mesh names vertices 0 and 1 as the upper left and lower right corners of the rectangle.
  const gfx::GRADIENT_RECT mesh{0, 1};
  if (gfx::GradientFill(pws.draw_dc, vertices, 2, &mesh, 1, gfx::GRADIENT_FILL_RECT_V)) return;
  basecore::wait_ms(1);
  if (gfx::GradientFill(pws.draw_dc, vertices, 2, &mesh, 1, gfx::GRADIENT_FILL_RECT_V)) return;
  host::host_renew_dc(&pws);
  gfx::GradientFill(pws.draw_dc, vertices, 2, &mesh, 1, gfx::GRADIENT_FILL_RECT_V);
}

// GDI vertices hold 16 bits per channel, so the 8-bit value goes into the high byte: 0x80 becomes
// 0x8000. A COLORREF has red in its lowest byte.
gradient_pair pair_of(COLORREF top, COLORREF bottom) {
  auto channels = [](COLORREF c) {
    return std::array<uint16_t, 3>{static_cast<uint16_t>((c & 0xFF) << 8),
                                   static_cast<uint16_t>((c >> 8 & 0xFF) << 8),
                                   static_cast<uint16_t>((c >> 16 & 0xFF) << 8)};
  };
  return {channels(top), channels(bottom)};
}

// Noted once, for the window's copy (or the only one).
void note_picture(const PWS& pws, std::string name, int32_t x, int32_t y) {
  // `DisplayPrompt` paints an area twice, and without this test the back buffer's pass would note
  // the same picture again.
  if (pws.draw_dc == pws.back_dc && pws.window_dc != dc_handle::none) return;
  const std::scoped_lock guard(pictures_mutex);
  pictures_asked[&pws].push_back({std::move(name), x, y});
}

// The installation's picture at (x, y); without it, a triangle of the same size in the text
// colour, so that the button still shows its direction.
void installation_picture(PWS& pws, const std::string& name, int32_t x, int32_t y, int32_t along,
                          int32_t across, char direction, COLORREF ink) {
  // Noted before the attempt to paint, so the list also holds pictures for which the triangle had
  // to stand in.
  note_picture(pws, name, x, y);
  if (paint_bitmap(name.c_str(), static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0, 0)) {
    return;
  }
  // The triangle's tip at the centre side of the direction, `along` deep and `across` * 2 wide.
  const int32_t cx = x + along, cy = y + across;
  // The tip is one pixel thick and the shape widens towards the centre. For 'l' with along 6 and
  // across 3, d = 0 paints one pixel at cx - 6 and d = 5 paints cy - 2 to cy + 2 at cx - 1.
  for (int32_t d = 0; d < along; ++d) {
    const int32_t half = across * d / std::max(along, 1);
    switch (direction) {
      case 'l': vline(pws, cx - along + d, cy - half, cy + half + 1, ink); break;
      case 'r': vline(pws, cx + along - 1 - d, cy - half, cy + half + 1, ink); break;
      case 'u': hline(pws, cx - half, cx + half + 1, cy - along + d, ink); break;
      default: hline(pws, cx - half, cx + half + 1, cy + along - 1 - d, ink); break;
    }
  }
}

// `smallest` is the least button size for which the entry holds; the entry's index becomes the
// digit in the picture's name.
struct arrow_size {
  int32_t smallest, along, across;
};
// By the button's size along the bar: the picture's number and its offsets from the centre.
constexpr std::array<arrow_size, 8> arrow_sizes{{{5, 2, 2},
                                                {14, 3, 2},
                                                {18, 4, 3},
                                                {24, 6, 3},
                                                {30, 8, 5},
                                                {38, 11, 6},
                                                {48, 15, 8},
                                                {60, 19, 10}}};

void arrow(PWS& pws, const box& button, char direction, COLORREF ink) {
  const int32_t w = button.right - button.left, h = button.bottom - button.top;
  // A button of 4 pixels or less in either direction stays without an arrow.
  if (w <= 4 || h <= 4) return;
  const bool sideways = direction == 'l' || direction == 'r';
  // Sideways arrows go by the button's height and upright ones by its width, which is the
  // thickness of the bar.
  const int32_t size = sideways ? h : w;
  int index = -1;
  for (int n = 0; n < static_cast<int>(arrow_sizes.size()); ++n) {
    // The last entry reached wins, so the table must stay in ascending order. A size of 20 passes
    // 5, 14 and 18 and gives index 2, for instance "arrw_l2". The name has room for one digit, so
    // the table can hold ten entries at most.
    if (size >= arrow_sizes[n].smallest) index = n;
  }
  if (index < 0) return;
  const arrow_size& s = arrow_sizes[index];
  const int32_t cx = button.left + w / 2, cy = button.top + h / 2;
  const int32_t dx = sideways ? s.along : s.across, dy = sideways ? s.across : s.along;
  std::string name = "arrw_";
  name += direction;
  name += static_cast<char>('0' + index);
  // The two offsets passed on are the same ones taken off in x and y, so that the substitute
  // triangle finds the button's centre again.
  installation_picture(pws, name, cx - dx, cy - dy, sideways ? s.along : s.across,
                       sideways ? s.across : s.along, direction, ink);
}

// The end buttons of a scroll bar, painted as sub-areas with a raised bevel.
void scroll_buttons(PWS& pws, uint32_t flags, const display_area& bar, const display_style& style,
                    uint16_t n, bool horizontal) {
  // Both buttons start as copies of the bar, which gives them its font and its full thickness;
  // what changes below is the length, the place, the margins and the look.
  display_area first = bar, second = bar;
  first.style_values = second.style_values = {button_low | uint64_t{button_high} << 32,
                                              button_low | uint64_t{button_high} << 32};
  first.e1 = first.e2 = first.e3 = first.e4 = 1;
  second.e1 = second.e2 = second.e3 = second.e4 = 1;
  if (horizontal) {
    // The bar's margins are the button lengths. A bar at x 10 with width 200 and a right margin of
    // 16 has its second button at 194.
    first.width = bar.e3;
    second.width = bar.e4;
    second.x = static_cast<uint16_t>(bar.x + bar.width - bar.e4);
  } else {
    first.height = bar.e1;
    second.height = bar.e2;
    second.y = static_cast<uint16_t>(bar.y + bar.height - bar.e2);
  }
  // While this is set, `paint_area` uses the scroll bar style with a plain patch colour and paints
  // no end buttons of its own. It must be 0 again before the next ordinary area is painted.
  pws.scroll_button_mode = 1;
  const uint16_t press_first = horizontal ? exit_left : exit_up;
  const uint16_t press_second = horizontal ? exit_right : exit_down;
  // The bar's own hot state must not reach the buttons: a button is hot just while the mouse
  // button is held and the exit code is the one of its direction.
  const uint32_t base = flags & ~(area_flag::hot_any | area_flag::rows_only);
  paint_area(pws, base | (pws.button_held && pws.exit_code == press_first ? area_flag::hot : 0),
             first, style, "", n, 1);
  paint_area(pws, base | (pws.button_held && pws.exit_code == press_second ? area_flag::hot : 0),
             second, style, "", n, 1);
  pws.scroll_button_mode = 0;
  const COLORREF ink = gbl().style_scroll_label[style_field::text];
  // The arrows come after both buttons, whose backgrounds would otherwise cover them.
  arrow(pws, outer_box(first), horizontal ? 'l' : 'u', ink);
  arrow(pws, outer_box(second), horizontal ? 'r' : 'd', ink);
}

// The drop-down button at the right (or left) end of a value area, one per row.
void drop_down_button(PWS& pws, uint32_t flags, const display_area& area,
                      const display_style& style, uint16_t n, const prompt_item& item) {
  // A scale of 0 counts as 100 percent.
  const int32_t scale = pws.h_scale ? pws.h_scale : 100;
  const int32_t vscale = pws.v_scale ? pws.v_scale : 100;
  const int32_t least = 12 * scale / 100;
  int32_t x = 0, width = 0;
  const prompt_item* const next = item_of(pws, n + 1);
  const prompt_item* const before = n > 1 ? item_of(pws, n - 1) : nullptr;
  // Neighbours with the same nonzero `link_leader` belong to one group. Beside such a neighbour,
  // the button's width is reckoned from the neighbour's margin instead of the usual gap of 3
  // pixels at scale 100.
  const bool grouped_next = next && item.link_leader && next->link_leader == item.link_leader;
  const bool grouped_before =
      before && item.link_leader && before->link_leader == item.link_leader;
  // The wider side margin holds the button, the right one on a tie, and it needs at least 12
  // pixels at scale 100. With e4 = 20, e3 = 2 and no group, the button starts 20 pixels before the
  // right edge and is 17 wide.
  if (area.e4 >= least && area.e4 >= area.e3) {
    x = area.x + area.width - area.e4;
    width = area.e4 - (grouped_next ? next->value_area.e3 - 1 : 3 * scale / 100);
  } else if (area.e3 >= least) {
    const int32_t k = grouped_before ? before->value_area.e4 - 1 : 3 * scale / 100;
    x = area.x + k;
    width = area.e3 - k;
  } else {
    return;
  }
  // Less than a tenth of the scale, 10 pixels at scale 100, is too narrow for a button.
  if (width < scale / 10) return;
  const int rows = item.rows ? item.rows : 1;
  // The 2 added pixels let the buttons begin one pixel above the inner box and end one below it.
  // An area 24 high with margins of 2 and one row gives a button of 22.
  const int32_t height = (int32_t{area.height} - area.e1 - area.e2 + 2) / rows;
  display_style button_style = style;
  // An equal frame and plain colour keeps `paint_area` from outlining the inside of a flat button.
  // A raised one has the bevel bit and is painted in `style_flag_label` instead.
  button_style[style_field::frame] = button_style[style_field::plain];
  const bool raised =
      (flags & area_flag::hot_any) != 0 || (pws.button_held && pws.anchor_prompt == n);
  for (int r = 0; r < rows; ++r) {
    display_area button{};
    button.x = static_cast<uint16_t>(x);
    button.y = static_cast<uint16_t>(area.y + area.e1 - 1 + r * height);
    button.width = static_cast<uint16_t>(width);
    button.height = static_cast<uint16_t>(height);
    // `paint_area` adds 1 to each margin of a wide bevel, so the raised and the flat button end up
    // with the same inner box.
    const uint16_t inset = raised ? 1 : 2;
    button.e1 = button.e2 = button.e3 = button.e4 = inset;
    const bool pressed = has_flag(pws, painting_arrow) ||
                         (pws.exit_code == exit_list_open && pws.button_held &&
                          pws.anchor_prompt == n);
    // The first and the last button reach over the area's top and bottom bands: a flat one draws
    // the area's edge line there, so that the box keeps its border along the button.
    const uint32_t covered = (r == 0 ? a_edge_top : 0) | (r == rows - 1 ? a_edge_bottom : 0);
    const uint64_t flat = low_of(area.style_values[(flags & area_flag::hot_any) ? 1 : 0]) & covered;
    const uint64_t look = raised ? (button_low | uint64_t{button_high} << 32) : flat;
    // Both looks are equal, so the hot flag of a pressed button cannot select a different
    // attribute.
    button.style_values = {look, look};
    const uint32_t button_flags =
        (flags & ~(area_flag::hot_any | area_flag::rows_only)) | (pressed ? area_flag::hot : 0);
    paint_area(pws, button_flags, button, button_style, "", n, 1);
    const box b = outer_box(button);
    const COLORREF ink = style[style_field::text];
    // The small picture is centred as 7 by 9 pixels at scale 100: a button 17 wide and 22 high
    // puts it 5 to the right and 6 down. From a width of 18 the big picture is placed at a fixed
    // distance from the corner.
    if (width < 18 * scale / 100) {
      const int32_t px = b.left + (width - 7 * scale / 100) / 2;
      const int32_t py = b.top + (height - 9 * vscale / 100) / 2;
      installation_picture(pws, "lbxnorm", px, py, 3, 3, 'd', ink);
    } else {
      installation_picture(pws, "lbxbig", b.left + 6, b.top + 6, 4, 4, 'd', ink);
    }
  }
}

// The two low bits count just together; the high bit is enough by itself.
bool is_vanished(uint64_t attribute) {
  const uint32_t a = low_of(attribute), h = high_of(attribute);
  return ((a & a_vanish) && (a & a_vanish_with)) || (h & h_vanish);
}

}  // namespace

std::vector<painted_picture> take_painted_pictures(const PWS& pws) {
  const std::scoped_lock guard(pictures_mutex);
  const auto found = pictures_asked.find(&pws);
  if (found == pictures_asked.end()) return {};
  // The list is moved out and its key erased under the lock, so a second call gives an empty list
  // until new pictures are noted.
  std::vector<painted_picture> taken = std::move(found->second);
  pictures_asked.erase(found);
  return taken;
}

// Paints into whatever context `draw_dc` names and leaves the choice of window or back buffer to
// the caller. Later layers cover earlier ones, so the order of the blocks matters. `row` counts
// for the hot frame and for the text of a `rows_only` call.
void paint_area(PWS& pws, uint32_t flags, const display_area& area, const display_style& given,
                const char* text, uint16_t n, uint16_t row) {
  const basecore::trace_scope trace(paint_area_id);
  if (n < 1 || n > highest_prompt) n = 1;
  prompt_item* const item = item_of(pws, n);
  if (area.width == 0 || area.height == 0 || pws.draw_dc == dc_handle::none) return;
  const bool hot = (flags & area_flag::hot_any) != 0;
  pws.hot_area_flag = hot ? 1 : 0;
  // The second attribute word is the look of a hot area.
  const uint64_t attribute = area.style_values[hot ? 1 : 0];
  const uint32_t a = low_of(attribute), h = high_of(attribute);
  const GBL& global = gbl();

  const bool scroll_bar = item && attribute::is_scroll_prompt(item->attribute_word);
  const display_style* style = &given;
  bool scroll_style = false;
  // The first match decides: the scroll bar style goes before the bevel's, the bevel's before the
  // hot spot's, and the given style is used when none applies.
  if (scroll_bar || pws.scroll_button_mode) {
    style = &global.style_scroll_label;
    scroll_style = true;
    flags &= ~area_flag::framed_text;
  } else if (a & a_bevel) {
    style = &global.style_flag_label;
  } else if (h & h_hot_spot) {
    style = &global.style_mark_label;
  }
  const display_style& s = *style;

  // The margins grow in a copy, to make room for the second bevel line. `area` itself stays as it
  // was, since its address is compared with the prompt's areas further down.
  display_area geometry = area;
  if (a & a_bevel && a & a_bevel_wide) {
    geometry.e1 = static_cast<uint16_t>(geometry.e1 + 1);
    geometry.e2 = static_cast<uint16_t>(geometry.e2 + 1);
    geometry.e3 = static_cast<uint16_t>(geometry.e3 + 1);
    geometry.e4 = static_cast<uint16_t>(geometry.e4 + 1);
  }
  // A vanished area is left unpainted here, and `DisplayPrompt` does the erasing. A hot spot is
  // painted all the same.
  if (is_vanished(attribute) && !(h & h_hot_spot)) return;

  const box outer = outer_box(geometry);
  const box inner = inner_box(geometry);
  int32_t patch_brush = static_cast<int32_t>(s[style_field::patch]);
  if (scroll_style && !pws.scroll_button_mode) {
    // A negative brush number marks the track. Colour 0 has to be replaced first, because its
    // negative is again 0 and could not be told from the plain colour.
    const COLORREF track = s[style_field::patch] ? s[style_field::patch] : hollow_colour;
    patch_brush = -static_cast<int32_t>(track);
  }

  // `rows_only` leaves out the background, the separators and the end buttons; bevels, edge lines
  // and text are still painted.
  if (!(flags & area_flag::rows_only)) {
    const bool wants_gradient =
        (h & h_gradient) || ((h & h_hot_spot) && !hot) || (flags & area_flag::gradient_any);
    bool gradient_drawn = false;
    if (wants_gradient && !(global.display_options & no_gradients)) {
      // The explicit flags go first, then scroll bar, bevel, not hot and hot, in that order.
      size_t choice = 5;
      if (flags & area_flag::gradient_first) choice = 0;
      else if (flags & area_flag::gradient_second) choice = 1;
      else if (scroll_style) choice = 2;
      else if (a & a_bevel) choice = 3;
      else if (!(flags & area_flag::hot)) choice = 4;
      gradient_pair pair = gradient_vertices()[choice];
      // A pair that is zero throughout counts as not set, and the gradient then runs from the
      // lighter patch colour to the patch colour: a channel of 100 gives 0x7300 at the top and
      // 0x6400 at the bottom.
      if (pair[0] == pair[1] && pair[0] == std::array<uint16_t, 3>{}) {
        pair = pair_of(lighter_colour(s[style_field::patch]), s[style_field::patch]);
      }
      gradient(pws, outer, pair);
      gradient_drawn = true;
      if (pws.outline_colour) outline(pws, outer, pws.outline_colour);
      if (flags & area_flag::inner_frame_fill) {
        fill(pws, inner, s[style_field::frame]);
      }
    }
    // A gradient whose inside was just filled with the frame colour is finished; the steps below
    // would paint over it.
    if (!gradient_drawn || !(flags & area_flag::inner_frame_fill)) {
      const COLORREF patch = (h & h_shaded) ? shaded(s[style_field::patch]) : s[style_field::patch];
      if (h & h_shaded) patch_brush = static_cast<int32_t>(patch);
      const bool framed = s[style_field::frame] != s[style_field::patch] ||
                          (flags & area_flag::framed_text) || (h & h_shaded);
      if (framed) {
        if (!(h & h_hot_spot) && !gradient_drawn) {
          // Four bands fill the margins and leave the inner box alone, so that with `framed_text`
          // the contents already there survive.
          fill_brush(pws, {outer.left, outer.top, outer.right, inner.top}, patch_brush);
          fill_brush(pws, {outer.left, inner.bottom, outer.right, outer.bottom}, patch_brush);
          fill_brush(pws, {outer.left, inner.top, inner.left, inner.bottom}, patch_brush);
          fill_brush(pws, {inner.right, inner.top, outer.right, inner.bottom}, patch_brush);
          if (pws.outline_colour) outline(pws, outer, pws.outline_colour);
        }
        if (!(flags & area_flag::framed_text) && !inner.empty()) {
          // The outline needs a frame colour that differs from the plain one. While a label or
          // button paints, it also needs a bevel, a hot spot or a gradient.
          const bool rectangle_wanted =
              s[style_field::frame] != s[style_field::plain] &&
              (!pws.flag_word_2.has(label_bits) || (a & a_bevel) || (h & h_hot_spot) ||
               gradient_drawn);
          // The inside is filled before the outline is drawn, as the outline lies on the inner
          // box's own pixels.
          if (!gradient_drawn) fill_brush(pws, inner, patch_brush);
          if (rectangle_wanted) {
            const COLORREF line = (a & a_bevel) && (flags & 0x10) ? s[style_field::line_3]
                                                                    : s[style_field::frame];
            outline(pws, inner, line);
          }
        }
      } else if (!gradient_drawn) {
        box fill_box = outer;
        // Other vanished areas have returned by now, so this concerns hot spots: one pixel all
        // round keeps what was there.
        if ((h & h_vanish) && h != h_vanish) fill_box = {outer.left + 1, outer.top + 1,
                                                         outer.right - 1, outer.bottom - 1};
        fill_brush(pws, fill_box, patch_brush);
      }
    }
  }

  // Bevels.
  if (a & a_bevel) {
    // A wide bevel is not sunken. When hot, it swaps light and dark in its outer lines instead,
    // unless the prompt is a scroll bar, and its inner lines stay raised.
    const bool sunken = (flags & area_flag::hot) != 0 && !(a & a_bevel_wide);
    const bool light_first = !((flags & area_flag::hot_any) && !scroll_bar && (a & a_bevel_wide));
    const COLORREF light = s[style_field::line_1], dark = s[style_field::line_3];
    bevel(pws, outer, light_first ? light : dark, light_first ? dark : light, !sunken);
    if (a & a_bevel_wide) {
      bevel(pws, {outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1},
            s[style_field::line_5], s[style_field::line_6], !sunken);
    }
    // Areas painted inside this call can see the mark; the bevelled area takes it back as its last
    // step.
    if (sunken) pws.pressed_look = 1;
  }

  // Edge lines, one edge per bit, and the lines inside the insets.
  const COLORREF edge = s[style_field::line_3];
  if (a & a_edge_top) hline(pws, outer.left, outer.right, outer.top, edge);
  if (a & a_edge_left) vline(pws, outer.left, outer.top, outer.bottom, edge);
  if (a & a_edge_bottom) hline(pws, outer.left, outer.right, outer.bottom - 1, edge);
  if (a & a_edge_right) vline(pws, outer.right - 1, outer.top, outer.bottom, edge);
  // These lines lie in the margins, just outside the inner box. They need a margin of 1, and the
  // second bottom line one of 2, to stay within the area.
  if (!inner.empty() && !(a & a_bevel)) {
    if ((a & a_inner_box) || (h & h_inner_box)) {
      outline(pws, {inner.left - 1, inner.top - 1, inner.right + 1, inner.bottom + 1},
              (a & 0x2) ? s[style_field::line_2] : s[style_field::line_1]);
    }
    if ((a & a_bottom_lines) || (h & h_bottom_lines)) {
      hline(pws, inner.left, inner.right, inner.bottom, s[style_field::line_2]);
      if (a & a_second_bottom) {
        hline(pws, inner.left, inner.right, inner.bottom + 1, s[style_field::line_5]);
      }
    }
    if ((a & a_right_lines) || (h & h_right_lines)) {
      vline(pws, inner.right, inner.top, inner.bottom, s[style_field::line_2]);
    }
    if ((a & a_top_left_lines) || (h & h_top_left_lines)) {
      hline(pws, inner.left - 1, inner.right, inner.top - 1, s[style_field::line_1]);
      vline(pws, inner.left - 1, inner.top - 1, inner.bottom, s[style_field::line_1]);
    }
  }
  // The separators between the rows of a list.
  const uint16_t rows = n == 1 && pws.button_hot_key ? pws.button_hot_key
                        : item                      ? item->rows
                                                    : 1;
  // The loop ends before the last row, as a line stands between two rows and not below the list.
  if (rows > 1 && !(flags & area_flag::rows_only) && !scroll_style) {
    const COLORREF separator = lighter_colour(s[style_field::patch]);
    for (uint16_t r = 1; r < rows; ++r) {
      display_area cell{};
      get_display_xywd(flags, 0, &geometry, rows, r, &cell);
      // `get_display_xywd` returned the separator width in e1. A width of 2 puts the line on the
      // second pixel below the row, a width of 1 on the first, and 0 draws none.
      const int32_t y = cell.y + cell.height + (cell.e1 > 1 ? cell.e1 / 2 : 0);
      if (cell.e1 > 0) hline(pws, cell.x, cell.x + cell.width, y, separator);
    }
  }

  // Scroll bars: the two end buttons with their arrows.
  if (scroll_bar && item && !has_flag(pws, thumb_repaint) && !pws.scroll_button_mode &&
      !(flags & area_flag::rows_only) && &area == &item->label_area) {
    // The buttons are painted under the same prompt number, and with the scroll bit still set they
    // would be taken for the bar itself. The direction is read from the saved word, which is put
    // back whole afterwards. This block is skipped while `thumb_repaint` is set, as it is during a
    // drag, and needs the prompt's own label area, not a copy.
    const uint64_t kept = item->attribute_word;
    item->attribute_word &= ~attribute::scroll_prompt;
    scroll_buttons(pws, flags, geometry, s, n, attribute::is_horizontal_bar(kept));
    item->attribute_word = kept;
  }

  // Sunken lines one pixel inside the edge, for an area without a bevel of its own.
  if (pws.pressed_look && !scroll_bar && !(a & a_bevel)) {
    const box in{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
    hline(pws, in.left, in.right, in.top, s[style_field::line_2]);
    vline(pws, in.left, in.top, in.bottom, s[style_field::line_2]);
    hline(pws, in.left, in.right, in.bottom - 1, s[style_field::line_1]);
    vline(pws, in.right - 1, in.top, in.bottom, s[style_field::line_1]);
  }

  // The drop-down button of a list prompt's value area.
  if (item && (low_of(item->attribute_word) & a_drop_down) &&
      !(high_of(item->attribute_word) & h_no_drop_down) && &area == &item->value_area) {
    // The bit is off while the buttons are painted under this prompt number, and must be set again
    // afterwards or the next painting would show no button.
    item->attribute_word &= ~uint64_t{a_drop_down};
    drop_down_button(pws, flags, geometry, s, n, *item);
    item->attribute_word |= a_drop_down;
  }

  // The hot frame.
  if ((!(a & a_bevel)) && !(flags & area_flag::label) &&
      ((flags & area_flag::hot_any) || (a & a_hot_frame))) {
    hot_spot_onoff(flags, &area, &s, n, row, rows);
  }

  // The area's own text.
  if (text && *text) {
    // The height of the selected font is what the text is centred by.
    const uint16_t height =
        want_font(pws.draw_dc, s[style_field::text], area.font_index,
                  area.style_words[(flags & area_flag::hot) ? 1 : 0], area.font_size, 0);
    display_area cell{};
    get_display_xywd(flags, 0, &geometry, rows, (flags & area_flag::rows_only) ? row : 1, &cell);
    int32_t top = 0;
    // With either of these flags the text is centred in its row's cell, otherwise in the whole
    // inner box. A cell of 20 and a font of 14 give 3 pixels above the text; a font too tall for
    // the cell still starts 1 pixel down.
    if ((flags & 0x2040) != 0) {
      top = cell.y + std::max<int32_t>(1, (int32_t{cell.height} - height) / 2);
    } else {
      top = inner.top + std::max<int32_t>(0, (inner.bottom - inner.top - height) / 2);
    }
    gfx::SetBkMode(pws.draw_dc, gfx::TRANSPARENT);
    // The offsets are stored unsigned but read as signed, so 0xFFFE moves the text 2 pixels to the
    // left or up.
    gfx::TextOutA(pws.draw_dc, inner.left + static_cast<int16_t>(area.offset_x),
                  top + static_cast<int16_t>(area.offset_y), text,
                  static_cast<int>(std::strlen(text)));
  }
  if (a & a_bevel) pws.pressed_look = 0;
}

// Returns `vanish_kept` for a vanished area that is a hot spot, and 0 in the other cases, missing
// arguments included.
uint32_t DisplayPrompt(uint32_t flags, const display_area* area, const display_style* style,
                       const char* text, uint16_t prompt, uint16_t row) {
  PWS* const found = find_pws();
  if (!found || !area || !style) return 0;
  PWS& pws = *found;
  if (prompt < 1 || prompt > highest_prompt) prompt = 1;
  const uint64_t attribute = area->style_values[(flags & area_flag::hot_any) ? 1 : 0];
  const bool vanished = is_vanished(attribute);
  const bool kept = (high_of(attribute) & h_hot_spot) != 0;
  {
    // Both passes run under one hold, which ends with this block, before `VanishPrompt` is called.
    dc_hold lock(pws);
    const area_copy_scope copies;
    if (!vanished || kept) {
      paint_area(pws, flags, *area, *style, text, prompt, row);
      // A caller that already paints into the back buffer gets no second pass.
      if (pws.draw_dc == pws.window_dc && pws.back_dc != dc_handle::none) {
        const dc_handle window = pws.draw_dc;
        pws.draw_dc = pws.back_dc;
        // An overlay picture over the area is laid into the back buffer while it is painted, and
        // its changed copy taken out again, so that the back buffer stays the window's twin.
        const buf_block* const block = pws.overlay_block;
        const dc_handle overlay = overlay_dc(pws);
        rectangle common{};
        rectangle saved_rect{};
        dc_handle saved = dc_handle::none;
        gdi_handle saved_bitmap = gdi_handle::none, saved_old = gdi_handle::none;
        if (overlay != dc_handle::none) {
          const rectangle over = reinterpret_cast<const overlay_data*>(block->data)->area;
          const rectangle mine{area->x, area->y, area->x + area->width, area->y + area->height};
          // An area with exactly the overlay's rectangle is left out, as is one that does not
          // touch it.
          if (over != mine && gfx::IntersectRect(&common, &over, &mine)) {
            saved_rect = over;
            const int32_t w = over.right - over.left, h = over.bottom - over.top;
            // BitBlt obeys the clip region of its target; with one in force the overlay would be
            // copied in only partly.
            gfx::SelectClipRgn(pws.back_dc, gdi_handle::none);
            saved = gfx::CreateCompatibleDC(pws.back_dc);
            saved_bitmap = gfx::CreateCompatibleBitmap(pws.back_dc, w, h);
            // The context's first bitmap is kept to be selected back later, since GDI does not
            // delete a bitmap that is still selected.
            saved_old = gfx::SelectObject(saved, saved_bitmap);
            gfx::BitBlt(saved, 0, 0, w, h, pws.back_dc, over.left, over.top, gfx::SRCCOPY);
            gfx::BitBlt(pws.back_dc, over.left, over.top, w, h, overlay, 0, 0, gfx::SRCCOPY);
          }
        }
        paint_area(pws, flags, *area, *style, text, prompt, row);
        if (saved != dc_handle::none) {
          const int32_t w = saved_rect.right - saved_rect.left;
          const int32_t h = saved_rect.bottom - saved_rect.top;
          // The painted pixels must go to the overlay before the saved ones return to the back
          // buffer; the other way round the new painting would be lost.
          gfx::BitBlt(overlay, 0, 0, w, h, pws.back_dc, saved_rect.left, saved_rect.top,
                      gfx::SRCCOPY);
          gfx::BitBlt(pws.back_dc, saved_rect.left, saved_rect.top, w, h, saved, 0, 0,
                      gfx::SRCCOPY);
          gfx::SelectObject(saved, saved_old);
          gfx::DeleteObject(saved_bitmap);
          gfx::DeleteDC(saved);
        }
        pws.draw_dc = window;
      }
    }
    // Both marks hold for one call: a caller that wants a pressed arrow or an outline sets them
    // again before the next, even if this area was vanished and nothing was painted.
    pws.flag_word_3.clear(painting_arrow.mask);
    pws.outline_colour = 0;
  }
  if (!vanished) return 0;
  if (kept) return vanish_kept;
  const auto area_bit = (flags & area_flag::label) ? erase_label_only : erase_value_only;
  // The bit limits the erasing to the label or the value, and is set just for the length of the
  // call.
  set_flag(pws, area_bit);
  // The state of the mouse button is carried across `VanishPrompt`, so that erasing leaves it
  // unchanged.
  const uint8_t held = pws.button_held;
  VanishPrompt(prompt);
  clear_flag(pws, area_bit);
  pws.button_held = held;
  if (pws.cur_line == 0) pws.cur_line = 1;
  return 0;
}

}  // namespace screen
