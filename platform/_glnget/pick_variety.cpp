/*
 * Turns the text a task typed at its item prompt into an inventory record and, if a lot was named,
 * a seed lot. `pick_variety` goes from the most literal reading of the text to the loosest, with
 * `find_item` and `find_lot` doing the index look-ups. When no reading is left, `refuse` reports
 * it. The outcome also travels through shared state: `lookup_result` is zeroed at the start and
 * set on refusal, and the task's `goto_prompt` flag is set on refusal and cleared once a choice is
 * made.
 */
#include "platform/_glnget/pick_variety.h"

#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/seed_order_records.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace glnget {
namespace {

constexpr uint32_t refusal_flags = 0x44;
constexpr char lot_mark = '.';
constexpr int lot_index = 1;

dma find_item(int db, std::string_view number) {
  const index_handle index = gbl().file_tables[db].of(file_kind::inventory).index(1);
  if (number.empty() || !index) return 0;
  // The key starts as zeros and a longer number is cut to the key's size, so a short number is
  // compared with zero bytes behind it.
  index_key key{};
  std::memcpy(key.data(), number.data(), std::min(number.size(), key.size()));
  return record::ixexac(db, index, key);
}

// The lot of that number by the index by lot number and item, checked on the record itself: among
// the item's lots, or with `item` 0 (a scanned lot's code) the first of that number of any item.
dma find_lot(int db, dma item, std::string_view number) {
  const int file = gbl().file_tables[db].of(file_kind::seed_lot).file_number;
  if (!file || number.empty()) return 0;
  const unique_buf index(indexes::index_open(db, file, lot_index));
  const unique_buf probe(record::rcalc(db, file));
  if (!index || !probe) return 0;
  field::fld_put(probe.get(), seed_lot::number, 1, number);
  field::fld_put_num(probe.get(), seed_lot::item, 1, item);
  const auto keys = record::keys_of(probe.get(), index.get());
  if (!keys || keys->empty()) return 0;
  // The probe record exists only to have the index build its key from the two fields. The search
  // gives the best match, not an exact one, so the record found is checked below.
  index_key key = keys->front();
  const dma found = record::ixbest(db, index.get(), key);
  const unique_buf lot(found ? record::rcred(db, found) : nullptr);
  // The record's number is upper-cased here but `number` is not: callers must pass it in upper
  // case already.
  if (!lot || (item && field::fld_num(lot.get(), seed_lot::item, 1) != item) ||
      text::text_upper(field::fld_text(lot.get(), seed_lot::number, 1)) != number) {
    return 0;
  }
  return found;
}

variety_choice refuse(PWS* task, std::string_view typed) {
  gbl().lookup_result.set(variety_refused);
  if (task) set_flag(*task, goto_prompt);
  error::msg_show(refusal_flags, "Variety or lot not found: " + std::string(typed));
  return {};
}

}  // namespace

std::string strip_item_text(std::string_view text) {
  std::string stripped;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are kept, so letters outside ASCII are not lost: "ab-12 x" becomes
    // "AB12X".
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u >= 0x80) {
      stripped += text::to_upper(c);
    }
  }
  return stripped;
}

variety_choice pick_variety(uint32_t flags, std::string_view, dma, std::string& description) {
  gbl().lookup_result.store(0);
  description.clear();
  PWS* const task = find_pws();
  if (!task) return {};
  const int db = task->dataset;
  const std::string typed = text::text_upper(text::text_trim(task->input_text));
  if (typed.empty()) {
    if (!(flags & empty_allowed)) return refuse(task, typed);
    return {};
  }
  if (typed.find('*') != std::string::npos) return refuse(task, typed);
  // The last '.' parts item from lot, so "A.B.L7" is item "A.B" and lot "L7". The whole text is
  // tried as an item number first, which lets a number that contains a '.' be found.
  const size_t mark = typed.rfind(lot_mark);
  variety_choice choice;
  std::string item_text = typed, lot_text;
  choice.item = find_item(db, item_text);
  // ".LOT", as a scanner gives a lot's code: the lot names its item.
  if (!choice.item && mark == 0) {
    choice.lot = find_lot(db, 0, typed.substr(1));
    if (!choice.lot) return refuse(task, typed);
    const unique_buf lot(record::rcred(db, choice.lot));
    choice.item = lot ? field::fld_num(lot.get(), seed_lot::item, 1) : 0;
    if (!choice.item) return refuse(task, typed);
    description = lot ? field::fld_text(lot.get(), 2, 1) : std::string();
    clear_flag(*task, goto_prompt);
    return choice;
  }
  if (!choice.item && mark != std::string::npos) {
    item_text = typed.substr(0, mark);
    lot_text = typed.substr(mark + 1);
    choice.item = find_item(db, item_text);
  }
  // Only the item part is stripped: for "ab-1.l7" the tries are "AB-1.L7", "AB-1" and then "AB1",
  // while the lot stays "L7".
  if (!choice.item) choice.item = find_item(db, strip_item_text(item_text));
  if (!choice.item) return refuse(task, typed);
  // A text ending in '.' has an empty lot part and chooses the item alone.
  if (!lot_text.empty()) {
    choice.lot = find_lot(db, choice.item, lot_text);
    if (!choice.lot) return refuse(task, typed);
  }
  const unique_buf lot(choice.lot ? record::rcred(db, choice.lot) : nullptr);
  const unique_buf item(record::rcred(db, choice.item));
  if (lot) description = field::fld_text(lot.get(), 2, 1);
  if (description.empty() && item) description = field::fld_text(item.get(), 28, 1);
  clear_flag(*task, goto_prompt);
  return choice;
}

}  // namespace glnget
