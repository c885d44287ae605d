// The pick of serial numbers, lots and locations for a line: the item's auxiliary records in a
// list of several rows, a notice counting down what is still to be marked, and the line filled
// with the first choice and a line below it for each further one. And the handlers of the serial
// sub-screen that the screen definition opens over the invoice.
#include <algorithm>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/little_endian.h"
#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "invoicing/build_options.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/line_set.h"
#include "invoicing/line_steps.h"
#include "invoicing/line_tools.h"
#include "invoicing/lines.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "printers/printer_state.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/money.h"

namespace invoicing {
namespace {

constexpr std::string_view no_item = "You must specify an item first";
constexpr std::string_view none_found = "No serial/lot/location numbers found";
constexpr uint32_t notice_flags = 0x100C00;
constexpr int notice_row = 2, notice_column = 35;
// The countdown's fixed text takes 20 characters, so 23 leaves room for three digits. With four
// digits only the closing blank is cut.
constexpr size_t notice_head = 45, countdown_limit = 23;
constexpr uint32_t customer_mode = 0x2000;  // of `install_options2`: the customer's own entries
constexpr uint32_t line_fill_mark = 0x10;   // of `flag_word_1`, cleared after the pick
constexpr uint8_t driven = 0xFF;
constexpr int aux_item_index = 4;
constexpr size_t most_choices = 200;
constexpr uint16_t handler_done = 0x4;
constexpr int produced_field = -8;  // of an auxiliary record: its day, 16 bits

// The key of the auxiliary file's index by item, as the pick reads it.
namespace item_key {
// Offsets in bytes, read as little-endian values: 8 bytes for the item, 2 for the flags at 28, 4
// for the quantity at 30 and 8 for the link at 34. Each of the last three begins where the one
// before it ends.
inline constexpr size_t item = 0;
inline constexpr size_t flags = 28;
inline constexpr size_t quantity = 30;
inline constexpr size_t further_link = 34;
}  // namespace item_key
// Bits of the key's flags. The first leaves an entry out in every case; the second lets one
// without stock into the list, and has no effect when the customer's own entries are listed.
constexpr uint16_t not_listed = 0x1, listed_empty = 0x8;

// Column 4 of a row beginning with "2": one unit, whatever the row holds.
constexpr char single_unit_mark = '2';

struct column {
  const char* title;
  uint16_t width;
  uint32_t format;
};
// The order matters, since rows are read back by position: 0 holds the mark, 1 the number, 2 the
// quantity and 4 the flags.
constexpr column columns[] = {{"", 24, 0x40000022},
                              {"Serial/Lot #", 150, 18},
                              {"Available", 70, 0x842},
                              {"Produced", 90, 0x1022},
                              {nullptr, 60, 0x40000}};
constexpr uint16_t list_mode = 16;

// The quantity is scaled by `quantity_one`. `fill_lines` passes over a choice whose quantity is
// not above 0.
struct choice {
  dma address;
  int64_t quantity;
};

// The saved `auto_mode` and `overlay_block` come back on every way out.
struct pick_scope {
  // Both values are saved before the body overwrites `auto_mode`. The overlay is changed later by
  // `zb_serial`, which also reads the saved one from here to show its notices.
  explicit pick_scope(PWS& task) : task(task), mode(task.auto_mode), overlay(task.overlay_block) {
    task.auto_mode = driven;
  }
  ~pick_scope() {
    task.auto_mode = mode;
    task.overlay_block = overlay;
  }
  PWS& task;
  uint8_t mode;
  buf_block* overlay;
};

std::string cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// Blanks pad a short head before the cut: a 2-character item and a 4-character description give 2
// + 3 + 4 + 26 = 35 characters, while 10 and 20 give 59, cut to 45.
std::string line_head(const work_block& block, int line) {
  return cut(text::join(slot_text(block, in, line), " - ", slot_text(block, ds, line),
                        std::string(26, ' ')),
             notice_head);
}

void show_notice(const std::string& text) {
  error::msg_box(notice_flags, text, notice_row, notice_column);
}

// The division drops any fraction: two and a half units show as 2.
std::string whole_units(int64_t quantity) { return std::to_string(quantity / sales::quantity_one); }

// The quantity text of a filled line: four decimals, trailing zeros and a last point removed.
std::string filled_quantity(int64_t quantity) {
  // Unlike `quantity_text`, this doesn't turn an empty result into "0"; its caller passes only
  // quantities above 0.
  std::string text = text::text_unscale(quantity, sales::quantity_places);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string produced_text(uint16_t day) {
  const std::string digits = text::date_to_digits8(day);
  // Eight digits such as 03152024 become 03/15/2024; a text of any other length leaves the column
  // blank.
  if (digits.size() != 8) return "";
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(4));
}

int64_t marked_quantity(const dbselect::pick_row& row) {
  if (row.texts.size() > 4 && row.texts[4].starts_with(single_unit_mark))
    return sales::quantity_one;
  // The quantity is read back from the shown text and so has two decimals: an entry of 12375
  // (1.2375 units) was listed as 1.23 and comes back as 12300.
  return row.texts.size() > 2 ? text::text_scale(row.texts[2], sales::quantity_places) : 0;
}

// The rows posted: texts kept alive until the list has taken them.
struct row_texts {
  std::string number, available, produced, flags;
};

// Lists the item's entries; false when none was posted.
bool post_rows(pick_list_definition& list, int db, dma item, int64_t customer) {
  const index_handle index =
      gbl().file_tables[db].of(file_kind::inventory_aux).index(aux_item_index);
  const int file = gbl().file_tables[db].of(file_kind::inventory_aux).file_number;
  if (!index) return false;
  const bool customer_entries = gbl().install_options2.has(customer_mode);
  // The key is both the search value and the place where the index leaves the key it found. That
  // is why the loop compares the item in it after each step, and ends at the first entry of
  // another item.
  index_key key{};
  store_le(key.data() + item_key::item, static_cast<int64_t>(item));
  bool posted = false;
  for (dma entry = record::ixbest(db, index, key);
       entry != 0 && load_le<int64_t>(key.data() + item_key::item) == static_cast<int64_t>(item);
       entry = record::ixstep(db, index, key, 1)) {
    // If the list is closed while rows are still being added, the rest is not read; the rows
    // already posted still count for the result.
    if (list.pick_state & pick_closed_early) {
      list.pick_state.fetch_or(handler_done);
      break;
    }
    const uint16_t flags = load_le<uint16_t>(key.data() + item_key::flags);
    if (flags & not_listed) continue;
    int64_t quantity = load_le<int32_t>(key.data() + item_key::quantity);
    if (customer_entries) {
      if (load_le<int64_t>(key.data() + item_key::further_link) != customer) continue;
      // The customer's entries are listed with the sign turned: a key quantity of -30000 shows as
      // 3.00. The test for stock on hand is not applied to them.
      quantity = -quantity;
    } else if (!(flags & listed_empty) && quantity <= 0) {
      continue;
    }
    const unique_buf record(record::rcredf(db, entry, file));
    if (!record) continue;
    const row_texts texts{
        cut(field::fld_text(record.get(), get::aux_field::number, 1), 99),
        quantity / 100 == 0 ? "" : text::text_unscale(quantity / 100, 2),
        produced_text(static_cast<uint16_t>(field::fld_num(record.get(), produced_field, 2))),
        std::to_string(flags)};
    list.pick_texts = {};
    list.pick_texts[0] = "";
    list.pick_texts[1] = texts.number.c_str();
    list.pick_texts[2] = texts.available.c_str();
    list.pick_texts[3] = texts.produced.c_str();
    list.pick_texts[4] = texts.flags.c_str();
    list.pick_value = static_cast<int64_t>(entry);
    // The list is begun with the first row that passes the tests, so an item without one never
    // opens it and the caller can report that none was found.
    if (!posted) dbselect::list_begin(list);
    dbselect::list_post(list);
    posted = true;
  }
  return posted;
}

// The closing row has the value 0, which `choices_of` takes as no choice. It is posted again after
// each change of the marks.
void post_end(pick_list_definition& list) {
  list.pick_flags |= pick_closing;
  list.pick_value = 0;
  dbselect::list_post(list);
}

// Waits for the list to finish; a task being stopped takes no choice.
bool wait_for_list(pick_list_definition& list) {
  list.pick_state.fetch_or(handler_done);
  // Polls once a millisecond. The look at the run state lets a stop of the program end a wait that
  // no choice would end.
  while (!(list.pick_state & pick_chosen)) {
    if (gbl().run_state != run_state_running) return false;
    basecore::wait_ms(1);
  }
  return true;
}

std::vector<choice> choices_of(const pick_list_definition& list, int64_t chosen) {
  std::vector<choice> found;
  const std::vector<dbselect::pick_row> rows = dbselect::list_rows(list);
  // Marked rows win, up to 200 of them. The row the clerk ended on counts only when none is
  // marked; if it isn't among the rows its quantity is 0, and no line is filled from it.
  if (list.pick_flags & pick_marks_taken) {
    for (const dbselect::pick_row& row : rows) {
      if (found.size() == most_choices) break;
      if (row.texts.empty() || !row.texts[0].starts_with(dbselect::taken_mark)) continue;
      found.push_back({static_cast<dma>(row.value), marked_quantity(row)});
    }
  }
  if (found.empty() && chosen != 0) {
    const auto row = std::ranges::find(rows, chosen, &dbselect::pick_row::value);
    found.push_back({static_cast<dma>(chosen), row == rows.end() ? 0 : marked_quantity(*row)});
  }
  return found;
}

// What the further lines take from the first.
struct kept_line {
  std::string item_text, description;
  std::vector<std::pair<uint16_t, int>> prompts;  // prompt and line copied
};

// The offset is both the prompt after IN that takes the link and the choice of label. Serial goes
// before lot when both bits are set, and a kind with neither bit counts as a location.
int kind_offset(uint16_t kind) {
  if (kind & get::aux_kind::serial) return 1;
  if (kind & get::aux_kind::lot) return 2;
  return 3;
}

std::string_view kind_label(int offset) {
  return offset == 1 ? ", SN:" : offset == 2 ? ", Lot:" : ", Loc:";
}

// The prompts that a further line copies from the first: texts and their first two links of the
// accounts, the price code, prices and costs with their twins, and the tax.
std::vector<uint16_t> copied_prompts(const PWS& task, const work_block& block) {
  std::vector<uint16_t> prompts;
  // Slots that the screen lacks are left out here, so `fill_lines` can write to the listed prompts
  // without testing them again.
  for (const slot s : {hi, hc, ac}) {
    if (!has_prompt(block, s)) continue;
    prompts.push_back(prompt_of(block, s));
    prompts.push_back(prompt_of(block, s) + 1);
  }
  for (const slot s : {pc, up, uc, tx}) {
    if (!has_prompt(block, s)) continue;
    prompts.push_back(prompt_of(block, s));
    if ((s == up || s == uc) && has_flag(task, multi_currency))
      prompts.push_back(prompt_of(block, s) + 1);
  }
  return prompts;
}

void fill_lines(PWS& task, work_block& block, int db, dma item, int first,
                const std::vector<choice>& choices, int64_t needed) {
  const int aux_file = gbl().file_tables[db].of(file_kind::inventory_aux).file_number;
  // Both texts are taken before the loop, because the first choice overwrites them on this line.
  // Read later, a second number would be added behind the first one.
  const std::string item_text = cut(slot_text(block, in, first), 39);
  const std::string description = cut(slot_text(block, ds, first), 99);
  const std::vector<uint16_t> copied = copied_prompts(task, block);
  int64_t remaining = needed;
  int line = first, filled = 0;
  for (const choice& each : choices) {
    if (remaining <= 0) break;
    const unique_buf record(record::rcredf(db, each.address, aux_file));
    if (!record) continue;
    const uint16_t kind =
        static_cast<uint16_t>(field::fld_num(record.get(), get::aux_field::kind, 2));
    if ((kind & (get::aux_kind::lot | get::aux_kind::location)) &&
        !hold_stock_lock(block, db, each.address)) {
      continue;  // on another clerk's open invoice: passed over after the holder's message
    }
    // With 5 units needed and choices of 3 and 4, the lines get 3 and then 2, and a third choice
    // is not looked at.
    const int64_t quantity = std::min(each.quantity, remaining);
    if (quantity <= 0) continue;
    // Counted by filled lines, not by choices: if the first choices are passed over, the next
    // usable one still goes to the original line.
    if (filled > 0) {
      // If no line can be opened the fill ends, and the lines filled so far stay.
      if (!open_line_below(task, block, line)) break;
      ++line;
      for (const uint16_t prompt : copied) {
        // Copies both parts of a prompt, text and link, from the first line rather than from the
        // line above.
        field::fld_put(0, prompt, line, field::fld_text(0, prompt, first));
        field::fld_put_num(0, prompt, line, field::fld_num(0, prompt, first));
      }
      put_slot_link(block, in, item, line);
    }
    remaining -= quantity;
    const int offset = kind_offset(kind);
    const std::string number(
        text::text_trim(field::fld_text(record.get(), get::aux_field::number, 1)));
    const std::string aux_description(
        text::text_trim(field::fld_text(record.get(), get::aux_field::description, 1)));
    const std::string text = filled_quantity(quantity);
    // Ordered and shipped get the same quantity, so the original order quantity is split over the
    // lines. If the choices cover 3 of 5 units, the ordered quantities add up to 3.
    put_slot(block, qo, text, line);
    put_slot(block, qs, text, line);
    put_slot(block, in, text::join(item_text, ".", number), line);
    field::fld_put_num(0, prompt_of(block, in) + offset, line, each.address);
    // Outside the standard build, "Saw" with the record's description "Blade" and serial 77
    // becomes "Saw, Blade, SN:77"; the standard build stops at "Saw, Blade".
    put_slot(block, ds,
             cut(text::join(description, aux_description.empty() ? "" : ", ", aux_description,
                            standard_build ? "" : kind_label(offset), standard_build ? "" : number),
                 99),
             line);
    put_slot(block, am, "", line);
    // `recalc_line` is given no line number, so the current line has to be set first.
    task.cur_line = static_cast<uint16_t>(line);
    recalc_line(task, db);
    ++filled;
  }
  // With nothing filled, the credit check is skipped and the current line is not moved. Otherwise
  // the clerk ends up on the last filled line.
  if (filled == 0) return;
  check_credit_limit(db, 0);
  task.cur_line = static_cast<uint16_t>(line);
}

}  // namespace

// Runs only with a work block and the kit option. It checks that the item has entries, shows how
// many units to select, posts the rows, renews the notice while the marks change, waits for the
// list to finish and hands the choices to `fill_lines`.
void zb_serial() {
  PWS* const found = find_pws();
  work_block* const found_block = found ? block_of(*found) : nullptr;
  if (!found_block || !gbl().install_options.has(kit_option)) return;
  PWS& task = *found;
  work_block& block = *found_block;
  const int db = task.dataset;
  keyentry::flush_keys();
  // Set up ahead of the checks below, so their early returns restore the task as well.
  const pick_scope scope(task);
  const int line = task.cur_line ? task.cur_line : 1;
  const dma item = static_cast<dma>(field::fld_num(0, prompt_of(block, in), line));
  if (item == 0) {
    error::msg_show(msg_flags::notice, no_item);
    return;
  }
  pick_list_definition& list = dbselect::pick_list_of(task);
  clear_pick_list(list);
  list.pick_flags = pick_standard;
  list.pick_flags2 = pick_several;
  list.pick_columns = std::size(columns);
  list.pick_mode = list_mode;
  const bool customer_entries = gbl().install_options2.has(customer_mode);
  for (size_t k = 0; k < std::size(columns); ++k) {
    list.pick_titles[k] = k == 2 && customer_entries ? "X Sharpened" : columns[k].title;
    list.pick_widths[k] = columns[k].width;
    list.pick_formats[k] = columns[k].format;
  }
  {
    const index_handle index =
        gbl().file_tables[db].of(file_kind::inventory_aux).index(aux_item_index);
    index_key key{};
    store_le(key.data() + item_key::item, static_cast<int64_t>(item));
    // A quick look at the index before any notice is shown. It applies none of the filters of
    // `post_rows`, which may therefore still find nothing to list.
    const dma first = index ? record::ixbest(db, index, key) : 0;
    if (first == 0 || load_le<int64_t>(key.data() + item_key::item) != static_cast<int64_t>(item)) {
      error::msg_show(build_flags(msg_flags::internal), none_found);
      return;
    }
  }
  const std::optional<int64_t> ordered = line_quantity(task, block, qo, line);
  if (!ordered) return;
  // An empty order quantity gives 0: the list still opens and can be looked through, but no line
  // is filled afterwards.
  const int64_t needed = slot_text(block, qo, line).empty() ? 0 : *ordered;
  const std::string head = line_head(block, line);
  show_notice(text::join(head, "\rSelect ", whole_units(needed), " Items "));
  task.overlay_block = nullptr;
  const int64_t customer = field::fld_num(0, prompt_of(block, nm), 1);

  if (!post_rows(list, db, item, customer)) {
    keyentry::flush_keys();
    error::msg_show(build_flags(msg_flags::internal), none_found);
    return;
  }
  post_end(list);
  while (list.pick_state & pick_marks_changed) {
    int64_t total = 0;
    for (const dbselect::pick_row& row : dbselect::list_rows(list)) {
      // Adds up the rows marked at this moment. With 5 units needed and 3 marked, the notice says
      // 2 more; marking more than needed shows 0, not a negative number.
      if (!row.texts.empty() && row.texts[0].starts_with('{') && row.texts.size() > 2)
        total += text::text_scale(row.texts[2], sales::quantity_places);
    }
    const std::string countdown =
        needed > total ? text::join("\rSelect ", whole_units(needed - total), " More Items ")
                       : std::string("\rSelect 0 More Items ");
    // The saved overlay is put back just while the notice is shown, then taken away again for the
    // list.
    task.overlay_block = scope.overlay;
    keyentry::flush_keys();
    show_notice(head + cut(countdown, countdown_limit));
    task.overlay_block = nullptr;
    // The three bits are cleared in one atomic step before the closing row is posted again, so
    // other bits set in the meantime are kept.
    list.pick_state.fetch_and(
        static_cast<uint16_t>(~(handler_done | pick_chosen | pick_marks_changed)));
    post_end(list);
  }
  const bool finished = wait_for_list(list);
  // The value and the rows have to be read before `clear_pick_list` empties the list.
  const int64_t chosen = finished ? list.pick_value : 0;
  const std::vector<choice> choices = finished ? choices_of(list, chosen) : std::vector<choice>{};
  // The block is the task's for every list: the next one finds it as a fresh one.
  clear_pick_list(list);
  task.overlay_block = scope.overlay;
  keyentry::flush_keys();
  task.flag_word_1.assign(line_fill_mark, false);
  if (choices.empty() || needed <= 0) return;
  fill_lines(task, block, db, item, line, choices, needed);
}

void serial_ini() {
  PWS* const task = find_pws();
  PWS* const caller = task ? task->pws_parent.load() : nullptr;
  work_block* const block = caller ? block_of(*caller) : nullptr;
  if (!block) return;
  // The line is fixed at the first opening; while it is not 0, a later change of the caller's
  // current line has no effect. A current line of 0 counts as 1.
  if (block->serial_line == 0) block->serial_line = caller->cur_line ? caller->cur_line : 1;
  // The price comes from the data record of the calling invoice task, at that line, and is stored
  // in the sub-screen's own prompt.
  const std::string price =
      field::fld_text(caller->data_record, prompt_of(*block, up), block->serial_line);
  field::fld_store(0, serial_price_prompt, 1, price);
}

void serial_bar_code() {
  PWS* const task = find_pws();
  if (!task) return;
  const printers::printer_state* const state = printers::state_of(*task);
  // With a lead character of *, the input *12345 is stored as 12345. Input without it is left as
  // typed, and an unset lead character turns the handler off.
  if (!state || !state->scan_lead_char[0] || task->input_text[0] != state->scan_lead_char[0])
    return;
  field::fld_put(0, task->cur_prompt, task->cur_line, std::string_view(task->input_text + 1));
}

void serial_quit() {
  PWS* const task = find_pws();
  if (!task) return;
  keyentry::flush_keys();
  // Emptying the entry is what sets quitting apart from `serial_file`, which closes the sub-screen
  // with the entry left in place.
  field::fld_put(0, serial_entry_prompt, 1, "");
  set_flag(*task, close_screen);
}

void serial_file() {
  PWS* const task = find_pws();
  if (!task) return;
  keyentry::flush_keys();
  set_flag(*task, close_screen);
}

}  // namespace invoicing
