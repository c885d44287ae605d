// The item handler's steps over more than one line: a kit's parts as lines of their own, and the
// serial, lot and location step with the quantity check of a lot or location.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "get/inventory_fields.h"
#include "invoicing/build_options.h"
#include "invoicing/currency.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/line_set.h"
#include "invoicing/line_steps.h"
#include "invoicing/line_tools.h"
#include "invoicing/lines.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/kit_lines.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace invoicing {
namespace {

constexpr uint32_t aux_required = 0x400;                   // joined item bits
constexpr uint32_t no_stock_check = 0x10 | (0x40u << 15);  // joined item bits
constexpr size_t print_mark_length = 3;
constexpr std::string_view print_kit_setting = "PRINT KIT LINES";
constexpr std::string_view not_a_kit = "Not a kit";
constexpr std::string_view aux_missing = "Auxiliary record required";
constexpr size_t description_limit = 599;
constexpr std::string_view short_stock = "Insufficient quantity of Lot/Location";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

int64_t link_at(const work_block& block, int offset, int line) {
  return field::fld_num(0, prompt_of(block, in) + offset, line);
}

// One part read and checked before any line changes.
struct part_line {
  const sales::kit_part* part;
  unique_buf item;
  std::string number;
  int64_t quantity;
};

std::string item_number(buf_block* item) {
  const std::string number = field::fld_text(item, get::item_field::number, 1);
  return std::string(text::text_trim(number));
}

// The kit's parts with their records and quantities; none, after one message naming the part,
// when a part's item cannot be read or its quantity is no number.
std::optional<std::vector<part_line>> read_parts(int db, buf_block* kit,
                                                 const std::vector<sales::kit_part>& parts,
                                                 int64_t kit_quantity) {
  std::vector<part_line> lines;
  int k = 0;
  for (const sales::kit_part& part : parts) {
    ++k;
    const std::string where = text::join("Kit ", item_number(kit), " component ", k);
    // Kept in ten-thousandths, as the item's quantities are.
    const std::optional<int64_t> per_kit = sales::whole_of(part.quantity_text);
    if (!per_kit) {
      error::msg_show(msg_flags::internal,
                      text::join(where, ": \"", part.quantity_text, "\" is not a quantity"));
      return std::nullopt;
    }
    unique_buf item;
    if (part.item != 0) {
      item.reset(record::rcredf(db, part.item, file_of(db, file_kind::inventory)));
      if (!item) {
        error::msg_show(msg_flags::internal, text::join(where, ": its item cannot be read"));
        return std::nullopt;
      }
    }
    const std::optional<int64_t> quantity = sales::part_quantity(*per_kit, kit_quantity);
    if (!quantity) {
      error::msg_show(msg_flags::internal, text::join(where, ": ", out_of_range_message));
      return std::nullopt;
    }
    std::string number = item ? item_number(item.get()) : "";
    lines.push_back({&part, std::move(item), std::move(number), *quantity});
  }
  return lines;
}

// The parts that followed the kit's line before: every line below it coded as a part.
int old_part_count(const work_block& block, int line) {
  int count = 0;
  for (int below = line + 1;; ++below) {
    const std::string code = slot_text(block, kt, below);
    if (code.empty() || kit_code(code) == kit_line) break;
    ++count;
  }
  return count;
}

}  // namespace

// Holds the lock of a lot or location for the task; false, after the holder's message, when
// another station or another screen of this one holds it.
bool hold_stock_lock(work_block& block, int db, int64_t key) {
  const auto held = block.stock_locks.begin() + block.stock_lock_count;
  if (std::find(block.stock_locks.begin(), held, key) != held) return true;
  if (record::TestLock(db, key, record::test_lock::keep | record::test_lock::name_holder)) {
    return false;
  }
  if (block.stock_lock_count < block.stock_locks.size()) {
    block.stock_locks[block.stock_lock_count++] = key;
  } else {
    record::rcdunlok(db, key);  // no room to remember it: checked, but not kept
  }
  return true;
}

void explode_kit(PWS& task, work_block& block, int db, int line, unique_buf kit,
                 bool changed_or_refill) {
  if (!changed_or_refill || !gbl().install_options.has(kit_option)) return;
  const dma kit_link = ml_dma_of(kit.get());
  if (slot_text(block, kt, line).empty()) put_slot(block, kt, "1", line);
  task.cur_line = static_cast<uint16_t>(line);
  fill_line_from_item(task, db, kit.release());
  kit.reset(record::rcredf(db, kit_link, file_of(db, file_kind::inventory)));
  if (!kit) return;

  const std::string price = slot_text(block, up, line);
  block.kit_price_kind = price.empty() ? 2 : sales::whole_of(price).value_or(0) != 0 ? 1 : 0;
  int64_t kit_quantity = sales::quantity_of(slot_text(block, qo, line), 0).value_or(0);
  if (kit_quantity == 0) kit_quantity = sales::quantity_one;

  const std::vector<sales::kit_part> parts = sales::kit_parts(kit.get());
  if (parts.empty()) {
    error::msg_show(msg_flags::notice, not_a_kit);
    return;
  }
  std::optional<std::vector<part_line>> lines = read_parts(db, kit.get(), parts, kit_quantity);
  if (!lines) return;
  const std::vector<uint16_t> prompts = line_prompts(task, block);
  if (!sales::expand_kit(0, prompts, line, old_part_count(block, line),
                         static_cast<int>(lines->size()), last_line(block))) {
    error::msg_show(msg_flags::notice, line_limit_text(block));
    return;
  }
  const std::string print_mark =
      userprefs::user_setting(0, userprefs::installation_scope, print_kit_setting)
          .substr(0, print_mark_length);
  if (lines->front().item) {
    put_slot(block, ds, field::fld_text(kit.get(), get::item_field::description, 1), line);
  }
  const char* const code = block.kit_price_kind == 1 ? "2" : block.kit_price_kind == 2 ? "4" : "3";
  int at = line;
  int occurrence = 0;
  for (part_line& each : *lines) {
    ++at;
    ++occurrence;
    task.cur_line = static_cast<uint16_t>(at);
    if (!print_mark.empty()) put_slot(block, plus_minus, print_mark, at);
    if (!each.part->quantity_text.empty()) {
      const std::string quantity = quantity_prompt_text(each.quantity);
      put_slot(block, qo, quantity, at);
      put_slot(block, qs, quantity, at);
    }
    put_slot(block, in, each.number, at);
    put_slot_link(block, in, each.part->item, at);
    put_slot(block, kt, code, at);
    if (!each.item) {
      put_slot(block, ds, each.part->text, at);
      continue;
    }
    fill_line_from_item(task, db, each.item.release());
    if constexpr (standard_build) {
      // The kit's own text for the component replaces the item's description.
      const std::string text = field::fld_text(kit.get(), sales::kit_field::component_text, occurrence);
      if (!text.empty()) put_slot(block, ds, text, at);
    }
    if (block.kit_price_kind == 1) {
      put_slot(block, up, "", at);
      put_slot(block, am, "", at);
      if (has_prompt(block, up)) field::fld_put(0, prompt_of(block, up) + 1, at, "");
      if (has_prompt(block, am)) field::fld_put(0, prompt_of(block, am) + 1, at, "");
      put_slot(block, ac, "", at);
      put_slot(block, tx, "", at);
      if (has_prompt(block, ac)) {
        field::fld_put_num(0, prompt_of(block, ac), at, 0);
        field::fld_put_num(0, prompt_of(block, ac) + 1, at, 0);
      }
    }
  }
}

bool serial_step(PWS& task, work_block& block, int db, int line, uint32_t joined, bool changed) {
  const auto none_set = [&] {
    return link_at(block, 1, line) == 0 && link_at(block, 2, line) == 0 &&
           link_at(block, 3, line) == 0;
  };
  if ((joined & aux_required) && none_set() && gbl().install_options.has(kit_option)) {
    run_serial_pick(task, db);
    if (none_set()) {
      error::msg_show(build_flags(msg_flags::internal), aux_missing);
      block.item_error_prompt = task.cur_prompt;
      block.item_error_line = static_cast<uint16_t>(line);
      return false;
    }
    int64_t cost = preview_unit_cost(task, block, line);
    if constexpr (standard_build) {
      // The standard build names the serial, lot and location in the description as well.
      const std::string names =
          aux_names(db, {link_at(block, 1, line), link_at(block, 2, line), link_at(block, 3, line)},
                    description_limit);
      if (!names.empty()) {
        put_slot(block, ds, (slot_text(block, ds, line) + names).substr(0, description_limit),
                 line);
      }
    }
    if (kit_code(slot_text(block, kt, line)) == kit_line && cost != 0) {
      error::msg_note(kit_cost_notice, 0, 0);
      cost = 0;
    }
    put_slot(block, uc, std::to_string(cost), line);
    check_credit_limit(db, 2);
    return true;
  }
  const int64_t lot = link_at(block, 2, line), location = link_at(block, 3, line);
  if (!changed || (lot == 0 && location == 0)) return true;
  const int64_t key = lot ? lot : location;
  // Another clerk's open invoice holds it: the check is passed over rather than waited for.
  if (!hold_stock_lock(block, db, key)) return true;
  if (joined & no_stock_check) return true;
  const unique_buf record(record::rcredf(db, key, file_of(db, file_kind::inventory_aux)));
  if (!record) return true;
  const int64_t on_hand = field::fld_num(record.get(), get::aux_field::quantity, 4);
  const int64_t wanted =
      sales::quantity_of(slot_text(block, qs, line)).value_or(sales::quantity_one);
  if (on_hand >= wanted) return true;
  error::msg_show(msg_flags::refusal, short_stock);
  keyentry::flush_keys();
  return false;
}

namespace {

constexpr std::string_view box_category = "BOX";
constexpr std::string_view box_code = "6";
constexpr size_t box_heading_limit = 599;

bool is_box_line(const work_block& block, int line) { return slot_text(block, kt, line) == box_code; }

// Numbers the box groups from the top: each box line's description heads its group, and the box
// group column of the box and of the item lines under it takes the box's number.
void number_box_groups(const work_block& block, int db) {
  const int lines = field::fld_count(0, prompt_of(block, in));
  int box = 0;
  for (int line = 1; line <= lines; ++line) {
    if (!is_box_line(block, line)) continue;
    const unique_buf item = line_item(block, db, line);
    if (!item) continue;
    ++box;
    std::string heading =
        text::join("{{c=_ired}}----------BOX ", box, "----------{{c=}} ",
                   field::fld_text(item.get(), get::item_field::description, 1));
    if (heading.size() > box_heading_limit) heading.resize(box_heading_limit);
    put_slot(block, ds, heading, line);
    const std::string number = std::to_string(box);
    field::fld_store(0, zb_screen::box_group, line, number);
    for (int below = line + 1; below <= lines; ++below) {
      if (slot_text(block, in, below).empty() || is_box_line(block, below)) break;
      field::fld_store(0, zb_screen::box_group, below, number);
    }
  }
}

// The box price column takes the line's unit price.
void spread_box_price(const work_block& block, int line) {
  field::fld_store(0, zb_screen::box_price, line, slot_text(block, up, line));
}

}  // namespace

bool box_entry(PWS& task, work_block& block, int db, int line, buf_block* item,
               const line_before& before) {
  if (block.box_filling || block.pos_mode) return false;
  const std::string category =
      field::fld_text(item, sales::price_field::category, 1);
  if (text::text_trim(category) != box_category) return false;

  // What the line held moves to a line of its own below it, the item as it was before the look-up.
  const bool held_something = before.links[0] != 0 || !before.item_text.empty();
  if (!is_box_line(block, line) && held_something) {
    if (!open_line_below(task, block, line)) {
      put_slot(block, in, before.item_text, line);
      for (int k = 0; k < 4; ++k) field::fld_put_num(0, prompt_of(block, in) + k, line, before.links[k]);
      return true;
    }
    copy_line(task, block, line, line + 1);
    put_slot(block, in, before.item_text, line + 1);
    for (int k = 0; k < 4; ++k) {
      field::fld_put_num(0, prompt_of(block, in) + k, line + 1, before.links[k]);
    }
    const uint16_t first = prompt_of(block, in);
    for (const uint16_t prompt : line_prompts(task, block)) {
      if (prompt >= first && prompt <= first + 3) continue;
      field::fld_put(0, prompt, line, "");
      field::fld_put_num(0, prompt, line, 0);
    }
    gbl().session_flags.assign(lines_changed, true);
  }
  put_slot(block, kt, box_code, line);
  task.exit_code = 0;
  put_slot(block, qo, "1", line);
  put_slot(block, qs, "1", line);
  // The first price row in ten-thousandths: the amount in hundredths, the unit price in its own
  // decimals.
  std::string price = field::fld_text(item, sales::price_field::prices, 1);
  const std::string cut = price.size() > 2 ? price.substr(0, price.size() - 2) : "0";
  put_slot(block, up, block.up_decimals == 2 ? cut : price, line);
  put_slot(block, am, cut, line);
  spread_box_price(block, line);

  block.box_filling = 1;
  task.cur_line = static_cast<uint16_t>(line);
  task.cur_prompt = prompt_of(block, in);
  const std::string typed = slot_text(block, in, line);
  std::snprintf(task.input_text, sizeof task.input_text, "%s", typed.c_str());
  inventory();
  block.box_filling = 0;
  task.cur_line = static_cast<uint16_t>(line);
  task.cur_prompt = prompt_of(block, qo);
  block.in_quantity = 0;
  quantity();
  put_slot(block, kt, box_code, line);

  number_box_groups(block, db);
  int last = 0;
  for (int each = 1; !slot_text(block, in, each).empty(); ++each) {
    task.cur_line = static_cast<uint16_t>(each);
    spread_box_price(block, each);
    last = each;
  }
  check_credit_limit(db, 0);
  task.cur_line = static_cast<uint16_t>(last + 1);
  task.cur_prompt = prompt_of(block, in);
  set_flag(task, goto_prompt);
  gbl().session_flags.assign(lines_changed, true);
  return true;
}

void give_back_stock_locks(work_block& block, int db) {
  for (uint16_t k = 0; k < block.stock_lock_count; ++k) record::rcdunlok(db, block.stock_locks[k]);
  block.stock_lock_count = 0;
}

}  // namespace invoicing
