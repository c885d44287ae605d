#include "screen/graphics/font_selection.h"

#include <cstring>
#include <string>

#include "common/find_pws.h"
#include "platform/gfx/gfx.h"
#include "platform/host/host.h"
#include "platform/string/text.h"
#include "printers/printer_state.h"
#include "screen/graphics/colour_text.h"
#include "screen/graphics/font_list.h"
#include "screen/graphics/font_names.h"
#include "screen/graphics/font_objects.h"
#include "screen/graphics/font_sizing.h"
#include "screen/graphics/overlay.h"
#include "screen/graphics/pens_brushes.h"
#include "screen/task/dc_lock_scope.h"

namespace screen {
namespace {

constexpr uint16_t want_font_id = 343;
constexpr uint16_t save_font_id = 345;
constexpr uint16_t get_font_info_id = 346;
constexpr uint16_t zap_current_pen_id = 348;
constexpr uint16_t save_current_pen_id = 349;

constexpr uint16_t full = 100;
constexpr uint16_t normal_class = 5;
constexpr COLORREF no_text_colour = 1;  // a colour no request has: the next one sets it
constexpr char fallback_face[] = "ARIAL";
constexpr size_t face_kept = 39;
constexpr size_t face_reported = 40;

constexpr uint32_t device_fonts = 0x200;              // of `flag_word_4`
constexpr uint32_t device_prompt_fonts = 0x20000000;  // of `flag_word_3`
constexpr uint32_t keep_metrics = 0x20008000;         // of `flag_word_3`
// Of `flag_word_10`.
constexpr uint32_t height_only = 0x800000 | 0x1000000;
constexpr uint32_t natural_width = 0x4000000;
constexpr uint32_t quarter_height = 0x8000000;

// Keeps `font_zoom` at 100 for the length of a request with `natural_zoom`.
class zoom_scope {
 public:
  zoom_scope(PWS& pws, bool natural) : pws_(pws), natural_(natural), zoom_(pws.font_zoom) {
    if (natural_) pws.font_zoom = full;
  }
  ~zoom_scope() {
    if (natural_) pws_.font_zoom = zoom_;
  }
  zoom_scope(const zoom_scope&) = delete;
  zoom_scope& operator=(const zoom_scope&) = delete;

 private:
  PWS& pws_;
  bool natural_;
  uint16_t zoom_;
};

void put_face(font_key& key, std::string_view face) {
  const std::string upper = text::text_upper(face.substr(0, face_kept));
  std::memset(key.face, 0, sizeof key.face);
  std::memcpy(key.face, upper.data(), upper.size());
}

bool device_rule(const PWS& pws, dc_handle dc, uint8_t selector) {
  if (pws.draw_dc != dc_handle::none && pws.draw_dc == pws.printer_dc) return true;
  if (dc != dc_handle::none && dc == pws.printer_mem_dc) return true;
  if (pws.flag_word_4.has(device_fonts)) return true;
  const bool device_prompt = pws.cur_prompt != 0 && (pws.cur_prompt == pws.device_prompts[0] ||
                                                     pws.cur_prompt == pws.device_prompts[1]);
  return pws.flag_word_3.has(device_prompt_fonts) && device_prompt &&
         selector != font_selector::saved;
}

print_classes printer_classes(PWS& pws) {
  if (!printers::state_of(pws)) printers::ini_G_printers();
  printers::printer_state* const state = printers::state_of(pws);
  if (!state) return {normal_class, normal_class};
  if (state->font_width == 0) state->font_width = state->font_weight = normal_class;
  return {state->font_width, state->font_weight};
}

bool points_sized(const print_pitch_settings& pitch, uint16_t size) {
  constexpr uint16_t pitch_size = 12;
  if (pitch.mode & pitch_mode::sixth_inch) return false;
  return !((pitch.mode & pitch_mode::pitch_sized) && size == pitch_size);
}

font_size device_size(PWS& pws, dc_handle& dc, uint16_t size) {
  const print_pitch_settings& pitch = pws.print_pitch;
  device_resolution dpi{0, gfx::GetDeviceCaps(dc, gfx::LOGPIXELSY)};
  if (!(pitch.mode & pitch_mode::sixth_inch)) {
    if (dpi.y == 0 && dc == pws.draw_dc) {
      host::host_renew_dc(&pws);
      dc = pws.draw_dc;
      dpi.y = gfx::GetDeviceCaps(dc, gfx::LOGPIXELSY);
    }
    dpi.x = gfx::GetDeviceCaps(dc, gfx::LOGPIXELSX);
  }
  const print_classes classes =
      points_sized(pitch, size) ? printer_classes(pws) : print_classes{normal_class, 0};
  return device_font_size(size, pitch, dpi, classes);
}

font_size request_size(PWS& pws, dc_handle& dc, uint8_t selector, uint16_t size) {
  font_size made = device_rule(pws, dc, selector)
                       ? device_size(pws, dc, size)
                       : screen_font_size(size, {pws.font_zoom, pws.size_offset, pws.font_scale_h,
                                                 pws.font_scale_v});
  const flag_word& flags = pws.flag_word_10;
  if (size == 0) made.width = 0;
  if (flags.has(height_only)) (size == 0 ? made.height : made.width) = 0;
  if (flags.has(natural_width)) made.width = 0;
  if (flags.has(quarter_height)) made.height = std::max(made.height / 4, 1);
  return made;
}

// Sets the face of `key` as the selector asks; answers a record to use as it is, if any.
font_record* choose_face(PWS& pws, uint8_t selector, uint32_t flags, font_key& key,
                         bool& from_start) {
  const auto& list = gbl().font_list;
  const font_record* const first = list[0];
  const auto default_face = [&] { put_face(key, first ? first->key.face : fallback_face); };
  switch (selector) {
    case font_selector::process_default:
      if (key.height == 0 && flags == 0 && first) return list[0];
      if (key.height == 0 && first) key.height = first->key.height;
      default_face();
      from_start = true;
      return nullptr;
    case font_selector::current:
      if (font_record* record = font_at(pws.cur_font_slot, pws.cur_font_serial)) return record;
      if (pws.cur_font_key.face[0] == '\0') {
        default_face();
      } else {
        key = pws.cur_font_key;  // the record went: make it again
      }
      return nullptr;
    default: break;
  }
  key.style |= flags & font_style::request_bits;
  if (selector == font_selector::current_face) {
    const font_record* const record = font_at(pws.cur_font_slot, pws.cur_font_serial);
    const char* const face = record ? record->key.face : pws.cur_font_key.face;
    if (face[0] == '\0') {
      default_face();
    } else {
      put_face(key, face);
    }
  } else if (selector == font_selector::saved) {
    const font_record* const record = font_at(pws.saved_font_slot, pws.saved_font_serial);
    const font_key& saved = record ? record->key : pws.saved_font_key;
    if (saved.face[0] == '\0') {
      default_face();
    } else {
      put_face(key, saved.face);
      key.height = saved.height;
      key.width = saved.width;
      key.style = saved.style;
    }
  } else {
    const size_t n = selector < max_fonts ? selector : 0;
    if (pws.font_names[n][0] == '\0' && n != 0) {
      std::memcpy(pws.font_names[n], pws.font_names[0], sizeof pws.font_names[n]);
    }
    put_face(key, pws.font_names[n]);
  }
  return nullptr;
}

void read_metrics(PWS& pws, dc_handle dc, int16_t key) {
  const bool new_key =
      key > 0 && static_cast<uint16_t>(key) != pws.metric_key && !pws.flag_word_3.has(keep_metrics);
  if (pws.text_top_offset != 0 && !new_key) return;
  pws.metric_key = static_cast<uint16_t>(key);
  gfx::TEXTMETRICA metrics{};
  gfx::GetTextMetricsA(dc, &metrics);
  pws.text_top_offset = static_cast<uint16_t>(metrics.tmAscent - metrics.tmInternalLeading -
                                              metrics.tmExternalLeading + 2);
}

void set_text_colour(PWS& pws, dc_handle dc, COLORREF colour) {
  if (pws.forced_text_colour != 0) colour = pws.forced_text_colour;
  pws.cur_text_colour = colour;
  gfx::SetTextColor(dc, colour);
  if (dc != pws.window_dc) return;
  for (const dc_handle companion : {pws.back_dc, overlay_dc(pws)}) {
    if (companion != dc_handle::none) gfx::SetTextColor(companion, colour);
  }
}

uint16_t select_request(PWS& pws, dc_handle dc, COLORREF colour, uint8_t selector, uint32_t flags,
                        uint16_t size, int16_t metric) {
  GBL& global = gbl();
  font_size made = request_size(pws, dc, selector, size);
  pws.font_size_arg = size;

  font_key key{};
  key.size = size;
  key.height = static_cast<uint16_t>(made.height);
  key.width = static_cast<uint16_t>(made.width);
  key.weight_class = made.weight_class;
  key.escapement = pws.font_escapement;
  key.style = made.style;
  bool from_start = false;
  font_record* record = choose_face(pws, selector, flags, key, from_start);
  uint16_t slot = 0;
  if (record) {
    slot = static_cast<uint16_t>(std::ranges::find(global.font_list, record) -
                                 global.font_list.begin());
  } else {
    slot = find_or_make_font(pws, key, from_start, dc);
    record = global.font_list[slot];
  }

  select_font(pws, dc, record->font);
  check_face(pws, dc, *record);
  record->use_stamp = ++global.font_use_clock;
  read_metrics(pws, dc, metric);
  set_text_colour(pws, dc, colour);

  pws.cur_font_slot = pws.reported_font_slot = slot;
  pws.cur_font_serial = record->serial;
  pws.cur_font_key = record->key;
  pws.font_height = record->key.height;
  return record->key.height;
}

// Whether the current slot still holds the record the task chose; another task's eviction may
// have emptied it or filled it again.
bool has_current_font(const PWS& pws) {
  const auto list = lock_font_list();
  return font_at(pws.cur_font_slot, pws.cur_font_serial) != nullptr;
}

}  // namespace

uint16_t want_font(dc_handle dc, COLORREF colour, uint8_t selector, uint32_t flags, uint16_t size,
                   int16_t metric_key) {
  const basecore::trace_scope trace(want_font_id);
  PWS* const pws = find_pws();
  if (!pws) return 0;
  const dc_lock_scope dc_lock(*pws);
  const auto list = lock_font_list();
  if (pws->font_scale_h == 0) pws->font_scale_h = pws->font_scale_v = pws->font_zoom = full;
  const zoom_scope zoom(*pws, flags & natural_zoom);
  if (dc == dc_handle::none) dc = pws->draw_dc;
  if (dc == dc_handle::none) return 0;
  return select_request(*pws, dc, colour, selector, flags, size, metric_key);
}

void save_font() {
  const basecore::trace_scope trace(save_font_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  if (!has_current_font(*pws)) {
    want_font(pws->draw_dc, named_colour(black), 0, 0, gbl().default_font_size[0], 0);
  }
  const auto list = lock_font_list();
  const font_record* const record = font_at(pws->cur_font_slot, pws->cur_font_serial);
  const font_key& key = record ? record->key : pws->cur_font_key;
  pws->saved_font_slot = pws->cur_font_slot;
  pws->saved_font_serial = pws->cur_font_serial;
  pws->saved_font_key = key;
  pws->saved_font = {key.size, static_cast<uint16_t>(key.style & 0xFFFF), pws->cur_text_colour};
  pws->font_escapement = key.escapement;
}

uint16_t restore_font() {
  PWS* const pws = find_pws();
  if (!pws) return 0;
  return want_font(pws->draw_dc, pws->saved_font.colour, font_selector::saved,
                   pws->saved_font.style, pws->saved_font.size, 0);
}

void get_font_info(char* face, uint16_t* slot, uint32_t* style, uint16_t* size, COLORREF* colour) {
  const basecore::trace_scope trace(get_font_info_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  if (!has_current_font(*pws) && pws->draw_dc != dc_handle::none) {
    want_font(pws->draw_dc, pws->cur_text_colour, font_selector::current, 0, pws->font_size_arg, 0);
  }
  const auto list = lock_font_list();
  const font_record* const record = font_at(pws->cur_font_slot, pws->cur_font_serial);
  const font_key& key = record ? record->key : pws->cur_font_key;
  if (face) {
    std::strncpy(face, key.face, face_reported);
    face[face_reported] = '\0';
  }
  if (slot) *slot = pws->cur_font_slot;
  if (style) *style = key.style;
  if (size) *size = pws->font_size_arg;
  if (colour) *colour = pws->cur_text_colour;
}

void zap_current_pen() {
  const basecore::trace_scope trace(zap_current_pen_id);
  PWS* const pws = find_pws();
  if (!pws) return;
  pws->current_pen = {};
  pws->current_brush = {};
  pws->screen_font_handle = gdi_handle::none;
  pws->cur_text_colour = no_text_colour;
}

uint16_t save_current_pen(uint16_t restore) {
  const basecore::trace_scope trace(save_current_pen_id);
  PWS* const pws = find_pws();
  if (!pws) return 0;
  if (restore == 0) {
    pws->saved_pen = {pws->current_pen[0],  pws->current_brush[0], pws->screen_font_handle,
                      pws->cur_text_colour, pws->cur_font_slot,    pws->metric_key};
    return 0;
  }
  const auto saved = pws->saved_pen;
  for (size_t n = 0; n < pws->pen_count; ++n) {
    if (pws->pen_handles[n] == saved.pen && saved.pen != gdi_handle::none) {
      want_pen(pws->pen_colours[n], pws->pen_widths[n]);
      break;
    }
  }
  for (size_t n = 0; n < pws->brush_count; ++n) {
    if (pws->brush_handles[n] == saved.brush && saved.brush != gdi_handle::none) {
      want_brush(pws->brush_colours[n]);
      break;
    }
  }
  bool found = false;
  {
    const auto list = lock_font_list();
    const GBL& global = gbl();
    size_t limit = global.font_count;
    for (size_t n = 0; n < limit && n < font_slots; ++n) {
      const font_record* const record = global.font_list[n];
      if (!record) {
        ++limit;
        continue;
      }
      if (record->font != saved.font || saved.font == gdi_handle::none) continue;
      // Handles are never given out twice, so this is the record that was current.
      pws->cur_font_slot = static_cast<uint16_t>(n);
      pws->cur_font_serial = record->serial;
      found = true;
      break;
    }
  }
  if (!found) return 0;
  return want_font(pws->draw_dc, saved.colour, font_selector::current, 0, 0,
                   static_cast<int16_t>(saved.metric_key));
}

gdi_handle set_outtrm_font() {
  PWS* const pws = find_pws();
  if (!pws) return gdi_handle::none;
  gbl().outtrm_font = pws->screen_font_handle;
  return pws->screen_font_handle;
}

void test_font_size() { find_pws(); }

}  // namespace screen
