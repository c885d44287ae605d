/*
 * Rewrites prompts of the task's screen record from a modification record that is looked up by
 * screen name and kind. `load_screen_mods` finds that record and walks its rows; the label in a
 * row's column 2 gives the prompt, and `apply_row` changes it. Two tables map the row's columns to
 * attribute bits and to screen fields. The screen record must be in place before the call, and
 * `run_here` makes the call before `scrnexec` so that the loop sees the changed prompts.
 */
#include "screen/task/screen_mods.h"

#include <array>
#include <string>

#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/trace.h"
#include "platform/field/field.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/prompt_api.h"

namespace screen {
namespace {

constexpr uint16_t load_screen_mods_id = 567;
constexpr uint16_t mods_kind = 0x1000;
constexpr int label_column = 2;
constexpr size_t kept_name_length = 79;

// The rows' columns (text fields of the modification record) and what they change.
struct bit_column {
  int column;
  uint64_t bits;
};
// In the order in which the masks are built.
constexpr std::array<bit_column, 11> bit_columns{{
    {4, 0x10000},
    {5, 0x800},
    {6, 0x2},
    {13, 0x40},
    {7, uint64_t{0x80000} << 32},
    {8, 0x20000},
    {9, 0x1000},
    {10, 0x2000000},
    {11, 0x2080000},
    {28, 0x8},
    {17, uint64_t{0x10} << 32},
}};

struct text_column {
  int column;
  int field;
  int companion;  // moves with a number column by the same amount; 0 for a plain text
};
namespace f = screen_field;
constexpr int start_column = 23;
constexpr int prompt_text_column = 12;
constexpr int default_column = 3;
// In the order in which they are applied; column 23 comes last.
constexpr std::array<text_column, 14> text_columns{{
    {prompt_text_column, f::label_text, 0},
    {default_column, f::default_value, 0},
    {14, 18, 0},
    {15, 19, 0},
    {16, 20, 0},
    {19, f::label_y, 0},
    {20, f::label_x, 0},
    {24, f::label_width, 0},
    {25, f::label_width + 1, 0},
    {21, f::value_y, 44},
    {22, f::value_x, 45},
    {26, f::value_width, f::area_width2},
    {27, f::value_width + 1, 83},
    {18, f::page_number, 0},
}};

// A column counts as given when its first byte is 1 to 127. Empty text, a leading zero byte or a
// leading byte from 0x80 up leaves the screen's own value alone.
bool is_set(std::string_view text) {
  return !text.empty() && static_cast<unsigned char>(text.front()) >= 1 &&
         static_cast<unsigned char>(text.front()) <= 127;
}

int64_t number(buf_block* record, int field, int n) {
  return basecore::text_to_int64(field::fld_text(record, field, n));
}

// Step 4d: a value that takes no default makes room for its button at its right edge.
void make_room(buf_block* screen, int p) {
  constexpr int right_edge = 65;  // e4 of the value area
  const std::string edge = field::fld_text(screen, right_edge, p);
  const bool empty =
      edge.empty() || edge.front() == '\0' || static_cast<unsigned char>(edge.front()) >= 0x80;
  const int64_t a = empty ? 4 : basecore::text_to_int64(edge);
  // Edges below 4 move by 12, edges from 4 to 13 become 14, and larger ones stay: 2 gives 14, 10
  // gives 14, 20 gives 20. A missing edge counts as 4 and so also ends at 14.
  const int64_t b = a < 4 ? a + 12 : (a < 14 ? 14 : a);
  field::fld_put(screen, right_edge, p, std::to_string(b));
  const int64_t extent = number(screen, f::area_width2, p);
  // The width shrinks by as much as the edge moved, and not below 0: edge 10 with width 100 leaves
  // 96, edge 2 with width 5 leaves 0. A width of 0 is left alone.
  if (b - a != 0 && extent != 0) {
    field::fld_put(screen, f::area_width2, p,
                   std::to_string(std::max<int64_t>(0, extent - (b - a))));
  }
}

// Applies one row to prompt `p`. The order matters: attribute bits come first, since they may
// blank the page number or move the right edge, then the text columns work on those results, and
// the next prompt comes last.
void apply_row(PWS& pws, buf_block* mods, int row, int p) {
  buf_block* const screen = pws.screen_record;
  uint64_t set = 0, clear = 0;
  for (const bit_column& column : bit_columns) {
    const std::string yes_no =
        text::text_upper(field::fld_text(mods, column.column, row).substr(0, 1));
    if (yes_no == "Y") set |= column.bits;
    if (yes_no == "N") clear |= column.bits;
  }
  const auto old_word = static_cast<uint64_t>(number(screen, f::attribute_word, p));
  // Bits are cleared before they are set, so a set wins where columns share a bit. With "N" in
  // column 11 and "Y" in column 10, 0x80000 is cleared while 0x2000000 ends up set.
  const uint64_t new_word = (old_word & ~clear) | set;
  // A hidden prompt loses its page number here, but column 18 is applied later and can give it one
  // again.
  if (new_word & attribute::hidden) field::fld_put(screen, f::page_number, p, "");
  constexpr uint64_t no_default = 0x2000000, list_box = 0x2080000;
  // Room is made when this row newly sets 0x2000000, so a prompt that had the bit already is not
  // narrowed again. If the old word has neither bit, "Y" in column 10 alone makes room, while "Y"
  // in column 11 sets both bits and does not.
  if ((new_word & no_default) && !(old_word & no_default) && (new_word & list_box) != list_box) {
    make_room(screen, p);
  }
  field::fld_put(screen, f::attribute_word, p, std::to_string(new_word));

  for (const text_column& column : text_columns) {
    const std::string text = field::fld_text(mods, column.column, row);
    if (!is_set(text)) continue;
    // Defaults that begin with "[#" or have "]" as their third character, such as "[A]", are not
    // copied; the prompt keeps the default it has.
    if (column.column == default_column &&
        (text.starts_with("[#") || (text.size() >= 3 && text[2] == ']'))) {
      continue;
    }
    if (column.companion != 0) {
      // The shift is measured against the old value, so this must come before the field is
      // overwritten. A field going from 10 to 15 takes a companion of 30 to 35; a companion of 0
      // stays 0.
      const int64_t moved = basecore::text_to_int64(text) - number(screen, column.field, p);
      const int64_t companion = number(screen, column.companion, p);
      if (companion != 0) {
        field::fld_put(screen, column.companion, p,
                       std::to_string(static_cast<int16_t>(companion + moved)));
      }
    }
    field::fld_put(screen, column.field, p, text);
    if (column.column == prompt_text_column) {
      // A new prompt text also resets the two label offsets that were stored with the old one.
      field::fld_put(screen, f::label_offsets, p, "0");
      field::fld_put(screen, f::label_offsets + 1, p, "0");
    }
  }
  const std::string next = field::fld_text(mods, start_column, row);
  if (is_set(next)) {
    // A label that matches no prompt gives 0, and the next prompt stays as it was.
    if (const int target = pmtlbl(next); target != 0) {
      field::fld_put(screen, f::next_prompt, p, std::to_string(target));
      // The first row's target also becomes the start prompt in the screen's header, whichever
      // prompt that row changes.
      if (row == 1) {
        field::fld_put_num(screen, screen_header::start_prompt, screen_header::width, target);
      }
    }
  }
}

}  // namespace

void load_screen_mods(std::string_view given) {
  PWS* const pws = find_pws();
  if (!pws || !pws->screen_record) return;
  const basecore::trace_scope trace(load_screen_mods_id);
  const std::string name = text::text_upper(text::text_trim(given.substr(0, kept_name_length)));
  const int db = pws->dataset;
  if (!is_slot(db) || name.empty()) return;
  const index_handle index = gbl().screen_name_index[db];
  const auto stored = record::stored_dictionary_index(db, 1);
  if (!index || !stored || stored->root == 0) return;

  // A key of its own: the caller's text is never written.
  index_key key{};
  text::put_key_text(key.data(), record::dictionary_descriptor(1).segments[0], name);
  record::definition::by_name_kind.store(key.data(), mods_kind);
  // The lookup overwrites `key` with the entry it found, so a copy is kept to compare with.
  const index_key wanted = key;
  const dma address = record::ixbest(db, index, key);
  constexpr size_t name_part = record::definition::name_length;
  // `ixbest` may answer with a neighbouring entry, so both the name part and the kind must match
  // before the address is used.
  if (address == 0 || !std::equal(key.begin(), key.begin() + name_part, wanted.begin()) ||
      record::definition::by_name_kind.load(key.data()) != mods_kind) {
    return;
  }
  const unique_buf mods(record::rcred(db, address));
  if (!mods) return;

  const flag_scope running(*pws, mods_running);
  for (int row = 1;; ++row) {
    const std::string label = field::fld_text(mods.get(), label_column, row);
    if (label.empty()) {
      // An empty label ends the walk only past the last item. With labels "A", "" and "C", row 2
      // is skipped, row 3 is applied and row 4 ends it.
      if (row > field::fld_count(mods.get(), label_column)) break;
      continue;  // an empty item between rows
    }
    const int p = pmtlbl(label);
    // A row whose label is not on this screen is passed over, and the rows after it still apply.
    if (p != 0) apply_row(*pws, mods.get(), row, p);
  }
}

}  // namespace screen
