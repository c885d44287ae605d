#include "screen/graphics/palettes.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "common/find_pws.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/graphics/colour_scheme.h"
#include "screen/graphics/screen_elements.h"

namespace screen {
namespace {

constexpr uint16_t getcolor_id = 370;
constexpr uint16_t list_key = 42;
constexpr int library_slot = 25;

// Whether `name` fits `pattern`, ignoring case: "?" is any one character, "*" any ending.
bool fits(std::string_view pattern, std::string_view name) {
  size_t n = 0;
  for (const char p : pattern) {
    if (p == '*') return true;
    if (n == name.size()) return false;
    if (p != '?' && text::to_upper(p) != text::to_upper(name[n])) return false;
    ++n;
  }
  return n == name.size();
}

bool same_name(std::string_view a, std::string_view b) {
  return text::text_upper(text::text_trim(a)) == text::text_upper(text::text_trim(b));
}

// The databases in the order they are read.
std::vector<int> palette_databases(const PWS& pws) {
  const GBL& global = gbl();
  std::vector<int> databases;
  const auto add = [&](int db) {
    if (is_slot(db) && global.slots[db].is_open() &&
        std::ranges::find(databases, db) == databases.end()) {
      databases.push_back(db);
    }
  };
  add(pws.dataset);
  const int syslib = global.first_syslib_db ? global.first_syslib_db : global.system_library;
  for (int db = 2; db < system_library_slot && global.slots[db].is_open() && db != syslib; ++db) {
    add(db);
  }
  if (syslib) add(syslib);
  if (global.last_syslib_db) add(library_slot);
  return databases;
}

// Calls `visit` with each stored palette in V2 format and its occurrence, until it answers true.
bool for_each_palette(const PWS& pws,
                      const std::function<bool(buf_block*, int, const std::string&)>& visit) {
  for (const int db : palette_databases(pws)) {
    const unique_buf palettes(record::rcone(db, colour_palettes_record));
    if (!palettes) continue;
    const int count = field::fld_count(palettes.get(), palette_field::name);
    for (int i = 1; i <= count; ++i) {
      if (field::fld_text(palettes.get(), palette_field::format, i) != palette_format) continue;
      if (visit(palettes.get(), i, field::fld_text(palettes.get(), palette_field::name, i))) {
        return true;
      }
    }
  }
  return false;
}

void apply_palette(buf_block* palettes, int i) {
  const unique_buf elements(record::rctmp());
  load_screen_features(elements.get(), 1);
  for (int n = 1; n <= element_count; ++n) {
    field::fld_put(elements.get(), 2, n,
                   field::fld_text(palettes, palette_field::first_element + n - 1, i));
  }
  put_color(0, elements.get());
}

constexpr char list_heading[] = "Color Palette";

void prepare_list(PWS& pws, bool listing) {
  pick_list_definition& block = dbselect::pick_list_of(pws);
  if (listing) {
    pws.input_text[0] = '\0';
    std::strcat(pws.input_text, "*");
  }
  // A typed pattern gets the same column: a block left from another list would not show the names.
  clear_pick_list(block);
  block.pick_flags = pick_standard;
  block.pick_columns = 1;
  block.pick_titles[0] = list_heading;
  block.pick_formats[0] = pick_text_column;
}

// Waits for the window's choice; the wait ends too when the run is ending or the list was closed.
void wait_for_choice(const pick_list_definition& block) {
  while (!(block.pick_state & (pick_chosen | pick_closed_early)) &&
         gbl().run_state == run_state_running) {
    basecore::wait_ms(1);
  }
}

// Lets the user choose one of the stored palettes whose names fit the typed pattern; the name
// chosen goes into the current prompt and the typed text.
bool list_palettes(PWS& pws, bool listing) {
  prepare_list(pws, listing);
  const std::vector<std::string> names = palette_names(pws.input_text);
  if (names.empty()) return false;
  pick_list_definition& block = dbselect::pick_list_of(pws);
  for (size_t n = 0; n < names.size(); ++n) {
    block.pick_texts[0] = names[n].c_str();
    block.pick_value = static_cast<int64_t>(n) + 1;
    dbselect::list_post(block);
  }
  block.pick_texts[0] = nullptr;
  block.pick_flags |= pick_closing;
  block.pick_value = 0;
  dbselect::list_post(block);
  block.pick_state |= pick_filled;
  wait_for_choice(block);

  const int64_t chosen = block.pick_state & pick_chosen ? block.pick_value : 0;
  if (chosen >= 1 && static_cast<size_t>(chosen) <= names.size()) {
    const std::string& name = names[chosen - 1];
    field::fld_put(0, pws.cur_prompt, pws.cur_line, name);
    std::strncpy(pws.input_text, name.c_str(), sizeof pws.input_text - 1);
  } else if (listing && pws.input_text[0] != '\0') {
    pws.input_text[std::strlen(pws.input_text) - 1] = '\0';  // the "*"
  }
  block.pick_state = 0;
  pws.report_running = 0;
  return true;
}

}  // namespace

std::vector<std::string> palette_names(std::string_view pattern) {
  std::vector<std::string> names;
  PWS* const pws = find_pws();
  if (!pws) return names;
  for_each_palette(*pws, [&](buf_block*, int, const std::string& name) {
    if (fits(pattern, name)) names.push_back(name);
    return false;
  });
  // Bytes compare signed, as names always have, so that names of bytes from 0x80 up come first.
  std::ranges::sort(names, [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return static_cast<signed char>(x) < static_cast<signed char>(y);
    });
  });
  names.erase(std::ranges::unique(names).begin(), names.end());
  const auto named = std::ranges::find_if(names, [](const std::string& name) {
    return name.empty() || static_cast<uint8_t>(name[0]) < 0x80;
  });
  names.erase(names.begin(), named);
  return names;
}

uint16_t getcolor() {
  const basecore::trace_scope trace(getcolor_id);
  PWS* const pws = find_pws();
  if (!pws) return 1;
  GBL& global = gbl();
  const bool listing = pws->last_key == list_key;
  if (listing) global.palette_name.clear();
  const std::string_view typed = pws->input_text;
  if (!listing && typed.find_first_of("*?") == typed.npos && global.palette_name.empty()) return 1;

  if (!global.palette_name.empty()) {
    const std::string wanted = global.palette_name;
    const bool loaded =
        for_each_palette(*pws, [&](buf_block* palettes, int i, const std::string& name) {
          if (!same_name(name, wanted)) return false;
          apply_palette(palettes, i);
          return true;
        });
    return loaded ? 0 : 1;
  }
  return list_palettes(*pws, listing) ? 0 : 1;
}

}  // namespace screen
