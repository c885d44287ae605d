#include "screen/graphics/font_objects.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "common/gbl.h"
#include "platform/basecore/wait.h"
#include "platform/gfx/gfx.h"
#include "platform/string/text.h"
#include "screen/graphics/overlay.h"

namespace screen {
namespace {

constexpr size_t record_face_length = 39;
constexpr size_t logfont_face_length = gfx::LF_FACESIZE - 1;
constexpr size_t compared_face_length = 32;
constexpr size_t reported_face_size = 40;
constexpr size_t missing_faces_length = 339;
constexpr int face_rereads = 2;
constexpr uint8_t enumeration_marker = 100;
constexpr uint8_t cleartype_quality = 5;
constexpr uint32_t fixed_pitch_family = 0x10000000;  // of `flag_word_5`

// Under `font_list_lock`, like the list.
uint32_t last_serial = 0;
std::vector<std::string> missing;  // not found by the enumeration
size_t missing_length = 0;         // of the faces as one text, each after a blank
int lookups = 0;
std::vector<gdi_handle> retired;  // evicted fonts that some context still held

bool same_face(const char* a, const char* b) {
  return a[0] == b[0] && std::strncmp(a, b, compared_face_length) == 0;
}

bool matches(const font_record& record, const font_key& wanted) {
  const font_key& key = record.key;
  return same_face(key.face, wanted.face) && key.size == wanted.size &&
         key.height == wanted.height && key.width == wanted.width && key.style == wanted.style &&
         key.escapement == wanted.escapement && key.weight_class == wanted.weight_class;
}

void put_logfont_face(gfx::LOGFONTA& font, const char* face) {
  const size_t length = strnlen(face, logfont_face_length);
  std::memcpy(font.lfFaceName, face, length);
  font.lfFaceName[length] = '\0';
}

int32_t weight_of(uint16_t weight_class, uint32_t style) {
  static constexpr int32_t weights[]{0, 100, 200, 300, 400, 0, 500, 700, 800, 900};
  if (weight_class == 0 || weight_class == 5 || weight_class > 9) {
    return style & font_style::bold ? gfx::FW_BOLD : 0;
  }
  return weights[weight_class];
}

gfx::LOGFONTA logfont_of(const PWS& pws, const font_key& key, dc_handle dc) {
  gfx::LOGFONTA font{};
  font.lfHeight = key.height;
  font.lfWidth = key.width;
  font.lfEscapement = font.lfOrientation = key.escapement;
  font.lfWeight = weight_of(key.weight_class, key.style);
  font.lfItalic = (key.style & font_style::italic) != 0;
  font.lfUnderline = (key.style & font_style::underline) != 0;
  font.lfQuality = cleartype_quality;
  const bool printer = dc != dc_handle::none && (dc == pws.printer_dc || dc == pws.printer_mem_dc);
  if (printer && (key.style & font_style::fixed_pitch)) {
    font.lfPitchAndFamily = gfx::FIXED_PITCH;
    return font;
  }
  put_logfont_face(font, key.face);
  if (pws.flag_word_5.has(fixed_pitch_family)) font.lfPitchAndFamily = gfx::FIXED_PITCH;
  return font;
}

bool holds_font(dc_handle dc, gdi_handle font) {
  return dc != dc_handle::none && gfx::GetCurrentObject(dc, gfx::OBJ_FONT) == font;
}

// Takes `font` out of `dc`; a context that took another font meanwhile is given it back.
void take_out(dc_handle dc, gdi_handle font) {
  if (!holds_font(dc, font)) return;
  const gdi_handle replaced = gfx::SelectObject(dc, gfx::GetStockObject(gfx::SYSTEM_FONT));
  if (replaced != font && replaced != gdi_handle::none) gfx::SelectObject(dc, replaced);
}

// Deletes the font, taking it out of the task's own contexts that still hold it. Contexts of other
// tasks are left alone: their threads draw with them without our locks, and a font that one of
// them still holds stays valid until a later eviction finds it free and deletes it.
bool delete_font(const PWS& pws, gdi_handle font) {
  if (gfx::DeleteObject(font)) return true;
  for (const dc_handle dc :
       {pws.back_dc, pws.window_dc, pws.printer_dc, pws.memory_dc, pws.printer_mem_dc}) {
    if (!holds_font(dc, font)) continue;
    take_out(dc, font);
    if (gfx::DeleteObject(font)) return true;
  }
  return false;
}

void evict(PWS& pws, uint16_t slot) {
  GBL& global = gbl();
  const gdi_handle system_font = gfx::GetStockObject(gfx::SYSTEM_FONT);
  for (const dc_handle dc : {pws.window_dc, pws.printer_dc, pws.memory_dc, pws.printer_mem_dc}) {
    if (dc != dc_handle::none) gfx::SelectObject(dc, system_font);
  }
  std::erase_if(retired, [&](gdi_handle font) { return delete_font(pws, font); });
  font_record* const record = std::exchange(global.font_list[slot], nullptr);
  if (!delete_font(pws, record->font)) retired.push_back(record->font);
  delete record;
  --global.font_count;
  pws.screen_font_handle = pws.printer_font_handle = gdi_handle::none;
  pws.memory_font_handle = pws.printer_mem_font_handle = gdi_handle::none;
  pws.cur_font_slot = pws.saved_font_slot = 0;
}

struct scan_result {
  int found = -1, first_empty = -1, least_used = -1, end = 0;
};

scan_result scan(font_key& wanted) {
  const GBL& global = gbl();
  for (;;) {
    scan_result result;
    size_t limit = global.font_count;
    size_t n = 0;
    bool again = false;
    for (; n < limit && n < font_slots; ++n) {
      const font_record* const record = global.font_list[n];
      if (!record) {
        if (result.first_empty < 0) result.first_empty = static_cast<int>(n);
        ++limit;
        continue;
      }
      if (matches(*record, wanted)) {
        if (record->only_plain && wanted.style != 0) {
          wanted.style = 0;
          again = true;
          break;
        }
        result.found = static_cast<int>(n);
        return result;
      }
      if (n >= 1 && (result.least_used < 0 ||
                     record->use_stamp < global.font_list[result.least_used]->use_stamp)) {
        result.least_used = static_cast<int>(n);
      }
    }
    if (again) continue;
    result.end = static_cast<int>(n);
    return result;
  }
}

int free_slot(int preferred, int first_empty) {
  const auto& list = gbl().font_list;
  if (preferred >= 0 && static_cast<size_t>(preferred) < font_slots && !list[preferred])
    return preferred;
  if (first_empty >= 0 && !list[first_empty]) return first_empty;
  const auto empty = std::ranges::find(list, nullptr);
  return empty == list.end() ? -1 : static_cast<int>(empty - list.begin());
}

uint16_t make_font(PWS& pws, const font_key& wanted, int slot, dc_handle dc) {
  GBL& global = gbl();
  auto* const record = new font_record{};
  record->key = wanted;
  record->serial = ++last_serial;
  const gfx::LOGFONTA logfont = logfont_of(pws, wanted, dc);
  record->font = gfx::CreateFontIndirectA(&logfont);
  global.font_list[slot] = record;
  ++global.font_count;
  return static_cast<uint16_t>(slot);
}

bool is_missing(const char* face) { return std::ranges::find(missing, face) != missing.end(); }

bool device_reports(dc_handle dc, const char* face) {
  char reported[reported_face_size] = {};
  gfx::GetTextFaceA(dc, sizeof reported, reported);
  return text::text_upper(reported) == text::text_upper(face);
}

struct enumeration {
  gfx::LOGFONTA font;
};

int font_enum_callback(const gfx::LOGFONTA* family, const gfx::TEXTMETRICA*, uint32_t,
                       intptr_t data) {
  auto* const wanted = reinterpret_cast<enumeration*>(data);
  if (text::text_upper(family->lfFaceName) != text::text_upper(wanted->font.lfFaceName)) return 1;
  wanted->font = *family;
  return 0;
}

}  // namespace

uint16_t find_or_make_font(PWS& pws, font_key& wanted, bool from_start, dc_handle dc) {
  GBL& global = gbl();
  for (;;) {
    const uint16_t current = pws.cur_font_slot;
    if (!from_start && current != 0 && current < global.font_count) {
      const font_record* const record = global.font_list[current];
      if (record && matches(*record, wanted) && !(record->only_plain && wanted.style != 0)) {
        return current;
      }
    }
    pws.cur_font_slot = 0;
    const scan_result result = scan(wanted);
    if (result.found >= 0) return static_cast<uint16_t>(result.found);
    if (global.font_count + 1u >= font_slots && result.least_used >= 1) {
      evict(pws, static_cast<uint16_t>(result.least_used));
      continue;
    }
    const int slot =
        free_slot(result.end < global.font_count + 1 ? result.end : -1, result.first_empty);
    if (slot < 0) return 0;  // cannot be: the list always keeps a slot free
    return make_font(pws, wanted, slot, dc);
  }
}

void select_font(PWS& pws, dc_handle dc, gdi_handle font) {
  std::vector<dc_handle> selected;
  const auto select_once = [&](gdi_handle& word) {
    if (word == font) return;
    gfx::SelectObject(dc, font);
    word = font;
    selected.push_back(dc);
  };
  if (dc == pws.window_dc || dc == pws.back_dc) {
    if (pws.screen_font_handle != font) {
      select_once(pws.screen_font_handle);
      if (dc != pws.back_dc) {
        for (const dc_handle companion : {pws.back_dc, overlay_dc(pws)}) {
          if (companion == dc_handle::none) continue;
          gfx::SelectObject(companion, font);
          selected.push_back(companion);
        }
      }
    }
  } else if (dc == pws.printer_dc) {
    select_once(pws.printer_font_handle);
  } else if (dc == pws.memory_dc) {
    select_once(pws.memory_font_handle);
  } else if (dc == pws.printer_mem_dc) {
    select_once(pws.printer_mem_font_handle);
  } else {
    gfx::SelectObject(dc, font);
    selected.push_back(dc);
  }
  if (pws.char_extra != 0) {
    for (const dc_handle each : selected) gfx::SetTextCharacterExtra(each, pws.char_extra);
  }
}

void check_face(PWS& pws, dc_handle dc, font_record& record) {
  if (is_missing(record.key.face)) return;
  for (int read = 0; read <= face_rereads; ++read) {
    if (read > 0) basecore::wait_ms(1);
    if (device_reports(dc, record.key.face)) return;
  }
  gbl().enum_pws = &pws;
  ++lookups;
  enumeration wanted{logfont_of(pws, record.key, dc)};
  const int32_t height = wanted.font.lfHeight, width = wanted.font.lfWidth;
  const uint8_t pitch = wanted.font.lfPitchAndFamily;
  put_logfont_face(wanted.font, record.key.face);
  wanted.font.lfPitchAndFamily = enumeration_marker;
  gfx::EnumFontFamiliesA(dc, nullptr, font_enum_callback, reinterpret_cast<intptr_t>(&wanted));
  wanted.font.lfHeight = height;
  wanted.font.lfWidth = width;
  if (wanted.font.lfPitchAndFamily == enumeration_marker) {
    wanted.font.lfPitchAndFamily = pitch;
    const size_t length = std::strlen(record.key.face) + 1;
    if (missing_length + length <= missing_faces_length) {
      missing.emplace_back(record.key.face);
      missing_length += length;
    }
  }
  const gdi_handle old = std::exchange(record.font, gfx::CreateFontIndirectA(&wanted.font));
  select_font(pws, dc, record.font);
  if (!delete_font(pws, old)) retired.push_back(old);
}

std::string missing_faces() {
  std::string faces;
  for (const std::string& face : missing) faces += text::join(" ", face);
  return faces;
}
int face_lookups() { return lookups; }

}  // namespace screen
