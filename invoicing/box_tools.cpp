// The box items' drop-down list, the quantity totals of the boxes, and two cursor rules of the
// line columns: an empty line keeps the cursor in its item column, and a key switches between the
// price and the cost columns.
#include <array>
#include <string>
#include <utility>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/inventory_fields.h"
#include "invoicing/invoice.h"
#include "invoicing/line_tools.h"
#include "invoicing/lines.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/choice_list.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"

namespace invoicing {
namespace {

// Offers the box items for a line, totals the boxes and their contents, and moves the cursor
// between columns. The handlers take the running task and its work block and do nothing when
// either is missing. box_list() walks the category index into one text, lends it to the screen
// record while the list is shown, and enters the choice through inventory() and quantity().
// zb_qty_totals() only reads the lines and writes three sums; the two cursor handlers set the
// task's prompt and its goto flag.
constexpr std::string_view box_category = "BOX";
constexpr int category_index = 5;
constexpr size_t category_key_size = 20;
constexpr int choice_list_field = 32;  // of the screen record, at the prompt's number
constexpr size_t choice_list_limit = 3999;
constexpr size_t row_limit = 199;
constexpr char item_end = '\xFE';
constexpr std::string_view box_heading = "BoxCode{{x70}}Dimensions{{r270}}Weight{{r320}}Cost";
constexpr std::string_view amount_picture = "##,###^####";
constexpr int weight_field = 22;
constexpr uint16_t exit_chosen = 1;
constexpr std::string_view box_line_code = "6";

int inventory_file(int db) { return gbl().file_tables[db].of(file_kind::inventory).file_number; }

// A ten-thousandths text with two decimals shown: the picture's last two places cut.
std::string two_decimals(std::string_view value) {
  // The cut drops digits and does not round: a picture of 12.3456 becomes 12.34.
  std::string shown;
  pictures::picture_format(amount_picture, value, shown);
  if (shown.size() >= 2) shown.resize(shown.size() - 2);
  return std::string(text::text_trim(shown));
}

// The positions 70, 270 and 320 are those of box_heading, so a column moved here has to be moved
// there as well.
std::string box_row(buf_block* item) {
  std::string row = text::join(field::fld_text(item, get::item_field::number, 1), ";{{x70,l180}}",
                               field::fld_text(item, get::item_field::description, 1), "{{r270}}",
                               two_decimals(field::fld_text(item, weight_field, 1)), "{{r320}}",
                               two_decimals(field::fld_text(item, get::item_field::price, 1)));
  // Cut before the separator is added, so a long description can shorten its own row but never
  // join two rows.
  if (row.size() > row_limit) row.resize(row_limit);
  return row;
}

// The choice list of the box items, one row each, in the order of the category index.
std::string box_choices(int db) {
  std::string list;
  const index_handle index = gbl().file_tables[db].of(file_kind::inventory).index(category_index);
  if (!index) return list;
  index_key key{};
  std::copy(box_category.begin(), box_category.end(), key.begin());
  const auto is_box = [&] {
    const auto* const stored = reinterpret_cast<const char*>(key.data());
    // The whole stored category has to match, so BOXES ends the walk where a test of the first
    // three letters would go on. strnlen keeps to 20 bytes even when the key has no zero byte.
    return std::string_view(stored, strnlen(stored, category_key_size)) == box_category;
  };
  // ixstep() is called with 0 to begin and with 1 to go on. is_box() looks at the key as the step
  // left it, so the walk ends at the first other category or when no address comes back.
  for (dma item = record::ixstep(db, index, key, 0); item != 0 && is_box();
       item = record::ixstep(db, index, key, 1)) {
    const unique_buf record(record::rcredf(db, item, inventory_file(db)));
    if (!record) continue;
    list += box_row(record.get());
    list += item_end;
  }
  return list;
}

// The line's item, or null when it has none or it cannot be read.
unique_buf item_of(const work_block& block, int db, int line) {
  const int64_t link = field::fld_num(0, prompt_of(block, in), line);
  return unique_buf(link ? record::rcredf(db, link, inventory_file(db)) : nullptr);
}

bool is_box(buf_block* item) {
  return text::text_upper(text::text_trim(field::fld_text(item, get::item_field::category, 1))) ==
         box_category;
}

int64_t ordered_units(const work_block& block, int line) {
  return text::text_to_long(slot_text(block, qo, line));
}

// A column the screen lacks counts as empty, and so does a value whose first byte is 0x80 or
// higher.
bool empty_text(const work_block& block, slot s, int line) {
  if (!has_prompt(block, s)) return true;
  const std::string value = slot_text(block, s, line);
  return value.empty() || static_cast<unsigned char>(value[0]) >= 0x80;
}

void go_to(PWS& task, const work_block& block, slot s) {
  task.cur_prompt = prompt_of(block, s);
  set_flag(task, goto_prompt);
}

}  // namespace

void box_list() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found || !task->screen_record) return;
  work_block& block = *found;
  const int db = task->dataset;
  const uint16_t prompt = task->cur_prompt;
  const uint16_t line = task->cur_line ? task->cur_line : 1;
  task->lbx_prompt = prompt;
  task->lbx_line = line;
  std::string kept = field::fld_text(task->screen_record, choice_list_field, prompt);
  if (kept.size() > choice_list_limit) kept.resize(choice_list_limit);
  field::fld_put(task->screen_record, choice_list_field, prompt, box_choices(db));
  dbselect::list_show_titled(box_heading);
  // Put back before the exit code is looked at, so leaving the list without a choice also restores
  // the record.
  field::fld_put(task->screen_record, choice_list_field, prompt, kept);
  if (task->exit_code != exit_chosen) return;
  // The chosen box is entered as a typed item would be, and then its quantity.
  const std::string chosen = field::fld_text(0, prompt, line);
  task->cur_line = line;
  task->cur_prompt = prompt_of(block, in);
  if (prompt != prompt_of(block, in)) put_slot(block, in, chosen, line);
  std::snprintf(task->input_text, sizeof task->input_text, "%s", chosen.c_str());
  inventory();
  // A box line keeps its code through the quantity, as the box entry's own quantity step does.
  const std::string code = slot_text(block, kt, line);
  // Line and prompt are set anew, so quantity() starts on this line wherever inventory() left the
  // cursor.
  task->cur_line = line;
  task->cur_prompt = prompt_of(block, qo);
  block.in_quantity = 0;
  quantity();
  // Only the code 6 is written back; for another item the code that quantity() leaves stands.
  if (code == box_line_code) put_slot(block, kt, code, line);
}

void zb_qty_totals() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  const work_block& block = *found;
  const int db = task->dataset;
  const uint16_t totals = screen::pmtlbl("QT");
  if (totals == 0) return;
  const int current = task->cur_line ? task->cur_line : 1;

  // The box line above the cursor heads the current box; line 0 when there is none.
  int start = current;
  for (; start >= 1; --start) {
    const unique_buf item = item_of(block, db, start);
    if (!item || is_box(item.get())) break;
  }
  int64_t in_box = 0, outside = 0, boxes = 0;
  for (int line = start + 1;; ++line) {
    const unique_buf item = item_of(block, db, line);
    if (!item || is_box(item.get())) break;
    in_box += ordered_units(block, line);
  }
  // Counts from the first line whatever the cursor's place, and ends at the first line without a
  // readable item, so quantities below such a gap are left out.
  for (int line = 1;; ++line) {
    const unique_buf item = item_of(block, db, line);
    if (!item) break;
    (is_box(item.get()) ? boxes : outside) += ordered_units(block, line);
  }
  field::fld_put(0, totals, 1, std::to_string(in_box));
  field::fld_put(0, totals, 2, std::to_string(outside));
  field::fld_put(0, totals, 3, std::to_string(boxes));
}

void stay_in_cols() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  const int line = task->cur_line ? task->cur_line : 1;
  // One filled column is enough to leave the cursor alone; it is sent to `in` only when all six
  // are empty or absent.
  for (const slot s : {in, qo, ds, pc, up, fp}) {
    if (!empty_text(*found, s, line)) return;
  }
  go_to(*task, *found, in);
}

void cost_price_cols() {
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  const work_block& block = *found;
  // up and uc swap with each other, and so do am and hc. ac and tx both lead to hi, but hi leads
  // back to ac, so a start in tx does not return there. The pairs of a slot with itself keep the
  // cursor in place yet still raise goto_prompt.
  static constexpr std::array<std::pair<slot, slot>, 11> moves{{{qo, qo},
                                                                {qs, qs},
                                                                {in, in},
                                                                {ds, ds},
                                                                {up, uc},
                                                                {uc, up},
                                                                {am, hc},
                                                                {hc, am},
                                                                {ac, hi},
                                                                {tx, hi},
                                                                {hi, ac}}};
  for (const auto& [from, to] : moves) {
    if (!has_prompt(block, from) || task->cur_prompt != prompt_of(block, from)) continue;
    go_to(*task, block, to);
    return;
  }
}

}  // namespace invoicing
