// Building all prompt items of a screen from its record.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/host/host.h"
#include "platform/host/window_buffer.h"
#include "platform/string/text.h"
#include "screen/graphics/font_names.h"
#include "screen/graphics/font_selection.h"
#include "screen/graphics/pictures.h"
#include "screen/prompt/item_members.h"
#include "screen/prompt/item_rules.h"
#include "screen/prompt/occurrences.h"
#include "screen/prompt/prompt_items.h"
#include "screen/task/popup_placement.h"
#include "screen/task/screen_start.h"
#include "screen/task/work_space.h"

namespace screen {
namespace {

constexpr uint16_t nullscreenarrays_id = 1320;
// Scroll bars past this number are rebuilt without getting their old scroll state back.
constexpr size_t max_kept_scroll_states = 100;
constexpr uint16_t full_scale = 100;

// The scroll state of a scroll bar, kept across the rebuild.
struct kept_scroll {
  size_t prompt;
  uint32_t label, value;
};

// Holds a user of the work space while the items are built.
class work_space_use {
 public:
  // The pointer stays null when `use_pws` refuses, so the destructor gives back only a use that
  // was really taken.
  explicit work_space_use(PWS* pws) : pws_(use_pws(pws) ? pws : nullptr) {}
  ~work_space_use() {
    if (pws_) release_pws(pws_);
  }
  explicit operator bool() const { return pws_ != nullptr; }

 private:
  PWS* pws_;
};

// Step 3: every item from 1 to `last` is there and zeroed, its attached blocks released. False
// when the heap is exhausted.
bool clear_items(PWS& pws, size_t last, std::vector<kept_scroll>& kept) {
  for (size_t n = 1; n <= last; ++n) {
    prompt_item*& item = pws.prompt_items[n];
    if (item) {
      // The scroll state has to be copied here, before the item is overwritten below.
      if (attribute::is_scroll_prompt(item->attribute_word) &&
          kept.size() < max_kept_scroll_states) {
        kept.push_back({n, item->label_area.scroll_state, item->value_area.scroll_state});
      }
      // The item holds the pointers to these objects, so they are released before the overwrite
      // loses them.
      for (buf_block* object : item->item_objects) {
        if (object) basecore::object_op(basecore::release_entry, object);
      }
      *item = prompt_item{};
      continue;
    }
    try {
      // A missing heap takes the same path as an exhausted one. The slot is assigned only after
      // the allocation succeeds, so it stays null on failure.
      if (!pws.private_heap) throw std::bad_alloc();
      item = new (pws.private_heap->allocate(sizeof(prompt_item))) prompt_item{};
    } catch (const std::bad_alloc&) {
      error::msg_show(msg_flags::internal, "Out of prompt memory in NULLSCREENARRAYS");
      return false;
    }
  }
  return true;
}

// Walks one field over prompts 1 to `count`, giving each prompt its occurrence. With a fill rule,
// prompts past the field's end count as empty and so take occurrence 1's value as well: the record
// does not store empty occurrences at its end.
template <typename Apply>
void walk(buf_block* record, int field, size_t count, bool past_end, Apply apply) {
  occurrences field_occurrences(record, field);
  for (size_t n = 1; n <= count; ++n) {
    const std::optional<std::string_view> occurrence = field_occurrences.next();
    // Without a fill rule the walk ends with the field, and the remaining prompts keep what
    // `clear_items` left in them.
    if (!occurrence && !past_end) return;
    apply(n, occurrence.value_or(std::string_view{}));
  }
}

// Prompt 1 is walked first, so its value is known before a later prompt needs it. With
// `empty_takes_first`, five prompts and a field holding 7, empty, 9, the prompts get 7, 7, 9, 7,
// 7.
void read_member(PWS& pws, buf_block* record, size_t count, const item_member& member) {
  int64_t first = 0;
  walk(record, member.field, count, member.rule != fill_rule::none,
       [&](size_t n, std::string_view text) {
         int64_t value = number_of(text);
         if (n == 1) first = value;
         if ((member.rule == fill_rule::empty_takes_first && is_empty(text)) ||
             (member.rule == fill_rule::zero_takes_first && value == 0)) {
           value = first;
         }
         member.put(*pws.prompt_items[n], value);
       });
}

// Step 5, with the feature bits that only the design tool uses taken out.
void read_attributes(PWS& pws, buf_block* record, size_t count) {
  pws.has_required = 0;
  // The three cases exclude each other: `has_required` is set only by a prompt that carries
  // neither `feature_a` nor `feature_b`.
  walk(record, screen_field::attribute_word, count, false, [&](size_t n, std::string_view text) {
    uint64_t word = static_cast<uint64_t>(number_of(text));
    if (word & attribute::feature_b) {
      word &= ~attribute::feature_b;
      // Tries the feature bits upward from `feature_first` and takes out just the lowest one that
      // is set; higher ones stay in the word.
      for (uint64_t bit = attribute::feature_first, i = 0; i < attribute::feature_count;
           ++i, bit <<= 1) {
        if (word & bit) {
          word &= ~bit;
          break;
        }
      }
    } else if (word & attribute::feature_a) {
      word &= ~attribute::feature_a;
    } else if (word & attribute::required) {
      pws.has_required = 1;
    }
    pws.prompt_items[n]->attribute_word = word;
  });
}

// `area` is a pointer to member, so the same code fills the label and the value area. Both walks
// go past the field's end, so prompts without a stored face or size still go through the default
// rules.
void read_fonts(PWS& pws, buf_block* record, size_t count, display_area prompt_item::*area,
                const area_fields& fields, uint8_t default_face, uint16_t default_size) {
  // This is a view into the record's text, so the record must not be changed until the walks are
  // done.
  const std::string_view first_size = occurrence_of(record, fields.size, 1);
  walk(record, fields.face, count, true, [&](size_t n, std::string_view face) {
    (pws.prompt_items[n]->*area).font_index = face_number(face, default_face);
  });
  walk(record, fields.size, count, true, [&](size_t n, std::string_view size) {
    (pws.prompt_items[n]->*area).font_size = scaled_font_size(size, first_size, default_size);
  });
}

void read_item_fields(PWS& pws, buf_block* record, size_t count, uint16_t old_v_scale) {
  for (const item_member& member : label_members) read_member(pws, record, count, member);
  for (const item_member& member : value_members) read_member(pws, record, count, member);
  for (const item_member& member : plain_members) read_member(pws, record, count, member);

  const GBL& global = gbl();
  // Default size 1 belongs to labels and size 0 to values, while `set_up_fonts` takes face 0 for
  // labels and face 1 for values.
  read_fonts(pws, record, count, &prompt_item::label_area, label_fields, pws.label_font_default,
             global.default_font_size[1]);
  read_fonts(pws, record, count, &prompt_item::value_area, value_fields, pws.value_font_default,
             global.default_font_size[0]);

  // For fields without a fill rule: prompts past the field's end are not touched.
  const auto each = [&](int field, auto apply) {
    walk(record, field, count, false,
         [&](size_t n, std::string_view text) { apply(*pws.prompt_items[n], text); });
  };
  each(screen_field::page_state,
       [](prompt_item& item, std::string_view text) { item.page_state = page_state_of(text); });
  each(screen_field::page_number,
       [](prompt_item& item, std::string_view text) { item.page_number = page_number_of(text); });
  each(screen_field::fill_char,
       [](prompt_item& item, std::string_view text) { item.fill_char = fill_char_of(text); });

  each(screen_field::item_word24, [](prompt_item& item, std::string_view text) {
    item.item_word24 = static_cast<uint16_t>(number_of(text));
  });
  each(screen_field::item_word26, [](prompt_item& item, std::string_view text) {
    item.item_word26 = static_cast<uint16_t>(number_of(text));
  });
  // Past the field's end a prompt shows one row and has no line limit.
  walk(record, screen_field::rows, count, true, [&](size_t n, std::string_view text) {
    // The rows are set with the scale from before this build, since the new one is worked out only
    // later, in `scale_to_window`.
    set_rows(*pws.prompt_items[n], number_of(text), old_v_scale);
  });
  walk(record, screen_field::max_lines, count, true, [&](size_t n, std::string_view text) {
    const auto lines = static_cast<uint16_t>(number_of(text));
    pws.prompt_items[n]->max_lines = lines == 0 ? no_line_limit : lines;
  });

  const auto style_byte = static_cast<uint8_t>(pws.cur_level);
  // Runs after the walks, when the areas have their stored values.
  for (size_t n = 1; n <= count; ++n) {
    pws.prompt_items[n]->prompt_style_byte = style_byte;
    fit_scroll_bar_edges(*pws.prompt_items[n]);
  }
}

// A group leader or a next prompt must be a prompt of the record, so that nothing indexes past
// the items later.
void check_links(PWS& pws, buf_block* record, size_t count) {
  // Only the first bad link is reported, so a damaged record brings up one message, but each bad
  // link is cleared. With 12 prompts in the record, a link to 13 becomes 0, even if 13 is later a
  // reserved scroll bar. A link of 0 means none and passes.
  bool reported = false;
  for (size_t n = 1; n <= count; ++n) {
    prompt_item& item = *pws.prompt_items[n];
    for (uint16_t* link : {&item.link_leader, &item.next_prompt}) {
      if (*link <= count) continue;
      if (!reported) {
        error::msg_show(msg_flags::internal,
                        text::join("Screen ", field::fld_text(record, screen_field::name, 1),
                                   ", prompt ", n, ": there is no prompt ", *link));
        reported = true;
      }
      *link = 0;
    }
  }
}

bool is_login_screen(buf_block* record) {
  return text::text_upper(field::fld_text(record, screen_field::name, 1)) == "LOGIN";
}

// Step 11: the scales from the window's size, and the items scaled by them.
void scale_to_window(PWS& pws, buf_block* record, size_t count) {
  // Leaving here also skips the title adjustment and the scaling of the items, so they keep the
  // record's coordinates whatever the scales say.
  if (pws.host_window == window_handle::none || is_login_screen(record)) return;
  const extent client = host::host_client_size(pws.host_window);
  // A popup's window is made for the size its prompt 2 spans; the other screens' for the
  // installation's design size.
  extent design = gbl().design_size;
  // A main menu is measured against the installation's design size even when its popup flag is
  // set.
  const bool popup =
      (pws.start_flags & started_as::popup) && !(pws.start_flags & started_as::main_menu);
  if (popup) {
    const extent own = popup_design_size(record);
    // Both sides must be known; with one of them 0 the installation's size stays in force.
    if (own.width != 0 && own.height != 0) design = own;
  }
  // The scale is a percentage, rounded down: a client width of 1200 over a design width of 800
  // gives 150. A design side of 0 would divide by zero, so that scale keeps its former value.
  if (design.width != 0) pws.h_scale = static_cast<uint16_t>(client.width * 100u / design.width);
  if (design.height != 0) {
    pws.v_scale = static_cast<uint16_t>(client.height * 100u / design.height);
  }
  constexpr uint16_t title_row = 2, title_height = 38;
  if (count >= 2) {
    display_area& title = pws.prompt_items[2]->label_area;
    // A title at row 2 with height 38 is stretched to start at row 0 with height 40, so its lower
    // edge stays at 40. The test compares unscaled numbers and so must come before the scaling.
    if (title.y == title_row && title.height == title_height) {
      title.y = 0;
      title.height = title_height + 2;
    }
  }
  if (pws.h_scale != full_scale || pws.v_scale != full_scale) {
    // Covers the record's own prompts; the reserved scroll bars past `count` are not scaled here.
    // `scale_prompt_item` is handed a number counted from 0.
    for (size_t n = 1; n <= count; ++n) scale_prompt_item(pws, n - 1);
  }
}

void set_up_fonts(PWS& pws, buf_block* record) {
  const GBL& global = gbl();
  // Slot 0 is filled only while it is empty. `strncpy` writes no terminator when the name is cut,
  // hence the explicit one.
  if (pws.font_names[0][0] == '\0') {
    const std::string face = text::text_upper(global.default_face[0]);
    std::strncpy(pws.font_names[0], face.c_str(), face_length);
    pws.font_names[0][face_length] = '\0';
  }
  want_font(pws.draw_dc, 0, 0, 0, global.default_font_size[1], 0);

  if (const std::string_view face = global.default_face[0]; !face.empty()) {
    pws.label_font_default = add_font(face);
    // The default face goes into the record as prompt 1's label face, so `read_fonts` finds it
    // there. That is why this function must run before the fields are walked.
    field::fld_put(record, screen_field::label_face, 1, face);
  }
  if (const std::string_view face = global.default_face[1]; !face.empty()) {
    pws.value_font_default = add_font(face);
  }
}

// The prompts of the record: as many as the longer of the label and mask fields has.
size_t record_prompts(buf_block* record) {
  // The record drops empty occurrences at a field's end, so either field may be the shorter one:
  // 12 labels and 15 masks make 15 prompts.
  return std::min(std::max(field::fld_count(record, screen_field::label_text),
                           field::fld_count(record, screen_field::mask)),
                  max_record_prompts);
}

// The order matters: items are emptied, then filled from the record, links checked, scroll bars
// added, and only then is everything scaled. A record without prompts sets the count to 0 and
// leaves the old items in their slots, where `item_of` no longer reaches them.
void build(PWS& pws, buf_block* record) {
  const size_t count = record_prompts(record);
  pws.prompt_count = static_cast<uint16_t>(count);
  if (count == 0) return;
  // One scale at 0 resets both to 100, so the pair stays consistent.
  if (pws.h_scale == 0 || pws.v_scale == 0) pws.h_scale = pws.v_scale = full_scale;
  const uint16_t old_v_scale = pws.v_scale;

  std::vector<kept_scroll> kept;
  // The reserved slots are prepared as well, whether or not scroll bars are made below. On failure
  // the count of 0 hides the items built so far from `item_of`.
  if (!clear_items(pws, count + reserved_prompts, kept)) {
    pws.prompt_count = 0;
    set_flag(pws, close_screen);
    return;
  }
  // The only change of the record comes first: it may move the text that the walks look at.
  set_up_fonts(pws, record);
  read_attributes(pws, record, count);
  read_item_fields(pws, record, count, old_v_scale);
  check_links(pws, record, count);

  const auto header = static_cast<uint16_t>(
      field::fld_num(record, screen_header::flags, screen_header::width));
  // The count grows only when the bars are really made; `reserved_bar_slot` recognises them by
  // that difference.
  if (pws.popup_mode == 0 && (header & screen_flags::no_scroll_bars) == 0) {
    make_reserved_scrollbars(pws, count + 1);
    pws.prompt_count = static_cast<uint16_t>(count + reserved_prompts);
  }

  scale_to_window(pws, record, count);
  if (pws.host_window != window_handle::none) {
    // Kept across `setup_bitmaps`, so that the global `lookup_code` is the same after the build as
    // before it.
    const int64_t lookup_code = gbl().lookup_code;
    setup_bitmaps(pws.screen_record);
    gbl().lookup_code = lookup_code;
  }
  // Restored after the items are filled and scaled, so the states go back exactly as they were
  // saved. A saved number may exceed `prompt_count` now, but its slot exists, since `clear_items`
  // went that far.
  for (const kept_scroll& scroll : kept) {
    pws.prompt_items[scroll.prompt]->label_area.scroll_state = scroll.label;
    pws.prompt_items[scroll.prompt]->value_area.scroll_state = scroll.value;
  }
  pws.page_prompts.fill(0);
  pws.page_lines.fill(0);
  // These point into item 1, which exists because `count` is not 0. A later build overwrites that
  // item in place, so its address stays the same.
  pws.prompt1_label_area = &pws.prompt_items[1]->label_area;
  pws.prompt1_value_area = &pws.prompt_items[1]->value_area;
}

}  // namespace

void nullscreenarrays(buf_block* screen_record) {
  const basecore::trace_scope trace(nullscreenarrays_id);
  PWS* const pws = find_pws();
  if (!pws || !screen_record || size_of(screen_record) == 0 || has_flag(*pws, no_prompt_build)) {
    return;
  }
  // Declared before the build so that the work space is given back on each way out, an exception
  // included.
  const work_space_use use(pws);
  if (use) build(*pws, screen_record);
}

// The bars are the last two numbers, horizontal before vertical: with a `prompt_count` of 22 they
// are 21 and 22. A count that does not exceed the record's by exactly `reserved_prompts` means no
// bars, reported as 0, which is no prompt number.
uint16_t reserved_bar_slot(const PWS& pws, bool horizontal) {
  if (!pws.screen_record || pws.prompt_count < reserved_prompts ||
      pws.prompt_count != record_prompts(pws.screen_record) + reserved_prompts) {
    return 0;
  }
  return static_cast<uint16_t>(horizontal ? pws.prompt_count - 1 : pws.prompt_count);
}

// Slots past `prompt_count` can still hold items of an earlier, longer screen, so a non-null slot
// alone does not prove that a prompt exists. The array's size is tested separately to keep the
// index in range.
prompt_item* item_of(const PWS& pws, size_t prompt) {
  return prompt != 0 && prompt <= pws.prompt_count && prompt < pws.prompt_items.size()
             ? pws.prompt_items[prompt]
             : nullptr;
}

void null_pageline() {
  if (PWS* const pws = find_pws()) pws->page_lines.fill(0);
}

}  // namespace screen
