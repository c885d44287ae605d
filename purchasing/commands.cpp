// The record commands of the purchase-invoice screens: browse, search keys, clear, keep as new,
// file and stay, the key list, the first change of a stored invoice, the invoice's ledger
// transaction and the void stamp.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/search/search.h"
#include "platform/string/text.h"
#include "purchasing/filing.h"
#include "purchasing/purchasing.h"
#include "record/indexes.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "sales/void_stamp.h"
#include "screen/prompt/prompt_api.h"
#include "screen/task/screen_start.h"

namespace purchasing {
namespace {

// The union of the five column kinds (0x1f00000), item_key_word (0x400) and account_key_word
// (0x80). name_key and status_key lie outside it, so key_flags sets them by prompt alone and never
// from a prompt's attributes.
constexpr uint64_t key_option_mask = 0x1f00480;
constexpr uint32_t name_key = 0x2000000, status_key = 0x4000000;
constexpr uint32_t item_key_word = 0x400, account_key_word = 0x80;
constexpr uint32_t column_key_kinds[] = {0x100000, 0x200000, 0x400000, 0x800000, 0x1000000};
constexpr size_t key_limit = 101;
// A field whose text begins with this byte counts as having no typed key.
constexpr uint8_t unset_key = 0xFF;
constexpr size_t link_key_limit = 39;
constexpr uint16_t record_value_kind = 8;
constexpr uint32_t copy_question_flags = 0x100420;
constexpr int copy_question_row = 10, copy_question_column = 20;
constexpr int64_t showing_transaction = 4;
constexpr uint32_t stamp_shown = 0x1000000;

struct handler_context {
  PWS* task;
  work_block* block;
};

// The block is null whenever the task is, so a handler that needs both tests only the block. A
// task without a block is possible, and handlers that can work without one test the task instead.
handler_context context() {
  PWS* const task = find_pws();
  return {task, task ? block_of(*task) : nullptr};
}

}  // namespace

// Works out the two option words that key_set and key_part take. The attributes give the base bits
// and the prompt adds its kind: names, status and columns in the first word, items and accounts in
// the second.
std::pair<uint32_t, uint32_t> key_flags(uint64_t attributes, uint16_t prompt, int column_kind) {
  namespace p = key_prompt;
  uint32_t options = static_cast<uint32_t>(attributes & key_option_mask);
  uint32_t options2 = 0;
  if (prompt == p::vendor || prompt == p::second_name) {
    options |= name_key;
  } else if (prompt == p::status) {
    options |= status_key;
  } else if (prompt == p::item) {
    options2 = item_key_word;
  } else if (prompt == p::payable_account || prompt == p::freight_account ||
             prompt == p::line_account) {
    options2 = account_key_word;
  } else if (prompt >= p::first_column && prompt <= p::last_column && column_kind >= 1 &&
             column_kind <= 5) {
    // Kind 3 picks entry 2, 0x400000. The range test above keeps the index inside the table, and a
    // column of another kind adds no bit.
    options |= column_key_kinds[column_kind - 1];
  }
  return {options, options2};
}

void next() {
  if (PWS* task = find_pws()) browse_purchases(*task, 'N');
}
void previous() {
  if (PWS* task = find_pws()) browse_purchases(*task, 'P');
}
void group() {
  if (PWS* task = find_pws()) browse_purchases(*task, 'G');
}

// Turns the key at the current prompt into search parts. It finds the text, works out the options,
// hands both to key_set, and then walks the parts to link names to records and settle column keys.
void setkey() {
  const auto [task, block] = context();
  if (!block || purchase_key_filter(*task, 1) != 0) return;
  search::search_block& search = block->document.search_state;
  // The old position belonged to the previous keys, so the next walk must not go on from it.
  block->document.search_key.fill(0);

  const uint16_t prompt = task->cur_prompt;
  // The key comes from the first source that has one: the key already in the temporary record, the
  // text typed at the prompt (upper case, at most 101 characters), or what key_search leaves in
  // the temporary record.
  std::string key = field::fld_text(block->document.temp_record, search::temp_key_field, prompt);
  if (key.empty()) {
    const std::string typed = field::fld_text(0, prompt, task->cur_line);
    if (!typed.empty() && static_cast<uint8_t>(typed[0]) != unset_key) {
      key = text::text_upper(typed.substr(0, key_limit));
    } else {
      search::key_search(search, 1, prompt, search_module_code);
      key = field::fld_text(block->document.temp_record, search::temp_key_field, prompt);
    }
  }
  const bool column = prompt >= key_prompt::first_column && prompt <= key_prompt::last_column;
  const int kind = column ? search::key_search(search, 1, prompt, search_module_code) : 0;
  const prompt_item* const item = task->prompt_items[prompt];
  // A prompt without an item counts as having no attributes.
  const auto [options, options2] = key_flags(item ? item->attribute_word : 0, prompt, kind);
  if (!search::key_set(search, key, options, options2)) return;

  const bool names = prompt == key_prompt::vendor || prompt == key_prompt::second_name;
  std::string work;
  // next_part is 0 for the first part and 1 for every later one, so the loop starts at the
  // beginning and then moves on.
  for (int next_part = 0; search::key_part(search, prompt, next_part, work, options, options2);
       next_part = 1) {
    if (names && search.current_kind == search::id_key) {
      // A vendor or second name typed by its number ("=V200") names its record.
      index_key found{};
      std::memcpy(found.data(), work.data(), std::min(work.size(), link_key_limit));
      const index_handle index = gbl().file_tables[task->dataset].of(file_kind::name).index(1);
      // A dataset without a name index gives link 0, and value_kind below then becomes 0 instead
      // of the record kind.
      search::set_part_link(search, index ? record::ixexac(task->dataset, index, found) : 0);
      search.value_kind = search.link ? record_value_kind : 0;
    } else if (column && search::key_search(search, 2, prompt, search_module_code) == 0) {
      search.link_part = 0;
    }
  }
}

void clear() {
  const auto [task, block] = context();
  // The block may be null here and is passed on as it is; only the task is required.
  if (task) sales::clear_document(*task, block, purchase_module());
}

void view() {
  const auto [task, block] = context();
  if (block) search::search_view(block->document.search_state);
}

// Turns the invoice shown into a new, unfiled one. The buffers, addresses and change state of the
// stored invoice go, while fields not reset here keep their contents.
void savescreen() {
  const auto [task, block] = context();
  if (!block || !block->document.loaded_record) return;
  sales::document_state& document = block->document;
  sales::free_document(document);  // and the locks of a change with the buffers
  // Without its addresses the screen no longer refers to the stored invoice or its transaction.
  document.loaded_address = 0;
  document.tx_address = 0;
  document.change_mode = 0;
  block->voided_shown = 0;
  put_text(*block, pb, "");
  put_link(*block, pb, 0);
  put_text(*block, pd, "");
  put_text(*block, fl, "");
  put_text(*block, mode_label, "Add:");
  const std::string number = sales::counter_number(*task, purchase_module());
  // When the counter gives no number, the one on the screen stays.
  if (!number.empty()) put_text(*block, zk, number);
}

void savefile() {
  const auto [task, block] = context();
  if (!block) return;
  // Set before file(), which takes no arguments and so can learn of the request only through the
  // block.
  block->save_and_stay = 1;
  // The key is tested first, so the question appears only after the copy key. Declining it still
  // files the invoice, without the copy.
  if (task->last_key == sales::key_copy &&
      error::msg_ask(copy_question_flags, "Copy this record", copy_question_row,
                     copy_question_column)) {
    block->copy_after_filing = 1;
  }
  file();
}

void did_it_change() {
  const auto [task, block] = context();
  record_call("did_it_change");
  if (!task) return;
  // Runs before the test below, which needs change_mode as it stands after the change was noted.
  sales::note_change(*task, block, purchase_module());
  // A stored invoice now changed under its lock holds unfiled changes.
  if (block && block->document.loaded_address && block->document.change_mode &&
      !(task->last_key >= sales::first_passing_key && task->last_key <= sales::last_passing_key)) {
    // browse_purchases asks before it drops an invoice with this flag set. The keys from
    // first_passing_key to last_passing_key, both included, do not set it.
    block->document.dirty_flag = 1;
    set_flag(*task, data_changed);
  }
}

void superedit_tj() {
  const auto [task, block] = context();
  if (!block) return;
  // Stored even when it is 0, so a task without a transaction keeps no earlier handover record; in
  // that case no screen opens.
  task->handover_record = block->document.tx_address;
  if (!task->handover_record) return;
  gbl().lookup_code = showing_transaction;
  screen::screen(screen::start_flag::by_name, 1, 0, "tj");
}

void say_void() {
  const auto [task, block] = context();
  if (!block || !block->document.loaded_record || !block->voided_shown || !has_prompt(*block, bv))
    return;
  const uint16_t stamp = prompt_of(*block, bv);
  const std::array<uint8_t, 2> version = gbl().os_version;
  if (version[0] > 5 && version[1] != 0 && has_flag(*task, sales::void_stamp_wanted)) {
    // Raised only around the prompt call. The wanted flag is cleared after it, so one request
    // draws the stamp once.
    set_flag(*task, sales::void_stamp_drawing);
    screen::prompt(stamp_shown, stamp);
    clear_flag(*task, sales::void_stamp_drawing);
    clear_flag(*task, sales::void_stamp_wanted);
  } else {
    sales::draw_stamp_in_memory(*task, stamp);
  }
  // Set on both paths, whichever way the stamp was drawn.
  block->stamp_drawn = 1;
}

}  // namespace purchasing
