// The document handlers of the sales-order screen: browse, search keys, clear, view, keep, file
// and keep, leave. What they share with the other sales screens is the family of sales/.
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "orders/handlers.h"
#include "orders/order.h"
#include "platform/basecore/dispatcher.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/locks.h"
#include "sales/change_groups.h"
#include "sales/document_flags.h"
#include "sales/key_text.h"

namespace orders {
namespace {

constexpr int module_code = 15;  // how the search library knows this module's key prompts
constexpr uint64_t key_option_mask = 0x1f00480;
constexpr uint32_t name_key = 0x2000000, status_key = 0x4000000;
constexpr uint32_t account_key_word = 0x80, item_key_word = 0x400;
constexpr uint32_t column_key_kinds[] = {0x100000, 0x200000, 0x400000, 0x800000, 0x1000000};
constexpr size_t key_limit = 101;
constexpr uint32_t abandon_flags = 0x100400;

sales::document_state& state_of_block(void* block) {
  return static_cast<work_block*>(block)->document;
}

void run_file() { basecore::call_export(module_name, "file"); }

// A change at TA keeps the account group's other links; at IN the line's serial link; at AC the
// line account's next four links.
void links_of_change(PWS& task, void* raw, sales::kept_change& kept) {
  const work_block& block = *static_cast<work_block*>(raw);
  const auto first = [&](slot s) {
    return has_prompt(block, s) ? prompt_of(block, s) : uint16_t{0};
  };
  sales::keep_group_links(task, kept, {first(ta), first(in), first(ac)});
}

sales::document_module make_module() {
  sales::document_module module{};
  module.name = module_name;
  module.counter_file = "zr";
  module.counter_code = "zr";
  module.copy_question = "Copy this record";
  module.state = state_of_block;
  module.browse = browse_orders;
  module.load = load_order;
  module.reset = reset_order_screen;
  module.file = run_file;
  module.links_of_change = links_of_change;
  module.clear_opener_prompt = false;
  module.keep_whole_prompt = true;
  return module;
}

struct handler_context {
  PWS* task;
  work_block* block;
};

handler_context context() {
  PWS* const task = find_pws();
  return {task, task ? block_of(*task) : nullptr};
}

bool is_column_prompt(uint16_t prompt) {
  return prompt >= zr_screen::first_col && prompt <= zr_screen::last_col;
}

}  // namespace

const sales::document_module& order_module() {
  static const sales::document_module module = make_module();
  return module;
}

bool has_unfiled_changes(const work_block& block) {
  return block.document.change_mode ||
         (!block.document.loaded_address && !slot_text(block, nm).empty());
}

bool may_replace_order(PWS& task, work_block& block) {
  sales::document_state& document = block.document;
  if (!document.change_mode) return true;
  if (!error::msg_ask(abandon_flags, "Abandon your changes", 0, 0)) return false;
  // The changes go, and with them the lock that the first change took.
  if (document.loaded_address) record::rcdunlok(task.dataset, document.loaded_address);
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  document.change_mode = 0;
  return true;
}

void show_stored_order(PWS& task, work_block& block, int db, dma address) {
  basecore::buf_free(std::exchange(block.document.loaded_record, nullptr));
  block.document.loaded_address = address;
  block.document.change_mode = 0;
  clear_flag(task, data_changed);
  load_order(task, db);
}

void next() {
  if (PWS* task = find_pws()) browse_orders(*task, task->dataset, 'N');
}
void previous() {
  if (PWS* task = find_pws()) browse_orders(*task, task->dataset, 'P');
}
void group() {
  if (PWS* task = find_pws()) browse_orders(*task, task->dataset, 'G');
}

void setkey() {
  const auto [task, block] = context();
  if (!block || order_key_filter(*task, task->dataset, 1) != 0) return;
  sales::document_state& document = block->document;
  search::search_block& search = document.search_state;
  document.search_key.fill(0);

  const uint16_t prompt = task->cur_prompt;
  const std::string key = sales::key_text_of(*task, document, prompt, module_code, key_limit);

  const prompt_item* const item = task->prompt_items[prompt];
  uint32_t options = item ? static_cast<uint32_t>(item->attribute_word & key_option_mask) : 0;
  uint32_t options2 = 0;
  if (prompt == zr_screen::customer || prompt == zr_screen::ship_to ||
      prompt == zr_screen::salesman) {
    options |= name_key;
  } else if (prompt == zr_screen::status) {
    options |= status_key;
  } else if (prompt == zr_screen::receivable || prompt == zr_screen::line_account) {
    options2 = account_key_word;
  } else if (prompt == zr_screen::item) {
    options2 = item_key_word;
  } else if (is_column_prompt(prompt)) {
    const int kind = search::key_search(search, 1, prompt, module_code);
    if (kind >= 1 && kind <= 5) options |= column_key_kinds[kind - 1];
  }
  if (!search::key_set(search, key, options, options2)) return;

  std::string work;
  for (int next_part = 0; search::key_part(search, prompt, next_part, work, options, options2);
       next_part = 1) {
    if (is_column_prompt(prompt) && search::key_search(search, 2, prompt, module_code) == 0) {
      search.value_kind = 0;
    }
  }
}

void clear() {
  const auto [task, block] = context();
  if (task) sales::clear_document(*task, block, order_module());
}

void view() {
  const auto [task, block] = context();
  if (block) search::search_view(block->document.search_state);
}

void savescreen() {
  const auto [task, block] = context();
  if (!block || !block->document.loaded_record) return;
  sales::document_state& document = block->document;
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  document.loaded_address = 0;
  put_slot(*block, mode_label, "Add:");
  const std::string number = sales::counter_number(*task, order_module());
  if (!number.empty()) put_slot(*block, zr, number);
}

void savefile() {
  const auto [task, block] = context();
  if (task) sales::file_and_keep(*task, block, order_module());
}

// The first change of a stored order asks for the edit right and locks it: the change made is kept
// across the locked reload, or dropped when another station holds the order.
void did_it_change() {
  const auto [task, block] = context();
  if (task) sales::note_change(*task, block, order_module());
}

void quit() {
  const auto [task, block] = context();
  if (!task) return;
  // A new order that has been begun counts as changes, as a changed stored one does.
  if (block) block->document.dirty_flag = has_unfiled_changes(*block);
  sales::quit_document(*task, block, order_module());
}

}  // namespace orders
