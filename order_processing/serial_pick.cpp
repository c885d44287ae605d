// The serial and lot pick of a line of the line area: the item's serial and lot records that hold
// stock and no other line has, in a list of several rows; the first chosen record goes on the
// line itself, each further one on a line opened below it with the same item, price and accounts.
#include <algorithm>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/little_endian.h"
#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "order_processing/handlers.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/wait.h"
#include "platform/dbselect/pick_list.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/line_moves.h"
#include "sales/money.h"

namespace order_processing {
namespace {

// Spreads an item's stock records over invoice lines. `serial_pick` gathers the records that other
// lines already hold, has `candidates_of` list the rest, and posts them as rows whose value is the
// record's address. `marked_rows` then keeps the running total on the screen and waits until the
// list is finished. What it returns is shared out against the quantity on the line, opening
// further lines as needed. Quantities are whole numbers of ten-thousandths throughout and become
// text only for the list and the screen fields.
constexpr std::string_view no_item = "You must specify an item first";
constexpr std::string_view none_found = "No serial numbers found";
constexpr std::string_view too_many_lines = "Invoice may contain no more than 500 lines";
constexpr int max_lines = 500;
constexpr uint32_t notice_flags = 0x100C00;
constexpr int notice_row = 2, notice_column = 38;
constexpr size_t notice_limit = 41;
constexpr int aux_item_index = 4;
constexpr uint16_t handler_done = 0x4;
constexpr std::string_view total_picture = "[ ####^#### ]";

// `address` travels through the list as the row's value and comes back as the link stored on the
// invoice line. An `available` of 25000 stands for 2.5.
struct candidate {
  dma address;
  std::string number;
  int64_t available;  // ten-thousandths
};

struct column {
  const char* title;
  uint16_t width;
  uint32_t format;
};
constexpr column columns[] = {
    {"", 24, 0x40000022}, {"Serial/Lot #", 150, 18}, {"Available", 70, 0x842}, {"", 70, 0x842}};

// The item's records holding stock, in the order of their numbers, less those in `used`.
std::vector<candidate> candidates_of(int db, dma item, const std::vector<int64_t>& used) {
  std::vector<candidate> found;
  const auto& table = gbl().file_tables[db].of(file_kind::inventory_aux);
  const index_handle index = table.index(aux_item_index);
  if (!index) return found;
  index_key key{};
  // Only the item part of the key is filled, the rest stays zero, so the search starts at the
  // front of the item's entries. The loop reads the item back from the key after each step and
  // ends at the first entry of another item or when no entry is left.
  store_le(key.data() + get::stock_key_item, static_cast<int64_t>(item));
  for (dma entry = record::ixbest(db, index, key);
       entry != 0 && load_le<int64_t>(key.data() + get::stock_key_item) == static_cast<int64_t>(item);
       entry = record::ixstep(db, index, key, 1)) {
    if (std::ranges::find(used, static_cast<int64_t>(entry)) != used.end()) continue;
    const unique_buf record(record::rcredf(db, entry, table.file_number));
    if (!record) continue;
    const int64_t quantity = field::fld_num(record.get(), get::aux_field::quantity, 4);
    if (quantity <= 0) continue;
    found.push_back({entry,
                     std::string(text::text_trim(field::fld_text(record.get(), get::aux_field::number, 1))),
                     quantity});
  }
  // Numbers are compared as text, so "10" comes before "9". Equal numbers keep their index order.
  std::ranges::stable_sort(found, {}, &candidate::number);
  return found;
}

std::string quantity_text(int64_t quantity) {
  std::string text = text::text_unscale(quantity, sales::quantity_places);
  // Zeros are stripped only behind a decimal point: "2.5000" becomes "2.5" and "3.0000" becomes
  // "3", while a text such as "100" keeps its zeros. No digit of value is lost, which matters
  // because `marked_rows` reads the quantity back from this text.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

struct row_texts {
  std::string number, available;
};

// Posts the closing entry, which carries no record address. It is needed after the first filling
// of the list and again after each recount of the marks.
void post_end(pick_list_definition& list) {
  list.pick_flags |= pick_closing;
  list.pick_value = 0;
  dbselect::list_post(list);
}

// The marked rows with their quantities; none when the task is stopped or the list closed
// without marks.
std::vector<std::pair<dma, int64_t>> marked_rows(pick_list_definition& list, int lines) {
  int64_t total = 0;
  // Each change of marks brings a full recount, so unmarking a row lowers the total too. `lines`
  // is the number of other invoice lines: with 498 of them, 3 marks make 501 and bring the
  // warning. The warning does not remove a mark; the limit itself is kept later, when lines are
  // opened.
  while (list.pick_state & pick_marks_changed) {
    total = 0;
    int marked = 0;
    for (const dbselect::pick_row& row : dbselect::list_rows(list)) {
      if (row.texts.size() > 2 && row.texts[0].starts_with(dbselect::open_mark)) {
        total += text::text_scale(row.texts[2], sales::quantity_places);
        ++marked;
      }
    }
    if (lines + marked > max_lines) {
      error::msg_show(msg_flags::warning, too_many_lines);
      keyentry::flush_keys();
    }
    std::string shown;
    pictures::picture_format(total_picture, std::to_string(total), shown);
    // The total is drawn at the same row and column as the item heading and so takes its place.
    error::msg_box(notice_flags, shown, notice_row, notice_column);
    list.pick_state.fetch_and(
        static_cast<uint16_t>(~(handler_done | pick_chosen | pick_marks_changed)));
    post_end(list);
  }
  list.pick_state.fetch_or(handler_done);
  // Polls every millisecond until the choice is made. If the run state changes meanwhile, the wait
  // ends with an empty result and the invoice lines stay untouched.
  while (!(list.pick_state & pick_chosen)) {
    if (gbl().run_state != run_state_running) return {};
    basecore::wait_ms(1);
  }
  std::vector<std::pair<dma, int64_t>> chosen;
  if (!(list.pick_flags & pick_marks_taken)) return chosen;
  for (const dbselect::pick_row& row : dbselect::list_rows(list)) {
    if (row.texts.size() < 3 || !row.texts[0].starts_with(dbselect::taken_mark)) continue;
    chosen.emplace_back(static_cast<dma>(row.value),
                        text::text_scale(row.texts[2], sales::quantity_places));
  }
  return chosen;
}

}  // namespace

void serial_pick(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found || !gbl().install_options.has(serial_lot_location)) return;
  work_block& block = *found;
  keyentry::flush_keys();
  const int line = task.cur_line ? task.cur_line : 1;
  const dma item = static_cast<dma>(slot_link(block, in, line));
  if (item == 0) {
    error::msg_show(msg_flags::notice, no_item);
    return;
  }
  std::vector<int64_t> used;
  // The two columns may be filled to different depths, so the longer one sets how many lines are
  // searched.
  const int lines = std::max(field::fld_count(0, prompt_of(block, qo)),
                             field::fld_count(0, prompt_of(block, ds)));
  for (int n = 1; n <= lines && used.size() < max_lines; ++n) {
    // The current line is left out, so the record it already holds can be offered and chosen
    // again. Offsets 1 and 2 after `in` are where the filling loop below stores a record's
    // address.
    if (n == line || slot_link(block, in, n) != static_cast<int64_t>(item)) continue;
    for (int offset = 1; offset <= 2; ++offset) {
      if (const int64_t aux = slot_link(block, in, n, offset)) used.push_back(aux);
    }
  }
  const std::vector<candidate> candidates = candidates_of(db, item, used);
  if (candidates.empty()) {
    error::msg_show(msg_flags::warning, none_found);
    return;
  }
  // The spaces pad a short heading: 9 characters grow to 39, while 20 grow to 50 and are cut to
  // 41.
  std::string head = text::join(slot_text(block, in, line), " - ", slot_text(block, ds, line),
                                std::string(30, ' '));
  if (head.size() > notice_limit) head.resize(notice_limit);
  error::msg_box(notice_flags, head, notice_row, notice_column);

  const std::optional<int64_t> ordered = sales::quantity_of(slot_text(block, qo, line), 0);
  // An empty or unreadable quantity counts as 0, which later means that each record gives its
  // whole marked quantity.
  const int64_t needed = ordered.value_or(0);
  pick_list_definition& list = dbselect::pick_list_of(task);
  clear_pick_list(list);
  list.pick_flags = pick_standard;
  list.pick_flags2 = pick_several;
  list.pick_columns = std::size(columns);
  for (size_t k = 0; k < std::size(columns); ++k) {
    list.pick_titles[k] = columns[k].title;
    list.pick_widths[k] = columns[k].width;
    list.pick_formats[k] = columns[k].format;
  }
  std::vector<row_texts> texts;
  // The list is handed `c_str()` pointers into `texts`. Reserving room for all rows keeps the
  // strings from moving, so pointers given for earlier rows stay valid while later rows are added.
  texts.reserve(candidates.size());
  for (const candidate& each : candidates) {
    texts.push_back({each.number, quantity_text(each.available)});
    list.pick_texts = {};
    list.pick_texts[0] = "";  // the list marks a chosen row
    list.pick_texts[1] = texts.back().number.c_str();
    list.pick_texts[2] = texts.back().available.c_str();
    list.pick_texts[3] = "";
    list.pick_value = static_cast<int64_t>(each.address);
    // The list is begun once, when the first row's texts and value are already in place.
    if (texts.size() == 1) dbselect::list_begin(list);
    dbselect::list_post(list);
  }
  post_end(list);
  // One line is taken off because the first chosen record goes on the current line and adds none.
  const std::vector<std::pair<dma, int64_t>> chosen = marked_rows(list, lines - 1);
  clear_pick_list(list);
  keyentry::flush_keys();
  if (chosen.empty()) return;

  // Each chosen record takes what it holds of what the line still needs; a line without a
  // quantity takes what was marked.
  const int aux_file = gbl().file_tables[db].of(file_kind::inventory_aux).file_number;
  // The prompts that make up one invoice line, with runs of neighbouring prompts for `in`, `ac`,
  // `hc` and `hi`. They are moved down together when a line is opened, so a prompt left out here
  // would stay behind on its old line. Slots the screen lacks are skipped.
  const std::vector<uint16_t> line_prompts = [&] {
    std::vector<uint16_t> prompts;
    for (const slot s : {da, qo, ds, cd, up, la, tx}) {
      if (has_prompt(block, s)) prompts.push_back(prompt_of(block, s));
    }
    for (const auto& [s, width] : {std::pair{in, 4}, {ac, 6}, {hc, 6}, {hi, 6}}) {
      if (!has_prompt(block, s)) continue;
      for (int i = 0; i < width; ++i) prompts.push_back(static_cast<uint16_t>(prompt_of(block, s) + i));
    }
    return prompts;
  }();
  // The text is cut at the first point because the record's number is appended after one below.
  // Picking again on "AB12.S1" thus gives "AB12.S2" and not "AB12.S1.S2".
  const std::string item_text(slot_text(block, in, line).substr(0, slot_text(block, in, line).find('.')));
  int64_t remaining = needed;
  int at = line, filled = 0;
  for (const auto& [address, marked] : chosen) {
    // With 5 needed and records of 3 and 4 marked, the first line gets 3, the second min(4, 2) =
    // 2, and any further mark is ignored.
    if (needed > 0 && remaining <= 0) break;
    const int64_t quantity = needed > 0 ? std::min(marked, remaining) : marked;
    if (quantity <= 0) continue;
    // The record is read before a line is opened, so one that cannot be read is skipped without
    // leaving an empty line.
    const unique_buf record(record::rcredf(db, address, aux_file));
    if (!record) continue;
    if (filled > 0) {
      // At the limit, or when no line can be opened, the loop stops; lines filled so far stay as
      // they are.
      if (field::fld_count(0, prompt_of(block, qo)) >= max_lines ||
          !sales::open_line_after(0, line_prompts, at, max_lines)) {
        error::msg_show(msg_flags::warning, too_many_lines);
        break;
      }
      ++at;
      // The new line copies both text and number of each prompt from the starting line, except
      // `qo` and `la`, which depend on the quantity.
      for (const uint16_t p : line_prompts) {
        if (p == prompt_of(block, qo) || p == prompt_of(block, la)) continue;
        field::fld_put(0, p, at, field::fld_text(0, p, line));
        field::fld_put_num(0, p, at, field::fld_num(0, p, line));
      }
      // The starting line already holds the first record's address by now, so the copied links
      // must be cleared, or this line would claim that record as well.
      for (int offset = 1; offset <= 3; ++offset) field::fld_put_num(0, prompt_of(block, in) + offset, at, 0);
    }
    const auto kind = static_cast<uint16_t>(field::fld_num(record.get(), get::aux_field::kind, 2));
    // A serial record's address goes to offset 1 and any other kind's to offset 2.
    const int offset = (kind & get::aux_kind::serial) ? 1 : 2;
    field::fld_put_num(0, prompt_of(block, in) + offset, at, static_cast<int64_t>(address));
    put_slot(block, in,
             text::join(item_text, ".",
                        text::text_trim(field::fld_text(record.get(), get::aux_field::number, 1))),
             at);
    put_slot(block, qo, quantity_text(quantity), at);
    // The amount is recomputed only when `up` holds a readable price; if the calculation gives no
    // result, 0 is written.
    if (const std::optional<int64_t> price = sales::whole_of(slot_text(block, up, at))) {
      put_slot(block, la, std::to_string(sales::line_amount(*price, quantity, 4).value_or(0)), at);
    }
    remaining -= quantity;
    ++filled;
  }
  if (filled > 0) block.lines_changed = 1;
}

}  // namespace order_processing
