// The quantity handler's steps over more than one line: the kit code of a component, the split of
// a line whose ordered quantity is lowered, the gift certificate's balance and the category
// spread.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "get/inventory_fields.h"
#include "invoicing/build_options.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/line_tools.h"
#include "invoicing/line_set.h"
#include "invoicing/line_steps.h"
#include "invoicing/lines.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace invoicing {
namespace {

// Carries the quantity handler's work past the single line, reading and writing the invoice's
// prompts through slot_text and put_slot. The split and the category spread open lines below the
// current one, fill them and have them priced again; they move task.cur_line for that, because
// recalc_line and the handlers work on the line it names, and set it back at the end. The kit,
// gift certificate and spread steps leave a line alone when it does not qualify. The spread also
// writes the category's remaining stock to its inventory record.
constexpr int category_index = 5;           // of the inventory file: by category
constexpr size_t category_key_length = 20;  // the category's part of its keys
constexpr int stock_field = get::item_field::quantity;

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

// Makes item number and category comparable without regard to case or outer blanks; the result
// also serves as the index key.
std::string trimmed_upper(std::string_view text) { return text::text_upper(text::text_trim(text)); }

// "25", "12.5", "1,250.75": a balance in ten-thousandths with its thousands marked and no
// trailing zeros.
std::string balance_text(int64_t balance) {
  // The magnitude is taken in unsigned arithmetic, because negating the lowest int64_t would
  // overflow.
  const bool negative = balance < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(balance) : balance;
  const std::string digits = std::to_string(magnitude / 10000);
  std::string whole;
  for (size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in wherever a multiple of three digits is still to come, but not before the
    // first: "1250" becomes "1,250".
    if (at > 0 && (digits.size() - at) % 3 == 0) whole += ',';
    whole += digits[at];
  }
  // Adding 10000 and cutting the leading 1 keeps the zeros after the point: 500 gives "10500",
  // then "0500", then "05" once the trailing zeros are gone.
  std::string fraction = std::to_string(10000 + magnitude % 10000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return text::join(negative ? "-" : "", whole, fraction.empty() ? "" : ".", fraction);
}

// Adds up the rows of the item's stock field; a row that does not read as a number counts as zero.
int64_t stock_of(buf_block* item) {
  int64_t total = 0;
  for (int row = 1; row <= field::fld_count(item, stock_field); ++row) {
    total += sales::whole_of(field::fld_text(item, stock_field, row)).value_or(0);
  }
  return total;
}

// The ordered quantity (ten-thousandths) of the invoice's lines but `except` whose item passes
// `counts`.
template <typename Test>
int64_t ordered_elsewhere(const work_block& block, int except, Test counts) {
  // Buffer 0 with a prompt number reads the screen's prompts, so lines typed but not yet stored
  // are counted too. `counts` is not called for a line without an item, and a quantity that does
  // not read adds nothing.
  int64_t total = 0;
  const int lines = field::fld_count_num(0, prompt_of(block, in));
  for (int line = 1; line <= lines; ++line) {
    if (line == except) continue;
    const dma item = field::fld_num(0, prompt_of(block, in), line);
    if (item == 0 || !counts(item)) continue;
    total += sales::quantity_of(slot_text(block, qo, line), 0).value_or(0);
  }
  return total;
}

// The items of a category on the inventory file's category index, the category item left out.
std::vector<dma> category_members(int db, std::string_view category, dma category_item) {
  std::vector<dma> members;
  const index_handle index = gbl().file_tables[db].of(file_kind::inventory).index(category_index);
  if (!index) return members;
  // The zero fill pads a short category to the full key part; a longer one is cut to 20 bytes.
  index_key key{};
  std::memcpy(key.data(), category.data(), std::min(category.size(), category_key_length));
  // ixstep moves `key` along with each entry found, so the starting value is kept to tell where
  // the category ends.
  const index_key start = key;
  for (dma found = record::ixstep(db, index, key, 0); found != 0;
       found = record::ixstep(db, index, key, 1)) {
    // Entries of one category lie together in the index, so the first one with another category
    // part ends the walk.
    if (std::memcmp(key.data(), start.data(), category_key_length) != 0) break;
    if (found != category_item) members.push_back(found);
  }
  return members;
}

}  // namespace

// Reads the inventory record linked to the line. The caller owns the buffer; null means no item
// prompt, no item on the line or a record that was not read.
unique_buf line_item(const work_block& block, int db, int line) {
  if (!has_prompt(block, in)) return nullptr;
  const dma item = field::fld_num(0, prompt_of(block, in), line);
  if (item == 0) return nullptr;
  return unique_buf(record::rcredf(db, item, file_of(db, file_kind::inventory)));
}

// Gives a line set among a kit's components the code it needs, then fills it from its item. A line
// that is no component itself takes the code of the line below if that one is a component. The
// search upwards passes over whatever is not a kit line, so the nearest kit line above counts,
// however far away. With none above, the component code is replaced by "1".
void adjust_kit_code(PWS& task, work_block& block, int db, int line) {
  int code = kit_code(slot_text(block, kt, line));
  if (code <= kit_line && line > 1 && kit_code(slot_text(block, kt, line + 1)) > kit_line) {
    put_slot(block, kt, slot_text(block, kt, line + 1), line);
    code = kit_code(slot_text(block, kt, line));
  }
  if (code <= kit_line) return;
  for (int above = line - 1; above >= 1; --above) {
    if (kit_code(slot_text(block, kt, above)) != kit_line) continue;
    task.cur_line = static_cast<uint16_t>(line);
    fill_line_from_item(task, db, nullptr);
    return;
  }
  put_slot(block, kt, "1", line);
}

// Moves the quantity taken off a line to a new line below it. False comes back only when no line
// could be opened, and the old quantity is then on the prompt again; true also covers the cases
// with nothing to split: option off, no earlier text, an unreadable quantity or one not lowered.
bool split_line(PWS& task, work_block& block, int db, int line) {
  if (!gbl().install_options2.has(split_option)) return true;
  const std::string before(task.old_input);
  if (before.empty()) return true;
  const std::optional<int64_t> typed = sales::quantity_of(slot_text(block, qo, line), 0);
  const std::optional<int64_t> old = sales::quantity_of(before, 0);
  if (!typed || !old || *typed >= *old) return true;
  if (!open_line_below(task, block, line)) {
    put_slot(block, qo, before, line);
    return false;
  }
  // The copy comes first, since the quantities written next must replace the copied ones. Lowering
  // 10 to 6 leaves 6 above and 100000 - 60000 = 40000 ten-thousandths, thus 4, below.
  copy_line(task, block, line, line + 1);
  const std::string rest = quantity_prompt_text(*old - *typed);
  put_slot(block, qo, rest, line + 1);
  put_slot(block, qs, rest, line + 1);
  // The copied amount must go before recalc_line runs: with an amount present it would work out a
  // new unit price from it instead of an amount from the price.
  put_slot(block, am, "", line + 1);
  task.cur_line = static_cast<uint16_t>(line + 1);
  recalc_line(task, db);
  task.cur_line = static_cast<uint16_t>(line);
  return true;
}

// Holds a certificate line to a quantity of one and a redemption, which is a negative amount, to
// the balance on its lot record. `amount_slot` names the prompt the amount was typed in, and the
// unit of that prompt decides how the balance is scaled.
void gift_certificate(PWS&, work_block& block, int db, int line, slot amount_slot) {
  const unique_buf item = line_item(block, db, line);
  if (!item) return;
  const auto price_flags =
      static_cast<uint32_t>(field::fld_num(item.get(), sales::price_field::price_flags, 4));
  if (!(price_flags & 0xFFFF & sales::price_bit::gift_certificate)) return;
  put_slot(block, qo, "1", line);
  put_slot(block, qs, "1", line);
  const int64_t amount = sales::whole_of(slot_text(block, amount_slot, line)).value_or(0);
  if (amount >= 0) return;
  const dma lot = field::fld_num(0, prompt_of(block, in) + 2, line);
  if (lot == 0) return;
  const unique_buf record(record::rcredf(db, lot, file_of(db, file_kind::inventory_aux)));
  if (!record) return;
  const int64_t balance = field::fld_num(record.get(), get::aux_field::quantity, 4);
  // The balance is kept in ten-thousandths; the amount and a two-decimal price in hundredths. The
  // cut rounds down, so that no redemption takes more than the certificate holds.
  const bool hundredths = amount_slot == am || block.up_decimals == 2;
  // A balance of 253475 (25.3475) gives a limit of 2534, so a redemption of -3000 is cut to -2534,
  // while the message still names the full 25.3475.
  const int64_t limit = hundredths ? balance / 100 : balance;
  if (limit >= -amount) return;
  put_slot(block, amount_slot, std::to_string(-limit), line);
  error::msg_show(build_flags(msg_flags::internal),
                  text::join("Gift Certificate has only $", balance_text(balance), " remaining"));
}

// Runs only for an item whose number equals its own category, the item that stands for the whole
// category. Its ordered quantity is shared among the members in proportion to the stock that the
// invoice's other lines leave them.
void spread_category(PWS& task, work_block& block, int db, int line) {
  const unique_buf item = line_item(block, db, line);
  if (!item) return;
  const std::string number = trimmed_upper(field::fld_text(item.get(), get::item_field::number, 1));
  const std::string category =
      trimmed_upper(field::fld_text(item.get(), sales::price_field::category, 1));
  if (number.empty() || number != category) return;
  const dma category_link = field::fld_num(0, prompt_of(block, in), line);
  // Only whole units are spread; the division drops a fraction.
  const int64_t ordered =
      sales::quantity_of(slot_text(block, qo, line), 0).value_or(0) / sales::quantity_one;

  // The shares below point into this list, so it must not grow or move once they are built.
  struct member {
    dma item;
    std::string number;
    int64_t stock;
  };
  std::vector<member> members;
  for (const dma link : category_members(db, category, category_link)) {
    const unique_buf record(record::rcredf(db, link, file_of(db, file_kind::inventory)));
    if (!record) continue;
    const std::string member_number = field::fld_text(record.get(), get::item_field::number, 1);
    members.push_back({link, std::string(text::text_trim(member_number)), stock_of(record.get())});
  }
  const auto in_category = [&](dma link) {
    return std::ranges::any_of(members, [&](const member& m) { return m.item == link; });
  };
  int64_t total = 0;
  for (const member& m : members) total += m.stock;
  total -= ordered_elsewhere(block, line, in_category);

  // The category item keeps the total, written under its lock.
  if (unique_buf locked(record::rcredl(db, category_link)); locked) {
    // The rows are deleted from the last one up, so the whole total stands in a single row and
    // stock_of would not add old rows to it.
    while (field::fld_count(locked.get(), stock_field) > 1) {
      field::fld_del(locked.get(), stock_field, field::fld_count(locked.get(), stock_field));
    }
    field::fld_put(locked.get(), stock_field, 1, std::to_string(total));
    // release() hands the buffer over to rcwrtd; unique_buf must not free it as well.
    record::rcwrtd(db, locked.release());
  }
  // A positive total is also what the division by it below relies on.
  if (total <= 0 || ordered <= 0) return;

  struct share {
    const member* item;
    int64_t quantity;
  };
  std::vector<share> shares;
  int64_t spread = 0;
  for (const member& m : members) {
    const int64_t available =
        m.stock - ordered_elsewhere(block, line, [&](dma link) { return link == m.item; });
    // `part` becomes the member's fraction of the total in ten-thousandths. With stocks of 300000
    // and 100000 and 8 ordered, the first has 3000000000 / 400000 = 7500 and a portion of 8 * 7500
    // / 10000 = 6; the second gets 2.
    int64_t part = available * sales::quantity_one;
    basecore::int64_div(part, total);
    int64_t portion = 0;
    if (!basecore::int64_muldiv(part, ordered, sales::quantity_one, portion) || portion <= 0) {
      continue;
    }
    shares.push_back({&m, portion});
    spread += portion;
    if (spread > ordered) break;
  }
  if (shares.empty()) return;
  // Rounding can leave the portions short of or above the order, and the last share takes the
  // difference: 10 over three equal members gives 3, 3 and 3, and the last becomes 4.
  if (spread != ordered) {
    share& last = shares.back();
    last.quantity += ordered - spread;
    if (last.quantity <= 0) {
      auto largest = std::ranges::max_element(shares, {}, &share::quantity);
      largest->quantity += last.quantity - 1;
      shares.pop_back();
    }
  }
  // The first share takes the category's line; each further one a new line below it, so that no
  // line that followed is overwritten.
  const std::string price = slot_text(block, up, line);
  std::vector<int> written;
  for (size_t i = 0; i < shares.size(); ++i) {
    const int at = line + static_cast<int>(i);
    if (i > 0 && !open_line_below(task, block, at - 1)) break;
    const std::string text = std::to_string(shares[i].quantity);
    put_slot(block, qo, text, at);
    put_slot(block, qs, text, at);
    put_slot(block, in, shares[i].item->number, at);
    put_slot(block, up, price, at);
    put_slot(block, am, "", at);
    written.push_back(at);
  }
  // The earlier state is kept and put back after the loop, so that a spread already under way
  // stays marked.
  const bool spreading_before = task.flag_word_2.has(category_spread);
  task.flag_word_2.assign(category_spread, true);
  for (const int at : written) {
    task.cur_line = static_cast<uint16_t>(at);
    const std::string typed = slot_text(block, in, at);
    // The item number goes in as if typed at the item prompt, cut to the size of input_text.
    std::snprintf(task.input_text, sizeof task.input_text, "%s", typed.c_str());
    task.cur_prompt = prompt_of(block, in);
    inventory();
    // The category line's price is set again, so that quantity() works with it whatever
    // inventory() left there.
    put_slot(block, up, price, at);
    task.cur_prompt = prompt_of(block, qo);
    // in_quantity is 0 only while the nested quantity() runs and is 1 again afterwards.
    block.in_quantity = 0;
    const bool run_before = gbl().session_flags.has(spread_quantity_run);
    gbl().session_flags.assign(spread_quantity_run, true);
    quantity();
    gbl().session_flags.assign(spread_quantity_run, run_before);
    block.in_quantity = 1;
  }
  task.flag_word_2.assign(category_spread, spreading_before);
  task.cur_line = static_cast<uint16_t>(line);
  task.cur_prompt = prompt_of(block, in);
  gbl().session_flags.assign(lines_changed, true);
}

// The pick of serial, lot and location records for the current line: the several-row pick list
// of zb_serial, unless a test has put its own in place.
namespace {
// A static inside the function is built on first use, so the pick can be set at whatever point of
// startup.
serial_pick& pick_slot() {
  static serial_pick pick;
  return pick;
}
}  // namespace

// Setting an empty pick brings zb_serial back.
void set_serial_pick(serial_pick pick) { pick_slot() = std::move(pick); }
void run_serial_pick(PWS& task, int db) {
  if (pick_slot()) {
    pick_slot()(task, db);
  } else {
    zb_serial();
  }
}

}  // namespace invoicing
