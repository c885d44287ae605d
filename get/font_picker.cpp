/*
 * Lists the font families known to fontconfig in a pick list and writes the chosen name into the
 * current prompt. getfont takes one entry per family from installed_faces, keeps those that match
 * the typed pattern, sorts them and posts them with their positions, which lead from the choice
 * back to the name. The font configuration is shared by all threads and guarded by `config_lock`.
 */
#include "get/font_picker.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/lookup_common.h"
#include "get/task_block.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"

namespace get {
namespace {

constexpr uint16_t exit_function_key = 14;
constexpr size_t face_limit = 31, style_limit = 13, style_column_limit = 39;
constexpr size_t compared_face = 39;  // characters of a face name that the pattern sees
constexpr size_t written_face_limit = 79;
constexpr uint64_t high_half = 0xFFFFFFFF00000000;

std::mutex config_lock;
FcConfig* own_config = nullptr;  // the test directory's; null: the installed fonts

// A missing format counts as an empty name and so gives 'V'.
char kind_of(const char* format) {
  const std::string_view name = format ? format : "";
  if (name == "TrueType" || name == "CFF") return 'T';
  if (name == "PCF" || name == "BDF") return 'R';
  return 'V';
}

// How plain a style is: the family is listed with its plainest one.
std::pair<int, std::string> plainness(const std::string& style) {
  constexpr std::string_view plain[] = {"Regular", "Book", "Normal", "Medium", "Roman"};
  const auto at = std::ranges::find(plain, std::string_view(style));
  return {static_cast<int>(at - std::begin(plain)), style};
}

std::string style_text(const face_entry& face, bool printer) {
  switch (face.kind) {
    case 'T':
      // The mark in front takes 18 of the 39 characters, so a style of 13 still fits whole.
      return ("{{b=truetype(1)}} " + face.style).substr(0, style_column_limit);
    case 'D':
      return "{{b=device(1)}} Regular";
    case 'R':
      return printer ? "{{b=device(1)}} Regular" : "Raster ";
    default:
      return "Vector ";
  }
}

}  // namespace

void use_font_directory(const std::string& directory) {
  const std::lock_guard hold(config_lock);
  // The former configuration is destroyed and the pointer reset before the early return, so an
  // empty directory leads back to the installed fonts.
  if (own_config) FcConfigDestroy(own_config);
  own_config = nullptr;
  if (directory.empty()) return;
  own_config = FcConfigCreate();
  // Its cache lies beside the fonts, so that nothing is written elsewhere.
  const std::string settings =
      "<fontconfig><cachedir>" + directory + "/.cache</cachedir></fontconfig>";
  FcConfigParseAndLoadFromMemory(own_config, reinterpret_cast<const FcChar8*>(settings.c_str()),
                                 FcFalse);
  FcConfigAppFontAddDir(own_config, reinterpret_cast<const FcChar8*>(directory.c_str()));
}

std::vector<face_entry> installed_faces() {
  // Held for the whole listing, so that use_font_directory cannot destroy the configuration while
  // it is being read.
  const std::lock_guard hold(config_lock);
  FcConfig* const config = own_config;  // null: the process's current configuration
  FcPattern* const pattern = FcPatternCreate();
  FcObjectSet* const objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FONTFORMAT, nullptr);
  FcFontSet* const fonts = FcFontList(config, pattern, objects);
  // One entry per family, with its plainest style.
  std::map<std::string, face_entry> families;
  for (int at = 0; fonts && at < fonts->nfont; ++at) {
    FcChar8 *family = nullptr, *style = nullptr, *format = nullptr;
    // A font without a family name is skipped. A missing style or format leaves its pointer null,
    // which is handled below as an empty style and kind 'V'.
    if (FcPatternGetString(fonts->fonts[at], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    FcPatternGetString(fonts->fonts[at], FC_STYLE, 0, &style);
    FcPatternGetString(fonts->fonts[at], FC_FONTFORMAT, 0, &format);
    // The strings belong to the font set, so they are copied before it is destroyed. The cut name
    // is also the map's key: families that agree in their first 31 characters share one entry.
    const std::string face = std::string(reinterpret_cast<const char*>(family)).substr(0, face_limit);
    const std::string style_name =
        std::string(style ? reinterpret_cast<const char*>(style) : "").substr(0, style_limit);
    face_entry entry{face, style_name, kind_of(reinterpret_cast<const char*>(format))};
    const auto [place, added] = families.emplace(face, entry);
    if (!added && plainness(entry.style) < plainness(place->second.style)) place->second = entry;
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  std::vector<face_entry> faces;
  for (auto& [name, entry] : families) faces.push_back(std::move(entry));
  return faces;
}

void getfont() {
  PWS* const task = find_pws();
  if (!task) return;
  PWS& pws = *task;
  if (pws.exit_code == exit_function_key) return;
  // Nothing typed and no key pressed means there is nothing to look up.
  if (input_of(pws).empty() && pws.last_key == 0) return;
  const bool printer = pws.entry_arg[0] == '1' && pws.printer_dc != dc_handle::none;
  // Must come before the pattern is built: unless the list key keeps the text, the empty input
  // then gives the pattern *, which lists every face.
  if (!(pws.input_flags & list_key_keeps_text)) set_input(pws, "");
  std::string pattern = text::text_upper(input_of(pws).substr(0, face_pattern_size - 1));
  // Makes the typed text a prefix: ari becomes ARI*. A text that already ends in * stays as it is.
  if (!pattern.ends_with('*')) pattern += '*';
  task_block* const block = block_of(pws);
  if (block) text::copy_text(block->face_pattern, sizeof block->face_pattern, pattern);

  std::vector<face_entry> faces;
  for (face_entry& face : installed_faces()) {
    if (text::text_order(pattern, text::text_upper(face.face.substr(0, compared_face))) == 0)
      faces.push_back(std::move(face));
  }
  // Sorted before posting, because the values posted below are positions in this order.
  std::ranges::sort(faces, std::greater<>(), &face_entry::face);
  // Capped, since a larger count would wrap round in 16 bits.
  if (block) block->face_count = static_cast<uint16_t>(std::min<size_t>(faces.size(), UINT16_MAX));

  pick_list_definition& list = dbselect::pick_list_of(pws);
  clear_pick_list(list);
  gbl().lookup_result.set(lookup_list_open);
  list.pick_columns = 2;
  list.pick_titles[0] = "Font Name";
  list.pick_titles[1] = "Style";
  list.pick_formats[0] = list.pick_formats[1] = pick_text_column;
  list.pick_widths[0] = 200;
  list.pick_widths[1] = 120;
  list.pick_flags = pick_standard;
  list.pick_extra = 0;
  list.pick_rows = pick_standard_rows;
  dbselect::list_begin(list);
  for (size_t at = 0; at < faces.size(); ++at) {
    if (block) block->face_cursor = static_cast<uint16_t>(at + 1);
    const std::string style = style_text(faces[at], printer);
    list.pick_texts[0] = faces[at].face.c_str();
    list.pick_texts[1] = style.c_str();
    // Counted from 1, so that 0 can stand for no choice; the name is then at faces[chosen - 1].
    list.pick_value = static_cast<int64_t>(at + 1);
    dbselect::list_post(list);
    // The texts point into `faces` and into `style`, which ends with this pass, so no pointer may
    // stay behind in the list.
    list.pick_texts.fill(nullptr);
    if (list.pick_state & pick_closed_early) break;
  }
  const bool open = !(list.pick_state & pick_closed_early);
  const dma chosen = finish_pick_list(list, open);
  // The range check keeps a value outside the posted positions from indexing `faces`.
  if (chosen >= 1 && static_cast<size_t>(chosen) <= faces.size()) {
    field::fld_put(0, pws.cur_prompt, pws.cur_line,
                   faces[chosen - 1].face.substr(0, written_face_limit));
    clear_flag(pws, goto_prompt);
  } else {
    // Without a choice the unique mark and the upper 32 bits of the result are cleared, and the
    // prompt is left as it stands.
    gbl().lookup_result.clear(lookup_unique | high_half);
    set_flag(pws, goto_prompt);
  }
}

}  // namespace get
