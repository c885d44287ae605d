// The unit-price texts of the UP prompt, in the task's price work text (the sales library's
// conversion, at the task's number of decimals).
#include <cstdio>

#include "common/find_pws.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "sales/unit_price_text.h"

namespace invoicing {

std::string screen_price_to_record(uint16_t up_decimals, std::string_view text) {
  return sales::unit_price_text(text, up_decimals, sales::price_way::to_record);
}

std::string record_price_to_screen(uint16_t up_decimals, std::string_view text) {
  return sales::unit_price_text(text, up_decimals, sales::price_way::to_screen);
}

}  // namespace invoicing

namespace {

// Gives a C string that outlives the call, in the task's work block or, without one, in a buffer
// of the thread. Both prompt functions share it, so the next call overwrites the text; a longer
// text is cut to fit.
const char* into_work_text(PWS* task, const std::string& text) {
  invoicing::work_block* const block = task ? invoicing::make_block(*task) : nullptr;
  static thread_local char spare[sizeof invoicing::work_block::price_work_text];
  char* const out = block ? block->price_work_text : spare;
  std::snprintf(out, sizeof spare, "%s", text.c_str());
  return out;
}

// Looks for the block without making one, so a task that has none yet is converted with 2
// decimals.
uint16_t decimals_of(PWS* task) {
  const invoicing::work_block* const block = task ? invoicing::block_of(*task) : nullptr;
  return block ? block->up_decimals : 2;
}

}  // namespace

// Without a task the current one is looked up, and a null text is converted as an empty one.
// Callers must copy the result before the next conversion.
const char* zb_getup(PWS* task, const char* text) {
  if (!task) task = find_pws();
  return into_work_text(task,
                        invoicing::screen_price_to_record(decimals_of(task), text ? text : ""));
}

const char* zb_putup(PWS* task, const char* text) {
  if (!task) task = find_pws();
  return into_work_text(task,
                        invoicing::record_price_to_screen(decimals_of(task), text ? text : ""));
}
