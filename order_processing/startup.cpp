// `ini_G_proc_zr`: the start of the order-processing screen in a task. Every start begins with an
// empty list, fresh filters, today's dates and the next free invoice number.
#include <cstdio>
#include <cstring>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "order_processing/handlers.h"
#include "platform/acctutil/acctutil.h"
#include "platform/acctutil/documents.h"
#include "platform/docnumber/docnumber.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/journal.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "sales/defaults_fields.h"
#include "sales/document_flags.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/screen_record.h"

namespace order_processing {
namespace {

namespace defaults_field = sales::defaults_field;

// Prepares a task's work block and screen in a fixed order. The block is made or found, then the
// screen and the user's rights are checked, and only after that are prompts resolved, defaults
// read and fields filled. Each early return therefore leaves the screen fields unfilled. The
// values stored in the block are what the other handlers work from later, such as the date that
// `clear` writes back.
constexpr int rights_group = 4, rights_program = 28;
constexpr uint32_t open_right = 0x2, processing_right = 0x8000;
constexpr task_flag may_process{&PWS::flag_word_4, 0x4};
constexpr int cash_terms_pair = 1;
constexpr size_t title_limit = 99, rate_limit = 9;

void copy_text(char* to, size_t size, std::string_view text) {
  // The precision bounds the read, since a `string_view` need not end in a null character. A text
  // too long for the buffer is cut to `size` - 1 characters and still terminated.
  std::snprintf(to, size, "%.*s", static_cast<int>(text.size()), text.data());
}

// The account's main part and its first level sit next to each other, at `first` and `first + 1`;
// the other levels stay zero.
account_value read_pair(buf_block* defaults, int first) {
  account_value value{};
  value.main = field::fld_num(defaults, defaults_field::accounts, first);
  value.levels[0] = field::fld_num(defaults, defaults_field::accounts, first + 1);
  return value;
}

void read_shown_pair(buf_block* defaults, int first, account_text& into) {
  into.value = read_pair(defaults, first);
  get::dspaccount(&into.value, into.text, static_cast<int>(account_text_size));
}

// The prompt table, looked up quietly: a code the screen lacks answers 1.
void resolve_codes(PWS& task, work_block& block) {
  const flag_scope quiet(task, quiet_labels);
  const std::string first_code = text::text_upper(
      text::text_trim(field::fld_text(task.screen_record, screen::screen_field::label_code, 1)));
  for (size_t s = 0; s < slot_count; ++s) {
    block.prompt_numbers[s] = screen::pmtlbl(prompt_codes[s]);
    // An answer of 1 is ambiguous: it may mean the first prompt or a code that was not found. It
    // counts as present only if the screen's first label code is the one asked for, whereas any
    // number above 1 is proof enough.
    block.present[s] = block.prompt_numbers[s] > 1 || first_code == prompt_codes[s];
  }
}

}  // namespace

void ini_G_proc_zr() {
  PWS* const found = find_pws();
  if (!found) return;
  PWS& task = *found;
  bool made = false;
  work_block* const made_block = make_block(task, &made);
  if (!made_block) return;
  work_block& block = *made_block;
  // Registered only when the block is new, so starting again in the same task does not repeat it.
  if (made) error::version_register(version, "PROC_ZR");
  if (!acctutil::screen_is(0, screen_name, 0)) return;

  // Without the right to open, the task is told to close the screen and that the start gave up,
  // before defaults are read or a number is fetched.
  if (!userprefs::user_right(rights_group, rights_program, open_right)) {
    set_flag(task, close_screen);
    set_flag(task, sales::start_gave_up);
    return;
  }
  {
    // The inner braces end `rights` right after this one query, so it does not cover the calls
    // that follow.
    const flag_scope rights(task, sales::rights_query);
    if (userprefs::user_right(rights_group, rights_program, processing_right)) {
      set_flag(task, may_process);
    }
  }

  // Must come before the first use of a slot below, because it records where each slot's prompt is
  // on this screen.
  resolve_codes(task, block);

  const int db = task.dataset;
  buf_block* const defaults = sales::take_defaults(block.defaults, db);
  acctutil::set_control_rec(db, defaults);
  // These five accounts are kept as value and display text; the cost and inventory accounts below
  // are kept as values only.
  read_shown_pair(defaults, defaults_field::tax, block.default_tax_account);
  read_shown_pair(defaults, defaults_field::receivable, block.default_ar_account);
  read_shown_pair(defaults, cash_terms_pair, block.cash_terms_account);
  read_shown_pair(defaults, defaults_field::card_cash, block.card_cash_account);
  read_shown_pair(defaults, defaults_field::line, block.default_line_account);
  block.default_cost_account = read_pair(defaults, defaults_field::cost);
  block.default_inventory_account = read_pair(defaults, defaults_field::inventory);
  copy_text(block.default_tax_rate, sizeof block.default_tax_rate,
            field::fld_text(defaults, defaults_field::settings, defaults_field::tax_rate)
                .substr(0, rate_limit));
  copy_text(block.default_price_code, sizeof block.default_price_code,
            field::fld_text(defaults, defaults_field::settings, defaults_field::price_code)
                .substr(0, 1));

  copy_text(block.title_text, sizeof block.title_text,
            slot_text(block, title).substr(0, title_limit));
  put_slot(block, zb,
           docnumber::next_doc_number(db, "zb", "zb", 0, gbl().station_text.get()));

  task.date_prompt = prompt_of(block, da);
  block.grand_total = 0;
  block.customer_filter = 0;
  block.item_filter = 0;
  block.cycle_filter[0] = 0;

  // Today's date is kept in the block and then written from there, so the three date slots agree.
  copy_text(block.date_text, sizeof block.date_text, text::date_to_digits8(acctutil::today()));
  put_slot(block, ed, block.date_text);
  put_slot(block, di, block.date_text);
  put_slot(block, header_date, block.date_text);
  put_slot(block, header_time, acctutil::now_time_text());

  // The block may be left from an earlier start in this task, so row positions, line counts and
  // the order key must be reset, or the new list would begin with old values.
  task.doc_reset_word = 0;
  block.current_row = 0;
  block.row_count = 0;
  block.list_line = 0;
  block.return_prompt = 0;
  block.lines_changed = 0;
  block.most_lines = 0;
  block.order_key.fill(0);

  // Comes last, so a start that returned early opens no journal session.
  if (gbl().option_bits.has(transaction_run)) journal::tx_session_start(db);
}

}  // namespace order_processing
