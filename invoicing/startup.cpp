// `ini`: the start of the invoice screen "ZB" and the point-of-sale screen "POS" in a task.
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/prompt_item.h"
#include "get/account_value.h"
#include "invoicing/build_options.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/standard_settings.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/journal.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "printers/pos_setup.h"
#include "printers/printer_state.h"
#include "record/indexes.h"
#include "record/records.h"
#include "sales/cost_mode.h"
#include "sales/defaults_fields.h"
#include "sales/document_flags.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"

namespace invoicing {

namespace defaults_field = sales::defaults_field;
namespace {

constexpr uint64_t two_decimals = 0x200000;
constexpr uint64_t four_decimals = 0x800000;
constexpr int end_chars_field = 30;  // of the screen record: the characters that end an entry
constexpr size_t mask_limit = 299, end_chars_limit = 99, title_limit = 99;
constexpr size_t salesman_code_limit = 9, price_code_limit = 9;

// Whether the setting begins with the letter.
bool setting_is(int scope, std::string_view key, char letter) {
  const std::string value = userprefs::user_setting(0, scope, key);
  return !value.empty() && text::to_upper(value[0]) == letter;
}

void read_account(buf_block* defaults, int first, account_text& into) {
  into.value = {};
  into.value.main = field::fld_num(defaults, defaults_field::accounts, first);
  into.value.levels[0] = field::fld_num(defaults, defaults_field::accounts, first + 1);
  get::dspaccount(&into.value, into.text, account_text_size);
}

void read_default_accounts(work_block& block, buf_block* defaults) {
  read_account(defaults, defaults_field::receivable, block.default_ar_account);
  read_account(defaults, defaults_field::inventory, block.default_inventory_account);
  read_account(defaults, defaults_field::cost, block.default_cost_account);
  read_account(defaults, defaults_field::line, block.default_line_account);
  read_account(defaults, defaults_field::tax, block.default_tax_account);
  read_account(defaults, defaults_field::cash, block.default_cash_account);
  read_account(defaults, defaults_field::card_cash, block.card_cash_account);
  account_text posting{};
  read_account(defaults, defaults_field::posting, posting);
  block.posting_account = posting.value;
  block.fallback_account = {};
  block.fallback_account.main =
      field::fld_num(defaults, defaults_field::accounts, defaults_field::fallback);
  block.fallback_account.levels[0] =
      field::fld_num(defaults, defaults_field::accounts, defaults_field::fallback + 1);
  if (block.fallback_account.main == 0 && block.fallback_account.levels[0] == 0) {
    block.fallback_account.main = block.default_ar_account.value.main;
  }
}

// The UP prompt at two or four decimals as the user's setting asks: its mask gains or loses the
// last two places, and its attribute word follows, in the item and in the screen record.
void set_price_decimals(PWS& task, const work_block& block) {
  if (!has_prompt(block, up)) return;
  const uint16_t n = prompt_of(block, up);
  prompt_item* const item = task.prompt_items[n];
  if (!item) return;
  const auto store = [&](std::string mask, uint64_t clear, uint64_t set) {
    field::fld_put(task.screen_record, screen::screen_field::mask, n, mask);
    item->attribute_word = (item->attribute_word & ~clear) | set;
    field::fld_put(task.screen_record, screen::screen_field::attribute_word, n,
                   std::to_string(item->attribute_word));
  };
  const std::string mask =
      field::fld_text(task.screen_record, screen::screen_field::mask, n).substr(0, mask_limit);
  const std::string wanted =
      userprefs::user_setting(0, userprefs::installation_scope, "UNIT PRICE DECIMALS");
  if (!wanted.empty() && wanted[0] == '4' && (item->attribute_word & two_decimals)) {
    store(mask + "##", two_decimals, four_decimals);
  } else if (!wanted.empty() && wanted[0] == '2' && (item->attribute_word & four_decimals)) {
    store(mask.substr(0, mask.size() >= 2 ? mask.size() - 2 : 0), four_decimals, two_decimals);
  }
}

uint16_t price_decimals(const PWS& task, const work_block& block) {
  const prompt_item* const item =
      has_prompt(block, up) ? task.prompt_items[prompt_of(block, up)] : nullptr;
  if (!item) return 0;
  if (item->attribute_word & two_decimals) return 2;
  if (item->attribute_word & four_decimals) return 4;
  return 0;
}

// The employee whose user name is the station's user: the salesman of new invoices.
void find_salesman(work_block& block, int db) {
  const index_handle employees = gbl().file_tables[db].of(file_kind::employee).index(1);
  const std::string user = text::text_upper(text::text_trim(gbl().station.user_name));
  if (!employees || user.empty()) return;
  index_key key{};
  const size_t length = std::min<size_t>(user.size(), descriptor_of(employees).key_length);
  std::memcpy(key.data(), user.data(), length);
  const index_key wanted = key;
  const dma found = record::ixbest(db, employees, key);
  if (!found ||
      !std::equal(key.begin(), key.begin() + descriptor_of(employees).key_length, wanted.begin())) {
    return;
  }
  const int employee_file = gbl().file_tables[db].of(file_kind::employee).file_number;
  const unique_buf employee(record::rcredf(db, found, employee_file));
  if (!employee) return;
  const int64_t name_link = field::fld_num(employee.get(), 1, 0);
  const int name_file = gbl().file_tables[db].of(file_kind::name).file_number;
  const unique_buf name(name_link ? record::rcredf(db, name_link, name_file) : nullptr);
  if (!name) return;
  block.salesman_link = name_link;
  const std::string id = field::fld_text(name.get(), 1, 1).substr(0, salesman_code_limit);
  std::snprintf(block.salesman_code, sizeof block.salesman_code, "%s", id.c_str());
}

// The bar-code lead-in character ends the entry of the line prompts, the customer, the number
// and the date, so that a scan moves on.
void add_scan_character(PWS& task, const work_block& block) {
  const printers::printer_state* const state = printers::state_of(task);
  if (!state || !state->scan_lead_char[0]) return;
  const char lead = state->scan_lead_char[0];
  const auto add = [&](uint16_t n) {
    std::string ends =
        field::fld_text(task.screen_record, end_chars_field, n).substr(0, end_chars_limit);
    if (ends.find(lead) != ends.npos) return;
    ends.insert(ends.begin(), lead);
    field::fld_put(task.screen_record, end_chars_field, n, ends);
  };
  if (has_prompt(block, qo) && has_prompt(block, tx)) {
    for (uint16_t n = prompt_of(block, qo); n <= prompt_of(block, tx); ++n) add(n);
  }
  for (const slot s : {nm, zb, dt}) {
    if (has_prompt(block, s)) add(prompt_of(block, s));
  }
}

void resolve_codes(PWS& task, work_block& block) {
  const flag_scope quiet(task, quiet_labels);
  for (size_t s = 0; s < prompt_slot_count; ++s) {
    if (s >= code_count) {
      block.prompt_slots[s] = 1;
      block.slot_present[s] = 0;
      continue;
    }
    block.prompt_slots[s] = screen::pmtlbl(prompt_codes[s]);
    // A missing code answers 1: it is present only when prompt 1 itself has the code.
    block.slot_present[s] =
        block.prompt_slots[s] > 1 ||
        text::text_upper(text::text_trim(field::fld_text(
            task.screen_record, screen::screen_field::label_code, 1))) == prompt_codes[s];
  }
  block.map_count = static_cast<uint16_t>(map_count);
  for (size_t i = 0; i < map_count; ++i) {
    block.map_prompts[i] = block.prompt_slots[field_map[i].prompt];
    block.map_fields[i] = static_cast<uint16_t>(field_map[i].field);
  }
}

}  // namespace

void ini() {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& task = *found;
  bool made = false;
  work_block* const block = make_block(task, &made);
  if (!block) return;
  if (made) error::version_register(version, version_tag);

  block->pos_mode = static_cast<uint16_t>(acctutil::screen_is(0, "POS", 0));
  if (!block->pos_mode && !acctutil::screen_is(0, "ZB", 0)) return;

  const int program = block->pos_mode ? pos_program : invoice_program;
  if (!userprefs::user_right(rights_group, program, right::open) || !field::fld_record(0)) {
    set_flag(task, close_screen);
    set_flag(task, sales::start_gave_up);
    return;
  }
  {
    const flag_scope rights(task, sales::rights_query);
    if (userprefs::user_right(rights_group, program, right::edit)) {
      set_flag(task, sales::holds_edit_right);
    }
    block->period_exempt = userprefs::user_right(period_group, period_program, right::period);
    block->lsv_applies = userprefs::user_right(rights_group, program, right::lsv);
  }

  resolve_codes(task, *block);

  const int db = task.dataset;
  buf_block* const defaults = sales::take_defaults(block->document.defaults, db);
  read_default_accounts(*block, defaults);
  block->cost_mode =
      sales::cost_mode_of(field::fld_text(defaults, defaults_field::settings, defaults_field::cost_mode));
  set_price_decimals(task, *block);
  set_order_summary(setting_is(userprefs::user_scope, "ALLOW ORDER SUMMARY", 'Y'));
  block->up_decimals = price_decimals(task, *block);
  block->lsv_on = block->lsv_applies && setting_is(userprefs::user_scope, "LSV", 'Y');
  if constexpr (standard_build) {
    set_standard_settings(setting_is(userprefs::user_scope, "REPORT PREPAY", 'Y'),
                          setting_is(userprefs::user_scope, "CATEGORY PRICING", 'Y'));
  }

  printers::pos_setup(&task);
  if (gbl().xc_mode == xc_hidden && has_prompt(*block, xc)) {
    screen::vanish(prompt_of(*block, xc), 1);
  }

  task.date_prompt = prompt_of(*block, dt);
  sales::document_state& document = block->document;
  sales::free_document(document);
  document.loaded_address = 0;
  basecore::buf_free(document.temp_record);
  document.temp_record = record::rctmp();
  const std::string today = text::date_to_digits8(acctutil::today());
  std::snprintf(block->doc_date_text, sizeof block->doc_date_text, "%s", today.c_str());
  const std::string title = slot_text(*block, slot::title).substr(0, title_limit);
  std::snprintf(block->title_text, sizeof block->title_text, "%s", title.c_str());

  find_salesman(*block, db);
  add_scan_character(task, *block);

  document.search_key.fill(0);
  document.search_state.temp_record = document.temp_record;
  document.search_state.mode_prompt = prompt_of(*block, mode_label);
  document.search_state.title_prompt = prompt_of(*block, slot::title);
  document.search_state.search_key = &document.search_key;
  search::search_init(document.search_state);
  document.tx_address = 0;

  reset_invoice_screen(task, db);
  screen::screen_page(1);
  if (gbl().option_bits.has(transaction_run)) journal::tx_session_start(db);

  if (sales::take_handover(task, document, sales_invoice::file_name)) load_invoice(task, db);
}

}  // namespace invoicing
