// `reset_invoice_screen`: a new, empty invoice on the screen.
#include <cstring>

#include "common/gbl.h"
#include "invoicing/invoice.h"
#include "invoicing/line_steps.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/docnumber/docnumber.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "printers/printer_state.h"
#include "record/records.h"
#include "sales/defaults_fields.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/stored_defaults.h"

namespace invoicing {

namespace defaults_field = sales::defaults_field;
namespace {

// A stored price code longer than this is cut before it is copied: one of twelve characters keeps
// its first nine.
constexpr size_t price_code_limit = 9;
constexpr int gl_number_field = 1;

void put_account_text(const work_block& block, slot s, const account_text& account) {
  put_account(block, s, account.value, account.text);
}

}  // namespace

// Nothing happens when the task has no work block. Otherwise what belongs to the entry being left
// (waiting keys, stock locks, record 0) is dropped first, then the header slots are filled from
// the stored defaults, and the flags and amounts of the single invoice are zeroed near the end.
void reset_invoice_screen(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  sales::document_state& document = block.document;
  buf_block* const defaults = document.defaults.record;

  keyentry::flush_keys();
  give_back_stock_locks(block, db);
  // The clear has to come before the slots are filled: the ship-via text below is stored in record
  // 0, and a later clear would wipe it.
  record::rcclr(0);
  task.doc_reset_word = 0;

  block.doc_date = acctutil::today();
  put_slot(block, slot::title, block.title_text);
  const std::string date = text::date_to_digits8(block.doc_date);
  std::snprintf(block.doc_date_text, sizeof block.doc_date_text, "%s", date.c_str());
  put_slot(block, dt, block.doc_date_text);
  put_slot(block, od, block.doc_date_text);

  if (has_prompt(block, sv)) {
    field::fld_store(0, prompt_of(block, sv), 1,
                     field::fld_text(defaults, defaults_field::settings, defaults_field::ship_via));
  }
  acctutil::parse_terms(
      0, field::fld_text(defaults, defaults_field::settings, defaults_field::sales_terms),
      document.terms_block);
  put_slot(block, tr, document.terms_block.text);

  put_account_text(block, tc, block.default_tax_account);
  put_account_text(block, cc, block.default_cash_account);
  // The invoice gets its own copy, so a change of `ar_account` during entry leaves the default
  // intact for the next reset.
  block.ar_account = block.default_ar_account;
  put_account_text(block, tn, block.ar_account);

  const std::string price_code =
      field::fld_text(defaults, defaults_field::settings, defaults_field::price_code)
          .substr(0, price_code_limit);
  std::snprintf(block.default_price_code, sizeof block.default_price_code, "%s",
                price_code.c_str());
  block.default_rate = text::text_to_long(
      field::fld_text(defaults, defaults_field::settings, defaults_field::tax_rate));
  block.tax_rate = block.default_rate;

  if (block.salesman_code[0]) {
    put_slot(block, sm, block.salesman_code);
    put_slot_link(block, sm, block.salesman_link);
  }

  // Date, time and page are stamped as one group. A date that is already there keeps its time and
  // page too.
  if (slot_text(block, header_date).empty()) {
    put_slot(block, header_date, block.doc_date_text);
    put_slot(block, header_time, acctutil::now_time_text());
    put_slot(block, page, std::to_string(screen::screen_page(0)));
    show_slot(task, block, header_date, screen::prompt_flag::not_current);
    show_slot(task, block, header_time, screen::prompt_flag::not_current);
  }

  if (block.void_shown[0]) {
    // Zeroed along with the removal of the stamp, so that a further reset skips this step until a
    // void is shown again.
    block.void_shown = {0, 0};
    take_void_stamp_away(task, block);
  }

  put_slot(block, status_line, task.status_text);
  show_slot(task, block, status_line, screen::prompt_flag::current);
  put_slot(block, mode_label, "Add:");

  // The count is tested before it is raised: the first reset sees 0 and skips the load, the second
  // sees 1 and loads.
  if (block.reset_count++ != 0) screen::load_defaults(0);

  // This empties the default kept for the prompt in the screen record, not the value standing in
  // the prompt.
  if (has_prompt(block, st)) {
    field::fld_put(task.screen_record, screen::screen_field::default_value, prompt_of(block, st),
                   "");
  }

  put_slot(block, zb,
           docnumber::next_doc_number(db, sales_invoice::counter_code, sales_invoice::counter_code,
                                      0, gbl().station_text.get()));

  // A link of 0 means no ledger account is set. If the record can't be read, the slot gets neither
  // text nor link, so the two stay in step.
  if (const dma gl = gbl().global_gl_link; gl != 0) {
    const int gl_file = gbl().file_tables[db].of(file_kind::ledger).file_number;
    const unique_buf account(record::rcredf(db, gl, gl_file));
    if (account) {
      put_slot(block, gp, field::fld_text(account.get(), gl_number_field, 1));
      put_slot_link(block, gp, gl);
    }
  }

  block.over_limit = 0;
  block.name_error_flag = 0;
  block.account_error_flag = 0;
  block.item_error_prompt = 0;
  document.dirty_flag = 0;
  document.change_mode = 0;
  block.paid_entered = 0;
  block.stored_rate = 0;
  document.typed_new_number = 0;
  block.credit_limit = 0;
  block.customer_discount = 0;
  block.paid_amount = 0;
  std::memset(block.account_mask, 0, sizeof block.account_mask);
  block.tax_code[0] = 0;
  block.taxable_flag = 'Y';

  put_slot(block, sid, gbl().station_text.get());
  menu::set_window_title("Sales Invoice");
  // The state is tested before its handle is read. A handle of 0 or below counts as no display.
  if (const printers::printer_state* state = printers::state_of(task);
      state && state->display_handle > 0) {
    show_pos_totals(3);
  }
}

}  // namespace invoicing
