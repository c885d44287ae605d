// The item handler's steps over more than one line: a kit's parts as lines of their own, and the
// serial, lot and location step with the quantity check of a lot or location.
#include <algorithm>
#include <string>
#include <optional>
#include <vector>

#include "common/gbl.h"
#include "get/inventory_fields.h"
#include "get/invmod.h"
#include "invoicing/currency.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/line_set.h"
#include "invoicing/line_steps.h"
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

namespace invoicing {
namespace {

constexpr uint32_t aux_required = 0x400;                      // joined item bits
constexpr uint32_t no_stock_check = 0x10 | (0x40u << 15);     // joined item bits
constexpr size_t print_mark_length = 3;
constexpr std::string_view print_kit_setting = "PRINT KIT LINES";
constexpr std::string_view not_a_kit = "Not a kit";
constexpr std::string_view aux_missing = "Auxiliary record required";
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

}  // namespace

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
  for (part_line& each : *lines) {
    ++at;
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
      error::msg_show(msg_flags::internal, aux_missing);
      block.item_error_prompt = task.cur_prompt;
      block.item_error_line = static_cast<uint16_t>(line);
      return false;
    }
    int64_t item = link_at(block, 0, line), serial = link_at(block, 1, line),
            lot = link_at(block, 2, line), location = link_at(block, 3, line);
    int64_t quantity =
        -sales::quantity_of(slot_text(block, qo, line)).value_or(sales::quantity_one);
    int64_t cost = 0;
    int64_t price = sales::whole_of(slot_text(block, up, line)).value_or(0);
    {
      const flag_scope preview(task, cost_only);
      get::invmod(block.cost_mode, &item, &serial, &lot, &location, &quantity, nullptr, nullptr,
                  &cost, nullptr, &price, 0, 0);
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

void give_back_stock_locks(work_block& block, int db) {
  for (uint16_t k = 0; k < block.stock_lock_count; ++k) record::rcdunlok(db, block.stock_locks[k]);
  block.stock_lock_count = 0;
}

}  // namespace invoicing
