// The installation's own screens: the maintenance screens that the look-ups' add offer opens
// ("NAME", "AR", "AP", "EMP", "GL", "INVENTORY", "INVENTORY AUX"), `demo_name`, which looks up a
// name of the type its text names, `demo_account`, which looks up an account with the flags its
// text gives, `demo_item`, which looks up an item entry, `demo_post`, which posts one to
// inventory, `demo_page`, which shows the page its argument names, `demo_prepay`, which tells of a
// customer's prepayments, `demo_forms`, which fills a prompt's list of forms, and for the mouse
// screen `demo_button`, which makes its button, and `demo_log`, which logs the events its list
// runs for. For the invoice screens: `show_transaction`, which shows the ledger transaction that
// the opener hands over ("tj"), `show_weights`, which shows the weight of each line of the
// opener's invoice, its quantity shipped times the item's weight ("INVOICEWEIGHT"), and the
// buttons along the foot of the business forms ("ZB", "POS", "TIMETICKET", "ADVICE"):
// `form_buttons` makes them, `form_button_press` runs the action of the one pressed
// (form_buttons.h).
//
// A maintenance screen has the prompts "ID" and "NM". At its start, while a help or linked screen
// runs (`lookup_code` 4), it shows the opener's `handover_record`; at its end it files a new name,
// with the role record, link and bit of its role, and leaves the name's address in the opener's
// `handover_record`. A help screen (`lookup_code` 4) files nothing at its end: F10 chooses, and it
// hands the record whose number "ID" holds back to the opener; left with Esc it hands back none.
// "CR" is a help screen only; "JOB" is the job module's own screen.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "common/export.h"
#include "common/find_pws.h"
#include "common/module_handlers.h"
#include "get/account_value.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/invmod.h"
#include "get/ledger_lookup.h"
#include "get/name_lookup.h"
#include "get/prepay_search.h"
#include "get/style_box.h"
#include "get/task_block.h"
#include "platform/basecore/int64.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"
#include "screen/mouse/buttons.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "sitescreens/form_buttons.h"
#include "sitescreens/invoice_reports.h"
#include "sitescreens/purchase_report.h"
#include "sitescreens/statement_screen.h"

namespace sitescreens {
namespace {

constexpr int64_t showing_linked = 4;
constexpr uint16_t escape_exit = 6;  // the exit code of Esc, which ends a screen
constexpr size_t sort_text_size = 12;
constexpr int sort_field = 3;

struct role {
  file_kind file;
  int link_field;  // 0: the name has no role record
  uint16_t role_bit;
};

constexpr role any_role{file_kind::name, 0, 0};
constexpr role customer_role{file_kind::customer, get::name_field::customer_link, 0x10};
constexpr role vendor_role{file_kind::vendor, get::name_field::vendor_link, 0x8};
constexpr role employee_role{file_kind::employee, get::name_field::employee_link, 0x20};

// The task that opened this screen: the parent of a worker's task, else the task itself, whose
// nested screen runs on its own thread.
PWS& opener_of(PWS& pws) {
  PWS* parent = pws.pws_parent.load();
  return parent ? *parent : pws;
}

std::string prompt_text(std::string_view code) {
  const uint16_t prompt = screen::pmtlbl(code);
  return prompt ? field::fld_text(0, prompt, 1) : std::string();
}

bool help_running() { return gbl().lookup_code == showing_linked; }

// A help screen's end: the record whose number the "ID" prompt holds goes back to the opener, 0
// when there is none, or when the user left the screen with Esc, choosing nothing. Nothing is
// filed.
void hand_back(PWS& pws, file_kind kind) {
  if (pws.exit_code == escape_exit) {
    opener_of(pws).handover_record = 0;
    return;
  }
  const std::string id = text::text_upper(text::text_trim(prompt_text("ID")));
  const int db = dbselect::current_database();
  const index_handle index = gbl().file_tables[db].of(kind).index(1);
  dma found = 0;
  if (!id.empty() && index) {
    index_key key{};
    std::memcpy(key.data(), id.data(), std::min<size_t>(id.size(), descriptor_of(index).key_length));
    found = record::ixexac(db, index, key);
  }
  opener_of(pws).handover_record = found;
}

void file_name(const role& kind) {
  PWS* const task = find_pws();
  if (!task) return;
  if (help_running()) return hand_back(*task, file_kind::name);
  const std::string id = text::text_upper(text::text_trim(prompt_text("ID")));
  const std::string name = std::string(text::text_trim(prompt_text("NM")));
  if (id.empty()) return;
  const int db = dbselect::current_database();
  auto& tables = gbl().file_tables[db];
  unique_buf record(record::rcalc(db, tables.of(file_kind::name).file_number));
  if (!record) return;
  field::fld_put(record.get(), get::name_field::id, 1, id);
  field::fld_put(record.get(), get::name_field::name, 1, name.empty() ? id : name);
  field::fld_put(record.get(), sort_field, 1,
                 text::text_upper(name.empty() ? id : name).substr(0, sort_text_size));
  if (kind.link_field) {
    unique_buf details(record::rcalc(db, tables.of(kind.file).file_number));
    const dma address = details ? record::rcwrt(db, details.get()) : 0;
    if (!address) return;
    field::fld_put_num(record.get(), kind.link_field, 1, static_cast<int64_t>(address));
    field::fld_put_num(record.get(), get::name_field::dormant_flags, 2, kind.role_bit);
  }
  const dma filed = record::rcwrt(db, record.get());
  if (filed) opener_of(*task).handover_record = filed;
}

void load_handover() {
  PWS* const task = find_pws();
  if (!task || gbl().lookup_code != showing_linked) return;
  const dma shown = opener_of(*task).handover_record;
  const unique_buf name(shown ? record::rcred(dbselect::current_database(), shown) : nullptr);
  if (!name) return;
  if (const uint16_t id = screen::pmtlbl("ID"))
    field::fld_put(0, id, 1, field::fld_text(name.get(), get::name_field::id, 1));
  if (const uint16_t nm = screen::pmtlbl("NM"))
    field::fld_put(0, nm, 1, field::fld_text(name.get(), get::name_field::name, 1));
}

void file_any() { file_name(any_role); }
void file_customer() { file_name(customer_role); }
void file_vendor() { file_name(vendor_role); }
void file_employee() { file_name(employee_role); }

void demo_name() {
  PWS* const task = find_pws();
  if (!task) return;
  const char first = task->entry_arg[0];
  const uint16_t type = first >= '0' && first <= '4' ? static_cast<uint16_t>(first - '0') : 0;
  get::getnam(0, type);
}

// A new ledger account: its number and description. A number that begins with "." is a centre.
void file_gl() {
  PWS* const task = find_pws();
  if (!task) return;
  if (help_running()) return hand_back(*task, file_kind::ledger);
  constexpr int number_field = 1;
  constexpr int description_field = 2;
  constexpr int flags_field = -20;
  constexpr int centre = 0x1;
  const std::string number = text::text_upper(text::text_trim(prompt_text("ID")));
  if (number.empty()) return;
  const std::string description(text::text_trim(prompt_text("NM")));
  const int db = dbselect::current_database();
  unique_buf record(record::rcalc(db, gbl().file_tables[db].of(file_kind::ledger).file_number));
  if (!record) return;
  field::fld_put(record.get(), number_field, 1, number);
  field::fld_put(record.get(), description_field, 1, description);
  field::fld_put_num(record.get(), flags_field, 4, number.starts_with('.') ? centre : 0);
  if (const dma filed = record::rcwrt(db, record.get())) opener_of(*task).handover_record = filed;
}

// Looks up the typed account with the flags of the text argument (decimal, or hexadecimal after
// "0x"; a prompt's numeric argument cannot hold the higher bits), and writes the value as
// `dspaccount` prints it into the next prompt.
void demo_account() {
  PWS* const task = find_pws();
  if (!task) return;
  const std::string_view given = text::text_trim(task->entry_arg);
  const bool hex = given.starts_with("0x") || given.starts_with("0X");
  uint32_t flags = 0;
  std::from_chars(given.data() + (hex ? 2 : 0), given.data() + given.size(), flags, hex ? 16 : 10);
  account_value value{};
  get::getgl(flags, &value);
  char printed[get::account_text_size * 2];
  get::dspaccount(&value, printed, sizeof printed);
  field::fld_put(field::screen_data, task->cur_prompt + 1, 1, printed);
}

// An item or an auxiliary record from the prompts "ID" and "NM"; a lot belongs to the item that
// the opener is looking up.
void file_inventory(file_kind kind) {
  PWS* const task = find_pws();
  if (!task) return;
  if (help_running()) return hand_back(*task, kind);
  const std::string id = text::text_upper(text::text_trim(prompt_text("ID")));
  const std::string description = std::string(text::text_trim(prompt_text("NM")));
  if (id.empty()) return;
  const int db = dbselect::current_database();
  unique_buf record(record::rcalc(db, gbl().file_tables[db].of(kind).file_number));
  if (!record) return;
  PWS& opener = opener_of(*task);
  field::fld_put(record.get(), 1, 1, id);
  field::fld_put(record.get(), 2, 1, description);
  if (kind == file_kind::inventory_aux) {
    constexpr uint16_t lot_kind = 0x4;
    const get::task_block* const block = get::block_of(opener);
    field::fld_put_num(record.get(), 2, 1, block ? block->item_found : 0);
    field::fld_put_num(record.get(), -2, 2, lot_kind);
  }
  if (const dma filed = record::rcwrt(db, record.get())) opener.handover_record = filed;
}

void file_item() { file_inventory(file_kind::inventory); }
void file_aux() { file_inventory(file_kind::inventory_aux); }

// Looks up the item text with the quantity of the next prompt, and shows what it resolved in the
// prompt after that.
void demo_item() {
  PWS* const task = find_pws();
  if (!task) return;
  PWS& pws = *task;
  const int64_t quantity =
      text::text_scale(field::fld_text(0, pws.cur_prompt + 1, 1), get::quantity_places);
  int64_t item = 0, serial = 0, lot = 0, location = 0;
  constexpr uint32_t document_flags = 0x10002802;
  get::getinv(document_flags, &item, &serial, &lot, &location, &quantity);
  char shown[40];
  field::fld_put(0, pws.cur_prompt + 2, 1, get::dspinventory(item, serial, lot, location, shown));
}

// Posts the item of the prompt "IT" with the quantity, unit cost and flags of the prompts "PQ",
// "PC" and "PF", and shows the cost used and the result in "PR".
void demo_post() {
  PWS* const task = find_pws();
  if (!task) return;
  PWS& pws = *task;
  // The item text is resolved quietly, leaving the prompt loop's words as they are.
  const uint16_t exit_code = pws.exit_code, last_key = pws.last_key;
  const bool stays = has_flag(pws, goto_prompt);
  const std::string typed = pws.input_text;
  const std::string item_text = prompt_text("IT");
  std::snprintf(pws.input_text, sizeof pws.input_text, "%s", item_text.c_str());
  pws.last_key = 0;
  constexpr uint32_t quiet_flags = 0x100 | 0x10000 | 0x62800;
  int64_t item = 0, serial = 0, lot = 0, location = 0;
  get::getinv(quiet_flags, &item, &serial, &lot, &location, nullptr);
  std::snprintf(pws.input_text, sizeof pws.input_text, "%s", typed.c_str());
  pws.exit_code = exit_code;
  pws.last_key = last_key;
  assign_flag(pws, goto_prompt, stays);

  int64_t quantity = text::text_scale(prompt_text("PQ"), get::quantity_places);
  int64_t cost = text::text_scale(prompt_text("PC"), get::quantity_places);
  const auto flags = static_cast<uint32_t>(std::strtoul(prompt_text("PF").c_str(), nullptr, 0));
  const int64_t result = get::invmod(flags, &item, &serial, &lot, &location, &quantity, nullptr,
                                     nullptr, &cost, nullptr, nullptr, 0, 0);
  const std::string shown = "Cost used " + text::text_unscale(cost, get::quantity_places) +
                            ", result " + std::to_string(result);
  if (const uint16_t place = screen::pmtlbl("PR")) field::fld_put(0, place, 1, shown);
  error::msg_show(0, shown);
}

// Shows the page that the entry's argument names.
void demo_page() {
  if (const PWS* const task = find_pws()) screen::swap_page_3(static_cast<uint16_t>(task->call_arg));
}

// The page buttons of a form.
void show_page_1() { screen::swap_page_3(1); }
void show_page_2() { screen::swap_page_3(2); }
void show_page_3() { screen::swap_page_3(3); }
void show_page_4() { screen::swap_page_3(4); }

// The help screen of receipts, which is never filed from here.
void file_cr() {
  if (PWS* const task = find_pws(); task && help_running()) hand_back(*task, file_kind::receipt);
}

// Tells the clerk about the prepayments of the customer that the prompt holds. The search runs
// on a thread of its own; the demo waits for it, so that a script sees the message in its place.
void demo_prepay() {
  PWS* const task = find_pws();
  if (!task) return;
  const int64_t name = field::fld_num(0, task->cur_prompt, task->cur_line);
  if (!name) return;
  if (get::FindPrepayReceipts(task, name)) get::wait_for_prepay_searches();
}

// Fills the prompt's list with the forms of the section key that the argument names.
void demo_forms() {
  PWS* const task = find_pws();
  if (!task) return;
  get::FillStyleBox(text::text_trim(task->entry_arg), static_cast<uint16_t>(task->cur_prompt));
}

// The button of the mouse demonstration, made at its screen's start.
constexpr uint16_t post_button_x = 120, post_button_y = 246, post_button_width = 100,
                   post_button_height = 28;
uint16_t post_button = 0;

void demo_button() {
  screen::button_spec spec{};
  spec.x = post_button_x;
  spec.y = post_button_y;
  spec.width = post_button_width;
  spec.height = post_button_height;
  spec.state = 1;
  spec.captions[0] = "Post";
  post_button = screen::button(spec);
}

// Logs the event that the screen's list runs for in the next line of the prompt "EX": the exit
// code, then the button or the prompt's code and line. A click on the demonstration's button
// puts "Posted" into the prompt "ST" and shows it.
void demo_log() {
  PWS* const task = find_pws();
  const uint16_t log = screen::pmtlbl("EX");
  if (!task || !log) return;
  const bool on_button = post_button != 0 && task->prev_prompt == post_button;
  const std::string code =
      field::fld_text(task->screen_record, screen::screen_field::label_code, task->cur_prompt);
  const std::string entry =
      on_button ? text::join(task->list_event, " button ", post_button)
                : text::join(task->list_event, " ", code, " ", task->cur_line);
  field::fld_put(0, log, field::fld_count(0, log) + 1, entry);
  if (const uint16_t status = screen::pmtlbl("ST"); on_button && status) {
    field::fld_put(0, status, 1, "Posted");
    screen::prompt(screen::prompt_flag::whole, status);
  }
}

// F10 on a help screen chooses the record it shows: the screen ends, and its end hands that
// record back. Anywhere else the key does nothing here.
// The seed edition's help screen of sales contracts ("SALES CONTRACT"): at its start the
// contract that the opener hands over, its number in "ID" and its terms in "NM"; at its end the
// contract whose number "ID" holds goes back, that number in the opener's `entry_arg`.
constexpr int contract_number = 1, contract_terms = 17;

void load_contract() {
  PWS* const task = find_pws();
  if (!task || !help_running()) return;
  const int db = dbselect::current_database();
  const int file = gbl().file_tables[db].of(file_kind::sales_contract).file_number;
  const dma shown = opener_of(*task).handover_record;
  const unique_buf contract(shown && file ? record::rcredf(db, shown, file) : nullptr);
  if (!contract) return;
  if (const uint16_t id = screen::pmtlbl("ID"))
    field::fld_put(0, id, 1, field::fld_text(contract.get(), contract_number, 1));
  if (const uint16_t nm = screen::pmtlbl("NM"))
    field::fld_put(0, nm, 1, field::fld_text(contract.get(), contract_terms, 1));
}

void file_contract() {
  PWS* const task = find_pws();
  if (!task || !help_running()) return;
  hand_back(*task, file_kind::sales_contract);
  PWS& opener = opener_of(*task);
  const std::string number =
      opener.handover_record ? text::text_upper(text::text_trim(prompt_text("ID"))) : std::string();
  std::snprintf(opener.entry_arg, sizeof opener.entry_arg, "%s", number.c_str());
}

void choose_record() {
  if (help_running()) screen::popscreen();
}

constexpr int64_t showing_weights = 1;
constexpr int transaction_amounts = 1;
constexpr int transaction_date = -2;
constexpr int item_weight = 22;
constexpr int quantity_places = 4;
constexpr int64_t quantity_unit = 10'000;

// The entries of the transaction whose address the opener hands over: each entry's account and
// amount on a line of "AC" and "AM", the date in "DT".
void show_transaction() {
  PWS* const task = find_pws();
  if (!task || gbl().lookup_code != showing_linked) return;
  gbl().lookup_code = 0;
  const int db = dbselect::current_database();
  const int file = gbl().file_tables[db].of(file_kind::transaction).file_number;
  const dma shown = opener_of(*task).handover_record;
  const unique_buf transaction(shown ? record::rcredf(db, shown, file) : nullptr);
  const uint16_t account = screen::pmtlbl("AC"), amount = screen::pmtlbl("AM");
  if (!transaction || !account || !amount) return;
  if (const uint16_t date = screen::pmtlbl("DT")) {
    field::fld_put(0, date, 1,
                   text::date_to_digits8(static_cast<uint16_t>(
                       field::fld_num(transaction.get(), transaction_date, 2))));
  }
  for (int entry = 1; entry <= field::fld_count(transaction.get(), transaction_amounts); ++entry) {
    account_value value{};
    char text[40] = {}, amount_text[24] = {};
    get::trnaccount(transaction.get(), entry, &value, text, sizeof text, amount_text,
                    sizeof amount_text);
    field::fld_put(0, account, entry, text);
    const int64_t cents =
        text::text_to_long(field::fld_text(transaction.get(), transaction_amounts, entry));
    field::fld_put(0, amount, entry, text::text_unscale(cents, 2));
  }
}

// The weight of each line of the opener's invoice: "IT" the item, "QS" the quantity shipped, "WT"
// the quantity times the item's weight, and "TW" the total.
void show_weights() {
  PWS* const task = find_pws();
  if (!task || gbl().lookup_code != showing_weights) return;
  gbl().lookup_code = 0;
  PWS& opener = opener_of(*task);
  if (&opener == task || !opener.data_record) return;
  const uint16_t item_prompt = screen::pmtlbl_ext(-1, "IN");
  const uint16_t shipped_prompt = screen::pmtlbl_ext(-1, "QS");
  const uint16_t item = screen::pmtlbl("IT"), shipped = screen::pmtlbl("QS"),
                 weight = screen::pmtlbl("WT"), total = screen::pmtlbl("TW");
  if (item_prompt <= 1 || !item || !shipped || !weight) return;
  const int db = dbselect::current_database();
  const int items = gbl().file_tables[db].of(file_kind::inventory).file_number;
  int64_t sum = 0;
  int shown = 0;
  for (int line = 1; line <= field::fld_count_num(opener.data_record, item_prompt); ++line) {
    const dma link = field::fld_num(opener.data_record, item_prompt, line);
    const unique_buf stock(link ? record::rcredf(db, link, items) : nullptr);
    if (!stock) continue;
    const std::string quantity_text = field::fld_text(opener.data_record, shipped_prompt, line);
    const int64_t quantity =
        quantity_text.empty() ? quantity_unit : text::text_scale(quantity_text, quantity_places);
    int64_t line_weight =
        quantity * text::text_scale(field::fld_text(stock.get(), item_weight, 1), quantity_places);
    basecore::int64_div(line_weight, quantity_unit);
    sum += line_weight;
    ++shown;
    field::fld_put(0, item, shown, field::fld_text(stock.get(), 1, 1));
    field::fld_put(0, shipped, shown, text::text_unscale(quantity, quantity_places));
    field::fld_put(0, weight, shown, text::text_unscale(line_weight, quantity_places));
  }
  if (total) field::fld_put(0, total, 1, text::text_unscale(sum, quantity_places));
}

const module_handler entries[] = {
    {1, "file_name", file_any},
    {2, "file_ar", file_customer},
    {3, "file_ap", file_vendor},
    {4, "file_emp", file_employee},
    {5, "load_handover", load_handover},
    {6, "demo_name", demo_name},
    {7, "file_gl", file_gl},
    {8, "demo_account", demo_account},
    {9, "file_item", file_item},
    {10, "file_aux", file_aux},
    {11, "demo_item", demo_item},
    {12, "demo_post", demo_post},
    {13, "demo_page", demo_page},
    {15, "file_cr", file_cr},
    {16, "demo_prepay", demo_prepay},
    {17, "demo_forms", demo_forms},
    {18, "demo_button", demo_button},
    {19, "demo_log", demo_log},
    {20, "choose_record", choose_record},
    {21, "show_transaction", show_transaction},
    {22, "show_weights", show_weights},
    {23, "form_buttons", make_form_buttons},
    {24, "form_button_press", press_form_button},
    {25, "report_start", report_start},
    {26, "report_confirm", report_confirm},
    {27, "print_invoice", print_invoice},
    {28, "print_order", print_order},
    {29, "print_receipt", print_receipt},
    {64, "print_purchase_invoice", print_purchase_invoice},
    {30, "statement_start", statement_start},
    {31, "print_statement", print_statement},
    {32, "print_acknowledgement", print_acknowledgement},
    {33, "show_page_1", show_page_1},
    {34, "show_page_2", show_page_2},
    {35, "show_page_3", show_page_3},
    {36, "show_page_4", show_page_4},
    {60, "load_contract", load_contract},
    {61, "file_contract", file_contract},
};

}  // namespace
}  // namespace sitescreens

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(sitescreens::entries), sitescreens::entries};
