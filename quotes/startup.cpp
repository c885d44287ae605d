// `ini`: the start of the quote screen "QUOTE" in a task; `reset_quote_screen`, a new quote on it;
// and `load_customer_settings`, what a stored quote's customer brings to the work block.
#include <cstdio>
#include <cstring>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "get/account_value.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/batchwork/batchwork.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/taxrates/taxrates.h"
#include "platform/userprefs/userprefs.h"
#include "quotes/handlers.h"
#include "quotes/quote.h"
#include "record/records.h"
#include "sales/cost_mode.h"
#include "sales/defaults_cache.h"
#include "sales/defaults_fields.h"
#include "sales/document_flags.h"
#include "sales/prompt_codes.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/stored_defaults.h"
#include "screen/task/screen_start.h"

namespace quotes {
namespace {

namespace defaults_field = sales::defaults_field;

constexpr size_t title_limit = 99, ar_text_limit = 39, price_code_limit = 1;
constexpr std::string_view seed_order_screen = "ZR";

// Only the first letter counts, in either case: "yes" and "Y" both meet 'Y'. An unset or empty
// setting never does. The letter passed in has to be a capital.
bool setting_is(std::string_view key, char letter) {
  const std::string value = userprefs::user_setting(0, userprefs::user_scope, key);
  return !value.empty() && text::to_upper(value[0]) == letter;
}

// The length is given explicitly because a string_view need not end in a null. Text that does not
// fit is cut to size - 1 characters, and the result is always terminated.
void copy_text(char* to, size_t size, std::string_view text) {
  std::snprintf(to, size, "%.*s", static_cast<int>(text.size()), text.data());
}

// An account takes two neighbouring occurrences: the main number at `first`, its first level at
// `first + 1`. The value is cleared beforehand so that no other level survives from an earlier
// account, and the display text is then made from it.
void read_pair(buf_block* defaults, int first, account_text& into) {
  into.value = {};
  into.value.main = field::fld_num(defaults, defaults_field::accounts, first);
  into.value.levels[0] = field::fld_num(defaults, defaults_field::accounts, first + 1);
  get::dspaccount(&into.value, into.text, static_cast<int>(account_text_size));
}

// Reads the record that ini takes into document.defaults, so it is of use only after that step.
std::string defaults_text(const work_block& block, int occurrence) {
  return field::fld_text(block.document.defaults.record, defaults_field::settings, occurrence);
}

// Has to run before the first prompt_of, has_prompt or put_slot, which go by the slots filled
// here. The loop then turns the field map's prompt codes into this screen's prompt numbers, in two
// arrays that share one index.
void resolve_codes(PWS& task, work_block& block) {
  sales::resolve_prompt_codes(task, prompt_codes, block.prompt_slots, block.slot_present);
  block.map_count = static_cast<uint16_t>(field_map.size());
  for (size_t i = 0; i < field_map.size(); ++i) {
    block.map_prompts[i] = block.prompt_slots[field_map[i].prompt];
    block.map_fields[i] = static_cast<uint16_t>(field_map[i].field);
  }
}

void close_start(PWS& task) {
  set_flag(task, close_screen);
  set_flag(task, sales::start_gave_up);
}

}  // namespace

void ini() {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& task = *found;
  bool made = false;
  work_block* const block = make_block(task, &made);
  if (!block) return;
  // Tied to the making of the block, so a later start in the same task does not register the
  // version again.
  if (made) error::version_register(version, version_tag);
  if (!acctutil::screen_is(0, screen_name, 0)) return;

  if (!userprefs::user_right(rights_group, rights_program, right::open) || !field::fld_record(0)) {
    close_start(task);
    return;
  }
  bool lsv_applies = false;
  {
    // The flag is held for the rights queries and falls at the closing brace. lsv_applies is
    // declared outside because its answer is used after that.
    const flag_scope start_work(task, sales::rights_query);
    // The seed edition enters quotes on its own order screen, asked to open as a quote.
    if (acctutil::addon_edition()) {
      // The flag is dropped early here, so it is not set while the other screen runs. The mode
      // request has to be in place before that screen is opened, and this one closes afterwards.
      clear_flag(task, sales::rights_query);
      gbl().quote_mode_request = 1;
      screen::screen(screen::start_flag::by_name, 1, 0, seed_order_screen);
      close_start(task);
      return;
    }
    if (userprefs::user_right(rights_group, rights_program, right::edit)) {
      set_flag(task, sales::holds_edit_right);
    }
    lsv_applies = userprefs::user_right(rights_group, rights_program, right::lsv);
  }

  // The steps from here build on each other: prompts first, then the defaults record, then the
  // document and its search state, and last the screen, which shows values from all of them.
  resolve_codes(task, *block);

  const int db = task.dataset;
  // The defaults record is the database's one shared copy; the task keeps its own reference.
  buf_block* const defaults = sales::take_defaults(block->document.defaults, db);
  acctutil::set_control_rec(db, defaults);
  read_pair(defaults, defaults_field::receivable, block->default_ar_account);
  block->cost_mode = sales::cost_mode_of(
      field::fld_text(defaults, defaults_field::settings, defaults_field::cost_mode));

  // Needs both the right and the user's setting; either one missing leaves the browse open to
  // quotes of other salesmen.
  block->lsv_on = lsv_applies && setting_is("LSV", 'Y');
  block->category_pricing = setting_is("CATEGORY PRICING", 'Y');

  task.date_prompt = prompt_of(*block, dt);
  sales::document_state& document = block->document;
  sales::free_document(document);
  document.loaded_address = 0;
  // A block that is started again still holds its earlier temporary record, which is released
  // before the new one replaces it.
  basecore::buf_free(document.temp_record);
  document.temp_record = record::rctmp();
  // Kept because each reset writes this copy back into the title slot.
  copy_text(block->title_text, sizeof block->title_text,
            slot_text(*block, slot::title).substr(0, title_limit));
  document.search_key.fill(0);
  // The search state holds the same pointers as the document, not copies of what they point to. It
  // is therefore filled after the new temporary record is made and before search_init.
  document.search_state.temp_record = document.temp_record;
  document.search_state.mode_prompt = prompt_of(*block, mode_label);
  document.search_state.title_prompt = prompt_of(*block, slot::title);
  document.search_state.search_key = &document.search_key;
  search::search_init(document.search_state);

  reset_quote_screen(task, db);
  screen::screen_page(1);
  document.handover = {};
  // The handover comes after the reset, so that a quote passed in is loaded over a new screen and
  // not wiped by it.
  if (sales::take_handover(task, document, sales_order::file_name)) load_quote(task, db);
}

void reset_quote_screen(PWS& task, int) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  sales::document_state& document = block.document;

  keyentry::flush_keys();
  record::rcclr(0);

  // A date typed into DT stays the date of new quotes for the rest of its day.
  if (const uint16_t today = acctutil::today(); today != block.doc_date) {
    block.doc_date = today;
    copy_text(block.doc_date_text, sizeof block.doc_date_text, text::date_to_digits8(today));
  }
  put_slot(block, dt, block.doc_date_text);
  put_slot(block, nc, block.doc_date_text);
  // Counted from the date proposed, not from today, so a date typed earlier moves the expiry with
  // it. A result of 0 leaves the prompt blank.
  const uint16_t expires = batchwork::date_advance(batchwork::interval_thirty_days,
                                                   text::text_to_date(block.doc_date_text));
  put_slot(block, ex, expires ? text::date_to_digits8(expires) : std::string());

  if (has_prompt(block, sv)) {
    field::fld_store(0, prompt_of(block, sv), 1, defaults_text(block, defaults_field::ship_via));
  }
  if (has_prompt(block, tr)) {
    field::fld_store(0, prompt_of(block, tr), 1, defaults_text(block, defaults_field::sales_terms));
  }

  // A copy, so that a change of account on one quote leaves the default for the next. The null at
  // index 39 limits the text to 39 characters.
  block.ar_account = block.default_ar_account;
  block.ar_account.text[ar_text_limit] = 0;
  put_account(block, ta, block.ar_account);

  read_pair(document.defaults.record, defaults_field::line, block.line_account);
  copy_text(block.price_code, sizeof block.price_code,
            defaults_text(block, defaults_field::price_code).substr(0, price_code_limit));
  block.default_tax_rate = text::text_to_long(defaults_text(block, defaults_field::tax_rate));
  // The default rate holds until load_customer_settings finds the customer's own.
  block.tax_rate = block.default_tax_rate;
  // A new quote has no customer yet: nothing of the last one's prices stays with it.
  block.discount_factor = 0;
  block.credit_limit = 0;
  block.customer_balance = 0;
  block.taxable_flag = 'Y';

  put_slot(block, slot::title, block.title_text);
  put_slot(block, header_date, text::date_to_digits8(block.doc_date));
  put_slot(block, header_time, acctutil::now_time_text());
  put_slot(block, page, std::to_string(screen::screen_page(0)));
  put_slot(block, status_line, task.status_text);
  show_slot(task, block, status_line, screen::prompt_flag::current);
  put_slot(block, mode_label, "Add:");

  // The first reset of a block skips the stored defaults; every later one loads them. The quote
  // number is put after this, so it is the last value written to its prompt here.
  if (block.reset_count++ != 0) screen::load_defaults(0);

  put_slot(block, qn, sales::counter_number(task, quote_module()));

  // Typed-number, dirty and change marks are cleared at the end, after the prompts have been
  // filled, so the new quote starts as unchanged.
  task.doc_reset_word = 0;
  document.typed_new_number = 0;
  document.dirty_flag = 0;
  block.name_error = 0;
  block.inventory_error = 0;
  document.change_mode = 0;
  menu::set_window_title(window_title);
}

// A rate of 0 counts as none found and gives the default. The work text, the exempt value and the
// code are required by the call but are not used afterwards.
int64_t tax_rate_at(int64_t default_rate, int db, dma name, dma ship_to, uint16_t day) {
  std::string work;
  uint16_t exempt = 0;
  char code[16] = {};
  const int64_t rate =
      taxrates::get_tax_rate(db, name, ship_to, day, work, exempt, code, sizeof code, nullptr);
  return rate != 0 ? rate : default_rate;
}

// Goes by the ship-to and date now on the screen, so the rate has to be asked for again when
// either changes. quote_row passes a stored quote's own values to tax_rate_at instead.
int64_t customer_tax_rate(const work_block& block, int db, dma name) {
  return tax_rate_at(block.default_tax_rate, db, name, slot_link(block, st),
                     text::text_to_date(slot_text(block, dt)));
}

void load_customer_settings(int db, PWS& task, dma address) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  const int customers = gbl().file_tables[db].of(file_kind::customer).file_number;
  const unique_buf customer(address ? record::rcredf(db, address, customers) : nullptr);
  // With no address, or a record that cannot be read, only the credit limit and discount factor
  // are cleared. Price code, taxable flag, balance and tax rate keep the values they had.
  if (!customer) {
    block.credit_limit = 0;
    block.discount_factor = 0;
    return;
  }
  buf_block* const record = customer.get();
  copy_text(block.price_code, sizeof block.price_code,
            field::fld_text(record, customer::price_code, 1).substr(0, price_code_limit));
  // An empty exemption text means taxable; whatever else is stored there makes the customer
  // exempt.
  block.taxable_flag = field::fld_text(record, customer::tax_exempt, 1).empty() ? 'Y' : 'N';
  block.customer_balance = field::fld_num(record, customer::balance, customer::balance_width);
  block.credit_limit = basecore::text_to_int64(field::fld_text(record, customer::credit_limit, 1));
  // Holds the share of the price that remains, not the discount: a discount of 0 gives rate_one.
  // The value 0 set by the reset is thus a mark for no customer, not a factor of this kind.
  block.discount_factor =
      rate_one - basecore::text_to_int64(field::fld_text(record, customer::discount_pct, 1));
  // The tax lookup wants the name record, so the customer's name link is passed and not the
  // customer's own address.
  block.tax_rate = customer_tax_rate(block, db, field::fld_num(record, customer::name_link, 1));
}

}  // namespace quotes
