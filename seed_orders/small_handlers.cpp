/*
 * Most handlers here fetch the task and its work block through context() and return at once when
 * there is no block. They read what was typed from the task's input text or from slots of the
 * block, and write the result back to a prompt or slot. Name records are reached by link through
 * name_of, which the freight terms and the purchase order share. SetQuote touches no block: it
 * leaves a request in the process-wide state, which the start of the screen takes later.
 */
#include "seed_orders/small_handlers.h"

#include <algorithm>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_descriptor.h"
#include "common/index_key.h"
#include "common/purchasing_records.h"
#include "get/name_lookup.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/scale.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/void_stamp.h"
#include "screen/prompt/prompt_api.h"
#include "seed_orders/handlers.h"
#include "seed_orders/link_lists.h"
#include "seed_orders/work_block.h"

namespace seed_orders {
namespace {

constexpr size_t name_limit = 99;
constexpr size_t po_key_limit = 99;
constexpr size_t unit_limit = 9;
constexpr size_t weight_limit = 9;
constexpr size_t weight_input_limit = 10;
constexpr int weight_places = 4;
constexpr uint32_t repaint_value = screen::prompt_flag::with_labels_only;
constexpr uint32_t show_stamp = 0x1000000;
constexpr uint16_t mirrored_major = 6, mirrored_minor = 1;

// The name of a name record (its whole text 2, at most 99 characters); nothing when it does not
// read.
std::optional<std::string> name_of(int db, dma name) {
  // A zero link counts as no name, so the caller's value_or supplies the fallback, such as
  // "Shipper".
  if (!name) return std::nullopt;
  const unique_buf record(record::rcred(db, name));
  if (!record) return std::nullopt;
  return field::fld_text(record.get(), get::name_field::name, 1).substr(0, name_limit);
}

}  // namespace

void FreightPaidBy() {
  const auto [task, block] = context();
  if (!block) return;
  const int db = task->dataset;
  const std::string typed(task->input_text);
  std::string terms;
  if (typed == "{S}") {
    terms = name_of(db, slot_link(*block, na)).value_or("Shipper");
  } else if (typed == "{C}") {
    terms = name_of(db, slot_link(*block, st)).value_or("Consignee");
  } else if (typed == "{P}") {
    terms = "PP & Add";
  } else {
    terms = typed;
  }
  // Braces are stripped from all four sources, so an unknown code such as "{X}" is stored as "X",
  // and a name loses any braces of its own.
  std::erase_if(terms, [](char c) { return c == '{' || c == '}'; });
  put_slot(*block, ft, terms, 0);
  show_slot(*task, *block, ft, repaint_value);
}

void say_void() {
  const auto [task, block] = context();
  if (!block || !block->loaded_order || !block->void_shown) return;
  const uint16_t stamp = prompt_of(*block, bv);
  const GBL& global = gbl();
  if (global.host_version_major >= mirrored_major &&
      global.host_version_minor >= mirrored_minor) {
    if (has_flag(*task, stamp_wanted)) {
      // The drawing flag stands just for the length of this one paint; both flags are cleared
      // afterwards, even when there was no prompt or window to draw on.
      set_flag(*task, stamp_drawing);
      if (stamp && task->window_dc != dc_handle::none) screen::prompt(show_stamp, stamp);
      clear_flag(*task, stamp_drawing);
      clear_flag(*task, stamp_wanted);
    }
  } else if (stamp) {
    sales::draw_stamp_in_memory(*task, stamp);
  }
  // Marked as stamped on each path that gets here, with or without a stamp prompt; new_order sets
  // it back to 0.
  block->void_stamped = 1;
}

void po() {
  const auto [task, block] = context();
  if (!block || !task->cur_prompt) return;
  const int db = task->dataset;
  const int line = task->cur_line;
  const std::string typed = std::string(task->input_text).substr(0, po_key_limit);
  namespace po_rec = purchasing_records::purchase_order;
  const index_handle index = gbl().file_tables[db].of(file_kind::purchase_order).index(
      po_rec::number_index);
  dma found = 0;
  if (index && !typed.empty()) {
    index_key key{};
    text::put_key_text(key.data(), descriptor_of(index).key_segments()[0], typed);
    found = record::ixexac(db, index, key);
  }
  // The link is written before the test, so a number that is empty or not found clears an earlier
  // link to 0 and leaves the typed text alone.
  field::fld_put_num(0, task->cur_prompt, line, found);
  if (!found) return;
  const unique_buf order(record::rcred(db, found));
  if (!order) return;
  const std::string vendor =
      name_of(db, field::fld_num(order.get(), po_rec::name_link, 1)).value_or("");
  field::fld_put(0, task->cur_prompt, line,
                 (field::fld_text(order.get(), po_rec::number, 1) + ", " + vendor)
                     .substr(0, name_limit));
}

void EnterEndUser() {
  const auto [task, block] = context();
  if (!block) return;
  const int line = task->cur_line;
  if (line <= 1) return;
  const dma above = slot_link(*block, eu, line - 1);
  if (!slot_link(*block, eu, 1) || slot_link(*block, eu, line) || !above) return;
  const unique_buf name(record::rcred(task->dataset, above));
  if (!name) return;
  did_it_change();
  put_slot_link(*block, eu, above, line);
  put_slot(*block, eu, field::fld_text(name.get(), get::name_field::id, 1), line);
}

void GetWeight() {
  const auto [task, block] = context();
  if (!block || task->last_key != scale_key) return;
  std::string weight, unit;
  if (!acctutil::read_scale(&weight, &unit)) {
    set_flag(*task, goto_prompt);
    return;
  }
  const int line = task->cur_line;
  // The weight is held in ten-thousandths: "12.5" becomes 125,000.
  int64_t value = text::text_scale(weight, weight_places);
  const std::string from = unit.empty() ? "L" : unit.substr(0, unit_limit);
  const std::string line_unit = slot_text(*block, um, line).substr(0, unit_limit);
  // The line's own unit wins; a line without one takes the scale's unit, which is then stored on
  // the line below.
  const std::string to = line_unit.empty() ? unit : line_unit;
  // The second link of the item prompt is preferred for the conversion, and the first serves when
  // that is 0.
  dma link = slot_link(*block, in, line, 1);
  if (!link) link = slot_link(*block, in, line);
  value = convert_quantity(task->dataset, value, from, to, link);
  const std::string written = quantity_text(value).substr(0, weight_limit);
  text::copy_text(task->input_text, weight_input_limit + 1, written);
  if (task->cur_prompt) field::fld_put(0, task->cur_prompt, line, written);
  if (line_unit.empty()) put_slot(*block, um, to, line);
  set_flag(*task, data_changed);
  set_flag(*task, weight_taken);
  set_flag(*task, goto_prompt);
}

int SetQuote() {
  // The value stays until ini exchanges it for 0, so one request serves one start of the screen.
  gbl().quote_mode_request.store(1);
  return 1;
}

void QuikAdd() { find_pws(); }

}  // namespace seed_orders
