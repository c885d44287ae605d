// Rebuilding one prompt item after a handler changed its fields in the record, and copying the
// areas of the current one.
#include "common/find_pws.h"
#include "platform/basecore/trace.h"
#include "screen/prompt/item_members.h"
#include "screen/prompt/item_rules.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/prompt_items.h"

namespace screen {
namespace {

constexpr uint16_t pokescreenarrays_id = 1321;
constexpr uint16_t peekscreenarrays_id = 1322;
constexpr uint16_t full_scale = 100;

// A member of occurrence n; an empty occurrence takes occurrence 1 for every member that has a
// default.
int64_t member_value(buf_block* record, const item_member& member, int n) {
  const std::string_view text = occurrence_of(record, member.field, n);
  // If occurrence 4 is empty and occurrence 1 holds 120, a member with a fill rule gets 120. One
  // with fill_rule::none converts the empty text itself.
  if (member.rule != fill_rule::none && is_empty(text)) {
    return number_of(occurrence_of(record, member.field, 1));
  }
  return number_of(text);
}

// Sizes are taken as stored, and 0 gives the default label size for both areas.
uint8_t stored_font_size(buf_block* record, int field, int n) {
  std::string_view text = occurrence_of(record, field, n);
  if (is_empty(text)) text = occurrence_of(record, field, 1);
  const int64_t size = number_of(text);
  return static_cast<uint8_t>(size != 0 ? size : gbl().default_font_size[1]);
}

// Overwrites the item in place. Members without read_on_rebuild keep what they hold, so the item
// must have been built before. Positions come from the record in design units, which is why
// scaling is the last step.
void rebuild(PWS& pws, buf_block* record, prompt_item& item, int n) {
  for (const auto* members : {&label_members, &value_members}) {
    for (const item_member& member : *members) {
      if (member.read_on_rebuild) member.put(item, member_value(record, member, n));
    }
  }
  for (const item_member& member : plain_members) {
    if (member.read_on_rebuild) member.put(item, member_value(record, member, n));
  }
  item.attribute_word =
      static_cast<uint64_t>(number_of(occurrence_of(record, screen_field::attribute_word, n)));
  item.label_area.font_index =
      face_number(occurrence_of(record, label_fields.face, n), pws.label_font_default);
  item.value_area.font_index =
      face_number(occurrence_of(record, value_fields.face, n), pws.value_font_default);
  item.label_area.font_size = stored_font_size(record, label_fields.size, n);
  item.value_area.font_size = stored_font_size(record, value_fields.size, n);

  // Only a stored 1 hides the prompt; a rebuilt item is never left undecided.
  item.page_state =
      number_of(occurrence_of(record, screen_field::page_state, n)) == 1 ? page_state_hidden
                                                                         : page_state_shown;
  item.page_number = page_number_of(occurrence_of(record, screen_field::page_number, n));
  item.fill_char = fill_char_of(occurrence_of(record, screen_field::fill_char, n));
  item.max_lines = static_cast<uint16_t>(number_of(occurrence_of(record, screen_field::max_lines, n)));
  set_rows(item, number_of(occurrence_of(record, screen_field::rows, n)), pws.v_scale);
  for (const auto& [field, word] : {std::pair{screen_field::item_word24, &item.item_word24},
                                    std::pair{screen_field::item_word26, &item.item_word26}}) {
    // A 0 in the record leaves the word as it was, so these two cannot be reset to 0 by a rebuild.
    if (const int64_t value = number_of(occurrence_of(record, field, n)); value != 0) {
      *word = static_cast<uint16_t>(value);
    }
  }
  item.prompt_style_byte = static_cast<uint8_t>(pws.cur_level);
  fit_scroll_bar_edges(item);
  // A leader must be a prompt of this screen: with 12 prompts, a stored 15 becomes 0, which
  // group_leader reports as no group.
  if (item.link_leader > pws.prompt_count) item.link_leader = 0;

  // A scale of 0 or 100 needs no work, but if either one differs the whole item is scaled. Prompt
  // 3 has index 2; n is at least 1 because item_of gives no item for 0.
  if ((pws.h_scale != 0 && pws.h_scale != full_scale) ||
      (pws.v_scale != 0 && pws.v_scale != full_scale)) {
    scale_prompt_item(pws, static_cast<size_t>(n) - 1);
  }
}

}  // namespace

void pokescreenarrays(buf_block* screen_record) {
  const basecore::trace_scope trace(pokescreenarrays_id);
  PWS* const pws = find_pws();
  if (!pws || !screen_record || size_of(screen_record) == 0) return;
  // The item and the record's occurrence are both picked by cur_prompt, so a caller that wants
  // another prompt rebuilt must move cur_prompt first.
  prompt_item* const item = item_of(*pws, pws->cur_prompt);
  if (item) rebuild(*pws, screen_record, *item, pws->cur_prompt);
}

void peekscreenarrays(display_area* label_out, display_area* value_out) {
  const basecore::trace_scope trace(peekscreenarrays_id);
  PWS* const pws = find_pws();
  // A missing work space and a missing item are treated alike: the caller's areas stay untouched,
  // so it should not rely on them being filled.
  const prompt_item* const item = pws ? item_of(*pws, pws->cur_prompt) : nullptr;
  if (!item) return;
  if (label_out) *label_out = item->label_area;
  if (value_out) *value_out = item->value_area;
}

}  // namespace screen
