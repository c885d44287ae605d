// `inventory`: the item of a line (IN). A fresh choice fills the line from the item: the
// description with the serial, lot or location number, the unit price from the item's cost, the
// accounts; then the cursor goes where the clerk has something left to type.
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "purchasing/lines.h"
#include "purchasing/purchasing.h"
#include "record/records.h"
#include "sales/money.h"
#include "screen/prompt/prompt_api.h"

namespace purchasing {
namespace {

namespace recs = purchasing_records;

constexpr uint32_t lookup_flags = 0x8002800;
constexpr uint64_t fill_line = 0x2000;  // of `lookup_result`: a fresh choice fills the line
constexpr uint64_t lookup_word = 0xFFFF;
constexpr uint32_t typed_again = 0x1;  // of `flag_word_2`
// The price flags move above the low 15 bits of the item's own flags, so one word can be tested
// for both: 0x8 in the price flags becomes 0x8 << 15 = 0x40000, which is `describe_always`.
constexpr int price_flags_shift = 15;
constexpr uint32_t aux_required = 0x400;       // the item needs serial, lot or location numbers
constexpr uint32_t keep_price = 0x2000;        // with a price the cursor goes to the price
constexpr uint32_t describe_always = 0x40000;  // the cursor goes to the description
constexpr uint32_t serial_entry = 0x40000;     // of `install_options`
constexpr size_t suffix_limit = 59;
constexpr int aux_centre_field = 3;
constexpr int cost_occurrence = 3, sales_occurrence = 5;
constexpr uint16_t exit_down = 2, exit_next = 4, exit_leaving = 14;

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// Prompt, line and `goto_prompt` are set together. On a screen without the prompt nothing is set,
// so a caller need not test for it first.
void move_to(PWS& task, const work_block& block, slot s, int line) {
  if (!has_prompt(block, s)) return;
  task.cur_prompt = prompt_of(block, s);
  task.cur_line = static_cast<uint16_t>(line);
  set_flag(task, goto_prompt);
}

account_value item_account(buf_block* item, int first) {
  account_value value{};
  value.main = field::fld_num(item, recs::inventory::accounts, first);
  value.levels[0] = field::fld_num(item, recs::inventory::accounts, first + 1);
  return value;
}

// The line's account from the item: its stock account, a lot's or a location's centre as the
// first level with the rest from the default inventory account, and a job screen's job.
void fill_account(PWS& task, const work_block& block, int line, buf_block* item, dma centre) {
  account_value value = item_account(item, 1);
  const account_value& fallback = block.inventory_account.value;
  // A centre replaces the item's own first level and takes the deeper levels from the default
  // inventory account; the item's main account stays unless it is 0.
  if (centre) {
    value.levels[0] = centre;
    for (size_t level = 1; level < account_levels; ++level)
      value.levels[level] = fallback.levels[level];
    if (!value.main) value.main = fallback.main;
  }
  // Still without a main account, the value is replaced by the default as a whole. The job is
  // looked up after this, so a job that comes with the default account wins over the caller's.
  if (!value.main) value = fallback;
  if (!value.job) value.job = job_of_caller(task);
  char text[account_text_size * 2];
  get::dspaccount(&value, text, sizeof text);
  put_line_account(block, ac, line, value, text);
}

// Cost times factor, the factor in ten-thousandths: a cost of 50000 with a factor of 12000 gives
// 50000 x 12000 / 10000 = 60000. A factor of 0 counts as none, and when the product can't be
// formed the plain cost is returned.
int64_t unit_cost(buf_block* item) {
  const int64_t cost =
      field::fld_num(item, recs::inventory::cost.field, recs::inventory::cost.width);
  const int64_t factor =
      field::fld_num(item, recs::inventory::cost_factor.field, recs::inventory::cost_factor.width);
  int64_t result = cost;
  if (factor != 0 && !basecore::int64_muldiv(cost, factor, one, result)) result = cost;
  return result;
}

}  // namespace

// Runs the lookup for the current line and hands its links and status to `take_item`, which does
// the filling. The error prompt is cleared first, so that an earlier failure does not outlast a
// good choice.
void inventory() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const int line = task.cur_line ? task.cur_line : 1;
  block.inventory_error_prompt = 0;
  // A marker of 0 stands for none, hence the first test: a last key of 0 would otherwise match it.
  // The lookup below still runs after the move.
  if (block.scan_marker && task.last_key == static_cast<uint8_t>(block.scan_marker)) {
    move_to(task, block, in, line);
  }
  // The quantity goes to the lookup negated: 5 received is 50000 and is passed as -50000. An
  // empty, unreadable, zero or negative quantity is passed as -10000, minus one.
  const int64_t received = sales::quantity_of(text_at(block, qr, line), 0).value_or(0);
  const int64_t asked = received > 0 ? -received : -one;
  item_choice choice{};
  get::getinv(lookup_flags, &choice.item, &choice.serial, &choice.lot, &choice.location, &asked);
  choice.status = gbl().lookup_result.bits() & lookup_word;
  take_item(task, block, choice);
}

void take_item(PWS& task, work_block& block, const item_choice& choice) {
  const int db = task.dataset;
  const int line = task.cur_line ? task.cur_line : 1;
  const dma item_link = choice.item, serial = choice.serial, lot = choice.lot,
            location = choice.location;
  const uint64_t status = choice.status;
  const bool fill = (status & fill_line) != 0;
  // The four links are stored before the tests below, so a choice without an item also overwrites
  // the old ones, with 0. The order item, serial, lot, location is the one `fill_entries` uses
  // when it loads a stored invoice.
  if (has_prompt(block, in)) {
    const int first = prompt_of(block, in);
    field::fld_put_num(0, first, line, item_link);
    field::fld_put_num(0, first + 1, line, serial);
    field::fld_put_num(0, first + 2, line, lot);
    field::fld_put_num(0, first + 3, line, location);
  }
  // Passing through the prompt without typing or changing anything ends here, so texts the clerk
  // has edited on the line are not filled again.
  const bool typed = !text::text_trim(task.input_text).empty();
  if (!typed && !has_flag(task, data_changed) && !task.flag_word_2.has(typed_again)) return;
  if (!item_link && text::text_trim(text_at(block, in, line)).empty()) return;
  // Text that leads to no item: the task is sent back to a prompt, and the prompt and line are
  // noted as the place of the error. An empty text without an item has already returned above.
  if ((status & lookup_failed) || !item_link) {
    set_flag(task, goto_prompt);
    block.inventory_error_prompt = task.cur_prompt;
    block.inventory_error_line = static_cast<uint16_t>(line);
    return;
  }

  const unique_buf item(record::rcredf(db, item_link, file_of(db, file_kind::inventory)));
  if (!item) {
    set_flag(task, goto_prompt);
    block.inventory_error_prompt = task.cur_prompt;
    block.inventory_error_line = static_cast<uint16_t>(line);
    return;
  }
  // The flags stay 0 unless the choice is fresh, so without one neither the serial entry nor the
  // item's cursor rules below apply.
  uint32_t flags = 0;
  if (fill) {
    flags = static_cast<uint32_t>(
        field::fld_num(item.get(), recs::inventory::flags.field, recs::inventory::flags.width));
    flags |= static_cast<uint32_t>(field::fld_num(item.get(), recs::inventory::price_flags.field,
                                                  recs::inventory::price_flags.width))
             << price_flags_shift;
  }
  std::string suffix;
  dma centre = 0;
  // The first link that is not 0 decides, a serial before a lot before a location; the loop ends
  // there even when that record can't be read, which leaves suffix and centre empty.
  for (const dma aux : {serial, lot, location}) {
    if (!aux) continue;
    const unique_buf read(record::rcredf(db, aux, file_of(db, file_kind::inventory_aux)));
    if (read) {
      suffix = ", " + field::fld_text(read.get(), recs::inventory_aux::number, 1);
      if (suffix.size() > suffix_limit) suffix.resize(suffix_limit);
      centre = field::fld_num(read.get(), aux_centre_field, 1);
    }
    break;
  }

  // Without a fresh choice the line is touched just when its price is empty, and then the
  // description, price and account are each filled only where they are blank.
  if (fill || text_at(block, up, line).empty()) {
    if (fill || text_at(block, ds, line).empty()) {
      put_text(block, ds, field::fld_text(item.get(), recs::inventory::description, 1) + suffix,
               line);
    }
    if (fill || text_at(block, up, line).empty()) {
      put_text(block, up, whole_text(unit_cost(item.get())), line);
      quantity_of_line(task, block);
    }
    if (fill || text::text_trim(text_at(block, ac, line)).empty()) {
      fill_account(task, block, line, item.get(), centre);
    }
    if (const dma cost = field::fld_num(item.get(), recs::inventory::accounts, cost_occurrence))
      put_link(block, pcs, cost, line);
    if (const dma sales_link =
            field::fld_num(item.get(), recs::inventory::accounts, sales_occurrence))
      put_link(block, psa, sales_link, line);
  }

  if (gbl().install_options.has(serial_entry) && (flags & aux_required) && !serial && !lot &&
      !location) {
    screen::prompt(screen::prompt_flag::whole, 0);
    // `cur_line` is set after the prompt call, so that the serial entry starts on this item's line
    // whatever the prompting left there.
    task.cur_line = static_cast<uint16_t>(line);
    serial_entry_for_line(task, block);
    return;
  }

  if (task.exit_code == exit_down || task.exit_code == exit_next || task.exit_code == exit_leaving)
    return;
  // A price that is empty or no number counts as 0 and sends the cursor to the price.
  const int64_t price = sales::whole_of(text::text_trim(text_at(block, up, line))).value_or(0);
  if (price != 0 && !(flags & keep_price)) {
    if (text::text_trim(text_at(block, ds, line)).empty() || (flags & describe_always)) {
      move_to(task, block, ds, line);
    } else if (account_links(block, ac, line).main) {
      move_to(task, block, qo, line + 1);
    } else {
      move_to(task, block, ac, line);
    }
  } else {
    move_to(task, block, up, line);
  }
}

}  // namespace purchasing
