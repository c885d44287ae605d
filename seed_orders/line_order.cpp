// The order of the seed order's lines and the screen's pages: `ResortVariety` sorts the lines by
// the item's category, variety and description, the lot and the contract order and marks a line
// that continues the lot of the line before with "+"; `SortLines` sorts them by a double-clicked
// column; `NextPage` turns the pages. The sorts exchange whole lines on the screen; nothing is
// stored until the order is filed.
#include "seed_orders/line_order.h"

#include <algorithm>
#include <functional>
#include <array>
#include <cstring>
#include <set>
#include <string>

#include "common/buf_block.h"
#include "common/seed_order_records.h"
#include "platform/basecore/object_table.h"
#include "platform/basecore/int64.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/navigation.h"
#include "seed_orders/handlers.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr uint32_t sort_question_flags = 0x100420;
constexpr int question_row = 10, question_column = 20;
constexpr uint32_t repaint_column_flags = 0x2000;
constexpr uint16_t double_click = 3;
constexpr uint16_t exit_tab = 27, exit_mouse = 33;
constexpr uint16_t exit_next_page = 23, exit_previous_page = 24;
constexpr size_t key_part_limit = 39, contract_key_limit = 19;
constexpr int account_links = 5;  // "LG"+1 to "LG"+5
constexpr char continued_lot[] = "+";

// The text fields of the records a line names that make its key: the item's category, variety
// and description as the line's description takes them, the lot's and the contract order's
// numbers.
constexpr int item_category = seed_item::category, item_variety = seed_item::variety,
              item_description = seed_item::description;
constexpr int lot_number = 1, contract_order_number = 1;

// The prompts a line is made of. The screen's line prompts lie from "WVL" to "LG"+5 when it is
// laid out so; a screen numbered otherwise has them in the group of "QO" and under the codes the
// module keeps per line. All of them count, each once.
constexpr slot per_line_slots[] = {
    lc, wvl, eu, cs, pl, oq, qo, um, in, pa, loc, ds, de, lb, pp, up, zo, qu, sc, ge, pu, ps, ir,
    oc, we, td, tr, ct, rs, bs, pr, cc, wv, di, uc, vr, vt, vx, tx, lg, lbn, tra, zb};
constexpr slot linked_slots[] = {in, pp, up, vt};  // each with the prompt after it

std::vector<uint16_t> line_prompts(const PWS& task, const work_block& block) {
  std::set<uint16_t> prompts;
  const uint16_t first = prompt_of(block, wvl), account = prompt_of(block, lg);
  if (first && account && first <= account) {
    for (int p = first; p <= account + account_links; ++p) prompts.insert(static_cast<uint16_t>(p));
  }
  const auto add = [&](uint16_t p) {
    if (p && p <= task.prompt_count) prompts.insert(p);
  };
  for (const uint16_t p : screen::group_of(task, prompt_of(block, qo))) add(p);
  for (const slot s : per_line_slots) add(prompt_of(block, s));
  for (const slot s : linked_slots) {
    if (const uint16_t p = prompt_of(block, s)) add(static_cast<uint16_t>(p + 1));
  }
  if (account) {
    for (int k = 1; k <= account_links; ++k) add(static_cast<uint16_t>(account + k));
  }
  return {prompts.begin(), prompts.end()};
}

int lines_of(std::initializer_list<uint16_t> prompts) {
  int n = 0;
  for (const uint16_t p : prompts) {
    if (p) n = std::max(n, field::fld_count(field::screen_data, p));
  }
  return n;
}

// The gapped exchange sort of both handlers, over lines 1 to n: the earlier line and the later
// one are exchanged whenever `compare` of the earlier against the later is below 0.
void gap_sort(int n, const std::function<int(int, int)>& compare,
              const std::function<void(int, int)>& exchange) {
  for (int gap = n / 2; gap > 0; gap /= 2) {
    for (int i = 1; i <= n - gap; ++i) {
      for (int j = i; j >= 1 && compare(j, j + gap) < 0; j -= gap) exchange(j, j + gap);
    }
  }
}

std::string key_part(buf_block* record, int field_number, size_t limit) {
  if (!record) return {};
  const std::string text = field::fld_text(record, field_number, 1).substr(0, limit);
  return std::string(text::text_trim(text::text_upper(text)));
}

using variety_key = std::array<std::string, 5>;

variety_key key_of_line(int db, const work_block& block, int line) {
  variety_key key;
  if (const dma item = static_cast<dma>(slot_link(block, in, line))) {
    const unique_buf record(record::rcred(db, item));
    key[0] = key_part(record.get(), item_category, key_part_limit);
    key[1] = key_part(record.get(), item_variety, key_part_limit);
    key[2] = key_part(record.get(), item_description, key_part_limit);
  }
  if (const dma lot = static_cast<dma>(slot_link(block, in, line, 1))) {
    const unique_buf record(record::rcred(db, lot));
    key[3] = key_part(record.get(), lot_number, key_part_limit);
  }
  if (const dma contract = static_cast<dma>(slot_link(block, cs, line))) {
    const unique_buf record(record::rcred(db, contract));
    key[4] = key_part(record.get(), contract_order_number, contract_key_limit);
  }
  return key;
}

int compare_keys(const variety_key& a, const variety_key& b) {
  for (size_t k = 0; k < a.size(); ++k) {
    if (const int order = text::text_compare(a[k], b[k])) return order;
  }
  return 0;
}

// Columns whose texts are numbers.
constexpr std::string_view numeric_columns[] = {"OQ", "QO", "LB", "PP", "UP", "SC", "GE",
                                                "PU", "PS", "IR", "OC", "WE", "PLN"};

std::string code_of_prompt(const work_block& block, uint16_t p) {
  for (size_t s = 0; s < slot_count; ++s) {
    if (block.prompt_slots[s] == p) return std::string(prompt_codes[s]);
  }
  return {};
}

int compare_column(std::string_view code, std::string_view a, std::string_view b) {
  if (code == "IN") {
    const std::string_view item_a = a.substr(0, a.find('.')), item_b = b.substr(0, b.find('.'));
    if (const int order = text::text_compare(item_a, item_b)) return order;
    return text::text_compare(a, b);
  }
  if (std::find(std::begin(numeric_columns), std::end(numeric_columns), code) !=
      std::end(numeric_columns)) {
    return text::text_compare_alt(a, b);
  }
  return text::text_compare(a, b);
}

}  // namespace

std::vector<int> identity_order(int n) {
  std::vector<int> order(static_cast<size_t>(n) + 1);
  for (int line = 0; line <= n; ++line) order[line] = line;
  return order;
}

void put_lines_in_order(const std::vector<uint16_t>& prompts, const std::vector<int>& order) {
  const int n = static_cast<int>(order.size()) - 1;
  for (const uint16_t p : prompts) {
    // The texts: the whole column written once, the lines past the sorted ones kept.
    const int count = std::max(n, field::fld_count(field::screen_data, p));
    std::vector<std::string> texts(static_cast<size_t>(count) + 1);
    bool any = false;
    for (int line = 1; line <= count; ++line) {
      texts[line] = field::fld_text(field::screen_data, p, line);
      any = any || !texts[line].empty();
    }
    if (any) {
      std::string column;
      for (int line = 1; line <= count; ++line) {
        if (line > 1) column += '\xFF';
        column += texts[line <= n ? order[line] : line];
      }
      field::fld_put(field::screen_data, p, 0, column);
    }
    // The number values, each line that changes.
    const int numbers = field::fld_count_num(field::screen_data, p);
    if (numbers == 0) continue;
    std::vector<int64_t> values(static_cast<size_t>(n) + 1);
    for (int line = 1; line <= n; ++line) values[line] = field::fld_num(field::screen_data, p, line);
    for (int line = 1; line <= n; ++line) {
      if (values[order[line]] != values[line]) {
        field::fld_put_num(field::screen_data, p, line, values[order[line]]);
      }
    }
  }
}

std::vector<uint16_t> line_prompts_of(const PWS& task, const work_block& block) {
  return line_prompts(task, block);
}

void ResortVariety() {
  const auto [task, block] = context();
  if (!block) return;
  if (!error::msg_ask(sort_question_flags, "Resort item lines by specie, variety and lot number",
                      question_row, question_column)) {
    return;
  }
  did_it_change();
  const int n =
      lines_of({prompt_of(*block, oq), prompt_of(*block, in), prompt_of(*block, de)});
  const int db = task->dataset;
  // The keys move with their lines, so that each line's records are read once.
  std::vector<variety_key> keys(static_cast<size_t>(n) + 1);
  std::vector<int> order = identity_order(n);
  for (int line = 1; line <= n; ++line) keys[line] = key_of_line(db, *block, line);
  const std::vector<uint16_t> prompts = line_prompts(*task, *block);
  gap_sort(
      n, [&](int a, int b) { return compare_keys(keys[a], keys[b]); },
      [&](int a, int b) {
        std::swap(order[a], order[b]);
        std::swap(keys[a], keys[b]);
      });
  put_lines_in_order(prompts, order);

  // Every line code goes; a line of the same lot as the line before is marked.
  const uint16_t codes = prompt_of(*block, lc);
  if (codes) field::fld_put(field::screen_data, codes, 0, "");
  const uint16_t lots = prompt_of(*block, in) ? prompt_of(*block, in) + 1 : 0;
  for (int k = 2; lots && codes && k <= field::fld_count_num(field::screen_data, lots); ++k) {
    const int64_t lot = field::fld_num(field::screen_data, lots, k);
    if (lot != 0 && lot == field::fld_num(field::screen_data, lots, k - 1)) {
      field::fld_put(field::screen_data, codes, k, continued_lot);
    }
  }
  repaint_prompts(*task, prompts);
}

void repaint_prompts(const PWS& task, const std::vector<uint16_t>& prompts) {
  if (task.window_dc == dc_handle::none) return;
  for (const uint16_t p : prompts) {
    if (p) screen::prompt(repaint_column_flags, p);
  }
}

void SortLines() {
  const auto [task, block] = context();
  if (!block) return;
  const uint16_t column = task->prev_prompt;
  if (task->mouse_prompt != column || task->click_kind != double_click) return;
  if (task->exit_code != exit_tab && task->exit_code != exit_mouse) return;
  if (task->cur_prompt == 0 || field::fld_text(field::screen_data, task->cur_prompt, 0).empty()) {
    return;
  }
  if (!error::msg_ask(sort_question_flags, "Re-sort lines by this column", question_row,
                      question_column)) {
    return;
  }
  did_it_change();
  const int n = lines_of({column, prompt_of(*block, de), prompt_of(*block, up)});
  const std::string code = code_of_prompt(*block, column);
  const std::vector<uint16_t> prompts = line_prompts(*task, *block);
  // The column's texts move with their lines, so that each is read once.
  std::vector<std::string> keys(static_cast<size_t>(n) + 1);
  std::vector<int> order = identity_order(n);
  for (int line = 1; line <= n; ++line) keys[line] = field::fld_text(field::screen_data, column, line);
  gap_sort(
      n, [&](int a, int b) { return compare_column(code, keys[a], keys[b]); },
      [&](int a, int b) {
        std::swap(order[a], order[b]);
        std::swap(keys[a], keys[b]);
      });
  put_lines_in_order(prompts, order);
  screen::prompt(repaint_column_flags, column);
}

void NextPage() {
  const auto [task, block] = context();
  if (!task) return;
  const int shown = screen::screen_page(0);
  const int pages = std::max<int>(task->max_page, 1);
  if (task->exit_code == exit_next_page) {
    screen::screen_page(shown >= pages ? 1 : shown + 1);
    task->exit_code = 0;
  } else if (task->exit_code == exit_previous_page) {
    screen::screen_page(shown <= 1 ? pages : shown - 1);
    task->exit_code = 0;
  } else {
    const std::string_view arg(task->entry_arg, strnlen(task->entry_arg, sizeof task->entry_arg));
    const int64_t page = basecore::text_to_int64(arg);
    screen::screen_page(page > 0 ? static_cast<int>(page) : 1);
  }
}

}  // namespace seed_orders
