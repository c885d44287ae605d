// The document handlers of the invoice screens: browse, search keys, clear, keep, file and keep,
// leave, and the first change of a stored invoice.
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/pick_list.h"
#include "common/prompt_item.h"
#include "invoicing/build_options.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/line_steps.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/os/file.h"
#include "platform/string/text.h"
#include "printers/printer_state.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/document_flags.h"

namespace invoicing {
namespace {

// Ties the invoice to the shared document steps of the sales library. `make_module` fills one
// table with the names, options and callbacks of this module; `clear`, `savefile`, `quit` and
// `did_it_change` pass it on together with the task and block. The search side works on state kept
// in the block: `setkey` turns one key prompt into search conditions, `view` hands them to the
// search library, and `zb_mmd` steps through the invoices that pass the filter. `savescreen` turns
// a loaded invoice into a new one.
constexpr int module_code = 29;  // how the search library knows this module
// These bits are the five `name_key_kinds` (together 0x1f00000) plus 0x400 and 0x80. The date and
// number bits lie outside the mask, so a prompt's attributes cannot set them; `setkey` adds them
// by prompt.
constexpr uint64_t key_option_mask = 0x1f00480;
constexpr uint32_t date_key = 0x2000000, number_key = 0x4000000;
constexpr uint32_t flags_key_word = 0x400, account_key_word = 0x80;
constexpr uint32_t name_key_kinds[] = {0x100000, 0x200000, 0x400000, 0x800000, 0x1000000};
constexpr uint16_t record_value_kind = 8;
constexpr size_t key_limit = 100, link_key_limit = 39;
constexpr uint8_t unset_key = 0xFF;
constexpr int display_idle = 3;
constexpr task_flag multi_currency{&PWS::flag_word_6, 0x400000};

sales::document_state& state_of_block(void* block) {
  return static_cast<work_block*>(block)->document;
}

// A change at the first prompt of an account group keeps the group's other links; at IN the
// serial link of the line.
void links_of_change(PWS& task, void* raw, sales::kept_change& kept) {
  const work_block& block = *static_cast<work_block*>(raw);
  for (const slot s : {gp, cc, tc, tn}) {
    if (has_prompt(block, s) && task.cur_prompt == prompt_of(block, s)) {
      kept.group_prompt = prompt_of(block, s);
      kept.group_line = 0;  // a header group
      kept.group_size = 5;
      return;
    }
  }
  if (has_prompt(block, in) && task.cur_prompt == prompt_of(block, in)) {
    kept.group_prompt = prompt_of(block, in);
    kept.group_line = task.cur_line;
    kept.group_size = 1;
    return;
  }
  for (const slot s : {ac, hc, hi}) {
    if (has_prompt(block, s) && task.cur_prompt == prompt_of(block, s)) {
      kept.group_prompt = prompt_of(block, s);
      kept.group_line = task.cur_line;
      kept.group_size = 5;
      return;
    }
  }
}

// The lots and locations that the quantity check held are given back; the customer display shows
// its idle texts, and its port is closed.
void closing(PWS& task, void* block) {
  if (block) give_back_stock_locks(*static_cast<work_block*>(block), task.dataset);
  printers::printer_state* const state = printers::state_of(task);
  if (!state || state->display_handle <= 0) return;
  // The idle texts go out before the port is closed. A borrowed port is left open, but its handle
  // is forgotten here as well.
  show_pos_totals(display_idle);
  if (!state->display_borrowed) os::close(state->display_handle);
  state->display_handle = os::no_handle;
}

void run_file() { basecore::call_export(module_name, "file"); }

sales::document_module make_module() {
  sales::document_module module{};
  module.name = module_name;
  module.counter_file = sales_invoice::counter_code;
  module.counter_code = sales_invoice::counter_code;
  module.copy_question = "Copy this record";
  module.state = state_of_block;
  module.browse = invoice_search_list;
  module.load = load_invoice;
  module.reset = reset_invoice_screen;
  module.file = run_file;
  module.links_of_change = links_of_change;
  module.closing = closing;
  module.clear_opener_prompt = !standard_build;
  module.keep_whole_prompt = standard_build;
  return module;
}

struct handler_context {
  PWS* task;
  work_block* block;
};

// The block is null whenever the task is, so a handler that needs both tests just the block. Those
// that test only the task pass the library a block that may be null.
handler_context context() {
  PWS* const task = find_pws();
  return {task, task ? block_of(*task) : nullptr};
}

}  // namespace

const sales::document_module& invoice_module() {
  static const sales::document_module module = make_module();
  return module;
}

void next() {
  if (PWS* task = find_pws()) invoice_search_list(*task, task->dataset, 'N');
}
void previous() {
  if (PWS* task = find_pws()) invoice_search_list(*task, task->dataset, 'P');
}
void group() {
  if (PWS* task = find_pws()) invoice_search_list(*task, task->dataset, 'G');
}

void setkey() {
  const auto [task, block] = context();
  if (!block || !is_key_prompt(*block, task->cur_prompt)) return;
  search::search_block& search = block->document.search_state;
  if (task->pick_list) task->pick_list->pick_flags &= ~sales::pick_list_set_up;
  block->document.search_key.fill(0);

  const uint16_t prompt = task->cur_prompt;
  // The key comes from the first source that has one: the temporary record, the text typed at the
  // prompt, or what `key_search` then leaves in the temporary record. Only typed text is put in
  // upper case here.
  std::string key = field::fld_text(block->document.temp_record, search::temp_key_field, prompt);
  if (key.empty()) {
    const std::string typed = field::fld_text(0, prompt, task->cur_line);
    // The cast matters where `char` is signed: byte 0xFF would read as -1 and not equal 255, and
    // the unset mark would be taken for a key.
    if (!typed.empty() && static_cast<uint8_t>(typed[0]) != unset_key) {
      key = text::text_upper(typed);
    } else {
      search::key_search(search, 1, prompt, module_code);
      key = field::fld_text(block->document.temp_record, search::temp_key_field, prompt);
    }
  }
  key = key.substr(0, key_limit);

  const prompt_item* const item = task->prompt_items[prompt];
  uint32_t options = item ? static_cast<uint32_t>(item->attribute_word & key_option_mask) : 0;
  uint32_t options2 = 0;
  const bool name_key =
      std::ranges::find(zb_screen::name_keys, prompt) != zb_screen::name_keys.end();
  if (prompt == zb_screen::document_date || prompt == zb_screen::order_date ||
      prompt == zb_screen::ship_date) {
    options |= date_key;
  } else if (name_key) {
    const int kind = search::key_search(search, 1, prompt, module_code);
    // Kinds count from 1: kind 3 takes entry 2, 0x400000. A kind outside 1 to 5 adds no bit, which
    // also keeps the index inside the array.
    if (kind >= 1 && kind <= 5) options |= name_key_kinds[kind - 1];
  } else if (prompt == zb_screen::number) {
    options |= number_key;
  } else if (prompt == zb_screen::status) {
    options2 = flags_key_word;
  } else if (std::ranges::find(zb_screen::account_keys, prompt) != zb_screen::account_keys.end()) {
    options2 = account_key_word;
  }
  if (!search::key_set(search, key, options, options2)) return;

  std::string work;
  for (int next_part = 0; search::key_part(search, prompt, next_part, work, options, options2);
       next_part = 1) {
    if (prompt == zb_screen::order || prompt == zb_screen::linked_invoices) {
      // Cleared first, so a part that names no record does not keep the kind of the part before
      // it.
      search.value_kind = 0;
      if (search.current_kind != search::id_key && search.current_kind != search::list_key)
        continue;
      const int db = task->dataset;
      const index_handle index = prompt == zb_screen::order
                                     ? indexes::index_open(db, record::dadfil(db, "ZR"), 1)
                                     : number_index(db);
      // The key starts as zeros, so a short text is followed by zero bytes: 6 characters copy 6
      // bytes, 60 copy the limit of 39.
      index_key found{};
      std::memcpy(found.data(), work.data(), std::min(work.size(), link_key_limit));
      search.link = index ? record::ixbest(db, index, found) : 0;
      search.value_kind = search.link ? record_value_kind : 0;
      // Only the order index was opened here; the one from `number_index` is not freed by this
      // function.
      if (prompt == zb_screen::order) basecore::buf_free(index);
    } else if (name_key && search.current_kind == search::id_key) {
      // A customer, salesman or ship-to typed by its number names its record.
      index_key found{};
      std::memcpy(found.data(), work.data(), std::min(work.size(), link_key_limit));
      const index_handle names = gbl().file_tables[task->dataset].of(file_kind::name).index(1);
      search::set_part_link(search, names ? record::ixexac(task->dataset, names, found) : 0);
      search.value_kind = search.link ? record_value_kind : 0;
    } else if (name_key && search::key_search(search, 2, prompt, module_code) == 0) {
      search.value_kind = 0;
    }
  }
}

void clear() {
  const auto [task, block] = context();
  if (task) sales::clear_document(*task, block, invoice_module());
}

void view() {
  const auto [task, block] = context();
  if (block) search::search_view(block->document.search_state);
}

// Makes the loaded invoice the start of a new one while most of the screen stays; without a loaded
// record it does nothing.
void savescreen() {
  const auto [task, block] = context();
  if (!block || !block->document.loaded_record) return;
  sales::document_state& document = block->document;
  // `exchange` empties the pointer before the record is freed, so the block does not point at
  // freed memory. With `loaded_address` at 0, `is_new` then holds.
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  document.loaded_address = 0;
  put_slot(*block, mode_label, "Add:");
  const std::string number = sales::counter_number(*task, invoice_module());
  if (!number.empty()) put_slot(*block, zb, number);
  // Parsed again from TR, because the flags decide whether PD survives: terms paid at the sale
  // keep it, others empty it and, in a foreign-currency document, its twin at the next prompt.
  acctutil::parse_terms(0, slot_text(*block, tr), document.terms_block);
  if (!(document.terms_block.flags & acctutil::terms_flag::paid_at_sale) &&
      has_prompt(*block, pd)) {
    put_slot(*block, pd, "");
    if (has_flag(*task, multi_currency)) field::fld_put(0, prompt_of(*block, pd) + 1, 1, "");
  }
  put_slot(*block, fl, "");
  put_slot_link(*block, cr, 0);
}

void savefile() {
  const auto [task, block] = context();
  if (task) sales::file_and_keep(*task, block, invoice_module());
}

void quit() {
  const auto [task, block] = context();
  if (task) sales::quit_document(*task, block, invoice_module());
}

void did_it_change() {
  const auto [task, block] = context();
  if (task) sales::note_change(*task, block, invoice_module());
}

}  // namespace invoicing

// Uses `make_block` where the handlers use `block_of`, and returns null without a task or block.
// The stepper lives in the block, so its state lasts from one call to the next; a nonzero
// `restart` is passed on as true.
buf_block* zb_mmd(uint16_t db, uint16_t restart) {
  PWS* const task = find_pws();
  invoicing::work_block* const block = task ? invoicing::make_block(*task) : nullptr;
  if (!block) return nullptr;
  // The lambda captures nothing, so it finds the task and the block itself for each candidate, and
  // turns the candidate down when either is missing.
  static constexpr auto accepts = [](buf_block* candidate, int db) {
    PWS* const self = find_pws();
    invoicing::work_block* const own = self ? invoicing::block_of(*self) : nullptr;
    return own && invoicing::invoice_key_filter(*own, db, candidate);
  };
  return sales::step_documents(db, invoicing::number_index(db), invoicing::invoice_file(db),
                               block->document.stepper, restart != 0, accepts);
}
