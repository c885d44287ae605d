// The small handlers of the selection area: the first invoice's number (a used one is told), the
// customer and item filters, `clear` for a new selection, and `stayfield`, which keeps the cursor
// in its column while it moves between lines.
#include <cstdio>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_key.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "get/inventory.h"
#include "get/name_lookup.h"
#include "order_processing/handlers.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace order_processing {
namespace {

namespace inv = sales_invoice;

// Handlers that act on the current task and its work block, and do nothing when either lookup
// fails. `customer` and `item` store the result of a lookup as a filter in the block, where zero
// means no filter is set, and `clear` puts both back to zero. `number` only checks the input and
// stores nothing. `clear` and `stayfield` steer the cursor by changing the task's prompt or line
// and then raising `goto_prompt`.
constexpr uint32_t used_flags = 0x44;
constexpr std::string_view number_used = "Invoice number has been used";
constexpr uint32_t not_customer_flags = 0x1000044;
constexpr std::string_view not_a_customer =
    "This name is not a customer.\nOnly a customer name may be used.";
constexpr uint32_t name_entry_flags = 0x2000;
constexpr uint16_t customer_names = 1;
constexpr uint32_t item_filter_flags = 0x10002800;
constexpr uint16_t down_exit = 2, up_exit = 3;
constexpr size_t kept_title = 99, kept_date = 29;

}  // namespace

// The typed text is cut to the key length and copied over a zeroed key, so a shorter number leaves
// zero bytes behind it. A match only shows the message: the input stays as typed. Without an index
// no check is made.
void number() {
  const auto [task, block] = current_task();
  if (!block) return;
  const int db = task->dataset;
  index_key key{};
  const std::string typed = std::string(task->input_text).substr(0, inv::number_key_length);
  std::copy(typed.begin(), typed.end(), key.begin());
  const index_handle index = gbl().file_tables[db].of(file_kind::sales_invoice).index(inv::number_index);
  if (index && record::ixexac(db, index, key) != 0) error::msg_show(used_flags, number_used);
}

void customer() {
  const auto [task, block] = current_task();
  if (!block) return;
  block->customer_filter = static_cast<int64_t>(get::getnam(name_entry_flags, customer_names));
  if ((gbl().lookup_result.bits() & 0xFFFF) & lookup_wrong_role) {
    error::msg_show(not_customer_flags, not_a_customer);
    keyentry::flush_keys();
    field::fld_put(0, task->cur_prompt, task->cur_line ? task->cur_line : 1, "");
    block->customer_filter = 0;
  }
}

void item() {
  const auto [task, block] = current_task();
  if (!block) return;
  block->item_filter =
      static_cast<int64_t>(get::getinv(item_filter_flags, nullptr, nullptr, nullptr, nullptr, nullptr));
}

void clear() {
  const auto [task, block] = current_task();
  if (!block) return;
  const int db = task->dataset;
  // The title and `di` must be read before `rcclr` empties the screen record, since both are put
  // back from these copies afterwards. `ed` instead gets `date_text`, the date that
  // `ini_G_proc_zr` stored, not what was on the screen.
  std::snprintf(block->title_text, sizeof block->title_text, "%s",
                slot_text(*block, title).substr(0, kept_title).c_str());
  const std::string invoice_date = slot_text(*block, di).substr(0, kept_date);
  record::rcclr(field::screen_data);
  put_slot(*block, title, block->title_text);
  put_slot(*block, ed, block->date_text);
  put_slot(*block, di, invoice_date);
  put_slot(*block, zb, docnumber::next_doc_number(db, "zb", "zb", 0, gbl().station_text.get()));
  block->grand_total = 0;
  block->customer_filter = block->item_filter = 0;
  block->current_row = block->row_count = block->return_prompt = 0;
  block->order_key.fill(0);
  task->cur_prompt = prompt_of(*block, ed);
  task->cur_line = 1;
  set_flag(*task, goto_prompt);
}

void stayfield() {
  PWS* const task = find_pws();
  if (!task) return;
  if (task->exit_code == down_exit) {
    if (task->cur_line <= field::fld_count(0, task->cur_prompt)) ++task->cur_line;
  } else if (task->exit_code == up_exit) {
    if (task->cur_line > 1) --task->cur_line;
  }
  set_flag(*task, goto_prompt);
}

}  // namespace order_processing
