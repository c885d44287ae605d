// `ini`: the start of the sales-order screen "ZR" in a task; `reset_order_screen`, a new order on
// it; and `read_customer_terms`, what a stored order's customer brings to the work block.
#include <cstdio>
#include <cstring>

#include "common/customer_record.h"
#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "get/account_value.h"
#include "orders/handlers.h"
#include "orders/order.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/records.h"
#include "sales/defaults_fields.h"
#include "sales/document_flags.h"
#include "sales/prompt_codes.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/stored_defaults.h"

namespace orders {
namespace {

namespace defaults_field = sales::defaults_field;

// Bits of a prompt's attribute word. `set_price_decimals` swaps one for the other and
// `price_decimals` reads them back, so both must agree on these values.
constexpr uint64_t two_decimals = 0x200000;
constexpr uint64_t four_decimals = 0x800000;
constexpr size_t mask_limit = 99, title_limit = 99, text_limit = 39;
constexpr size_t price_code_limit = 9, location_limit = 19, mask_text_limit = 19;

// Only the first letter counts, in either case: "yes" and "Y" both match 'Y'. An empty setting
// matches nothing, so an option nobody has set stays off.
bool setting_is(int scope, std::string_view key, char letter) {
  const std::string value = userprefs::user_setting(0, scope, key);
  return !value.empty() && text::to_upper(value[0]) == letter;
}

// The precision argument lets `text` be a view without a terminating zero. The result is
// terminated and cut to `size - 1` characters: 12 characters into a 10-byte array leave 9 and the
// zero.
void copy_text(char* to, size_t size, std::string_view text) {
  std::snprintf(to, size, "%.*s", static_cast<int>(text.size()), text.data());
}

// Two neighbouring occurrences of the defaults make one account: `first` holds the main link and
// `first + 1` the first level. The value is emptied beforehand, so no deeper level of an earlier
// account survives, and the text is then built from the new value.
void read_pair(buf_block* defaults, int first, account_text& into) {
  into.value = {};
  into.value.main = field::fld_num(defaults, defaults_field::accounts, first);
  into.value.levels[0] = field::fld_num(defaults, defaults_field::accounts, first + 1);
  get::dspaccount(&into.value, into.text, static_cast<int>(account_text_size));
}

// Reads the defaults record the block already holds, so `ini` must have taken the defaults before
// anything calls this.
std::string defaults_text(const work_block& block, int occurrence) {
  return field::fld_text(block.document.defaults.record, defaults_field::settings, occurrence);
}

// `map_prompts` and `map_fields` run parallel: entry i of both comes from entry i of `field_map`.
// The prompt codes are resolved first, because the map is built from the slots that step fills.
void resolve_codes(PWS& task, work_block& block) {
  sales::resolve_prompt_codes(task, prompt_codes, block.prompt_slots, block.slot_present);
  block.map_count = static_cast<uint16_t>(field_map.size());
  for (size_t i = 0; i < field_map.size(); ++i) {
    block.map_prompts[i] = block.prompt_slots[field_map[i].prompt];
    block.map_fields[i] = static_cast<uint16_t>(field_map[i].field);
  }
}

// The UP prompt at two or four decimals as the installation asks: its mask gains or loses the
// last two places, and its attribute word follows, in the item and in the screen record.
void set_price_decimals(PWS& task, const work_block& block) {
  if (!has_prompt(block, up)) return;
  const uint16_t n = prompt_of(block, up);
  prompt_item* const item = task.prompt_items[n];
  if (!item) return;
  // Writes the mask and the attribute word together, so that the two agree on the number of
  // places. The word goes to the item in memory and, as decimal text, to the screen record.
  const auto store = [&](const std::string& mask, uint64_t clear, uint64_t set) {
    field::fld_put(task.screen_record, screen::screen_field::mask, n, mask.substr(0, mask_limit));
    item->attribute_word = (item->attribute_word & ~clear) | set;
    field::fld_put(task.screen_record, screen::screen_field::attribute_word, n,
                   std::to_string(item->attribute_word));
  };
  const auto mask = [&] {
    return field::fld_text(task.screen_record, screen::screen_field::mask, n).substr(0, mask_limit);
  };
  const auto wanted = [] {
    return userprefs::user_setting(0, userprefs::installation_scope, "UNIT PRICE DECIMALS");
  };
  // Testing the current bit as well as the setting makes a repeated start harmless: "###.##"
  // becomes "###.####" once, and the next run finds the two-decimals bit gone and adds nothing.
  if (const std::string first = wanted();
      !first.empty() && first[0] == '4' && (item->attribute_word & two_decimals)) {
    store(mask() + "##", two_decimals, four_decimals);
  }
  if (const std::string second = wanted();
      !second.empty() && second[0] == '2' && (item->attribute_word & four_decimals)) {
    const std::string shown = mask();
    // A mask shorter than two characters becomes empty. Without the size test the unsigned
    // subtraction would wrap round and `substr` would keep the whole mask.
    store(shown.substr(0, shown.size() >= 2 ? shown.size() - 2 : 0), four_decimals, two_decimals);
  }
}

// Reads the places from the prompt's own bits, not from the setting, so the answer is what the
// screen really uses. It is 0 when the prompt is absent or carries neither bit.
uint16_t price_decimals(const PWS& task, const work_block& block) {
  const prompt_item* const item =
      has_prompt(block, up) ? task.prompt_items[prompt_of(block, up)] : nullptr;
  if (!item) return 0;
  if (item->attribute_word & two_decimals) return 2;
  if (item->attribute_word & four_decimals) return 4;
  return 0;
}

// A handed-over record of the order file goes onto the screen; the opener's record is cleared
// whatever it was.
void take_handover(PWS& task, work_block& block, int db) {
  if (sales::take_handover(task, block.document, sales_order::file_name)) load_order(task, db);
}

}  // namespace

// Runs in stages that build on each other: block and rights, prompt slots, company defaults,
// document and search state, then an empty new order and finally a handed-over one. It may run
// again on a block that already exists, so buffers are freed before they are replaced.
void ini() {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& task = *found;
  bool made = false;
  // `made` is true only for a block created by this call, which keeps the version from being
  // registered again on later starts. The block exists even if the screen check below ends the
  // start.
  work_block* const block = make_block(task, &made);
  if (!block) return;
  if (made) error::version_register(version, version_tag);
  if (!acctutil::screen_is(0, screen_name, 0)) return;

  // Without the open right or a current record the start ends here. The two flags ask for the
  // screen to close and record that the start gave up; prompts and defaults are left untouched.
  if (!userprefs::user_right(rights_group, rights_program, right::open) || !field::fld_record(0)) {
    set_flag(task, close_screen);
    set_flag(task, sales::start_gave_up);
    return;
  }
  bool lsv_applies = false;
  {
    // The flag is meant for the rights questions alone, hence the inner braces. The LSV answer is
    // carried out in a local because its setting is read only after the defaults are in place.
    const flag_scope rights(task, sales::rights_query);
    if (userprefs::user_right(rights_group, rights_program, right::edit)) {
      set_flag(task, sales::holds_edit_right);
    }
    lsv_applies = userprefs::user_right(rights_group, rights_program, right::lsv);
  }

  resolve_codes(task, *block);

  const int db = task.dataset;
  buf_block* const defaults = sales::take_defaults(block->document.defaults, db);
  acctutil::set_control_rec(db, defaults);
  read_pair(defaults, defaults_field::receivable, block->default_ar_account);
  // The task's own rate, from its database's defaults: a process-wide copy would give a task of
  // another company the first company's rate.
  block->default_rate = text::text_to_long(
      field::fld_text(defaults, defaults_field::settings, defaults_field::tax_rate));

  set_price_decimals(task, *block);
  block->allow_order_summary = setting_is(userprefs::user_scope, "ALLOW ORDER SUMMARY", 'Y');
  block->category_pricing = setting_is(userprefs::user_scope, "CATEGORY PRICING", 'Y');
  // Must follow `set_price_decimals`, which may just have changed the bits this reads.
  block->up_decimals = price_decimals(task, *block);
  if (lsv_applies) block->lsv_on = setting_is(userprefs::user_scope, "LSV", 'Y');

  task.date_prompt = prompt_of(*block, dt);
  sales::document_state& document = block->document;
  sales::free_document(document);
  document.loaded_address = 0;
  // The old record is released before the new one is taken, so a second start does not leak it.
  // The search state set up below borrows this pointer and must be given the new one.
  basecore::buf_free(document.temp_record);
  document.temp_record = record::rctmp();
  // The title is saved before the first reset, since each reset writes it back to its slot from
  // this copy.
  copy_text(block->title_text, sizeof block->title_text,
            slot_text(*block, slot::title).substr(0, title_limit));

  document.search_key.fill(0);
  document.search_state.temp_record = document.temp_record;
  document.search_state.mode_prompt = prompt_of(*block, mode_label);
  document.search_state.title_prompt = prompt_of(*block, slot::title);
  document.search_state.search_key = &document.search_key;
  search::search_init(document.search_state);

  reset_order_screen(task, db);
  screen::screen_page(1);
  // Comes last: the reset above clears the record and the document's state, and would wipe out an
  // order loaded before it.
  take_handover(task, *block, db);
}

// The database argument is ignored; all defaults come from the block, so `ini` must have filled
// it. The order's own values are then restored from those defaults, replacing what the previous
// order or its customer left behind.
void reset_order_screen(PWS& task, int) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  sales::document_state& document = block.document;

  keyentry::flush_keys();
  record::rcclr(0);

  // A date typed into DT stays the date of new orders for the rest of its day.
  if (const uint16_t today = acctutil::today(); today != block.doc_date) {
    // The number and its text change together: the next reset compares the number, while DT and SD
    // are filled from the text.
    block.doc_date = today;
    copy_text(block.doc_date_text, sizeof block.doc_date_text, text::date_to_digits8(today));
  }
  put_slot(block, dt, block.doc_date_text);
  put_slot(block, sd, block.doc_date_text);

  if (has_prompt(block, sv)) {
    field::fld_store(0, prompt_of(block, sv), 1, defaults_text(block, defaults_field::ship_via));
  }
  if (has_prompt(block, tr)) {
    field::fld_store(0, prompt_of(block, tr), 1, defaults_text(block, defaults_field::sales_terms));
  }

  // The order works on a copy, so a different receivable account on one order leaves the default
  // intact for the next.
  block.ar_account = block.default_ar_account;
  block.ar_account.text[text_limit] = 0;
  put_account(block, ta, block.ar_account);

  buf_block* const defaults = document.defaults.record;
  block.default_line_account = {};
  read_pair(defaults, defaults_field::line, block.default_line_account);

  copy_text(block.price_code, sizeof block.price_code,
            defaults_text(block, defaults_field::price_code).substr(0, price_code_limit));
  // Restored from the rate `ini` read, so a rate changed for one order does not carry over to the
  // next.
  block.tax_rate = block.default_rate;

  put_slot(block, slot::title, block.title_text);
  put_slot(block, header_date, text::date_to_digits8(block.doc_date));
  put_slot(block, header_time, acctutil::now_time_text());
  put_slot(block, page, std::to_string(screen::screen_page(0)));
  put_slot(block, status_line, task.status_text);
  show_slot(task, block, status_line, screen::prompt_flag::current);

  put_slot(block, mode_label, "Add:");
  if (has_prompt(block, st)) {
    field::fld_put(task.screen_record, screen::screen_field::default_value, prompt_of(block, st),
                   "");
  }

  // The first reset of a block sees 0 and skips the stored defaults; each later one loads them.
  // The order number is put in afterwards, so it is written over whatever they brought.
  if (block.reset_count++ != 0) screen::load_defaults(0);

  put_slot(block, zr, sales::counter_number(task, order_module()));

  task.doc_reset_word = 0;
  block.credit_warned = 0;
  document.typed_new_number = 0;
  document.dirty_flag = 0;
  block.name_error = 0;
  block.account_error = 0;
  block.inventory_error = 0;
  document.change_mode = 0;
  std::memset(block.account_mask, 0, sizeof block.account_mask);
  block.customer_ar_account = {};
  menu::set_window_title("Sales Order");
}

// Copies the customer's terms into the block and writes no prompt itself. When the link is zero or
// no record is found, only the credit limit and discount are zeroed; the other values stay as they
// were.
void read_customer_terms(PWS& task, int db, int64_t customer_link) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  const int customers = gbl().file_tables[db].of(file_kind::customer).file_number;
  const unique_buf customer(customer_link ? record::rcredf(db, customer_link, customers) : nullptr);
  if (!customer) {
    block.credit_limit = 0;
    block.discount_factor = 0;
    return;
  }
  buf_block* const record = customer.get();
  if (field::fld_num(record, customer::account_a, 1) != 0) {
    account_value& value = block.customer_line_account.value;
    value.main = field::fld_num(record, customer::account_a, 1);
    // The occurrences follow one another: 1 is the main account, the levels start at 2, and the
    // job comes right after the last level. With three levels, for instance, the job would be
    // occurrence 5.
    for (size_t level = 0; level < account_levels; ++level) {
      value.levels[level] =
          field::fld_num(record, customer::account_a, 2 + static_cast<int>(level));
    }
    value.job = field::fld_num(record, customer::account_a, 2 + static_cast<int>(account_levels));
    get::dspaccount(&value, block.customer_line_account.text, static_cast<int>(account_text_size));
  }
  // Replaces the default price code set by the reset, even when the customer's own is empty.
  copy_text(block.price_code, sizeof block.price_code,
            field::fld_text(record, customer::price_code, 1).substr(0, price_code_limit));
  // Any text in the exemption field makes the customer untaxed; only an empty field gives 'Y'.
  block.taxable_flag = field::fld_text(record, customer::tax_exempt, 1).empty() ? 'Y' : 'N';
  block.customer_balance = field::fld_num(record, customer::balance, customer::balance_width);
  block.credit_limit = basecore::text_to_int64(field::fld_text(record, customer::credit_limit, 1));
  const int64_t discount =
      basecore::text_to_int64(field::fld_text(record, customer::discount_pct, 1));
  // The factor is the share of the price left after the discount, so a discount of 5 gives
  // `rate_one - 5`. Zero marks a customer without a discount and must not be multiplied in as a
  // factor.
  block.discount_factor = discount ? rate_one - discount : 0;
  block.customer_location = field::fld_num(record, customer::default_location, 1);
  const unique_buf location(block.customer_location ? record::rcred(db, block.customer_location)
                                                    : nullptr);
  if (location) {
    copy_text(block.customer_location_number, sizeof block.customer_location_number,
              field::fld_text(location.get(), 1, 1).substr(0, location_limit));
  }
  copy_text(block.account_mask, sizeof block.account_mask,
            field::fld_text(record, customer::account_mask, 1).substr(0, mask_text_limit));
}

}  // namespace orders
