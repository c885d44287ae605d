// The exports of the purchase-invoice module, by their function numbers. Handlers that are not
// there yet are absent: their numbers stay theirs.
//
//   1 ini             2 next            3 previous        4 group           5 setkey
//   6 clear           7 view            8 delet           9 quit           10 file
//  11 invoice        12 date           13 name           14 order          15 quantity
//  16 inventory      17 account        18 terms          19 savescreen     20 savefile
//  21 flag           22 checksum       23 vendorinvoice  24 zk_mmd         25 did_it_change
//  26 superedit_tj   27 zk_serial      28 say_void       29 serial_bar_code 30 zk_serial_quit
//  31 zk_serial_file 32 serial_ini     33 update_zk_no   34 version_info   35 allocate_freight
//  36 se_lt_lc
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

const module_handler entries[] = {
    {1, "ini", ini},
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
    {21, "flag", flag},
    {22, "checksum", checksum},
    {23, "vendorinvoice", vendorinvoice},
    {27, "zk_serial", zk_serial},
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
void no_browse(PWS& task, int, char direction) { browse_purchases(task, direction); }
void no_load(PWS& task, int) { load_purchase(task); }
void reset(PWS& task, int db) { reset_purchase_screen(task, db); }

const sales::document_module module{
    .name = "zk",
    .counter_file = purchasing_records::purchase_invoice::counter_file,
    .counter_code = purchasing_records::purchase_invoice::counter_code,
    .copy_question = "",
    .state = state_of,
    .browse = no_browse,
    .load = no_load,
    .reset = reset,
    .file = file,
    .links_of_change = nullptr,
    .closing = nullptr,
    .clear_opener_prompt = true,
};

}  // namespace

void quit() {
  PWS* const task = find_pws();
  if (!task) return;
  sales::quit_document(*task, block_of(*task), module);
}

void version_info() { sales::answer_version(version_tag); }

void record_call(std::string text) { calls.record(text); }

std::vector<std::string> take_recorded_calls() { return calls.take(); }

// Loading and browsing stored invoices come with their own handlers; until then their calls are
// noted with what they were asked.
void load_purchase(PWS& task) {
  const work_block* const block = block_of(task);
  record_call("load_purchase " + std::to_string(block ? block->document.loaded_address : 0));
}

void browse_purchases(PWS& task, char direction) {
  const work_block* const block = block_of(task);
  record_call(std::string("browse_purchases ") + direction + " " +
              std::to_string(block ? block->search_key_kind : 0));
}

}  // namespace purchasing

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(purchasing::entries), purchasing::entries};
