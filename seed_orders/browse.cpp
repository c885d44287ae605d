// The browse of stored seed orders: `next`, `previous` and `group` walk the order-number index
// through the search keys, and `setkey` sets the key of a key prompt.
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "get/name_lookup.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/document_browse.h"
#include "seed_orders/handlers.h"
#include "seed_orders/key_filter.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr uint32_t end_message_flags = 0x2000000;
constexpr uint32_t abandon_flags = 0x100400;
constexpr uint32_t searching_flags = 0x2000;
constexpr size_t row_name_limit = 30, key_limit = 101;
// The bits of a prompt's attribute word that setkey passes on as search options; the rest are
// dropped.
constexpr uint64_t key_option_mask = 0x1f00480;
constexpr uint32_t name_key = 0x2000000, status_key = 0x4000000;
constexpr uint32_t second_key_word = 0x80, item_key_word = 0x400;
constexpr uint16_t invoice_prompt = 57;
constexpr uint16_t invoice_found = 8, unfound_kind = 0x10;
constexpr size_t number_text_limit = 20;  // of the invoice and name number keys

struct browse_context {
  PWS* task;
  work_block* block;
  int db;
};

// Called back for candidate orders during the browse, with `raw` pointing to the browse_context.
// The order must pass the filter and, when `lsv` is set, the salesman's right to view it as well.
bool accepts_order(void* raw, buf_block* order) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  if (!order_passes(*context.block, context.db, order)) return false;
  return !context.block->lsv || salesman_may_view(context.db, order);
}

// The order date as six digits, two-digit year last, with slashes: "12/29/26".
std::string listed_date(int64_t day) {
  const std::string digits = day_text(day);
  if (digits.size() != 8) return digits;
  // Takes positions 0-1, 2-3 and 6-7, leaving out the century: "12292026" becomes "12/29/26". A
  // text that is not eight characters long was returned unchanged above.
  return text::join(digits.substr(0, 2), "/", digits.substr(2, 2), "/", digits.substr(6, 2));
}

std::vector<std::string> order_row(void* raw, buf_block* order) {
  const browse_context& context = *static_cast<browse_context*>(raw);
  const int names = gbl().file_tables[context.db].of(file_kind::name).file_number;
  const dma customer = field::fld_num(order, seed_order::customer, 1);
  // Without a customer link or a name file in this dataset nothing is read, and the row shows an
  // empty name.
  const unique_buf name(customer && names ? record::rcredf(context.db, customer, names) : nullptr);
  return {listed_date(field::fld_num(order, seed_order::order_date, seed_order::header_width)),
          field::fld_text(order, seed_order::number, 1),
          name ? field::fld_text(name.get(), get::name_field::name, 1).substr(0, row_name_limit)
               : std::string(),
          field::fld_text(order, seed_order::description, 0)};
}

// The columns must stay in the order in which order_row lists its texts, as the two are matched by
// position only.
constexpr sales::pick_column order_columns[] = {
    {"Date", 60, sales::date_column},
    {"Order No.", 90, sales::text_column},
    {"Name", 180, sales::text_column},
    {"Description", 300, sales::text_column},
};

// False means that the user chose to keep the entry, and nothing has been touched. With no change
// and no entry it agrees without asking.
bool may_replace(PWS& task, work_block& block) {
  if (!block.order_changed && !block.entry_made) return true;
  if (!error::msg_ask(abandon_flags, abandon_question, 0, 0)) return false;
  drop_loaded_order(task, block);
  block.order_changed = 0;
  block.entry_made = 0;
  return true;
}

// The record link follows the number part of the key. If all its bytes are zero, no earlier browse
// has left a place to go on from.
bool has_position(const index_key& key) {
  return std::any_of(key.begin() + seed_order::number_index_key_length,
                     key.begin() + seed_order::number_index_key_length + sizeof(dma),
                     [](uint8_t b) { return b != 0; });
}

}  // namespace

// Walks the index in the given direction and ends in one of two states: an order is loaded, or the
// screen is emptied for a new order after a message. The browse key in the work block carries the
// position from one call to the next.
void browse_orders(PWS& task, int db, char direction) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  if (!may_replace(task, block)) return;
  put_slot(block, mode, "Searching...");
  show_slot(task, block, mode, searching_flags);

  drop_loaded_order(task, block);
  // Going back with no position starts from the order number on the screen, trimmed and in upper
  // case, cut to the key's length.
  if (direction == 'P' && !has_position(block.browse_key)) {
    const std::string shown = text::text_upper(text::text_trim(slot_text(block, on)));
    sales::key_before(block.browse_key, shown.substr(0, block.number_key_length),
                      block.number_key_length, seed_order::number_index_key_length);
  }
  const int file = order_file(db);
  const unique_buf index(file > 0 ? indexes::index_open(db, file, seed_order::number_index)
                                  : nullptr);
  // The rules hold a pointer to this context, so it has to live until browse_documents returns.
  browse_context context{&task, &block, db};
  const sales::browse_rules rules{
      db,      index.get(),   file,      seed_order::number_index_key_length,
      nullptr, accepts_order, order_row, order_columns,
      &context};
  const sales::browse_result result =
      sales::browse_documents(task, direction, block.browse_key, rules);
  if (result.outcome == sales::browse_outcome::found ||
      result.outcome == sales::browse_outcome::chosen) {
    // Must be cleared before load_order: did_it_change sets it to have the order read for
    // changing, whereas a browsed order is only shown.
    block.order_changed = 0;
    clear_flag(task, data_changed);
    // load_order is given only the task and the dataset, so the address has to be in the block
    // before the call.
    block.order_address = result.address;
    load_order(task, db);
    // After a choice from the list the next browse starts afresh. After a plain find the key is
    // kept, so the next call continues from that order.
    if (result.outcome == sales::browse_outcome::chosen) block.browse_key.fill(0);
    return;
  }
  if (result.outcome == sales::browse_outcome::none_chosen) block.browse_key.fill(0);
  error::msg_show(end_message_flags, direction == 'P' ? "At beginning of file - no more matches"
                                                      : "At end of file - no more matches");
  // Reached both when the index ran out and when the user chose nothing. Address 0 means that no
  // stored order is on the screen.
  block.order_address = 0;
  new_order(task, db);
  block.browse_key.fill(0);
}

// The three handlers differ only in the direction letter, and do nothing for a thread without a
// work space.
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
  search::search_block& search = block->search_state;
  // A new search key makes the old browse position meaningless.
  block->browse_key.fill(0);

  const uint16_t prompt = task->cur_prompt;
  // The text in the scratch record comes first; the prompt's own text is used, in upper case, only
  // when that is empty.
  std::string key = field::fld_text(block->scratch_record, search::temp_key_field, prompt);
  if (key.empty()) key = text::text_upper(field::fld_text(0, prompt, task->cur_line));
  key = key.substr(0, key_limit);

  const prompt_item* const item = task->prompt_items[prompt];
  uint32_t options = item ? static_cast<uint32_t>(item->attribute_word & key_option_mask) : 0;
  uint32_t options2 = 0;
  if (is_name_key_prompt(prompt)) options |= name_key;
  if (prompt == zr_screen::fl) options |= status_key;
  if (prompt == 51 || prompt == 176) options2 = second_key_word;
  if (prompt == zr_screen::in) options2 = item_key_word;
  if (!search::key_set(search, key, options, options2)) return;

  std::string work;
  // The first call passes 0 to start with the first part and later calls pass 1 to go on. `work`
  // receives the text of the part.
  for (int next_part = 0; search::key_part(search, prompt, next_part, work, options, options2);
       next_part = 1) {
    if (search.current_kind != search::id_key && search.current_kind != search::list_key) continue;
    // A number key names one record: an invoice by its number, a name by its ID.
    const int db = task->dataset;
    const file_kind kind = prompt == invoice_prompt ? file_kind::sales_invoice : file_kind::name;
    if (prompt != invoice_prompt && !is_name_key_prompt(prompt)) continue;
    // Name IDs are looked up in upper case, invoice numbers as entered. A text of 25 characters is
    // cut to its first 20.
    const std::string wanted =
        (kind == file_kind::name ? text::text_upper(work) : work).substr(0, number_text_limit);
    // Starts as zeros, so the bytes behind the copied text are zero in the lookup.
    index_key exact{};
    std::memcpy(exact.data(), wanted.data(), wanted.size());
    const index_handle index = gbl().file_tables[db].of(kind).index(1);
    // A missing index counts as no match.
    const dma found = index ? record::ixexac(db, index, exact) : 0;
    if (found) {
      search::set_part_link(search, found);
      // Set for a matched name as well, in spite of the constant's name.
      search.value_kind = invoice_found;
    } else if (prompt == invoice_prompt) {
      // Only an unmatched invoice number is marked, with "1204" becoming "1204*" in `work`, which
      // goes into the next key_part call. An unmatched name stays as it is.
      search.current_kind |= unfound_kind;
      work += "*";
      search.value_kind = 0;
    }
  }
}

}  // namespace seed_orders
