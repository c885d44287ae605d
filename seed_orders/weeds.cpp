// The prohibited weeds of a seed lot told for a customer's state.
#include <string>

#include "common/seed_order_records.h"
#include "common/task_flags.h"
#include "get/name_lookup.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_handlers.h"

namespace seed_orders {
namespace {

constexpr size_t state_limit = 9;
constexpr size_t weed_list_limit = 499;
constexpr uint32_t weed_notice_flags = 0x44;
// Entries are parted by the two characters '\' and 'r' as the lot stores them; the heading ends
// in a line break.
constexpr char entry_separator[] = "\\r";
constexpr char weed_heading[] = "Lot contains the following weed(s), prohibited in...\r";

}  // namespace

int check_prohibited(dma lot, dma name) {
  record_call("CheckProhibited " + std::to_string(lot) + " " + std::to_string(name));
  const auto [task, block] = context();
  if (!task || !lot) return 0;
  const int db = task->dataset;
  const unique_buf record(record::rcredf(db, lot, record::dadfil(db, seed_lot::file_name)));
  if (!record) return 0;
  std::string state;
  if (name) {
    if (const unique_buf party{record::rcred(db, name)}) {
      state = field::fld_text(party.get(), get::name_field::state, 1).substr(0, state_limit);
    }
  }
  std::string list;
  for (int k = 1;; ++k) {
    const std::string weed_state = field::fld_text(record.get(), seed_lot::weed_state, k);
    if (weed_state.empty()) break;
    if (!field::fld_text(record.get(), seed_lot::weed_mark, k).starts_with('P')) continue;
    if (!state.empty() && text::text_compare(state, weed_state) != 0) continue;
    list += field::fld_text(record.get(), seed_lot::weed_name, k) + "," + weed_state +
            entry_separator;
  }
  if (list.size() > weed_list_limit) list.resize(weed_list_limit);
  if (list.empty()) return 0;
  if (list.ends_with(entry_separator)) list.resize(list.size() - (sizeof entry_separator - 1));
  // The whole list: a clerk is told of every prohibited weed.
  error::msg_show(weed_notice_flags, weed_heading + list);
  set_flag(*task, goto_prompt);
  return 1;
}

void CheckProhibited() {
  const auto [task, block] = context();
  if (!block) return;
  dma party = slot_link(*block, st);
  if (!party) party = slot_link(*block, na);
  check_prohibited(slot_link(*block, in, task->cur_line, 1), party);
}

}  // namespace seed_orders
