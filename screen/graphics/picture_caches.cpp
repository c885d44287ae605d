// The pictures of a screen's prompts, and their release with the cache.
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "common/pws.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/field/field.h"
#include "screen/graphics/pictures.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t setup_bitmaps_id = 360;
constexpr uint16_t pokebitmaparrays_id = 363;
constexpr uint16_t release_bitmaps_id = 355;
constexpr int pictures_field = 89;
constexpr int picture_x_field = 92;
constexpr int picture_y_field = 93;
constexpr size_t longest_picture_text = 299;
constexpr int64_t full_scale = 100;

// A scale of 0 means unset and counts as 100.
int64_t percent(uint16_t scale) { return scale == 0 ? full_scale : scale; }

// The items only borrow pointers owned by the picture cache. Nothing is freed here, but whoever
// empties the cache has to call this, or the items would point at freed entries.
void clear_handles(PWS& pws) {
  for (prompt_item* item : pws.prompt_items) {
    if (item) item->picture_handles.fill(nullptr);
  }
}

// The picture's own offset is added before scaling, so it is scaled too: a design offset of 40
// plus 10 at 150 percent gives 75. The result is narrowed to 16 bits.
int16_t scaled_offset(buf_block* record, int field, int n, int32_t own, uint16_t scale) {
  const int64_t design = number_of(occurrence_of(record, field, n)) + own;
  return static_cast<int16_t>(design * percent(scale) / full_scale);
}

}  // namespace

// Unlike release_bitmaps, this neither reads nor changes `picture_flags`, and it leaves
// `extra_picture_block` alone.
void flush_picture_cache(PWS& pws) {
  for (size_t n = 0; n < pws.picture_count; ++n)
    free_picture(std::exchange(pws.picture_cache[n], nullptr));
  pws.picture_count = 0;
  clear_handles(pws);
}

// Resolves the pictures of each prompt that has an item and a picture text. Handles are cleared
// first, so a prompt whose text is now empty keeps none from before. The answer is 0 in all cases.
int setup_bitmaps(buf_block* screen_record) {
  const basecore::trace_scope trace(setup_bitmaps_id);
  PWS* const pws = find_pws();
  if (!pws || !screen_record) return 0;
  clear_handles(*pws);
  // Prompts count from 1, and prompt n reads occurrence n of the record's fields.
  for (uint16_t n = 1; n <= pws->prompt_count; ++n) {
    prompt_item* const item = item_of(*pws, n);
    if (!item) continue;
    std::string names = field::fld_text(screen_record, pictures_field, n);
    if (names.empty()) continue;
    if (names.size() > longest_picture_text) names.resize(longest_picture_text);
    for (uint16_t number = 1; number <= item->picture_handles.size(); ++number) {
      picture_record* const entry =
          resolve_picture(*pws, names, 0, number, 0, 0, item->item_word24, item->item_word26, 0);
      // A number that does not resolve leaves its handle null, and the later numbers are still
      // tried.
      if (!entry) continue;
      item->picture_handles[number - 1] = entry;
      // The item has one position for all its pictures, so the last one resolved decides it.
      item->picture_x =
          scaled_offset(screen_record, picture_x_field, n, entry->x_offset, pws->h_scale);
      item->picture_y =
          scaled_offset(screen_record, picture_y_field, n, entry->y_offset, pws->v_scale);
    }
  }
  return 0;
}

// Recomputes the position of the current prompt's picture without adding the picture's own offset,
// which setup_bitmaps does add. Answers the new vertical position, or 0 when there is no task,
// record or item.
int16_t pokebitmaparrays(buf_block* screen_record) {
  const basecore::trace_scope trace(pokebitmaparrays_id);
  PWS* const pws = find_pws();
  if (!pws || !screen_record) return 0;
  prompt_item* const item = item_of(*pws, pws->cur_prompt);
  if (!item) return 0;
  item->picture_x = scaled_offset(screen_record, picture_x_field, pws->cur_prompt, 0, pws->h_scale);
  item->picture_y = scaled_offset(screen_record, picture_y_field, pws->cur_prompt, 0, pws->v_scale);
  return item->picture_y;
}

int release_bitmaps() {
  const basecore::trace_scope trace(release_bitmaps_id);
  if (PWS* const pws = find_pws()) release_bitmaps(*pws);
  return 0;
}

void release_bitmaps(PWS& task) {
  PWS* const pws = &task;
  GBL& global = gbl();
  // The items point into the cache: a data block is freed once, through its entry, and an entry
  // of the shared list is never freed with a task.
  global.picture_flags.set(picture_flag::releasing);
  // Read once before the loop, so one setting covers the whole release. It is cleared at the end,
  // so a caller has to set it again for the next release.
  const bool keep_data = global.picture_flags.has(picture_flag::keep_data);
  for (size_t n = 0; n < pws->picture_count; ++n) {
    picture_record* const entry = std::exchange(pws->picture_cache[n], nullptr);
    if (!entry) continue;
    if (keep_data) entry->data = nullptr;  // another owner frees it
    free_picture(entry);
  }
  clear_handles(*pws);
  global.picture_flags.clear(picture_flag::releasing | picture_flag::keep_data);
  pws->picture_count = 0;
  if (pws->extra_picture_block)
    basecore::buf_free(std::exchange(pws->extra_picture_block, nullptr));
}

}  // namespace screen
