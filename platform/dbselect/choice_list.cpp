/*
 * Runs a drop-down prompt's choice list without a screen: it cuts the prompt's stored list into
 * items, hands them to the pick list as rows and writes the chosen item's code back into the
 * screen data. The task's PWS carries the input and the outcome, so the caller reads `exit_code`
 * and the closed prompt and line after the return. Hover calls take a separate path: they are
 * gathered in one log shared by all tasks, under a mutex, until someone takes them.
 */
#include "platform/dbselect/choice_list.h"

#include <mutex>
#include <string_view>
#include <utility>

#include "common/find_pws.h"
#include "common/pws.h"
#include "platform/dbselect/pick_list.h"
#include "platform/field/field.h"

namespace dbselect {
namespace {

constexpr int label_field = 8;     // of the screen record: the prompt's label
constexpr int choices_field = 32;  // the prompt's choice list
constexpr char item_end = '\xFE';
constexpr uint16_t exit_chosen = 1, exit_none = 6;

// The mark ends an item rather than separating two, so a trailing one adds no empty row: "A;Red",
// mark, "B;Blue", mark gives two items. An empty item between two marks is kept.
std::vector<std::string> items_of(std::string_view list) {
  std::vector<std::string> items;
  while (!list.empty()) {
    const size_t end = list.find(item_end);
    items.emplace_back(list.substr(0, end));
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
  }
  return items;
}

std::string code_of(const std::string& item) { return item.substr(0, item.find(';')); }

struct hover_log {
  std::mutex mutex;
  std::vector<list_hover_call> calls;
};
// Allocated once and never deleted, so it can still be used while other static objects are
// destroyed at exit.
hover_log& hovers() {
  static auto* const instance = new hover_log;
  return *instance;
}

}  // namespace

void list_show() { list_show_titled({}); }

void list_show_titled(std::string_view heading) {
  PWS* const pws = find_pws();
  if (!pws || !pws->screen_record) return;
  const uint16_t prompt = pws->lbx_prompt ? pws->lbx_prompt : pws->cur_prompt;
  uint16_t line = pws->lbx_prompt ? pws->lbx_line : pws->cur_line;
  if (line == 0) line = 1;
  shown_list list;
  list.titles.push_back(heading.empty() ? field::fld_text(pws->screen_record, label_field, prompt)
                                        : std::string(heading));
  const std::vector<std::string> items =
      items_of(field::fld_text(pws->screen_record, choices_field, prompt));
  for (const std::string& item : items) list.rows.push_back({{item}, 0, 0, 0, 0});
  const size_t chosen = prompt ? list_shown_whole(std::move(list)) : 0;
  // `chosen` counts from 1, and 0 means no choice. The code comes from `items` because `list` has
  // been moved away.
  if (chosen) field::fld_put(field::screen_data, prompt, line, code_of(items[chosen - 1]));
  pws->exit_code = chosen ? exit_chosen : exit_none;
  pws->lbx_closed_prompt = prompt;
  pws->lbx_closed_line = line;
  pws->lbx_prompt = pws->lbx_line = 0;
}

void list_hover(uint16_t button, const display_style* rows_style, const display_style* value_style,
                int16_t row) {
  const std::scoped_lock guard(hovers().mutex);
  hovers().calls.push_back({button, rows_style, value_style, row});
}

std::vector<list_hover_call> take_list_hovers() {
  const std::scoped_lock guard(hovers().mutex);
  return std::exchange(hovers().calls, {});
}

}  // namespace dbselect
