// `ini`: the start of the purchase-invoice screen "ZK" and the receiving screen "RECEIVER" in a
// task; `reset_purchase_screen`, the new document; `update_zk_no`, the proposed number's refresh.
#include <algorithm>
#include <cstring>
#include <utility>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/record_layout.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/journal.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/os/clock.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "purchasing/purchasing.h"
#include "record/records.h"
#include "sales/document_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"
#include "screen/prompt/stored_defaults.h"
#include "screen/task/screen_start.h"

namespace purchasing {
namespace {

namespace pi = purchasing_records::purchase_invoice;

// Of the defaults record: text field 2 and number field 1 (pairs of an account and its first
// centre, at the occurrence of the account).
constexpr int settings_field = 2;
constexpr int purchase_terms = 1, ship_via = 13, scanner_settings = 45;
constexpr size_t scanner_settings_limit = 299;
constexpr int accounts_field = 1;
// Each number is the occurrence of the account itself, and its centre sits in the next one. That
// is why the pairs start on odd numbers.
constexpr int ap_pair = 5, cash_pair = 1, card_pair = 73, line_pair = 15, inventory_pair = 9,
              freight_pair = 49, cost_pair = 11, sales_pair = 13;

constexpr std::string_view scanner_token = "WANLED=";
constexpr char default_scan_marker = '^';
constexpr int end_chars_field = 30;  // of the screen record: the characters that end an entry
constexpr int choices_field = screen::screen_field::default_value;  // ST's choice list
constexpr size_t end_chars_limit = 99;
constexpr int64_t refresh_seconds = 2;

// The order in which `ini` resolves the codes: "!" to "#M", "ZK", "QO" to "VI", "BV" to "PC",
// "#0" to "#9", then "JAM" to "PSA".
constexpr auto resolve_order = [] {
  // Three slots are left out of the array, so its size must agree with the four loops. Too many
  // entries would fail to compile, because the order is built as a constant. Too few would leave
  // trailing zeros, and slot 0 would be resolved again.
  std::array<slot, prompt_slot_count - 3> order{};
  size_t n = 0;
  for (int s = title; s <= vi; ++s) order[n++] = static_cast<slot>(s);
  for (int s = bv; s <= pc; ++s) order[n++] = static_cast<slot>(s);
  for (int s = col0; s < title; ++s) order[n++] = static_cast<slot>(s);
  for (int s = jam; s <= psa; ++s) order[n++] = static_cast<slot>(s);
  return order;
}();

// An unset or empty setting is not a "no", so features switched off this way are on by default.
// The first letter alone decides: "n", "No" and "NONE" count alike.
bool setting_is_no(std::string_view key) {
  const std::string value = userprefs::user_setting(0, userprefs::user_scope, key);
  return !value.empty() && text::to_upper(value[0]) == 'N';
}

void resolve_codes(PWS& task, work_block& block) {
  // The scope object needs its name: an unnamed one would end on this line, and the flag would not
  // cover the look-ups below.
  const flag_scope quiet(task, quiet_labels);
  const std::string first_code = text::text_upper(
      text::text_trim(field::fld_text(task.screen_record, screen::screen_field::label_code, 1)));
  // Slots that resolve_order leaves out keep these values: prompt 1, marked as not present. Code
  // that uses a slot's prompt therefore has to ask has_prompt first, or it would act on prompt 1.
  block.prompt_slots.fill(1);
  block.slot_present.fill(0);
  for (const slot s : resolve_order) {
    block.prompt_slots[s] = screen::pmtlbl(prompt_codes[s]);
    // A missing code answers 1: it is present only when prompt 1 itself has the code.
    block.slot_present[s] = block.prompt_slots[s] > 1 || first_code == prompt_codes[s];
  }
  // The field map is filled after the loop above, because it takes its prompts from the slots just
  // resolved.
  block.map_count = static_cast<uint16_t>(field_map_count);
  for (size_t i = 0; i < field_map_count; ++i) {
    block.map_prompts[i] = prompt_of(block, field_map[i].prompt);
    block.map_fields[i] = field_map[i].field;
  }
}

// With first 5, the account is read from occurrence 5 and its first centre from occurrence 6. The
// remaining levels stay zero.
account_value pair_at(buf_block* defaults, int first) {
  account_value value{};
  value.main = field::fld_num(defaults, accounts_field, first);
  value.levels[0] = field::fld_num(defaults, accounts_field, first + 1);
  return value;
}

void read_account(buf_block* defaults, int first, account_text& into) {
  into.value = pair_at(defaults, first);
  get::dspaccount(&into.value, into.text, account_text_size);
}

// The marker a code scanner sends first: "WANLED=" and up to three digits of its character code,
// one leading '0' skipped; '^' without the token or digits.
char scan_marker_of(std::string_view settings) {
  // Examples: "WANLED=035" gives the digits "035", then "35", and so character 35, '#'.
  // "WANLED=5;" stops at the semicolon and gives character 5. "WANLED=0" has no digit left once
  // the zero is skipped, and "WANLED=999" is above 255, so both give '^'.
  const size_t at = settings.find(scanner_token);
  if (at == settings.npos) return default_scan_marker;
  // A token at the very end of the text is harmless here: the start then equals the length, and
  // substr gives an empty view.
  std::string_view digits = settings.substr(at + scanner_token.size(), 3);
  if (!digits.empty() && digits[0] == '0') digits.remove_prefix(1);
  int code = 0;
  size_t used = 0;
  while (used < digits.size() && digits[used] >= '0' && digits[used] <= '9') {
    code = code * 10 + (digits[used++] - '0');
  }
  // Code 0 must not get through, since a zero marker means "no marker" to the code that reads it,
  // such as the serial sub-screen.
  if (used == 0 || code <= 0 || code > 255) return default_scan_marker;
  return static_cast<char>(code);
}

// Every line prompt from QO to AC accepts the marker as the first character of an entry.
void add_scan_marker(PWS& task, const work_block& block) {
  // Both ends of the range must be on the screen. A missing one would stand for prompt 1 and
  // stretch or empty the range.
  if (!has_prompt(block, qo) || !has_prompt(block, ac)) return;
  for (uint16_t n = prompt_of(block, qo); n <= prompt_of(block, ac); ++n) {
    // The text is cut to 99 characters first, so with the marker in front at most 100 are stored.
    std::string ends =
        field::fld_text(task.screen_record, end_chars_field, n).substr(0, end_chars_limit);
    // A prompt that already has the marker is skipped, so running the start again in the same task
    // does not add it twice.
    if (ends.find(block.scan_marker) != ends.npos) continue;
    ends.insert(ends.begin(), block.scan_marker);
    field::fld_put(task.screen_record, end_chars_field, n, ends);
  }
}

int64_t now_seconds() { return os::utc_now().time_since_epoch().count(); }

}  // namespace

// The defaults that a new document proposes. The cost account is kept as links without a text, and
// the sales account has a text buffer of its own size, so these two do not go through
// read_account.
void read_default_accounts(work_block& block, buf_block* defaults) {
  read_account(defaults, ap_pair, block.ap_account);
  read_account(defaults, cash_pair, block.cash_account);
  read_account(defaults, card_pair, block.card_account);
  read_account(defaults, line_pair, block.line_account);
  read_account(defaults, inventory_pair, block.inventory_account);
  read_account(defaults, freight_pair, block.freight_account);
  block.cost_account = pair_at(defaults, cost_pair);
  block.sales_account = pair_at(defaults, sales_pair);
  get::dspaccount(&block.sales_account, block.sales_account_text, sales_account_text_size);
}

void put_account(const work_block& block, slot s, const account_text& account, int line) {
  put_text(block, s, account.text, line ? line : 1);
  put_account_links(block, s, account.value, line);
}

// Runs for the two purchase screens and also for the serial sub-screen, which calls it to get its
// block. The order matters: the prompt codes are resolved first, then the defaults are read, then
// the document is emptied, and a record handed over by the opener is loaded last.
void ini() {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& task = *found;
  bool made = false;
  work_block* const held = make_block(task, &made);
  if (!held) return;
  work_block& block = *held;
  // Done once for each block. A repeated start keeps the wip account that the block already holds.
  if (made) {
    error::version_register(version, version_tag);
    block.wip_account = {-1, -1};
  }

  const std::string running = text::text_upper(screen::get_screen_name(0));
  // Other screens, such as the serial sub-screen, stop here with the block made but without
  // prompts, accounts or a document.
  if (running != invoice_screen && running != receiving_screen) return;

  // Without the right to open, or without a record to fill, the screen is told to close, and
  // start_gave_up marks that the rest of the start was not done.
  if (!userprefs::user_right(rights_group, rights_program, open_right) || !field::fld_record(0)) {
    set_flag(task, close_screen);
    set_flag(task, sales::start_gave_up);
    return;
  }
  {
    // The inner braces end this scope after the two questions below, so rights_query is not left
    // in force for the rest of the start.
    const flag_scope rights(task, sales::rights_query);
    if (userprefs::user_right(rights_group, rights_program, edit_right)) {
      set_flag(task, sales::holds_edit_right);
    }
    block.period_override =
        userprefs::user_right(period_group, period_program, period_right) ? 1 : 0;
  }

  // Everything below that asks for a prompt by its slot depends on this call, the scan marker and
  // the reset included.
  resolve_codes(task, block);

  // The task's own reference of the database's defaults record: another task's `quit` never
  // takes it away.
  const int db = task.dataset;
  sales::document_state& document = block.document;
  // A reference already held for the same database is used again. After a change of database
  // another one is taken.
  buf_block* defaults = document.defaults.record;
  if (!defaults || document.defaults.db != db)
    defaults = sales::take_defaults(document.defaults, db);

  block.use_wip = setting_is_no("USEWIP") ? 0 : 1;
  block.scan_marker = scan_marker_of(field::fld_text(defaults, settings_field, scanner_settings)
                                         .substr(0, scanner_settings_limit));
  // This has to come before the reset, which reads the line and payable accounts again but uses
  // the freight account as it was read here.
  read_default_accounts(block, defaults);

  task.date_prompt = prompt_of(block, dt);
  // A start can find a document from an earlier run in the same block. It is given up, and the old
  // work record is freed before its pointer is overwritten, or that record would leak.
  sales::free_document(document);
  document.loaded_address = 0;
  basecore::buf_free(document.temp_record);
  document.temp_record = record::rctmp();
  block.today_day = acctutil::today();
  text::copy_text(block.today_text, sizeof block.today_text,
                  text::date_to_digits8(block.today_day));
  // The title is saved now because the reset clears the screen's record and then puts the title
  // back from this copy.
  text::copy_text(block.title_text, sizeof block.title_text,
                  text_at(block, title, 1).substr(0, title_size - 1));
  block.mode_prompt = prompt_of(block, mode_label);
  block.title_prompt = prompt_of(block, title);

  add_scan_marker(task, block);

  // The search state points at the temporary record and at the key inside the document. It is
  // therefore set up again after the record has been replaced, and the document must not move
  // while the search is in use.
  document.search_key.fill(0);
  document.search_state.temp_record = document.temp_record;
  document.search_state.mode_prompt = block.mode_prompt;
  document.search_state.title_prompt = block.title_prompt;
  document.search_state.search_key = &document.search_key;
  search::search_init(document.search_state);
  document.tx_address = 0;

  // Relies on the title, date, defaults and accounts set above, and leaves an empty document with
  // its proposals.
  reset_purchase_screen(task, db);
  if (gbl().option_bits.has(transaction_run)) journal::tx_session_start(db);

  block.zero_lines = setting_is_no("ZK ZERO LINES") ? 0 : 1;

  // Emptied first, so a start without a handed record keeps no texts from an earlier one.
  document.handover = {};
  PWS* const opener = task.pws_parent.load();
  const dma handed = opener ? opener->handover_record : 0;
  // A record of some other file is not loaded: the opener may have left it for a different screen.
  if (handed && acctutil::dma_in_file(handed, pi::file_name)) {
    std::memcpy(document.handover.text, task.handover_text, sizeof document.handover.text);
    std::memcpy(document.handover.text2, task.handover_text2, sizeof document.handover.text2);
    document.handover.flag = task.handover_flag;
    document.change_mode = 0;
    clear_flag(task, data_changed);
    // load_purchase is given just the task, so the address has to be in the document before the
    // call.
    document.loaded_address = handed;
    load_purchase(task);
  }
  // Cleared whether or not the record was used, so that the next screen opened from the same task
  // does not take it up again.
  if (opener) opener->handover_record = 0;
}

// The two marks are cleared before the repaint, so the screen is drawn in its new state. The
// current prompt is then drawn once more, unless it is 0, which means that there is none.
void remove_void_stamp(PWS& task, work_block& block) {
  block.voided_shown = 0;
  block.stamp_drawn = 0;
  if (has_prompt(block, bv)) screen::vanish(prompt_of(block, bv), 1);
  screen::prompt(screen::prompt_flag::whole, 0);
  if (task.cur_prompt) {
    screen::prompt(screen::prompt_flag::group_first | screen::prompt_flag::current,
                   task.cur_prompt);
  }
}

// Clears the record and fills in the proposals of a new document. ini calls it at the start, and
// it needs what ini stored in the block: the title, the defaults record and the freight account.
// Without a block it does nothing.
void reset_purchase_screen(PWS& task, int db) {
  work_block* const held = block_of(task);
  if (!held) return;
  work_block& block = *held;
  keyentry::flush_keys();
  record::rcclr(0);
  block.unreadable_told = 0;

  // A screen left open past midnight proposes the new date for its next document.
  if (const uint16_t today = acctutil::today(); today != block.today_day) {
    block.today_day = today;
    text::copy_text(block.today_text, sizeof block.today_text, text::date_to_digits8(today));
  }
  put_text(block, title, block.title_text);
  put_text(block, header_date, block.today_text);
  put_text(block, dt, block.today_text);
  put_text(block, header_time, acctutil::now_time_text());

  buf_block* const defaults = block.document.defaults.record;
  // The terms are parsed into the block before the due date is worked out below. The prompt shows
  // the parsed text in capitals.
  acctutil::parse_terms(acctutil::terms_mode::from_text,
                        field::fld_text(defaults, settings_field, purchase_terms),
                        block.document.terms_block);
  put_text(block, tr, text::text_upper(block.document.terms_block.text));
  put_text(block, sv, field::fld_text(defaults, settings_field, ship_via));

  read_account(defaults, line_pair, block.line_account);
  read_account(defaults, ap_pair, block.ap_account);
  put_account(block, tn, block.ap_account);
  // The document's payable account starts as a copy of the default, so that the two can differ
  // later.
  block.payable_account = block.ap_account;
  put_account(block, fc, block.freight_account);

  // Comes after the terms and the document date, both of which have just been set for the new
  // document.
  fill_due_date(block, text_at(block, dt));

  if (block.voided_shown) remove_void_stamp(task, block);

  put_text(block, status_line, task.status_text);
  if (has_prompt(block, status_line)) {
    screen::prompt(screen::prompt_flag::current, prompt_of(block, status_line));
  }
  put_text(block, mode_label, "Add:");

  // The counter is tested before it is raised: the first reset, made from the start, skips the
  // stored defaults, and the following ones load them.
  if (block.reset_count++ != 0) screen::load_defaults(0);

  // The choices sit in the screen record, at the occurrence of ST's prompt, so clearing record 0
  // does not cover them.
  if (has_prompt(block, st))
    field::fld_put(task.screen_record, choices_field, prompt_of(block, st), "");

  put_text(
      block, zk,
      docnumber::next_doc_number(db, pi::counter_file, pi::counter_code, 0, gbl().station_text.get()));

  if (const dma centre = gbl().default_centre.load()) {
    // A stale link is passed over quietly: the centre is only a proposal.
    const int ledger = gbl().file_tables[db].of(file_kind::ledger).file_number;
    // The record is owned here and released at the end of the block. One that turns out to belong
    // to another file than the ledger is dropped, which then looks the same as one that could not
    // be read.
    unique_buf account{record::rcred(db, centre)};
    if (account && file_number_of(account.get()) != ledger) account.reset();
    if (account) {
      put_text(block, pc, field::fld_text(account.get(), purchasing_records::gl::number, 1));
      put_link(block, pc, centre);
    }
  }

  task.doc_reset_word = 0;
  block.document.typed_new_number = 0;
  block.paid_recomputed = 0;
  block.name_error = 0;
  block.account_error = 0;
  block.inventory_error_prompt = 0;
  block.control_total = 0;
  block.control_total_set = 0;
  // Cleared after the proposals have been put, so the new document starts as unchanged whatever
  // those puts did.
  block.document.dirty_flag = 0;
  block.document.change_mode = 0;

  if (has_prompt(block, nm)) {
    task.cur_prompt = prompt_of(block, nm);
    task.cur_line = 1;
    set_flag(task, goto_prompt);
  }
  menu::set_window_title(window_title);
}

// Keeps the proposed number current while other users file documents. It leaves the number alone
// once a stored invoice is shown or the user has typed a number.
void update_zk_no() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block || !has_prompt(*block, zk)) return;
  if (block->document.loaded_address || block->document.typed_new_number) return;
  const int64_t now = now_seconds();
  // If the last time were 1000 and the clock fell back to 400, the difference would be -600 and no
  // refresh would come until 1002. Taking 400 as the last time brings the next one at 402.
  if (now < block->last_number_time) block->last_number_time = now;  // the clock went back
  if (now - block->last_number_time < refresh_seconds) return;
  // Noted before the number is asked for, so an empty answer also waits two seconds before the
  // next try.
  block->last_number_time = now;
  const std::string number = docnumber::next_doc_number(task->dataset, pi::counter_file,
                                                        pi::counter_code, 0, gbl().station_text.get());
  // An unchanged number is neither stored nor drawn again, which spares the screen a repaint on
  // each refresh.
  if (number.empty() || number == text_at(*block, zk)) return;
  put_text(*block, zk, number);
  screen::prompt(screen::prompt_flag::with_labels_only, prompt_of(*block, zk));
}

}  // namespace purchasing
