/*
 * Fills the global styles with a default scheme, copies them into a task's work space, and applies
 * single colours or whole palettes on top. Styles live in two places: the task's four in PWS and
 * the shared tables in GBL, with take_styles copying one way and publish_styles the other. A
 * colour text passes through trans_color and store_element, is then published, and may lead to a
 * repaint of the colour screen. Gradients and brushes are built from the global tables, so
 * publishing has to come before they are rebuilt. The colour_apply_busy mark lets the repaint call
 * set_system_colors again without reloading the scheme or a palette.
 */
#include "screen/graphics/colour_scheme.h"

#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/string/text.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/palettes.h"
#include "screen/graphics/screen_elements.h"
#include "screen/mouse/scroll_bars.h"
#include "screen/paint/display.h"
#include "screen/paint/paint_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t color_scheme_id = 365;
constexpr uint16_t load_screen_features_id = 366;
constexpr uint16_t load_current_colors_id = 367;
constexpr uint16_t set_system_colors_id = 368;
constexpr uint16_t put_color_id = 369;

constexpr task_flag applying_colours{&PWS::flag_word_2, 0x8000000};
constexpr task_flag painting_colours{&PWS::flag_word_10, 0x2000000};
// The whole screen, labels and values, the current prompt not shown as current.
constexpr uint32_t colour_screen_repaint = 0x4003;
// The colour screen's scroll bars, whose thumbs show the colour being made.
constexpr uint16_t first_colour_bar = 48, last_colour_bar = 53;

constexpr size_t colour_text_length = 59;
constexpr size_t shown_text_length = 39;

// Shared by the whole process and rewritten by rebuild_gradients; gradient_vertices hands out a
// reference, so its callers see later changes.
std::array<gradient_pair, 6> gradients;

// Cells of the default scheme: a named colour (1 to 32), one of the markers, or a colour.
constexpr uint32_t keep = 0xFFFFFFFF;     // left as it is
constexpr uint32_t shade_s = 0xFFFFFFFE;  // LtGray raised
constexpr uint32_t shade_w = 0xFFFFFFFD;  // LtGray lowered
constexpr uint32_t pale = 0xDCDCDC;
constexpr uint32_t paler = 0xE1FFFF;
constexpr uint32_t hot_spot_frame = 0xEED2C1;

using scheme_row = std::array<uint32_t, 16>;
// Cells not listed stay at `keep`: a row of 10 values leaves fields 11 to 16 of its style
// untouched. A row has room for 16 values at most.
constexpr scheme_row row(std::initializer_list<uint32_t> cells) {
  scheme_row filled;
  filled.fill(keep);
  size_t n = 0;
  for (const uint32_t cell : cells) filled[n++] = cell;
  return filled;
}

constexpr uint32_t LG = lt_gray, DG = dk_gray, WH = white, BK = black, RD = red, IM = i_magenta,
                   IR = i_red, BL = blue, PU = purple, IG = i_green, S = shade_s, W = shade_w;

struct scheme_entry {
  display_style* style;
  scheme_row cells;
};

// Callers filter out `keep` first, as it would be returned here as if it were a colour. Values
// outside the named range, such as `pale`, pass through unchanged.
COLORREF cell_colour(uint32_t cell, COLORREF raised, COLORREF lowered) {
  if (cell == shade_s) return raised;
  if (cell == shade_w) return lowered;
  if (cell >= black && cell <= slate_entry) return named_colour(static_cast<colour_entry>(cell));
  return cell;
}

// Works on the three low bytes separately, so one channel cannot carry into the next; the high
// byte of the result is 0.
COLORREF map_channels(COLORREF colour, int (*change)(int)) {
  COLORREF changed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    changed |= static_cast<COLORREF>(change(colour >> shift & 0xFF)) << shift;
  }
  return changed;
}

void fill_default_scheme() {
  GBL& global = gbl();
  auto& tables = global.colour_tables;
  const scheme_entry scheme[]{
      {&tables[0], row({LG, DG, WH, BK, RD, WH, DG, DG, BK, IM, S, W})},
      {&tables[1], row({LG, DG, WH, BK, RD, WH, DG, IR, BK, IM, S, W})},
      {&tables[2], row({LG, DG, WH, BL, PU, WH, DG, DG, BK, pale, S, W, WH, LG, WH, LG})},
      {&tables[3], row({LG, WH, IG, RD, PU, WH, DG, IR, BK, pale, S, W})},
      {&global.style_line_hot,
       row({LG, pale, pale, BL, PU, WH, DG, DG, BK, pale, S, W, pale, pale})},
      {&global.style_aux, row({BK, paler, WH, BK, IR, WH, DG, DG, BK, WH, S, W})},
      {&global.style_bang_label, row({LG, WH, DG, BK, RD, WH, DG, DG, BK, IM, S, W})},
      {&global.style_bang_value, row({LG, LG, LG, BK, RD, WH, DG, DG, BK, IM, S, W})},
      {&global.style_flag_label, row({LG, LG, LG, BK, RD, WH, DG, DG, BK, IM, S, W})},
      {&global.style_mark_label, row({LG, LG, LG, BK, BL, WH, DG, DG, BK, IM})},
      {&global.style_hot_spot, row({LG, hot_spot_frame, LG, BK, BL, WH, DG, BL, BK, IM})},
      {&global.style_scroll_label, row({DG, LG, LG, keep, keep, WH, DG, DG, BK, keep, S, W})},
      {&global.style_caret_label, row({pale, pale, pale, BK, DG, WH, DG, DG, BK, keep, S, W})},
      {&global.style_veneer_mask, row({pale, pale, pale, keep, DG, WH, DG, DG, BK, keep, S, W})},
  };
  const COLORREF light_gray = named_colour(lt_gray);
  // Moves each channel 10/25 of the way to 255 and, on the next line, takes 10/70 off it. A
  // channel of 192 becomes 192 + 630 / 25 = 217 raised and 192 - 1920 / 70 = 165 lowered, both
  // divisions rounding down.
  const COLORREF raised = map_channels(light_gray, [](int x) { return x + (255 - x) * 10 / 25; });
  const COLORREF lowered = map_channels(light_gray, [](int x) { return x - 10 * x / 70; });
  for (const scheme_entry& entry : scheme) {
    for (size_t n = 0; n < entry.cells.size(); ++n) {
      if (entry.cells[n] != keep) (*entry.style)[n] = cell_colour(entry.cells[n], raised, lowered);
    }
  }
}

// The table order 0 to 3 has to match the one in publish_styles, or labels and values would trade
// colours on the way back.
void take_styles(PWS& pws) {
  const auto& tables = gbl().colour_tables;
  pws.style_label = tables[0];
  pws.style_label_hot = tables[1];
  pws.style_value = tables[2];
  pws.style_value_hot = tables[3];
}

// Widens 8-bit channels to 16 bits by a factor of 256, red first: 255 becomes 65280, which still
// fits.
std::array<uint16_t, 3> vertex_colour(COLORREF colour) {
  constexpr uint16_t scale = 256;
  return {static_cast<uint16_t>((colour & 0xFF) * scale),
          static_cast<uint16_t>((colour >> 8 & 0xFF) * scale),
          static_cast<uint16_t>((colour >> 16 & 0xFF) * scale)};
}

void rebuild_gradients() {
  const GBL& global = gbl();
  // The position here is the index in the array that gradient_vertices returns, so a change of
  // order changes which surface gets which gradient.
  const display_style* sources[]{&global.colour_tables[0], &global.colour_tables[1],
                                 &global.style_bang_label, &global.style_scroll_label,
                                 &global.style_flag_label, &global.style_caret_label};
  constexpr size_t top = 2, bottom = 1;  // fields 3 and 2
  for (size_t n = 0; n < gradients.size(); ++n) {
    gradients[n] = {vertex_colour((*sources[n])[top]), vertex_colour((*sources[n])[bottom])};
  }
}

std::string swatch_of(std::string_view colour, size_t length) {
  return std::string(text::join("{{c=", colour, ",hl40,15}}")).substr(0, length);
}

// Applies one occurrence; false when its colour text is empty.
bool apply_occurrence(PWS& pws, int occurrence, buf_block* record) {
  // With a record the colour is in field 2 and the name in field 1 of that record; without one
  // both come from the colour screen's own fields.
  const record_selector from = record ? record_selector(record) : record_selector(0);
  const std::string text =
      field::fld_text(from, record ? 2 : colour_screen_field::colour_text, occurrence);
  if (text.empty()) return false;
  // trans_color compares upper-case letters only, so the text is raised before it is translated.
  const std::string upper = text::text_upper(std::string_view(text).substr(0, colour_text_length));
  const COLORREF colour = trans_color(upper);
  const std::string name =
      field::fld_text(from, record ? 1 : colour_screen_field::element_name, occurrence);
  if (pws.palette_loading) {
    field::fld_put(0, colour_screen_field::colour_text, occurrence, upper);
    field::fld_put(0, colour_screen_field::swatch, occurrence,
                   swatch_of(upper, colour_text_length));
  }
  // A name that is no known element gives 0 and stores nothing, yet the function still answers
  // true, so put_color goes on to the next occurrence.
  if (const int element = element_number(name)) store_element(pws, element, colour, true);
  return true;
}

// Shows the applied colours on the colour screen: the whole screen painted anew in the back
// buffer, the thumbs of its scroll bars with it, the back buffer copied to the window, and the
// current prompt's group shown as current again.
void repaint_colour_screen(PWS& pws) {
  const uint16_t prompt = pws.cur_prompt, line = pws.cur_line;
  const prompt_item* const current = item_of(pws, prompt);
  const uint16_t group = current && current->link_leader ? current->link_leader : prompt;
  prompt_item* const group_item = item_of(pws, group);
  // Kept because the repaint below may alter the word; it is put back before the group is shown as
  // current.
  const uint64_t group_word = group_item ? group_item->attribute_word : 0;
  {
    const flag_scope applying(pws, applying_colours);
    // While this is set, set_system_colors skips the scheme and the palette and leaves
    // palette_name alone. It goes straight to the gradients and brushes.
    pws.colour_apply_busy = 1;
    set_system_colors("", 0);
    pws.colour_apply_busy = 0;
  }
  if (pws.back_dc != dc_handle::none) {
    const flag_scope painting(pws, painting_colours);
    // Aims the painting at the back buffer alone, so the window changes in one step with the copy
    // below.
    pws.draw_dc = pws.back_dc;
    scrndspl(colour_screen_repaint);
  }
  {
    // The whole word is saved and stored back, so a thumb_frozen that was already set before is
    // not lost, as it would be by simply clearing it.
    const uint32_t word9 = pws.flag_word_9.bits();
    set_flag(pws, thumb_frozen);
    for (uint16_t bar = first_colour_bar; bar <= last_colour_bar; ++bar) {
      set_thumb_position(bar, keep_stored, keep_stored);
    }
    pws.flag_word_9.store(word9);
  }
  // Only after the thumbs are done, so that they too go to the back buffer when there is one.
  pws.draw_dc = pws.window_dc;
  if (pws.window_dc != dc_handle::none && pws.back_dc != dc_handle::none) {
    const int width = gfx::GetDeviceCaps(pws.window_dc, gfx::HORZRES);
    const int height = gfx::GetDeviceCaps(pws.window_dc, gfx::VERTRES);
    gfx::BitBlt(pws.window_dc, 0, 0, width, height, pws.back_dc, 0, 0, gfx::SRCCOPY);
  }
  if (group_item) group_item->attribute_word = group_word;
  // The prompt and line from entry are put back before the closing prompt() call, whatever the
  // repaint left in them.
  pws.cur_prompt = prompt;
  pws.cur_line = line;
  if (group_item) screen::prompt(prompt_flag::current | prompt_flag::group_first, group);
}

}  // namespace

void publish_styles() {
  PWS* const pws = find_pws();
  if (!pws) return;
  auto& tables = gbl().colour_tables;
  tables = {pws->style_label, pws->style_label_hot, pws->style_value, pws->style_value_hot};
}

void load_screen_features(record_selector record, int field) {
  const basecore::trace_scope trace(load_screen_features_id);
  for (int n = 1; n <= element_count; ++n) field::fld_put(record, field, n, screen_elements[n - 1]);
}

void color_scheme(int16_t) {
  const basecore::trace_scope trace(color_scheme_id);
  PWS* const pws = find_pws();
  // A nonzero first label field means that this task already has its styles; running on would
  // replace them with the defaults.
  if (!pws || pws->colour_apply_busy || pws->style_label[0] != 0) return;
  fill_default_scheme();
  take_styles(*pws);
}

void load_current_colors() {
  const basecore::trace_scope trace(load_current_colors_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  const int count = field::fld_count(0, colour_screen_field::element_name);
  for (int j = 1; j <= count; ++j) {
    const std::string name =
        field::fld_text(0, colour_screen_field::element_name, j).substr(0, shown_text_length);
    const int element = element_number(name);
    if (!element) continue;
    // Derived first, since element_colour is read right after it for the same element.
    derive_element(*pws, element, false);
    const std::string colour = colour_name(element_colour(*pws, element));
    field::fld_put(0, colour_screen_field::colour_text, j, colour);
    field::fld_put(0, colour_screen_field::swatch, j, swatch_of(colour, shown_text_length));
  }
  publish_styles();
}

void put_color(uint16_t element, buf_block* record) {
  const basecore::trace_scope trace(put_color_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  bool all_applied = false;
  if (element == 0) {
    int occurrence = 1;
    // Stops at the first empty colour text or at the occurrence limit, so entries after a gap are
    // not applied.
    while (occurrence <= field::max_occurrence && apply_occurrence(*pws, occurrence, record)) {
      ++occurrence;
    }
    all_applied = true;
  } else {
    apply_occurrence(*pws, element, record);
  }
  // Has to precede the repaint, whose set_system_colors call rebuilds gradients from the global
  // tables and would otherwise use the former label colours.
  publish_styles();
  // Colours from a record are applied without painting. From the screen, a single element on a
  // display with palette_display 1 is repainted only while a palette is loading; element 0 is
  // repainted on either kind.
  if (!record && (gbl().palette_display != 1 || pws->palette_loading || all_applied)) {
    repaint_colour_screen(*pws);
  }
}

uint16_t set_system_colors(std::string_view palette_name, int16_t mode) {
  const basecore::trace_scope trace(set_system_colors_id);
  PWS* const pws = find_pws();
  if (!pws) return 0;
  GBL& global = gbl();
  uint16_t result = 0;
  if (!pws->colour_apply_busy) {
    color_scheme();
    global.palette_name = palette_name;
    if (!global.palette_name.empty()) {
      // Holds only for the length of getcolor; while it is nonzero, apply_occurrence also writes
      // the colour text and swatch back to the screen fields.
      pws->palette_loading = static_cast<uint16_t>(mode);
      result = getcolor();
      pws->palette_loading = 0;
    }
  }
  // A zero here is taken as tables not yet filled, and the earlier gradients are kept.
  if (global.colour_tables[0][1] != 0) rebuild_gradients();
  // Both brushes are made only when no handle is held; creating one on every call would overwrite
  // the earlier handle without deleting it.
  if (global.centre_brush == gdi_handle::none) {
    global.centre_brush = gfx::CreateSolidBrush(global.style_bang_value[1]);
  }
  if (global.border_brush == gdi_handle::none) {
    global.border_brush = gfx::CreateSolidBrush(global.style_bang_label[1]);
  }
  return result;
}

const std::array<gradient_pair, 6>& gradient_vertices() { return gradients; }

}  // namespace screen
