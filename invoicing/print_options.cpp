// Printing invoices, receipts and sales orders: report screens of the installation, started as
// child tasks of the invoice screen and driven with the keys a user would type into them.
#include <cstdio>
#include <span>
#include <string>
#include <utility>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "invoicing/build_options.h"
#include "invoicing/filing.h"
#include "invoicing/invoice.h"
#include "platform/error/messages.h"
#include "platform/keyentry/key_queue.h"
#include "platform/run/run.h"
#include "platform/userprefs/userprefs.h"
#include "platform/string/text.h"
#include "printers/printer_state.h"
#include "sales/hand_back.h"
#include "sales/print_drive.h"
#include "screen/task/work_space.h"

namespace invoicing {
namespace {

using sales::accept_key;
using sales::next_prompt_key;
using sales::print_key;
// A bit in the report task's own flags; drive_invoice tests it on the child, not on the invoice
// task.
constexpr task_flag asks_confirmation{&PWS::flag_word_8, 0x400000};
constexpr char print_setting[] = "PIM";
constexpr int user_defaults = 0, user_scope = -1;

int start_report(std::string_view name) { return sales::start_report(name); }

// A task without printer state counts as printing invoices, not receipts.
bool receipts(const PWS& task) {
  const printers::printer_state* const state = printers::state_of(task);
  return state && state->receipt_invoices != 0;
}

// The report runs as a child of `task`; `drive` queues its keys while the child is held, so that
// the clean-up cannot free it under the queue. The task's own work space is current again after.
template <typename Drive>
void run_report(PWS& task, std::string_view name, int16_t running, Drive drive) {
  std::snprintf(task.entry_arg, sizeof task.entry_arg, "%.*s", static_cast<int>(name.size()),
                name.data());
  task.report_running = running;
  // Cleared before the start, so that a child left from an earlier report cannot be taken for this
  // one and sent its keys.
  task.pws_child = nullptr;
  const int ran = start_report(name);
  // Made current again before the result is looked at, so that the early returns also leave the
  // invoice task's work space in place.
  screen::PutPWS(&task);
  if (!ran) return;
  PWS* const child = task.pws_child.load();
  // use_pws takes the hold on the child and can fail; without the hold no keys are queued. Each
  // successful hold is matched by the release_pws at the end.
  if (!child || !screen::use_pws(child)) return;
  screen::PutPWS(child);
  drive(*child);
  screen::PutPWS(&task);
  screen::release_pws(child);
}

void no_keys(PWS&) {}

void drive_invoice(PWS& child, bool confirm_always) {
  keyentry::press_key(child, print_key);
  // The "Y" answers a confirmation. It is typed if the caller insists or if the child's flag asks
  // for it, and must come between the print and accept keys.
  if (confirm_always || has_flag(child, asks_confirmation)) keyentry::type_text(child, "Y");
  keyentry::press_key(child, accept_key);
  keyentry::wait_input_done(child);
}

void print_order(PWS& task, const std::string& number, std::string_view form) {
  // The number is handed over before the report starts, so that it is already there when the child
  // comes up.
  sales::put_handover(task, number);
  run_report(task, order_report, 1, [form](PWS& child) {
    // The keys follow the order of the report's prompts: two are passed over, the third gets "I",
    // the fourth the form number, and then printing is started and confirmed. A change to that
    // screen's prompts means changing this list and the order_form tables below.
    keyentry::press_key(child, next_prompt_key);
    keyentry::press_key(child, next_prompt_key);
    keyentry::type_text(child, "I");
    keyentry::press_key(child, next_prompt_key);
    keyentry::type_text(child, form);
    keyentry::press_key(child, print_key);
    keyentry::type_text(child, "Y");
    keyentry::press_key(child, accept_key);
    keyentry::wait_input_done(child);
  });
}

// The standard build waits for each report's screen, drives it and waits until it has closed
// before the next one starts. A report whose screen never comes up is named and passed over.
constexpr sales::drive_key invoice_keys[] = {{sales::print_key, {}}};
constexpr sales::drive_key order_form_1[] = {
    {sales::next_prompt_key, {}}, {sales::next_prompt_key, {}}, {0, "I"},
    {sales::next_prompt_key, {}}, {0, "1"},                     {sales::print_key, {}}};
constexpr sales::drive_key order_form_2[] = {
    {sales::next_prompt_key, {}}, {sales::next_prompt_key, {}}, {0, "I"},
    {sales::next_prompt_key, {}}, {0, "2"},                     {sales::print_key, {}}};

void run_driven(PWS& task, std::string_view name, std::span<const sales::drive_key> keys) {
  sales::run_driven_report(task, name, keys);
}

void run_undriven(PWS& task, std::string_view name, int16_t running) {
  run_report(task, name, running, no_keys);
}

void print_standard(PWS& task) {
  // The receipt report gets no keys, so it takes the plain child start even in the standard build.
  if (receipts(task)) return run_undriven(task, receipt_report, 1);
  run_driven(task, invoice_report, invoice_keys);
}

// Each character in `options` asks for one print: '8' the invoice or receipt, '9' the order on
// form 1, 'A' the order on form 2. With "8A" the invoice is printed first and then the order on
// form 2; the sequence is fixed here, so "A8" does the same.
void print_standard_after_filing(PWS& task, const std::string& options, const std::string& invoice,
                                 const std::string& order) {
  if (options.find('8') != std::string::npos) {
    sales::put_handover(task, invoice);
    if (receipts(task)) {
      run_undriven(task, receipt_report, 0);
    } else {
      run_driven(task, invoice_report, invoice_keys);
    }
  }
  for (const auto& [code, keys] : {std::pair{'9', std::span<const sales::drive_key>(order_form_1)},
                                   std::pair{'A', std::span<const sales::drive_key>(order_form_2)}}) {
    if (options.find(code) == std::string::npos) continue;
    // Handed over again for each form, because the invoice's number may have been put there just
    // before.
    sales::put_handover(task, order);
    run_driven(task, order_report, keys);
  }
}

}  // namespace

void set_report_runner(report_runner chosen) { sales::set_report_starter(chosen); }

// Prints for the current task and hands over no number, unlike print_after_filing.
void print() {
  PWS* const task = find_pws();
  if (!task) return;
  if constexpr (standard_build) return print_standard(*task);
  if (receipts(*task)) {
    run_report(*task, receipt_report, 1, no_keys);
    return;
  }
  // Here the confirmation is always typed; after filing it is typed only if the child's flag asks
  // for it.
  run_report(*task, invoice_report, 1, [](PWS& child) { drive_invoice(child, true); });
}

void print_after_filing(PWS& task) {
  work_block* const block = block_of(task);
  if (!block) return;
  // The setting is read anew at each filing, so a changed choice takes effect with the next
  // invoice.
  const std::string options = userprefs::user_setting(user_defaults, user_scope, print_setting);
  if constexpr (standard_build) {
    return print_standard_after_filing(task, options, slot_text(*block, zb), slot_text(*block, zr));
  }
  if (options.find('8') != std::string::npos) {
    sales::put_handover(task, slot_text(*block, zb));
    if (receipts(task)) {
      run_report(task, receipt_report, 0, no_keys);
    } else {
      run_report(task, invoice_report, 1, [](PWS& child) { drive_invoice(child, false); });
    }
  }
  // Both order forms may be asked for; each is a separate run of the report.
  if (options.find('9') != std::string::npos) print_order(task, slot_text(*block, zr), "1");
  if (options.find('A') != std::string::npos) print_order(task, slot_text(*block, zr), "2");
}

}  // namespace invoicing
