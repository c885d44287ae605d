// The document handlers of the quote screen: browse, search keys, clear, view, keep, file and
// keep, delete and leave. What they share with the other sales screens is the family of sales/.
//
// Stored quotes are searched (search.cpp), loaded (load.cpp), filed and deleted (filing.cpp).
#include <utility>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/object_table.h"
#include "quotes/handlers.h"
#include "quotes/quote.h"
#include "sales/change_groups.h"

namespace quotes {
namespace {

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
  module.counter_file = "quote";
  module.counter_code = "qn";
  module.copy_question = "Copy this record";
  module.state = state_of_block;
  module.browse = browse_quotes;
  module.load = load_quote;
  module.reset = reset_quote_screen;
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

}  // namespace

const sales::document_module& quote_module() {
  static const sales::document_module module = make_module();
  return module;
}

void next() {
  if (PWS* task = find_pws()) browse_quotes(*task, task->dataset, 'N');
}
void previous() {
  if (PWS* task = find_pws()) browse_quotes(*task, task->dataset, 'P');
}
void group() {
  if (PWS* task = find_pws()) browse_quotes(*task, task->dataset, 'G');
}

void clear() {
  const auto [task, block] = context();
  if (task) sales::clear_document(*task, block, quote_module());
}

// A stored quote on screen becomes a new quote with the same values, to be filed under the next
// number; with no stored quote loaded nothing changes.
void savescreen() {
  const auto [task, block] = context();
  if (!block || !block->document.loaded_record) return;
  sales::document_state& document = block->document;
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  document.loaded_address = 0;
  put_slot(*block, mode_label, "Add:");
  const std::string number = sales::counter_number(*task, quote_module());
  if (!number.empty()) put_slot(*block, qn, number);
  put_slot(*block, fl, "5");
}

// The first change of a stored quote asks for the edit right and locks it: the change made is
// kept across the locked reload, or dropped when another station holds the quote.
void did_it_change() {
  const auto [task, block] = context();
  if (task) sales::note_change(*task, block, quote_module());
}

void quit() {
  const auto [task, block] = context();
  if (!task) return;
  // A new quote that has been begun counts as changes, as a changed stored one does.
  if (block) {
    block->document.dirty_flag = block->document.change_mode || (!block->document.loaded_address &&
                                                                 !slot_text(*block, nm).empty());
  }
  sales::quit_document(*task, block, quote_module());
}

}  // namespace quotes
