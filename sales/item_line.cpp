/*
 * Handles an item entered on an order or quote line, from the way the prompt was left to the next
 * cursor position. The look-up result makes the line a text line, a failed item, a priced line or
 * a kit whose parts are opened on the lines below. Extension and totals run after pricing, since
 * they work on what it left in the line. The module supplies its prompts, switches, state pointers
 * and steps, and most steps find their line through the task's `cur_line` or an explicit line
 * number.
 */
#include "sales/item_line.h"

#include <cstring>
#include <string>

#include "common/file_tables.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/kit_lines.h"
#include "sales/money.h"
#include "sales/price_fields.h"

namespace sales {
namespace {

constexpr uint32_t item_text_options = 0x10002802;
constexpr uint16_t exit_forward = 1;
constexpr uint16_t exit_held_a = 2, exit_held_b = 4;  // the handler leaves the cursor alone
constexpr uint16_t exit_back_a = 3, exit_back_b = 5, exit_list = 6;
constexpr uint16_t exit_emptied = 11, exit_entered = 13, exit_passing = 14;
constexpr uint16_t wildcard_key = '*';
constexpr uint64_t looked_up_changed = 0x2000;  // of `lookup_result`: the look-up changed the line
constexpr uint64_t nothing_chosen = 0x8000;     // of `lookup_result`
constexpr uint32_t category_spread = 0x1;       // of `flag_word_2`
constexpr uint32_t describe_flag = 0x8;         // price flag: the cursor goes to DS
constexpr task_flag special_price_box{&PWS::flag_word_4, 0x2000000};
constexpr char kept_line_code = '5';  // a line not priced again from its item
constexpr std::string_view special_notice = "Using Special Price for this customer.";
constexpr std::string_view not_a_kit = "Not a kit";
constexpr std::string_view price_parts_question =
    "The kit (above) has a price. Price the components too";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

char code_of(std::string_view kt) { return kt.empty() ? 0 : kt[0]; }

// Reads and writes line cells so that a column the screen lacks (prompt 0) reads as empty or 0 and
// ignores writes. The handler can thus run the same steps for both screens without testing each
// column.
struct line_view {
  PWS& task;
  const item_line_module& module;
  const item_line_prompts& p;

  std::string text(uint16_t prompt, int line) const {
    return prompt ? field::fld_text(0, prompt, line) : std::string();
  }
  // A cell's further links are reached by `offset` from its prompt: IN holds item, serial, lot and
  // location at 0 to 3.
  int64_t link(uint16_t prompt, int line, int offset = 0) const {
    return prompt ? field::fld_num(0, prompt + offset, line) : 0;
  }
  void put(uint16_t prompt, std::string_view value, int line) const {
    if (prompt) field::fld_put(0, prompt, line, value);
  }
  void put_link(uint16_t prompt, int64_t value, int line, int offset = 0) const {
    if (prompt) field::fld_put_num(0, prompt + offset, line, value);
  }
  char code(int line) const { return code_of(text(p.kt, line)); }
  void go_to(uint16_t prompt, int line) const {
    task.cur_prompt = prompt;
    task.cur_line = static_cast<uint16_t>(line);
    set_flag(task, goto_prompt);
  }
  int parts_below(int line) const {
    return p.kt ? part_lines_below(0, p.kt, line, module.max_lines) : 0;
  }
  void mark_error() const { *module.inventory_error = module.error_names_prompt ? task.cur_prompt : 1; }
};

std::string quantity_text_of(int64_t quantity) {
  char buffer[32];
  return std::string(quantity_text(quantity, buffer));
}

// A kit's parts as lines below it, each filled from its item. False when the kit has no parts or
// the lines would pass the last line (nothing is inserted then).
bool explode_kit(const line_view& v, int db, int line, buf_block* kit_given) {
  PWS& task = v.task;
  const item_line_module& m = v.module;
  const item_line_prompts& p = v.p;
  // Owns the record passed in, until `fill` takes it over. The kit is then read again through its
  // link, because the parts and the description are still needed.
  unique_buf kit(kit_given);
  const dma kit_link = v.link(p.in, line);
  const char own = v.code(line);
  if (m.kit_code_below_one ? own < kit_line_code : own == 0) v.put(p.kt, "1", line);
  task.cur_line = static_cast<uint16_t>(line);
  // Filling comes before the price is read below, as the price the kit's line ends up with decides
  // how its parts are coded.
  m.fill(task, db, kit.release());
  kit.reset(record::rcredf(db, kit_link, file_of(db, file_kind::inventory)));
  if (!kit) return false;

  const std::string price = v.text(p.up, line);
  // An empty price gives kind 2 and part code "4", a price other than zero gives 1 and "2", and a
  // zero price, or one that yields no number, gives 0 and "3".
  const int kind = price.empty() ? 2 : whole_of(price).value_or(0) != 0 ? 1 : 0;
  const std::optional<int64_t> kit_quantity = m.kit_quantity(m.block, line);
  if (!kit_quantity) return false;
  const std::string description = field::fld_text(kit.get(), get::item_field::description, 1);
  if (m.keep_unreadable_parts) v.put(p.ds, description, line);

  struct part_line {
    std::string number, quantity;
    unique_buf item;
    dma link;
    std::string text;
  };
  // All parts are gathered before any line is inserted, so a bad quantity or an empty kit stops
  // here with the lines below unmoved. The kit's own line has been filled by then.
  std::vector<part_line> lines;
  for (const kit_part& part : kit_parts(kit.get())) {
    part_line each{};
    each.link = part.item;
    each.text = part.text;
    if (part.item) {
      each.item.reset(record::rcredf(db, part.item, file_of(db, file_kind::inventory)));
      if (each.item) {
        each.number = field::fld_text(each.item.get(), get::item_field::number, 1);
      } else if (!m.keep_unreadable_parts) {
        continue;  // a part whose link reads nothing is passed over
      }
    } else if (!m.keep_unreadable_parts && part.quantity_text.empty() && part.text.empty()) {
      continue;
    }
    if (!part.quantity_text.empty()) {
      // A part's quantity per kit is stored in ten-thousandths.
      const std::optional<int64_t> per_kit = whole_of(part.quantity_text);
      const std::optional<int64_t> quantity =
          per_kit ? sales::part_quantity(*per_kit, *kit_quantity) : std::nullopt;
      if (!quantity) {
        // The part number counts the parts collected so far: after two collected parts the message
        // names part 3, and parts passed over are not counted.
        error::msg_show(msg_flags::internal,
                        text::join("Kit ", field::fld_text(kit.get(), get::item_field::number, 1),
                                   ": part ", lines.size() + 1, " quantity \"", part.quantity_text,
                                   "\" is not a quantity"));
        return false;
      }
      each.quantity = quantity_text_of(*quantity);
    }
    lines.push_back(std::move(each));
  }
  if (lines.empty()) {
    error::msg_show(msg_flags::notice, not_a_kit);
    return false;
  }
  if (!m.keep_unreadable_parts) v.put(p.ds, description, line);
  // Every line column moves with the parts opened below the kit, so the lines after them keep
  // their own values; a kit that would pass the last line is refused whole.
  if (!expand_kit(0, m.line_prompts(task, m.block), line, v.parts_below(line),
                  static_cast<int>(lines.size()), m.max_lines)) {
    error::msg_show(msg_flags::notice, m.line_limit_message);
    return false;
  }
  const char* const code = kind == 1 ? "2" : kind == 2 ? "4" : "3";
  for (size_t k = 0; k < lines.size(); ++k) {
    const int at = line + 1 + static_cast<int>(k);
    part_line& each = lines[k];
    // `fill` takes no line argument, so `cur_line` has to point at the part's line before the
    // call; it goes back to the kit's line after the loop.
    task.cur_line = static_cast<uint16_t>(at);
    v.put(p.qo, each.quantity, at);
    v.put(p.nd, each.quantity, at);
    v.put(p.in, each.number, at);
    v.put_link(p.in, each.link, at);
    v.put(p.kt, code, at);
    if (each.item) m.fill(task, db, each.item.release());
    // The kit's own wording for the part goes in after the fill, so it replaces any description
    // the fill has put there.
    if (!each.text.empty()) v.put(p.ds, each.text, at);
    // The price already stands on the kit's line. These columns are emptied only after the fill,
    // which could otherwise put the part's own values back.
    if (kind == 1) {
      for (const uint16_t column : {p.uc, p.up, p.extension, p.pp, p.ac, p.tx}) {
        v.put(column, "", at);
      }
      v.put_link(p.ac, 0, at);
      v.put_link(p.ac, 0, at, 1);
    }
  }
  task.cur_line = static_cast<uint16_t>(line);
  return true;
}

// The cursor after a kit: a line whose item is still to be chosen, else QO of the line after.
void kit_cursor(const line_view& v, int line) {
  if (const int open = v.p.in ? line_to_choose(0, v.p.in, v.module.max_lines) : 0) {
    return v.go_to(v.p.in, open);
  }
  v.go_to(v.p.qo, line + 1 + v.parts_below(line));
}

}  // namespace

void item_entered(PWS& pws, const item_line_module& m) {
  const item_line_prompts& p = m.prompts;
  const line_view v{pws, m, p};
  const int db = pws.dataset;
  const int line = pws.cur_line ? pws.cur_line : 1;
  if (line > m.max_lines) {
    error::msg_show(msg_flags::notice, m.line_limit_message);
    m.refuse_line(pws, m.block, line);
    return;
  }
  if (pws.exit_code == exit_emptied) return m.quantity();
  bool newly_filled = false;  // the item was chosen now: it is priced, a kit is expanded
  // Typing the item with '*' forces a new pricing even if the item is unchanged. The star is added
  // to the text only if it and the terminator fit, but the line counts as newly filled either way.
  if (pws.exit_code == exit_entered && pws.last_key == wildcard_key) {
    pws.exit_code = exit_forward;
    const size_t typed = std::strlen(pws.input_text);
    if (typed + 1 < sizeof pws.input_text) {
      pws.input_text[typed] = '*';
      pws.input_text[typed + 1] = 0;
    }
    v.put(p.in, pws.input_text, line);
    newly_filled = true;
  }
  if (pws.exit_code == exit_passing) {
    if (m.passing_is_error) {
      v.mark_error();
      set_flag(pws, goto_prompt);
    }
    return;
  }
  if (pws.exit_code == exit_back_a || pws.exit_code == exit_back_b || pws.exit_code == exit_list) {
    if (m.back_clears_error) *m.inventory_error = 0;
    return;
  }
  *m.inventory_error = 0;
  if (m.before_lookup) m.before_lookup(pws, m.block, db);

  // The look-up, with the change mark of this call alone.
  const bool changed_before = clear_flag(pws, data_changed);
  int64_t item = v.link(p.in, line), serial = v.link(p.in, line, 1),
          lot = v.link(p.in, line, 2), location = v.link(p.in, line, 3);
  const int64_t needed = quantity_of(v.text(p.qo, line)).value_or(0);
  get::getinv(item_text_options, &item, &serial, &lot, &location, &needed);
  // Copied to a local because the handler stores its own value in `lookup_result` near its end.
  const uint64_t result = gbl().lookup_result.bits();
  if (has_flag(pws, data_changed) || (result & looked_up_changed)) newly_filled = true;
  const bool typed_now = has_flag(pws, data_changed) || changed_before;
  if (changed_before) set_flag(pws, data_changed);
  v.put_link(p.in, item, line);
  v.put_link(p.in, serial, line, 1);
  v.put_link(p.in, lot, line, 2);
  // Runs before the location link is stored, since the module may replace the location by
  // reference.
  if (m.after_lookup) m.after_lookup(pws, m.block, line, location);
  v.put_link(p.in, location, line, 3);

  // A text line.
  const std::string typed = v.text(p.in, line);
  // Two cases make a text line: nothing was typed, nothing changed and no category spread is on,
  // or the line has neither an item link nor an item text. A text that found no item passes on to
  // the error below.
  if ((std::string_view(pws.input_text).empty() && !typed_now &&
       !pws.flag_word_2.has(category_spread)) ||
      (item == 0 && typed.empty())) {
    m.text_line_account(pws, m.block, db, line);
    if (v.text(p.tx, line).empty()) v.put(p.tx, *m.taxable_flag == 'N' ? "N" : "Y", line);
    v.go_to(p.ds, line);
    return;
  }
  if ((result & nothing_chosen) || item == 0) {
    v.mark_error();
    set_flag(pws, goto_prompt);
    return;
  }
  unique_buf record(record::rcredf(db, item, file_of(db, file_kind::inventory)));
  if (!record) return;
  // Flags and description are read now because `explode_kit` or `fill` may take the record over,
  // after which it can't be read here.
  const auto item_flags = static_cast<uint32_t>(
      field::fld_num(record.get(), price_field::flags, price_field::narrow));
  const auto price_flags = static_cast<uint32_t>(
      field::fld_num(record.get(), price_field::price_flags, price_field::word));
  const bool is_kit = (item_flags & item_bit::kit) != 0;
  const std::string description = field::fld_text(record.get(), get::item_field::description, 1);

  const std::string price = v.text(p.up, line);
  bool kit_or_stop = false;
  // A line that holds a price keeps it when its item is typed again without '*'.
  if (newly_filled || price.empty() || price.starts_with('\xFF')) {
    m.did_it_change();
    if (m.untaxed_items_marked && (item_flags & item_bit::not_taxable)) v.put(p.tx, "N", line);
    if (is_kit) {
      kit_or_stop = true;
      // The result isn't looked at: even when the kit could not be opened, the totals run and the
      // cursor is placed as for a kit. A kit that only lacks a price, with nothing typed or
      // changed, isn't opened again.
      if (newly_filled || typed_now) explode_kit(v, db, line, record.release());
    } else {
      // The code is read anew after each yes, so a line whose code has been cleared leaves the
      // loop and is priced below. After a no it stays a priced part and takes only its
      // description.
      while (v.code(line) == priced_part_code) {
        if (!error::msg_ask(0, price_parts_question, 0, 0)) break;
        if (p.kt) clear_priced_parts(0, p.kt, line, m.max_lines);
      }
      const char code = v.code(line);
      if (code == priced_part_code || code == kept_line_code) {
        kit_or_stop = true;
        if (!description.empty()) v.put(p.ds, description, line);
      } else {
        pws.cur_line = static_cast<uint16_t>(line);
        // A line that cannot be priced stays as typed; its message named it.
        if (!m.fill(pws, db, record.release())) return;
        // A line with any code, such as a kit part, is still priced, but it skips the
        // special-price notice and its cursor moves as after a kit.
        kit_or_stop = code != 0;
      }
    }
  }
  pws.cur_line = static_cast<uint16_t>(line);

  if (!kit_or_stop && (m.special_price[0] || *m.special_discount != 0)) {
    if (m.notice_before_box) error::msg_show(msg_flags::notice, special_notice);
    {
      // The inner braces end the flag's scope right after the box, before a notice that comes
      // second.
      const flag_scope box(pws, special_price_box);
      get::showinv();
    }
    if (!m.notice_before_box) error::msg_show(msg_flags::notice, special_notice);
  }
  m.extend(m.block, line);
  m.totals(pws, m.block);
  gbl().lookup_result.store(newly_filled ? 1 : 0);

  // These exits leave the cursor where it is, but only after the extension and totals have been
  // brought up to date.
  if (pws.exit_code == exit_held_a || pws.exit_code == exit_held_b) return;
  if (kit_or_stop) return kit_cursor(v, line);
  if (whole_of(v.text(p.up, line)).value_or(0) == 0 || (item_flags & item_bit::price_typed)) {
    return v.go_to(p.up, line);
  }
  if (v.text(p.ds, line).empty() || (price_flags & describe_flag)) return v.go_to(p.ds, line);
  if (m.account_before_next && v.link(p.ac, line) == 0) return v.go_to(p.ac, line);
  v.go_to(p.qo, line + 1);
}

}  // namespace sales
