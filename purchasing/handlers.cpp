// The exports of the purchase-invoice module, by their function numbers.
//
//   1 ini             2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 invoice        12 date           13 name           14 order          15 quantity
//  16 inventory      17 account        18 terms          19 savescreen     20 savefile
//  21 flag           22 checksum       23 vendorinvoice  24 zk_mmd         25 did_it_change
//  26 superedit_tj   27 zk_serial      28 say_void       29 serial_bar_code 30 zk_serial_quit
//  31 zk_serial_file 32 serial_ini     33 update_zk_no   34 version_info   35 allocate_freight
//  36 se_lt_lc
//
// `zk_mmd` takes arguments: other programs reach it through its C symbol (purchasing.h). A
// function list that names it runs nothing.
#include <cstring>
#include <iterator>
#include <mutex>

#include "common/export.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/module_handlers.h"
#include "platform/basecore/dispatcher.h"
#include "purchasing/filing.h"
#include "purchasing/purchasing.h"
#include "sales/document.h"
#include "sales/module_answers.h"

namespace purchasing {
namespace {

constexpr uint16_t version_answered = 0x1;

// The library's entry: the process's global block, and the module's instance in it.
struct module_entry {
  module_entry() { gbl().purchasing_instance = this; }
} const entry;

void function_export() {}  // arguments cannot come from a function list

const module_handler entries[] = {
    {1, "ini", ini},
    {2, "next", next},
    {3, "previous", previous},
    {4, "group", group},
    {5, "setkey", setkey},
    {6, "clear", clear},
    {7, "view", view},
    {8, "delet", delet},
    {9, "quit", quit},
    {10, "file", file},
    {11, "invoice", invoice},
    {12, "date", date},
    {13, "name", name},
    {14, "order", order},
    {15, "quantity", quantity},
    {16, "inventory", inventory},
    {17, "account", account},
    {18, "terms", terms},
    {19, "savescreen", savescreen},
    {20, "savefile", savefile},
    {21, "flag", flag},
    {22, "checksum", checksum},
    {23, "vendorinvoice", vendorinvoice},
    {24, "zk_mmd", function_export},
    {25, "did_it_change", did_it_change},
    {26, "superedit_tj", superedit_tj},
    {27, "zk_serial", zk_serial},
    {28, "say_void", say_void},
    {29, "serial_bar_code", serial_bar_code},
    {30, "zk_serial_quit", zk_serial_quit},
    {31, "zk_serial_file", zk_serial_file},
    {32, "serial_ini", serial_ini},
    {33, "update_zk_no", update_zk_no},
    {34, "version_info", version_info},
    {35, "allocate_freight", allocate_freight},
    {36, "se_lt_lc", se_lt_lc},
};

sales::call_log calls;

sales::document_state& state_of(void* block) { return static_cast<work_block*>(block)->document; }
void browse(PWS& task, int, char direction) { browse_purchases(task, direction); }
void load(PWS& task, int) { load_purchase(task); }
void reset(PWS& task, int db) { reset_purchase_screen(task, db); }

// A change at an account group keeps the group's other links; at IN the line's serial.
void links_of_change(PWS& task, void* raw, sales::kept_change& kept) {
  const work_block& block = *static_cast<work_block*>(raw);
  for (const slot s : {fc, tn}) {
    if (has_prompt(block, s) && task.cur_prompt == prompt_of(block, s)) {
      kept.group_prompt = prompt_of(block, s);
      kept.group_line = 0;  // a header group
      kept.group_size = 5;
      return;
    }
  }
  if (has_prompt(block, ac) && task.cur_prompt == prompt_of(block, ac)) {
    kept.group_prompt = prompt_of(block, ac);
    kept.group_line = task.cur_line;
    kept.group_size = 5;
  } else if (has_prompt(block, in) && task.cur_prompt == prompt_of(block, in)) {
    kept.group_prompt = prompt_of(block, in);
    kept.group_line = task.cur_line;
    kept.group_size = 1;
  }
}

const sales::document_module module{
    .name = "zk",
    .counter_file = purchasing_records::purchase_invoice::counter_file,
    .counter_code = purchasing_records::purchase_invoice::counter_code,
    .copy_question = "Copy this record",
    .state = state_of,
    .browse = browse,
    .load = load,
    .reset = reset,
    .file = file,
    .links_of_change = links_of_change,
    .closing = nullptr,
    .clear_opener_prompt = true,
    // A change keeps the whole text of the prompt, every line of it, across the locked reload.
    .keep_whole_prompt = true,
};

}  // namespace

void quit() {
  PWS* const task = find_pws();
  if (!task) return;
  sales::quit_document(*task, block_of(*task), module);
}

void version_info() { sales::answer_version(version_tag); }

const sales::document_module& purchase_module() { return module; }

void record_call(std::string text) { calls.record(text); }

std::vector<std::string> take_recorded_calls() { return calls.take(); }

}  // namespace purchasing

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(purchasing::entries), purchasing::entries};
