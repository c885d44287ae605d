// `ini`: the start of the seed order screen "ZR" in a task; and `new_order`, a new numbered order
// on it.
#include <cstdio>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/index_descriptor.h"
#include "get/account_value.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/defaults_fields.h"
#include "sales/document_flags.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/stored_defaults.h"
#include "seed_orders/handlers.h"
#include "seed_orders/quote_redirect.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

namespace defaults_field = sales::defaults_field;

constexpr size_t text_limit = 99, scan_limit = 9, special_keys_limit = 99;
constexpr size_t date_number_digits = 12, date_key_limit = 29;
constexpr char quotation_caption[] =
    "{{a=17A,c=black}}Add/Change{{0,14,s=16,a=0127A,c=base}}Quotation";
constexpr char order_caption[] =
    "{{a=17A,c=black}}Add/Change{{0,14,s=16,a=0127A,c=base}}Sales Order/Contract";
constexpr char window_title[] = "Sales Order/Contract";
constexpr uint32_t shown_status_flags = 0x2000;
constexpr uint32_t repaint_current = 0x24;
constexpr int special_keys_field = 30;  // of the screen record: a prompt's special keys

std::string setting(std::string_view key) {
  return userprefs::user_setting(0, userprefs::user_scope, key);
}
bool first_is_y(std::string_view value) {
  return !value.empty() && (value[0] == 'Y' || value[0] == 'y');
}
// An unset setting counts as yes here, the opposite of first_is_y.
bool first_is_not_n(std::string_view value) {
  return value.empty() || (value[0] != 'N' && value[0] != 'n');
}

// A rate setting as ten-thousandths of a percent point: 7.25 gives 72,500. 0 when unset.
int32_t rate_setting(std::string_view key) {
  const std::string value = setting(key);
  if (value.empty()) return 0;
  return static_cast<int32_t>(text::text_to_long(std::to_string(text::text_scale(value, 4))));
}

void resolve_codes(PWS& task, work_block& block) {
  // A code the screen lacks is told of by the look-up of prompts, and its slot holds 0.
  const flag_scope starting(task, seed_startup);
  for (size_t s = 0; s < slot_count; ++s) block.prompt_slots[s] = screen::pmtlbl(prompt_codes[s]);
}

// Needs the slots that resolve_codes fills, so it runs after it. A code outside the slots, or one
// the screen lacks, gives prompt 0, while its field number is still recorded.
void fill_field_map(work_block& block) {
  for (size_t i = 0; i < map_size; ++i) {
    block.map_fields[i] = static_cast<uint16_t>(field_map[i].field);
    const size_t s = slot_of_code(field_map[i].code);
    block.map_prompts[i] = s < slot_count ? block.prompt_slots[s] : 0;
  }
  block.map_count = static_cast<uint16_t>(map_size);
}

// An account takes two neighbouring entries of the defaults' accounts field: the main number at
// `first` and the first level at `first` + 1. Either target may be null. `into` also gets the
// display text, `value` just the numbers.
void read_pair(buf_block* defaults, int first, account_text* into, account_value* value) {
  account_value read{};
  read.main = field::fld_num(defaults, defaults_field::accounts, first);
  read.levels[0] = field::fld_num(defaults, defaults_field::accounts, first + 1);
  if (into) {
    into->value = read;
    get::dspaccount(&into->value, into->text, static_cast<int>(account_text_size));
  }
  if (value) *value = read;
}

// The settings are not all tested alike. Most look at the first letter in either case, but
// VARIETYFIRST must be exactly "Y" and USEPRICETABLE must start with a capital Y. SHOWCATEGORY and
// ALLITEMSTAXABLE are on unless they start with N, so leaving them unset turns them on.
void read_settings(work_block& block) {
  order_settings& s = block.settings;
  s.number_is_date = first_is_y(setting("ZRNUMBERISDATE"));
  s.variety_first = setting("VARIETYFIRST") == "Y";
  s.show_category = first_is_not_n(setting("SHOWCATEGORY"));
  s.category_last = first_is_y(setting("CATEGORYLAST"));
  s.no_customer_comments = first_is_y(setting("NOCUSTOMERCOMMENTSONZR"));
  s.hold_password = first_is_y(setting("CUSTOMERHOLDPASSWORD"));
  s.over_limit_password = first_is_y(setting("OVERCREDITLIMITPASSWORD"));
  s.all_items_taxable = first_is_not_n(setting("ALLITEMSTAXABLE"));
  s.no_specie_match = first_is_y(setting("NOSPECIEMATCH"));
  s.use_price_table = setting("USEPRICETABLE").starts_with('Y');
  text::copy_text(s.scan_prefix, sizeof s.scan_prefix,
                  setting("SCANCODEPREFIX").substr(0, scan_limit));
  text::copy_text(s.scan_suffix, sizeof s.scan_suffix,
                  setting("SCANCODESUFFIX").substr(0, scan_limit));
}

}  // namespace

// Fills each missing rate from the first one that is set, in the order seed, non-seed,
// non-inventory, VAT, GST. With 0, 50,000, 0 and a VAT of 72,500, all three results are 50,000,
// because VAT and GST count just when the first three are 0. A rate of 0 cannot be told from an
// unset one, so it is replaced as well.
tax_rates resolve_tax_rates(int32_t seed, int32_t non_seed, int32_t non_inventory, int32_t vat,
                            int32_t gst) {
  int32_t r = seed;
  if (r == 0) r = non_seed;
  if (r == 0) r = non_inventory;
  if (r == 0) r = vat != 0 ? vat : gst;
  return {seed ? seed : r, non_seed ? non_seed : r, non_inventory ? non_inventory : r};
}

namespace {

void read_tax_rates(order_settings& s) {
  const tax_rates rates = resolve_tax_rates(
      rate_setting("SEEDTAXRATE"), rate_setting("NONSEEDTAXRATE"), rate_setting("NONINVTAXRATE"),
      rate_setting("VATRATE"), rate_setting("GSTRATE"));
  s.seed_rate = rates.seed;
  s.non_seed_rate = rates.non_seed;
  s.non_inventory_rate = rates.non_inventory;
}

// The scan code's first characters become special keys of the line prompts from WVL to LG, so
// that a scanner's prefix or suffix ends the typing there.
void add_scan_keys(PWS& task, const work_block& block) {
  // An empty prefix or suffix has the terminating 0 as its first character, which stands for no
  // mark here and in the loop below.
  const char marks[] = {block.settings.scan_prefix[0], block.settings.scan_suffix[0]};
  if (!marks[0] && !marks[1]) return;
  const uint16_t first = prompt_of(block, wvl), last = prompt_of(block, lg);
  // Both ends of the range must be on the screen; a prompt number of 0 would make the loop run
  // over prompts that are not line prompts.
  if (first == 0 || last == 0) return;
  for (uint16_t n = first; n <= last; ++n) {
    std::string keys =
        field::fld_text(task.screen_record, special_keys_field, n).substr(0, special_keys_limit);
    const std::string before = keys;
    for (const char mark : marks) {
      // Each mark goes to the front unless it is already there: keys "X" with marks A and B become
      // "AX" and then "BAX". Equal marks are added once, and a second start of the screen adds
      // nothing more.
      if (mark && keys.find(mark) == std::string::npos) keys.insert(0, 1, mark);
    }
    if (keys != before) {
      field::fld_put(task.screen_record, special_keys_field, n, keys);
    }
  }
}

// Takes the length of the first segment of the number index, so that it follows the file as it is.
// The built-in key length serves when the file or its index does not open.
uint16_t number_text_length(int db) {
  const int file = order_file(db);
  const unique_buf index(file > 0 ? indexes::index_open(db, file, seed_order::number_index)
                                  : nullptr);
  if (!index) return static_cast<uint16_t>(seed_order::number_key_length);
  return descriptor_of(index.get()).segments[0].length;
}

// The order that the opening screen handed over, when it is a stored order of this file.
void take_handover(PWS& task, work_block& block, int db) {
  // Emptied first, so that the text of an earlier handover does not remain when nothing is handed
  // over this time.
  block.saved_handover_text[0] = 0;
  PWS* const opener = task.pws_parent;
  // A screen without an opener has nothing to take; address 0 then skips the whole block.
  const dma address = opener ? opener->handover_record : 0;
  if (address != 0 && acctutil::dma_in_file(address, seed_order::file_name)) {
    const unique_buf handed(record::rcredf(db, address, order_file(db)));
    // When the redirect takes the quotation over, the handover is used up and this screen keeps
    // the new order that ini put on it.
    if (handed && redirect_quotation(task, handed.get(), address)) {
      opener->handover_record = 0;
      return;
    }
    // The task's handover texts and flag are kept in the block before load_order runs.
    text::copy_text(block.saved_handover_text, sizeof block.saved_handover_text,
                    task.handover_text);
    text::copy_text(block.saved_handover_text2, sizeof block.saved_handover_text2,
                    task.handover_text2);
    block.saved_handover_flag = task.handover_flag;
    block.order_changed = 0;
    gbl().lookup_code = 0;
    clear_flag(task, data_changed);
    // An order of another salesman is refused before anything of it is shown.
    if (block.lsv && (!handed || !salesman_may_view(db, handed.get()))) {
      error::msg_show(0, other_salesman);
      opener->handover_record = 0;
      quit();
      return;
    }
    block.order_address = address;
    load_order(task, db);
  }
  // Each way out clears the opener's record address, so the same order is not taken again at the
  // next start.
  if (opener) opener->handover_record = 0;
}

}  // namespace

// Prepares the work block and puts a new order on the screen, then replaces it with a handed-over
// order if there is one. The order of the steps matters: prompt slots come before anything that
// uses prompt_of, the defaults and settings before new_order, and the handover last. It may run
// again on an existing block, which is why old records are freed and the per-start fields are
// reset.
void ini() {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& task = *found;
  bool made = false;
  work_block* const made_block = make_block(task, &made);
  if (!made_block) return;
  work_block& block = *made_block;
  // The version is registered when the block is first made, not at each later start.
  if (made) error::version_register(version, version_tag);
  if (!acctutil::screen_is(0, screen_name, 0)) return;

  // Without the right to open, or without a record for the screen, the task is told to close, and
  // the second flag records that the start gave up.
  if (!userprefs::user_right(rights_group, rights_program, right::open) || !field::fld_record(0)) {
    set_flag(task, close_screen);
    set_flag(task, sales::start_gave_up);
    return;
  }
  bool lsv_right = false;
  {
    // The scope keeps seed_startup set while the two rights are asked for and ends before the
    // prompt codes are resolved, which sets it anew.
    const flag_scope rights(task, seed_startup);
    if (userprefs::user_right(rights_group, rights_program, right::edit)) {
      set_flag(task, sales::holds_edit_right);
    }
    lsv_right = userprefs::user_right(rights_group, rights_program, right::lsv);
  }
  resolve_codes(task, block);
  fill_field_map(block);

  const int db = task.dataset;
  // new_order reads the same record again through block.defaults, so this must come before it.
  buf_block* const defaults = sales::take_defaults(block.defaults, db);
  read_settings(block);
  read_tax_rates(block.settings);
  read_pair(defaults, defaults_field::line, &block.line_account, nullptr);
  read_pair(defaults, defaults_field::receivable, &block.receivable_account, nullptr);
  read_pair(defaults, defaults_field::discount, nullptr, &block.discount_account);
  // The task's own rate, from its database's defaults: a process-wide copy would give a task of
  // another company the first company's rate.
  block.default_rate = text::text_to_long(
      field::fld_text(defaults, defaults_field::settings, defaults_field::tax_rate));
  acctutil::set_control_rec(db, defaults);

  // Reset first, so that a user without this right has neither the salesman rule nor a location
  // limit, even if an earlier start had set them.
  block.lsv = 0;
  block.limit_locations[0] = 0;
  if (lsv_right) {
    block.lsv = setting("LSV").starts_with('Y');
    // Cut to one less than the array to leave room for the terminator. Semicolons become commas,
    // so "A;B" is stored as "A,B".
    std::string locations = setting("LIMITLOCATION").substr(0, sizeof block.limit_locations - 1);
    for (char& c : locations) {
      if (c == ';') c = ',';
    }
    text::copy_text(block.limit_locations, sizeof block.limit_locations, locations);
  }

  task.date_prompt = prompt_of(block, od);
  // Reading and clearing are one atomic step, so a request from SetQuote is used by a single start
  // and the next one opens in order mode.
  block.quotation_mode = gbl().quote_mode_request.exchange(0) == 1;

  // The exchange empties the pointer before the old record is freed, so the block does not keep
  // the address of a freed buffer.
  basecore::buf_free(std::exchange(block.loaded_order, nullptr));
  block.order_address = 0;
  basecore::buf_free(std::exchange(block.scratch_record, record::rctmp()));
  // The title slot is saved before new_order runs, because new_order writes this text back at each
  // new document.
  text::copy_text(block.bang_text, sizeof block.bang_text,
                  slot_text(block, title).substr(0, text_limit));
  block.search_state = {};
  // The search borrows the scratch record and the browse key of the block, so the scratch record
  // has to be renewed before this, and the search state must be set again whenever it is replaced.
  block.search_state.temp_record = block.scratch_record;
  block.search_state.title_prompt = prompt_of(block, title);
  block.search_state.mode_prompt = prompt_of(block, mode);
  block.search_state.search_key = &block.browse_key;
  search::search_init(block.search_state);

  // The filing events are made once and kept for the life of the block's later starts.
  if (!block.events) block.events = make_filing_events();
  block.number_key_length = number_text_length(db);

  new_order(task, db);
  screen::screen_page(1);
  clear();
  add_scan_keys(task, block);
  take_handover(task, block, db);
}

// Clears the screen's record and fills it for a fresh document: date, header, defaults, account,
// order number, caption and finally the warning and error marks. It relies on ini for the prompt
// slots, defaults record, receivable account and quotation mode.
void new_order(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  keyentry::flush_keys();
  record::rcclr(0);

  // The date text is rebuilt when the day has changed since the last new order, so a screen left
  // open past midnight gets the new date.
  if (const uint16_t today = acctutil::today(); today != block.date_day) {
    block.date_day = today;
    text::copy_text(block.date_text, sizeof block.date_text, text::date_to_digits8(today));
  }
  put_slot(block, od, block.date_text);
  put_slot(block, header_date, block.date_text);
  put_slot(block, title, block.bang_text);
  put_slot(block, header_time, acctutil::now_time_text());
  put_slot(block, header_text, task.status_text);
  for (const slot s : {header_date, header_time, header_text}) {
    show_slot(task, block, s, screen::prompt_flag::current);
  }

  buf_block* const defaults = block.defaults.record;
  if (const uint16_t n = prompt_of(block, sv)) {
    field::fld_store(0, n, 1,
                     field::fld_text(defaults, defaults_field::settings, defaults_field::ship_via));
  }
  if (const uint16_t n = prompt_of(block, te)) {
    field::fld_store(
        0, n, 1, field::fld_text(defaults, defaults_field::settings, defaults_field::sales_terms));
  }
  put_account(block, ag, block.receivable_account);
  block.order_account = block.receivable_account.value;
  block.order_tax_rate = block.default_rate;

  // A stamp from the previous document is removed: both marks are reset, the stamp prompt is
  // hidden, and the whole screen is repainted when there is a window. The current prompt is
  // painted again last, as it lies under that repaint.
  if (block.void_shown) {
    block.void_stamped = 0;
    block.void_shown = 0;
    if (const uint16_t n = prompt_of(block, bv)) screen::vanish(n, 1);
    if (task.window_dc != dc_handle::none) {
      screen::prompt(screen::prompt_flag::whole, 0);
      if (task.cur_prompt != 0) screen::prompt(repaint_current, task.cur_prompt);
    }
  }
  put_slot(block, mode, "Add:");
  if (const uint16_t n = prompt_of(block, st)) {
    field::fld_put(task.screen_record, screen::screen_field::default_value, n, "");
  }

  screen::screen_page(1);
  // The counter goes up with each new document and the stored defaults are loaded from the second
  // one on; the first makes it 1 and skips this.
  if (++block.new_document_count >= 2) screen::load_defaults(0);

  // The number first: showing or hiding QE may paint the whole screen.
  put_slot(block, on, new_order_number(task, block, db));
  if (block.quotation_mode) {
    uint32_t letters = acctutil::flags_from_text(slot_text(block, fl));
    // The bits a new quotation must not carry are masked off before the quotation bit is added, so
    // other letters already in the slot remain.
    letters = (letters & ~uint32_t{seed_order::status_bit::new_quotation_clears}) |
              seed_order::status_bit::quotation;
    put_slot(block, fl, acctutil::flags_to_text(static_cast<uint16_t>(letters)));
    show_slot(task, block, fl, shown_status_flags);
    // Here -1 shows the prompt and 1 hides it: QE appears for a quotation and is hidden for an
    // order.
    if (const uint16_t n = prompt_of(block, qe)) screen::vanish(n, -1);
    if (const uint16_t n = prompt_of(block, title)) {
      field::fld_put(task.screen_record, screen::screen_field::label_text, n, quotation_caption);
    }
  } else {
    if (const uint16_t n = prompt_of(block, title)) {
      field::fld_put(task.screen_record, screen::screen_field::label_text, n, order_caption);
    }
    if (const uint16_t n = prompt_of(block, qe)) screen::vanish(n, 1);
  }

  // The marks left by the previous document are reset after the slots are filled, so the new order
  // starts as unchanged and with no entry made.
  block.credit_warned = 0;
  block.inventory_error_prompt = block.inventory_error_line = 0;
  block.name_error_prompt = 0;
  block.account_error_prompt = block.account_error_line = 0;
  block.customer_requires_po = 0;
  block.entry_made = 0;
  block.order_changed = 0;
  block.order_profit_centre = 0;
  block.account_mask[0] = 0;
  block.below_cost_warned_line = 0;
  // Comes after the number is in its slot, because the shipment number is built from the order
  // number.
  if (acctutil::site_is("TOLVENMAR")) make_shipment_number(task);
  menu::set_window_title(window_title);
}

std::string new_order_number(PWS& task, const work_block& block, int db) {
  if (block.settings.number_is_date) {
    const std::string date = text::date_to_digits8(acctutil::today());
    if (date.size() != 8) return {};
    // The last four digits of the date move to the front and a counter of 0001 follows: digits
    // 12345678 would give 567812340001.
    std::string number = date.substr(4, 4) + date.substr(0, 4) + "0001";
    const int file = order_file(db);
    const unique_buf index(file > 0 ? indexes::index_open(db, file, seed_order::number_index)
                                    : nullptr);
    // Each number found in the index is stepped on by one and tried again, at most 10,000 times;
    // the first one not on file is kept. Without an index the first number is returned untested.
    for (size_t tries = 0; index && tries < 10'000; ++tries) {
      index_key key{};
      const std::string wanted = text::text_upper(number.substr(0, date_key_limit));
      std::memcpy(key.data(), wanted.data(), wanted.size());
      if (record::ixexac(db, index.get(), key) == 0) break;
      if (!acctutil::next_number(number)) break;
    }
    // At most 16 characters are accepted; a longer number is returned as empty.
    return number.size() <= date_number_digits + 4 ? number : std::string();
  }
  const std::string station = gbl().station_text.get();
  if (block.quotation_mode) {
    // A quotation asks with 2 first; if that yields no number, it falls through to the same
    // request with 0 that an order makes.
    std::string number = docnumber::next_doc_number(db, seed_order::counter_file,
                                                    seed_order::counter_code, 2, station);
    if (!number.empty()) return number;
  }
  (void)task;
  return docnumber::next_doc_number(db, seed_order::counter_file, seed_order::counter_code, 0,
                                    station);
}

}  // namespace seed_orders
