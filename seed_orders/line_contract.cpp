// A line tied to a sales contract of the customer (`CustContract`, the line prompt "CC"): a typed
// contract number, or "*" for the list of the customer's open contracts. A contract found becomes
// the line's "CC" (its number, its address as the number value); an empty line takes the
// contract's variety, and the order the contract's customer when it has none, its terms and
// salesman. Nothing is written to the database.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "common/gbl.h"
#include "common/pick_list.h"
#include "common/seed_order_records.h"
#include "common/task_flags.h"
#include "get/add_offer.h"
#include "get/name_lookup.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/pick_list.h"
#include "platform/dbselect/pick_wait.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "seed_orders/handlers.h"
#include "seed_orders/line_handlers.h"
#include "seed_orders/line_order.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

constexpr uint32_t not_found_flags = 0x2000000;
constexpr uint32_t no_contracts_flags = 0x800;
constexpr uint32_t other_customer_flags = 0x100400;
constexpr uint16_t list_exit = 13, list_key = 42, chosen_exit = 1;
constexpr size_t number_limit = 99, text_limit = 99;
constexpr size_t customer_prefix = sizeof(dma);  // the key's customer address; then its open byte
constexpr uint32_t date_column = 0x1022;
constexpr uint16_t contract_width = 120, customer_width = 150, date_width = 60,
                   variety_width = 190;

int contract_file(int db) { return record::dadfil(db, sales_contract::file_name); }

// The caller owns the record. A zero link or file gives an empty pointer, so callers can pass
// links on unchecked and test the result once.
unique_buf read_in(int db, dma link, int file) {
  return unique_buf(link && file ? record::rcredf(db, link, file) : nullptr);
}

std::string text_at(buf_block* record, int field_number) {
  return record ? field::fld_text(record, field_number, 1) : std::string();
}

// The variety text of an item in the list: description, then variety name, the category where
// the settings put it.
std::string list_variety(const order_settings& settings, buf_block* item) {
  if (!item) return {};
  const std::string category = variety_category(settings, item);
  const std::string variety = text_at(item, seed_item::variety);
  const std::string description = text_at(item, seed_item::description);
  // With description D, category A and variety V this gives "D, V, A"; otherwise the category is
  // joined to the variety with nothing between them, "D, AV". An empty category falls through to
  // that second form and leaves "D, V".
  if (settings.category_last && !category.empty()) {
    return description + ", " + variety + ", " + category;
  }
  return description + ", " + category + variety;
}

// The texts are held here by value because the list is given pointers to them while it is filled.
struct listed_contract {
  std::string number, customer, date, variety;
};

// The customer's open contracts, of the item when one is given, in the order of the customer
// index; with no customer every open contract from the first key on.
std::vector<listed_contract> open_contracts(int db, const work_block& block, dma customer,
                                            dma item) {
  std::vector<listed_contract> out;
  const int file = contract_file(db);
  if (!file) return out;
  const unique_buf index(indexes::index_open(db, file, sales_contract::customer_index));
  // A blank contract record that serves to build the index key: the customer is put into it and
  // the index's own key routine does the encoding.
  const unique_buf probe(record::rcalc(db, file));
  if (!index || !probe) return out;
  index_key key{};
  index_key start{};
  if (customer) {
    field::fld_put_num(probe.get(), sales_contract::customer, 1, customer);
    const auto keys = record::keys_of(probe.get(), index.get());
    if (!keys || keys->empty()) return out;
    start = keys->front();
    // Just the customer part is copied and the rest of the key stays zero, so the walk starts at
    // or before the customer's first key.
    std::copy(start.begin(), start.begin() + customer_prefix, key.begin());
  }
  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  const int items = gbl().file_tables[db].of(file_kind::inventory).file_number;
  // Step 0 finds the first key from the start value and step 1 the one after; each call leaves the
  // key it found in key, which the tests below read.
  for (dma at = record::ixstep(db, index.get(), key, 0); at;
       at = record::ixstep(db, index.get(), key, 1)) {
    // The byte after the customer address is zero for an open contract. For a given customer the
    // open ones therefore sort first, and the first nonzero byte ends the walk.
    if (key[customer_prefix] != 0) break;
    // The walk has run on into the next customer's keys.
    if (customer && !std::equal(start.begin(), start.begin() + customer_prefix, key.begin())) {
      break;
    }
    const unique_buf contract(record::rcredf(db, at, file));
    // An index entry whose record can't be read is passed over; a missing name or variety item
    // further down just leaves its column short or blank.
    if (!contract) continue;
    const dma variety = field::fld_num(contract.get(), sales_contract::variety, 1);
    if (item && variety != item) continue;
    listed_contract row;
    row.number = text_at(contract.get(), sales_contract::number);
    const unique_buf name =
        read_in(db, field::fld_num(contract.get(), sales_contract::customer, 1), names);
    row.customer = text_at(name.get(), get::name_field::name).substr(0, text_limit);
    row.date = text::date_to_digits8(static_cast<uint16_t>(
        field::fld_num(contract.get(), sales_contract::contract_date, 2)));
    const unique_buf variety_item = read_in(db, variety, items);
    row.variety = list_variety(block.settings, variety_item.get());
    out.push_back(std::move(row));
  }
  return out;
}

// The list shown and the number of the contract chosen; empty for none.
std::string choose_contract(PWS& task, const std::vector<listed_contract>& rows) {
  pick_list_definition& list = dbselect::pick_list_of(task);
  clear_pick_list(list);
  list.pick_flags = pick_standard;
  list.pick_rows = pick_standard_rows;
  list.pick_columns = 4;
  list.pick_titles = {"Contract", "Customer", "Date", "Variety"};
  list.pick_widths = {contract_width, customer_width, date_width, variety_width};
  list.pick_formats = {pick_text_column, pick_text_column, date_column, pick_text_column};
  dbselect::list_begin(list);
  for (size_t k = 0; k < rows.size() && !(list.pick_state & pick_closed_early); ++k) {
    list.pick_texts = {rows[k].number.c_str(), rows[k].customer.c_str(), rows[k].date.c_str(),
                       rows[k].variety.c_str()};
    // Rows are numbered from 1 so that 0 can mean no choice; the row is found again as chosen - 1.
    list.pick_value = static_cast<int64_t>(k + 1);
    dbselect::list_post(list);
    list.pick_texts.fill(nullptr);
  }
  const bool open = !(list.pick_state & pick_closed_early);
  const int64_t chosen = dbselect::finish_pick_list(list, open);
  if (chosen < 1 || chosen > static_cast<int64_t>(rows.size())) return {};
  // The number is returned and not an address, so a chosen contract goes through the same lookup
  // and checks as a typed one.
  return rows[static_cast<size_t>(chosen - 1)].number;
}

dma find_contract(int db, std::string_view number) {
  const int file = contract_file(db);
  if (!file) return 0;
  const unique_buf index(indexes::index_open(db, file, sales_contract::number_index));
  if (!index) return 0;
  index_key key{};
  // Cut to the key's size so that the copy can't run past it. A shorter number leaves the zero
  // bytes of the key behind it, and these are part of the exact match.
  const std::string wanted(number.substr(0, std::min(number.size(), key.size())));
  std::memcpy(key.data(), wanted.data(), wanted.size());
  return record::ixexac(db, index.get(), key);
}

// Clears the link alone; the text at the prompt is not touched here.
void untie(const work_block& block, int line) { put_slot_link(block, cc, 0, line); }

// The variety of the contract into a line without an item: number, description, unit and, when
// the line has no account, the item's sales account (the customer's when it has none).
void take_variety(work_block& block, int db, dma variety, int line) {
  put_slot_link(block, in, variety, line);
  const int items = gbl().file_tables[db].of(file_kind::inventory).file_number;
  // When the item can't be read the line keeps the link set above, but gets no texts and no
  // account.
  if (const unique_buf item = read_in(db, variety, items)) {
    put_slot(block, in, text_at(item.get(), seed_item::number), line);
    put_slot(block, de, variety_description(block.settings, item.get()), line);
    put_slot(block, um, text_at(item.get(), seed_item::unit_code), line);
    // An account already on the line is kept. Otherwise the item's main account comes first, then
    // the customer's, and with neither the line stays without one.
    if (!slot_link(block, lg, line)) {
      account_value value{};
      value.main = field::fld_num(item.get(), seed_item::sales_account_main, 3);
      value.levels[0] = field::fld_num(item.get(), seed_item::sales_account_level, 3);
      if (value.main) {
        put_line_account(block, db, value, line);
      } else if (block.customer_line_account.value.main) {
        put_account(block, lg, block.customer_line_account, line);
      }
    }
  }
  block.inventory_error_prompt = 0;
}

constexpr uint16_t help_key = 311, help_exit = 33;
constexpr int64_t help_screen_running = 4;
constexpr char contract_screen[] = "SALES CONTRACT";

// The runner can be replaced through set_contract_screen_runner, and is atomic so that a change
// and a read can't collide.
std::atomic<contract_screen_runner> screen_runner{get::run_in_child};

// The contract screen as a help screen; the contract it hands back becomes the prompt's, its
// number as the text, its address as the number value.
void run_contract_help(PWS& task) {
  // Cleared first, so that a record left from an earlier screen isn't taken for a choice.
  task.handover_record = 0;
  gbl().lookup_code = help_screen_running;
  // The flag is remembered and set again afterwards, so it survives whatever the contract screen
  // does to it.
  const bool skips = has_flag(task, navigation_skips);
  screen_runner.load()(task, contract_screen);
  if (skips) set_flag(task, navigation_skips);
  const dma chosen = task.handover_record;
  if (chosen) {
    // The length is bounded by the array's size, as the text may fill it without an ending null.
    const std::string number(
        text::text_trim(std::string_view(task.entry_arg, strnlen(task.entry_arg, sizeof task.entry_arg))));
    field::fld_put(0, task.cur_prompt, task.cur_line, number);
    field::fld_put_num(0, task.cur_prompt, task.cur_line, static_cast<int64_t>(chosen));
    set_flag(task, value_changed);
    // The choice is used up here, so that it isn't found a second time. With no choice the prompt
    // keeps its text and number.
    task.handover_record = 0;
    gbl().lookup_result.store(0);
  }
  gbl().lookup_code = 0;
}

}  // namespace

// Writes the customer's link, id and address line. The standing and the hold are not looked at
// here, so the caller must have settled them before.
void take_order_customer(const work_block& block, int db, dma name) {
  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  const unique_buf found = read_in(db, name, names);
  put_slot_link(block, na, name);
  put_slot(block, na, text_at(found.get(), get::name_field::id));
  const std::string address = text_at(found.get(), get::name_field::name) + ", " +
                              text_at(found.get(), get::name_field::address) + ", " +
                              text_at(found.get(), get::name_field::city) + " " +
                              text_at(found.get(), get::name_field::state) + " " +
                              text_at(found.get(), get::name_field::zip);
  put_slot(block, address_line, address.substr(0, text_limit));
}

// Takes the customer off the order, both text and link, and sends the user back to a prompt with
// the name error set.
void refuse_order_customer(PWS& task, work_block& block) {
  set_flag(task, goto_prompt);
  put_slot(block, na, "");
  put_slot_link(block, na, 0);
  put_slot(block, address_line, "");
  block.name_error_prompt = 1;
}

void set_contract_screen_runner(contract_screen_runner runner) {
  // A null runner puts the default back, so the stored runner can be called without a test.
  screen_runner = runner ? runner : get::run_in_child;
}

// Help, list and typed number all end at one prompt value, but help returns at once while the
// other two go on to the lookup. The customer is settled before the variety, and the line's "CC"
// is written last, so an exit on the way leaves no new tie on the line.
void CustContract() {
  const auto [task, block] = context();
  if (!block) return;
  const int db = task->dataset;
  const int line = task->cur_line;
  if (task->last_key == help_key || task->exit_code == help_exit) {
    run_contract_help(*task);
    return;
  }
  // The list key is turned into a "*" in the text and an ordinary exit; at an empty prompt that
  // leads to the list branch below.
  if (task->exit_code == list_exit && task->last_key == list_key) {
    task->exit_code = chosen_exit;
    const size_t end = strnlen(task->input_text, sizeof task->input_text);
    if (end + 1 < sizeof task->input_text) task->input_text[end] = '*';
  }
  std::string typed(task->input_text, strnlen(task->input_text, sizeof task->input_text));
  // Emptying the prompt is how a line is released from its contract.
  if (typed.empty()) {
    untie(*block, line);
    return;
  }

  if (typed.front() == '*') {
    // Either link may be 0: with no customer the list isn't held to one, and with no item it shows
    // contracts of all varieties.
    const dma customer = static_cast<dma>(slot_link(*block, na));
    const dma item = static_cast<dma>(slot_link(*block, in, line));
    const std::vector<listed_contract> rows = open_contracts(db, *block, customer, item);
    if (rows.empty()) {
      error::msg_show(no_contracts_flags, "Customer has no open contracts for specified variety");
      set_flag(*task, goto_prompt);
      put_slot(*block, cc, "", line);
      return;
    }
    typed = choose_contract(*task, rows);
    if (typed.empty()) return;  // the list closed without a choice
  }

  const std::string number(text::text_trim(typed.substr(0, number_limit)));
  const dma contract_link = find_contract(db, number);
  const unique_buf contract = read_in(db, contract_link, contract_file(db));
  // Covers both a number that isn't in the index, where the link is 0, and a record that can't be
  // read. The line's earlier tie is left as it was.
  if (!contract) {
    error::msg_show(not_found_flags, "Contract not found");
    return;
  }

  // The customer: the order takes the contract's when it has none; another customer's contract
  // only when the clerk says so. A customer on hold needs the right (and the password).
  const dma order_customer = static_cast<dma>(slot_link(*block, na));
  const dma owner = static_cast<dma>(field::fld_num(contract.get(), sales_contract::customer, 1));
  // Empty when the contract names no customer, and also when no standing is found for the one it
  // names; both are handled alike below.
  const std::optional<customer_standing> standing =
      owner ? customer_standing_of(db, owner) : std::nullopt;
  bool hold_check = false;
  if (!order_customer && standing) {
    block->customer_requires_po = standing->requires_po;
    hold_check = true;
  } else if (order_customer != owner) {
    // Also reached when the order has no customer and the contract's has no standing. If neither
    // has a customer, 0 equals 0 and nothing is asked.
    const std::string question =
        standing ? "Contract belongs to " + standing->name.substr(0, text_limit) + ". Process anyway"
                 : std::string("Contract doesn't belong to customer. Process anyway");
    if (!error::msg_ask(other_customer_flags, question, 0, 0)) {
      untie(*block, line);
      return;
    }
    // A contract of the order's own customer doesn't get here, so it is tied without a hold check.
    hold_check = standing && standing->customer;
  }
  // hold_check is true only when standing holds a value, which is what allows the plain access
  // through the arrow.
  if (hold_check && standing->on_hold && !customer_hold_passed(*task, *block)) {
    refuse_order_customer(*task, *block);
    return;
  }
  // Written after the hold check, so a refused customer isn't filled in first. A variety mismatch
  // further down unties the line but keeps the customer taken here.
  if (!order_customer && standing) {
    take_order_customer(*block, db, owner);
    block->name_error_prompt = 0;
  }

  // A notice only; the contract is tied all the same.
  if (field::fld_num(contract.get(), sales_contract::made_from, 1)) {
    error::msg_show(not_found_flags,
                    "You have selected an order which was created from another order.");
  }

  const dma variety = static_cast<dma>(field::fld_num(contract.get(), sales_contract::variety, 1));
  const dma line_item = static_cast<dma>(slot_link(*block, in, line));
  // An empty line takes the contract's variety if it has one. A line with an item must match
  // exactly, so a contract without a variety, 0, is refused for it too. If both are 0 the line is
  // tied without an item.
  if (!line_item && variety) {
    take_variety(*block, db, variety, line);
  } else if (line_item && line_item != variety) {
    error::msg_show(not_found_flags, "Contract is for a different variety");
    untie(*block, line);
    return;
  }

  put_slot_link(*block, cc, contract_link, line);
  // The number as stored in the contract replaces what was typed.
  put_slot(*block, cc, text_at(contract.get(), sales_contract::number), line);
  // The terms are overwritten each time, even by an empty text, while the salesman is filled in
  // only when the order has none and the name can be read.
  put_slot(*block, te, text_at(contract.get(), sales_contract::terms));
  if (!slot_link(*block, sa)) {
    const int names = gbl().file_tables[db].of(file_kind::name).file_number;
    const dma salesman = static_cast<dma>(field::fld_num(contract.get(), sales_contract::salesman, 1));
    if (const unique_buf name = read_in(db, salesman, names)) {
      put_slot_link(*block, sa, salesman);
      put_slot(*block, sa, text_at(name.get(), get::name_field::id));
    }
  }
}

}  // namespace seed_orders
