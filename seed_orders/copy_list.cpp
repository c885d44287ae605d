// The line prompt "CS" (`contract`): a typed document number, or "*" for the list of the
// customer's open orders, quotations, bookings and contracts, several of which may be marked; the
// lines of each document found or marked are copied into the screen (seed_orders/copy_lines.cpp).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/pick_list.h"
#include "common/seed_order_records.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/pick_list.h"
#include "platform/dbselect/pick_wait.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "platform/index/index.h"
#include "record/indexes.h"
#include "record/records.h"
#include "seed_orders/copy_lines.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

namespace so = seed_order;

// The prompt's text takes one of two roads. A number becomes an exact key in the number index,
// while a leading "*" walks the customer index and posts rows to the task's pick list, then waits
// for the choice. Both end in copy_order_lines with the item of the current line as filter, the
// list by way of copy_documents. The list passes on addresses only, so a chosen document is read a
// second time before it is copied. The pick list belongs to the task, so it is cleared before it
// is filled and again once the rows have been read.
constexpr uint16_t list_exit = 13, list_key = 42, chosen_exit = 1;
constexpr uint16_t reprice_exit = 11;
constexpr uint16_t passing_exits[] = {3, 5, 12, 21};
constexpr size_t typed_limit = 2049, number_limit = 99, quantity_limit = 19,
                 description_limit = 99;
constexpr uint32_t not_found_flags = 0x2000000;
constexpr uint32_t no_documents_flags = 0x800;
constexpr size_t customer_prefix = sizeof(dma);  // the key's customer, then its 16-bit word
constexpr uint16_t list_mode = 24;
constexpr std::string_view price_picture = "####^####";
constexpr std::string_view ditto = "\" \"";
constexpr std::string_view included_mark = "[INC] ";
constexpr std::string_view quotation_mark = "Q-";

struct column {
  const char* title;
  uint16_t width;
  uint32_t format;
};
// The order here is the order of the texts in post_document: pick_texts[1] goes under "Order",
// pick_texts[4] under "Price". The untitled first column is posted empty, and chosen_documents
// later looks there for the mark of a taken row, so it must stay first.
constexpr column columns[] = {{"", 24, 0x40000022},
                              {"Order", 90, 18},
                              {"Quantity", 90, 0x10842},
                              {"Description", 190, 18},
                              {"Price", 90, 0x10842}};

std::string text_of(buf_block* record, int field_number, int occurrence = 1) {
  return field::fld_text(record, field_number, occurrence);
}

bool has_letter(const std::string& letters, char letter) {
  return letters.find(letter) != std::string::npos;
}

// The document's number as its first row shows it: "Q-" for a quotation, then its kinds.
std::string listed_number(buf_block* document) {
  const std::string letters = text_of(document, so::status);
  std::string number = text_of(document, so::number).substr(0, number_limit);
  if (has_letter(letters, so::letter::quotation)) number = std::string(quotation_mark) + number;
  std::string marks;
  if (has_letter(letters, so::letter::contract)) marks += "Cnt,";
  if (has_letter(letters, so::letter::booking)) marks += "Bkg,";
  if (has_letter(letters, so::letter::consignment)) marks += "Cns,";
  if (!marks.empty()) {
    // Every mark brings its own comma, so the last one is cut. A quotation 1042 that is also a
    // contract and a booking reads "Q-1042[Cnt,Bkg]".
    marks.pop_back();
    number += "[" + marks + "]";
  }
  return number;
}

// The cut to 19 characters comes before the trim, so leading blanks count toward the limit.
// Scaling and unscaling with the same 4 gives the quantity in one form, however it was stored.
std::string listed_quantity(const std::string& text) {
  const std::string cut(text::text_trim(text.substr(0, quantity_limit)));
  return text::text_unscale(text::text_scale(cut, 4), 4);
}

std::string listed_price(const std::string& text) {
  std::string out;
  pictures::picture_format(price_picture, text, out);
  return out;
}

// Whether the document is already the source of a line on the screen.
bool included(const work_block& block, dma address) {
  const int lines = field::fld_count_num(0, prompt_of(block, cs));
  for (int line = 1; line <= lines; ++line) {
    // The comparison is by address, which copy_line keeps as the number value of "CS", not by the
    // number typed. A match only adds a mark to the rows; the document can still be chosen again.
    if (slot_link(block, cs, line) == static_cast<int64_t>(address)) return true;
  }
  return false;
}

// Compares item links. A line without a link reads as 0, which cannot match because the caller
// asks only with a nonzero item.
bool holds_item(buf_block* document, dma item) {
  const int lines = field::fld_count_num(document, so::item);
  for (int line = 1; line <= lines; ++line) {
    if (field::fld_num(document, so::item, line) == static_cast<int64_t>(item)) return true;
  }
  return false;
}

// Whether the document may be offered: not the order on the screen, not voided or closed, not an
// expired quotation, and holding the item when one is asked.
bool offered(const work_block& block, buf_block* document, dma address, dma item, uint16_t today) {
  // A new order has address 0 and the walk ends at address 0, so this leaves nothing out while the
  // screen's order is not yet stored.
  if (address == block.order_address) return false;
  const std::string letters = text_of(document, so::status);
  if (has_letter(letters, so::letter::voided) || has_letter(letters, so::letter::closed)) {
    return false;
  }
  // Expired quotations are left out of the list only. One typed by its number still reaches
  // copy_order_lines, which asks whether to go on.
  if (quotation_expired(document, today)) return false;
  return !item || holds_item(document, item);
}

// Ends the filling with an entry that has the closing flag, the value 0 and no texts;
// post_document has already nulled the text pointers by then.
void post_end(pick_list_definition& list) {
  list.pick_flags |= pick_closing;
  list.pick_value = 0;
  dbselect::list_post(list);
}

// One row per line of the document that has a quantity.
bool post_document(pick_list_definition& list, const work_block& block, buf_block* document,
                   dma address, bool first_post) {
  const std::string number = listed_number(document);
  const std::string inc = included(block, address) ? std::string(included_mark) : std::string();
  bool posted = false;
  for (int line = 1; line <= so::max_lines; ++line) {
    const std::string quantity_text = text_of(document, so::quantity, line);
    if (quantity_text.empty()) break;
    // Tested before each row as well as between documents, so a list closed in the middle of a
    // long document gets no further rows.
    if (list.pick_state & pick_closed_early) break;
    const std::string quantity = listed_quantity(quantity_text);
    const std::string description =
        inc + text_of(document, so::description, line).substr(0, description_limit);
    const std::string price = listed_price(text_of(document, so::unit_price, line));
    // Only the document's first posted row shows its number; the rows below carry the ditto sign.
    const std::string order = posted ? std::string(ditto) : number;
    // The texts point into strings that live for one pass of the loop or one call. They are nulled
    // again after the post so that the task's list never keeps a pointer to freed memory.
    list.pick_texts.fill(nullptr);
    list.pick_texts[0] = "";
    list.pick_texts[1] = order.c_str();
    list.pick_texts[2] = quantity.c_str();
    list.pick_texts[3] = description.c_str();
    list.pick_texts[4] = price.c_str();
    // All rows of a document carry the same address, so marking any one of them chooses the whole
    // document.
    list.pick_value = static_cast<int64_t>(address);
    // The list is begun with the first row of the first document, once its texts and value are
    // set. A customer with nothing to offer therefore never begins a list.
    if (first_post && !posted) dbselect::list_begin(list);
    dbselect::list_post(list);
    list.pick_texts.fill(nullptr);
    posted = true;
  }
  return posted;
}

void prepare(pick_list_definition& list) {
  clear_pick_list(list);
  list.pick_flags = pick_standard;
  list.pick_flags2 = pick_several;
  list.pick_mode = list_mode;
  list.pick_rows = pick_standard_rows;
  list.pick_columns = std::size(columns);
  for (size_t k = 0; k < std::size(columns); ++k) {
    list.pick_titles[k] = columns[k].title;
    list.pick_widths[k] = columns[k].width;
    list.pick_formats[k] = columns[k].format;
  }
}

// An empty `chosen` can mean that there was nothing to list or that the user took nothing.
// `posted` tells the two apart, and contract gives its message only for the first.
struct list_outcome {
  std::vector<dma> chosen;  // in the list's order, each once; none when it was closed
  bool posted = false;      // the list had rows
};

list_outcome chosen_documents(PWS& task, const work_block& block, dma customer, dma item) {
  const int db = task.dataset;
  const int file = order_file(db);
  const unique_buf index(file > 0 ? indexes::index_open(db, file, so::customer_index) : nullptr);
  const unique_buf probe(file > 0 ? record::rcalc(db, file) : nullptr);
  if (!index || !probe) return {};
  // The probe record holds nothing but the customer, so that keys_of builds the key by the index's
  // own rules and this code need not know how a customer is encoded.
  field::fld_put_num(probe.get(), so::customer, 1, customer);
  const auto keys = record::keys_of(probe.get(), index.get());
  if (!keys || keys->empty()) return {};
  index_key start = keys->front();
  index_key key{};
  // Only the customer's bytes are taken over. The rest of the key stays zero, which places the
  // start of the walk at the customer's lowest key.
  std::copy(start.begin(), start.begin() + customer_prefix, key.begin());

  pick_list_definition& list = dbselect::pick_list_of(task);
  prepare(list);
  keyentry::interrupt_arm();
  const uint16_t today = acctutil::today();
  bool posted = false, closed = false;
  for (dma at = record::ixstep(db, index.get(), key, 0); at;
       at = record::ixstep(db, index.get(), key, 1)) {
    if (!std::equal(start.begin(), start.begin() + customer_prefix, key.begin())) break;
    // The 16-bit word behind the customer must be 0. The walk starts with zeros there, so it
    // covers just the run of keys with this customer and a zero word, and ends at the first other
    // one.
    if (key[customer_prefix] != 0 || key[customer_prefix + 1] != 0) break;
    if (keyentry::interrupt_requested()) {
      // An interrupt before the first row sets the exit code to 0, which contract tests so as not
      // to report a customer without orders after a walk cut short. With rows already posted, the
      // choice is still awaited on those, and the early-closed bit keeps the closing entry below
      // from being posted.
      if (!posted) task.exit_code = 0;
      closed = posted;
      if (posted) list.pick_state.fetch_or(pick_closed_early);
      break;
    }
    if (list.pick_state & pick_closed_early) {
      closed = true;
      break;
    }
    const unique_buf document(record::rcredf(db, at, file));
    if (!document || !offered(block, document.get(), at, item, today)) continue;
    if (post_document(list, block, document.get(), at, !posted)) posted = true;
  }
  if (!posted) {
    clear_pick_list(list);
    return {};
  }
  if (!closed && !(list.pick_state & pick_closed_early)) post_end(list);
  while (list.pick_state & pick_marks_changed) {
    // The bit is cleared before the closing entry is posted again, so a change of marks that
    // arrives during the post is seen by the next test of the loop.
    list.pick_state.fetch_and(static_cast<uint16_t>(~(pick_filled | pick_chosen | pick_marks_changed)));
    post_end(list);
  }
  const int64_t chosen = dbselect::await_choice(list);
  list_outcome outcome{{}, true};
  std::vector<dma>& found = outcome.chosen;
  if (list.pick_flags & pick_marks_taken) {
    for (const dbselect::pick_row& row : dbselect::list_rows(list)) {
      if (row.texts.empty() || !row.texts[0].starts_with(dbselect::taken_mark)) continue;
      const auto address = static_cast<dma>(row.value);
      // Marks on two rows of one document would otherwise copy it twice. Keeping the first find
      // preserves the list's order, which becomes the order of the copied lines.
      if (address && std::ranges::find(found, address) == found.end()) found.push_back(address);
    }
  }
  // Without marked rows the single row picked counts; a choice of 0 leaves the result empty.
  if (found.empty() && chosen) found.push_back(static_cast<dma>(chosen));
  clear_pick_list(list);
  return outcome;
}

dma find_document(int db, const work_block& block, std::string_view typed) {
  const int file = order_file(db);
  const unique_buf index(file > 0 ? indexes::index_open(db, file, so::number_index) : nullptr);
  if (!index) return 0;
  const std::string wanted =
      text::text_upper(text::text_trim(typed.substr(0, std::min(typed.size(), number_limit))));
  index_key key{};
  // The block's key length counts when it is set, but never beyond the standard one. With a length
  // of 8 in force, a number of 12 characters is looked up by its first 8; a shorter number is
  // followed by the zeros of the empty key.
  const size_t length = std::min<size_t>(
      {wanted.size(), block.number_key_length ? block.number_key_length : so::number_key_length,
       so::number_key_length});
  std::memcpy(key.data(), wanted.data(), length);
  return record::ixexac(db, index.get(), key);
}

}  // namespace

void contract() {
  const auto [task, block] = context();
  if (!block) return;
  const int db = task->dataset;
  const int line = task->cur_line;
  if (task->exit_code == list_exit && task->last_key == list_key) {
    // On an empty prompt the list key thus reads as a typed "*" with an ordinary exit and takes
    // the list path below.
    task->exit_code = chosen_exit;
    const size_t end = strnlen(task->input_text, sizeof task->input_text);
    if (end + 1 < std::min(sizeof task->input_text, typed_limit)) task->input_text[end] = '*';
  }
  if (std::ranges::find(passing_exits, task->exit_code) != std::end(passing_exits)) return;
  if (task->exit_code == reprice_exit) {
    put_slot(*block, up, "", line);
    if (has_flag(*task, multiple_currencies)) {
      field::fld_put(0, prompt_of(*block, up) + 1, line, "");
    }
    price_line(db, 0);
    return;
  }
  const std::string typed(task->input_text, strnlen(task->input_text, sizeof task->input_text));
  if (typed.empty()) {
    // The source address goes with the text; left behind, it would still tie the line to the
    // document once named there.
    put_slot_link(*block, cs, 0, line);
    return;
  }
  const dma item = static_cast<dma>(slot_link(*block, in, line));
  const int file = order_file(db);

  if (typed.front() != '*') {
    const dma found = find_document(db, *block, typed);
    const unique_buf document(found && file > 0 ? record::rcredf(db, found, file) : nullptr);
    if (!document) {
      error::msg_show(not_found_flags, "Order not found");
      return;
    }
    // The result tells only whether a customer hold refused the copy. With a single document there
    // is nothing further to stop, so it is not used.
    copy_order_lines(*task, *block, found, document.get(), item);
    return;
  }

  const dma customer = static_cast<dma>(slot_link(*block, na));
  const list_outcome listed = chosen_documents(*task, *block, customer, item);
  const std::vector<dma>& chosen = listed.chosen;
  if (chosen.empty()) {
    if (!listed.posted && task->exit_code != 0) {
      error::msg_show(no_documents_flags, "Customer has no open orders");
      set_flag(*task, goto_prompt);
      put_slot(*block, cs, "", line);
    }
    return;
  }
  copy_documents(*task, *block, chosen, item);
}

void copy_documents(PWS& task, work_block& block, const std::vector<dma>& documents,
                    dma item_filter) {
  const int file = order_file(task.dataset);
  for (const dma address : documents) {
    const unique_buf document(file > 0 ? record::rcredf(task.dataset, address, file) : nullptr);
    if (!document) continue;
    if (copy_order_lines(task, block, address, document.get(), item_filter)) break;
  }
}

}  // namespace seed_orders
