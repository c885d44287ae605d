// The change test and the small line handlers of the seed order screen: `did_it_change`,
// `taxable`, `label`, `flag` and `show_inv`.
#include <cstring>
#include <vector>

#include "common/find_pws.h"
#include "platform/_glnget/glnget.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "sales/document_flags.h"
#include "screen/prompt/prompt_api.h"
#include "seed_orders/handlers.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr uint32_t combine_message_flags = 4;
constexpr uint32_t void_message_flags = 0x800;
constexpr uint32_t show_code_flags = 0x2000;
constexpr size_t line_code_limit = 39, status_limit = 39;
constexpr size_t unit_code_limit = 2, pack_limit = 96, pack_offset = 3;
constexpr char combine_symbol = '+';

// The links a change at the prompt keeps besides its own: the further links of an account group,
// the lot of an item.
int kept_links_after(const work_block& block, uint16_t prompt) {
  if (prompt == 0) return 0;
  if (prompt == prompt_of(block, ag) || prompt == prompt_of(block, lg)) return 5;
  if (prompt == prompt_of(block, in)) return 1;
  return 0;
}

std::string without(std::string text, char letter) {
  std::erase(text, letter);
  return text;
}

}  // namespace

void did_it_change() {
  const auto [task, block] = context();
  if (!block) return;
  if (task->last_key >= sales::first_passing_key && task->last_key <= sales::last_passing_key) {
    return;
  }
  block->entry_made = 1;
  if (!block->loaded_order || block->order_changed) return;

  // The first change of a stored order: what was typed is kept, the order read again under its
  // lock in change mode, and the typed value put back over it. The whole column is kept, however
  // long.
  const uint16_t prompt = task->cur_prompt;
  const uint16_t line = task->cur_line;
  const std::string kept_text = prompt ? field::fld_text(0, prompt, 0) : std::string();
  std::vector<int64_t> kept_links;
  for (int k = 0; prompt && k <= kept_links_after(*block, prompt); ++k) {
    kept_links.push_back(field::fld_num(0, prompt + k, line));
  }

  block->order_changed = 1;
  basecore::buf_free(std::exchange(block->loaded_order, nullptr));
  const int db = task->dataset;
  load_order(*task, db);

  if (prompt) {
    field::fld_put(0, prompt, 0, kept_text);
    for (size_t k = 0; k < kept_links.size(); ++k) {
      field::fld_put_num(0, prompt + static_cast<int>(k), line, kept_links[k]);
    }
  }
  // No right to change it, or the order is held elsewhere: it is shown as stored again.
  if (!block->order_changed) load_order(*task, db);
}

void taxable() {
  const auto [task, block] = context();
  if (!block) return;
  did_it_change();
  price_line(task->dataset, 0);
}

void label() {
  const auto [task, block] = context();
  if (!block || acctutil::site_is("TOLVENMAR")) return;
  if (slot_text(*block, la).empty()) put_slot(*block, la, task->input_text);
}

void flag() {
  const auto [task, block] = context();
  if (!block) return;
  if (task->cur_prompt != 0 && task->cur_prompt == prompt_of(*block, lc)) {
    did_it_change();
    const int line = task->cur_line;
    const std::string code = slot_text(*block, lc, line).substr(0, line_code_limit);
    if (line == 1 && code.find(combine_symbol) != std::string::npos) {
      error::msg_show(combine_message_flags, "Can't use combine symbol on line 1");
      put_slot(*block, lc, without(code, combine_symbol), line);
      screen::prompt(show_code_flags, prompt_of(*block, lc));
      set_flag(*task, goto_prompt);
    }
    return;
  }
  const std::string typed = slot_text(*block, fl);
  if (acctutil::flags_from_text(typed) & seed_order::status_bit::voided) {
    const std::string stored =
        block->loaded_order
            ? field::fld_text(block->loaded_order, seed_order::status, 1).substr(0, status_limit)
            : std::string();
    if (!text::set_has(stored, std::string(1, seed_order::letter::voided))) {
      error::msg_show(void_message_flags, "You must use F8 to void a document");
      put_slot(*block, fl, without(typed, seed_order::letter::voided));
      return;
    }
  }
  if (const uint16_t n = prompt_of(*block, qe)) {
    const bool quotation = text::set_has(typed, std::string(1, seed_order::letter::quotation));
    screen::vanish(n, quotation ? -1 : 1);
  }
}

void show_inv() {
  const auto [task, block] = context();
  if (!block) return;
  std::memset(task->entry_arg, 0, sizeof task->entry_arg);
  const std::string unit = slot_text(*block, um, task->cur_line).substr(0, unit_code_limit);
  const std::string pack = slot_text(*block, pa, task->cur_line).substr(0, pack_limit);
  std::memcpy(task->entry_arg, unit.data(), unit.size());
  std::memcpy(task->entry_arg + pack_offset, pack.data(), pack.size());
  glnget::show_variety();
}

}  // namespace seed_orders
