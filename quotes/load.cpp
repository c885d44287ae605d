// `load_quote`: a stored quote on the screen, only read, or read under its record lock when the
// clerk is about to change it.
#include <cstdio>
#include <cstring>

#include "common/gbl.h"
#include "common/record_layout.h"
#include "common/sales_order_record.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/menu/menu.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "quotes/handlers.h"
#include "quotes/lines.h"
#include "quotes/quote.h"
#include "record/dictionary.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/customer_header.h"
#include "sales/document_flags.h"
#include "sales/money.h"
#include "sales/stored_read.h"
#include "screen/paint/display.h"
#include "screen/prompt/page_switch.h"

namespace quotes {
namespace {

namespace so = sales_order;

constexpr task_flag loading_mark{&PWS::flag_word_2, 0x2};
constexpr task_flag no_load_repaint{&PWS::flag_word_1, 0x8000};
constexpr size_t title_limit = 99, handover_limit = 99, caption_limit = 40, name_line_limit = 199;
constexpr uint32_t redraw_all = 7;
constexpr std::string_view order_reference = "ZR:", invoice_reference = "ZB:";

// The precision bounds the read, since a string_view need not end in a null. snprintf cuts the
// text at `size` - 1 characters and still terminates it.
void copy_text(char* to, size_t size, std::string_view text) {
  std::snprintf(to, size, "%.*s", static_cast<int>(text.size()), text.data());
}

// The cast matters where char is signed: a byte such as 0x81 would otherwise be negative and pass
// as below 0x80.
bool is_ordinary(std::string_view text) {
  return !text.empty() && static_cast<uint8_t>(text[0]) < 0x80;
}

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }
int quote_file(int db) { return record::dadfil(db, so::file_name); }

int64_t header(buf_block* quote, int value) { return field::fld_num(quote, value, so::header_width); }

// Day 0 stands for no date and gives an empty text, so it is not shown as a calendar day.
std::string day_text(int64_t day) {
  return day ? text::date_to_digits8(static_cast<uint16_t>(day)) : std::string();
}

// The stored quote's record, read and locked in change mode, else only read.
bool read_stored(PWS& task, work_block& block, int db) {
  return sales::read_stored_document(task, block.document, db, quote_file(db), rights_group,
                                     rights_program, right::change);
}

// A zero link or a name that can't be read leaves both the text and the link of the prompt as they
// were, so the two stay in step.
void put_name_prompt(const work_block& block, slot s, int db, dma link) {
  const unique_buf name(link ? record::rcredf(db, link, file_of(db, file_kind::name)) : nullptr);
  if (!name) return;
  put_slot(block, s, field::fld_text(name.get(), get::name_field::id, 1));
  put_slot_link(block, s, link);
}

// The customer, or a prospect's lines when the quote has none.
void put_customer(PWS& task, work_block& block, int db, buf_block* quote) {
  const dma link = field::fld_num(quote, so::name_link, 1);
  const unique_buf name(link ? record::rcredf(db, link, file_of(db, file_kind::name)) : nullptr);
  if (name) {
    put_slot(block, nm, field::fld_text(name.get(), get::name_field::id, 1));
    put_slot_link(block, nm, link);
    put_slot(block, name_line, sales::name_line_text(name.get()).substr(0, name_line_limit));
    if (const dma customer = field::fld_num(name.get(), get::name_field::customer_link, 1)) {
      load_customer_settings(db, task, customer);
    }
    block.name_error = 0;
    return;
  }
  // Reached for a zero link and also for a link whose name record can't be read. Empty lines are
  // skipped before the separator is added: "A", "", "B" give "A, B".
  std::string prospect;
  for (int line = 1; line <= field::fld_count(quote, so::name_text); ++line) {
    const std::string each = field::fld_text(quote, so::name_text, line);
    if (each.empty()) continue;
    prospect += prospect.empty() ? each : ", " + each;
  }
  // Neither a name nor prospect text: the error mark is set and the name line is left alone.
  if (prospect.empty()) {
    block.name_error = 1;
    return;
  }
  put_slot(block, name_line, prospect.substr(0, name_line_limit));
  block.name_error = 0;
}

void put_items(const work_block& block, int db, buf_block* quote) {
  const int items = file_of(db, file_kind::inventory);
  for (int line = 1; line <= field::fld_count_num(quote, so::item_links); ++line) {
    const dma item = field::fld_num(quote, so::item_links, line);
    const unique_buf record(item ? record::rcredf(db, item, items) : nullptr);
    if (!record) continue;
    put_slot(block, in, field::fld_text(record.get(), 1, 1), line);
    put_slot_link(block, in, item, line);
  }
}

// A line's account value: field 3 holds the account and the first centre, 17 to 19 the other
// centres, 8 the job; each centre only while the one before it is set.
account_text line_account(buf_block* quote, int line) {
  account_text account{};
  account.value.main = field::fld_num(quote, so::line_accounts, 2 * line - 1);
  if (account.value.main) {
    account.value.levels[0] = field::fld_num(quote, so::line_accounts, 2 * line);
    // The test on the level before ends the loop at the first zero centre, and later levels keep
    // the 0 they were initialised with. Level 1 comes from `first_line_level` itself, level 2 from
    // the field after it.
    for (size_t level = 1; level < account_levels && account.value.levels[level - 1]; ++level) {
      account.value.levels[level] =
          field::fld_num(quote, so::first_line_level + static_cast<int>(level) - 1, line);
    }
  }
  // The job is read even without an account, as `put_lines` also shows a line that has a job
  // alone.
  account.value.job = field::fld_num(quote, so::line_job, line);
  get::dspaccount(&account.value, account.text, static_cast<int>(account_text_size));
  return account;
}

// Each line's extension and account, from line 1 until QO, UP and DS are empty past the last item.
void put_lines(const work_block& block, buf_block* quote) {
  const int item_lines = field::fld_count_num(quote, so::item_links);
  for (int line = 1; line <= so::max_lines; ++line) {
    const bool has_text = !field::fld_text(quote, so::qty_ordered, line).empty() ||
                          !field::fld_text(quote, so::unit_price, line).empty() ||
                          !field::fld_text(quote, so::description, line).empty();
    if (!has_text && line > item_lines) break;
    // `extend_line` takes UP, QO and UC from the screen, not from `quote`, so the mapped fields
    // must have been copied to the prompts before this function runs.
    extend_line(block, line);
    const account_text account = line_account(quote, line);
    if (!account.value.main && !account.value.job) continue;
    put_slot(block, ac, account.text, line);
    put_slot_link(block, ac, account.value.main, line);
    // The links behind AC have a fixed order: 0 the account, then the centres from 1, then the job
    // after the last centre. Zero centres are written too, so the job's position never shifts.
    for (size_t level = 0; level < account_levels; ++level) {
      put_slot_link(block, ac, account.value.levels[level], line, 1 + static_cast<int>(level));
    }
    put_slot_link(block, ac, account.value.job, line, 1 + static_cast<int>(account_levels));
  }
}

void put_receivable(work_block& block, buf_block* quote) {
  account_text receivable{};
  receivable.value.main = field::fld_num(quote, so::account, 1);
  // Unlike a line's account, a job without a main account shows nothing here.
  if (!receivable.value.main) return;
  for (size_t level = 0; level < account_levels; ++level) {
    if (level > 0 && !receivable.value.levels[level - 1]) break;
    // The header keeps the whole account in one field: value 1 the account, the centres from value
    // 2, and the job after the last centre.
    receivable.value.levels[level] =
        field::fld_num(quote, so::account, 2 + static_cast<int>(level));
  }
  receivable.value.job = field::fld_num(quote, so::account, 2 + static_cast<int>(account_levels));
  get::dspaccount(&receivable.value, receivable.text, static_cast<int>(account_text_size));
  put_account(block, ta, receivable);
}

// The orders and invoices made from the quote, one a line: "ZR:" an order's number, "ZB:" any
// other document's. A link whose record no longer reads leaves its line empty, and is told of
// once.
void put_cross_references(const work_block& block, int db, buf_block* quote) {
  const int orders = quote_file(db);
  int unreadable = 0;
  for (int line = 1; line <= field::fld_count_num(quote, so::related_links); ++line) {
    const dma link = field::fld_num(quote, so::related_links, line);
    if (!link) continue;
    const unique_buf record(record::rcred(db, link));
    if (!record) {
      if (!unreadable) unreadable = line;
      continue;
    }
    // Orders share the quotes' data file, so the record's file number is enough to tell an order
    // from another document.
    const std::string_view kind =
        file_number_of(record.get()) == orders ? order_reference : invoice_reference;
    put_slot(block, zr, text::join(kind, field::fld_text(record.get(), 1, 1)), line);
    put_slot_link(block, zr, link, line);
  }
  if (unreadable) {
    error::msg_show(msg_flags::notice,
                    text::join("Quote ", field::fld_text(quote, so::number, 1),
                               ": the document of cross reference ", unreadable,
                               " no longer exists"));
  }
}

}  // namespace

// Works in a fixed order: read the record, clear the screen, copy the mapped fields, then fill
// what is derived from them. The totals come last because they read the prompts filled before
// them.
void load_quote(PWS& task, int db) {
  work_block* const found = block_of(task);
  if (!found) return;
  work_block& block = *found;
  sales::document_state& document = block.document;
  // A failed read returns before anything is cleared, so the screen keeps what it showed.
  if (!read_stored(task, block, db)) return;
  buf_block* const quote = document.loaded_record;

  task.doc_reset_word = 0;
  // The title and the three texts below are saved here because `rcclr` empties the prompts; they
  // are put back after it.
  copy_text(block.title_text, sizeof block.title_text,
            slot_text(block, slot::title).substr(0, title_limit));
  const std::string date_shown = slot_text(block, header_date);
  const std::string time_shown = slot_text(block, header_time);
  const std::string status_shown = slot_text(block, status_line);
  record::rcclr(0);
  put_slot(block, header_date, date_shown);
  put_slot(block, header_time, time_shown);
  put_slot(block, status_line, status_shown);
  put_slot(block, page, std::to_string(screen::screen_page(0)));
  keyentry::flush_keys();
  set_flag(task, loading_mark);
  put_slot(block, slot::title, block.title_text);

  for (size_t i = 0; i < block.map_count; ++i) {
    const std::string stored = field::fld_text(quote, block.map_fields[i], 0);
    // An empty stored field is skipped, as the prompt is already clear, and so is a field whose
    // prompt this screen lacks. Index `i` must mean the same entry in `map_fields`, `map_prompts`
    // and `field_map`.
    if (!stored.empty() && block.map_prompts[i] && has_prompt(block, field_map[i].prompt)) {
      field::fld_put(0, block.map_prompts[i], 0, stored);
    }
  }
  put_slot(block, dt, day_text(header(quote, so::date)));
  put_customer(task, block, db, quote);
  put_name_prompt(block, sm, db, field::fld_num(quote, so::salesman_link, 1));
  put_name_prompt(block, st, db, field::fld_num(quote, so::ship_to_link, 1));

  // Takes the first ordinary price code as the quote's own. Codes starting with a byte of 0x80 or
  // more are passed over, but an empty line ends the search, and `price_code` then keeps its
  // earlier value.
  for (int line = 1;; ++line) {
    const std::string code = slot_text(block, pc, line);
    if (code.empty()) break;
    if (!is_ordinary(code)) continue;
    copy_text(block.price_code, sizeof block.price_code, code.substr(0, sizeof block.price_code - 1));
    break;
  }
  if (const int64_t day = header(quote, so::cd_date)) put_slot(block, ex, day_text(day));
  if (const int64_t day = header(quote, so::last_invoiced)) put_slot(block, nc, day_text(day));
  put_slot(block, tr, field::fld_text(quote, so::terms, 0));
  if (const auto status = static_cast<uint16_t>(header(quote, so::status))) {
    put_slot(block, fl, acctutil::flags_to_text(status));
  }

  // Items go in before the totals, whose walk stops at the first empty line: an IN text keeps a
  // line with nothing else on it from ending the sum.
  put_items(block, db, quote);
  put_lines(block, quote);
  put_receivable(block, quote);
  put_cross_references(block, db, quote);
  // The customer's rate at the quote's own ship-to and date.
  if (const dma name = slot_link(block, nm)) block.tax_rate = customer_tax_rate(block, db, name);
  // Uses the tax rate set just above, and rewrites UP, UC and the extension of kits priced by
  // their parts. The result is not needed: on failure the message has been shown, the totals stay
  // blank and the quote is still displayed.
  quote_totals(task, block);

  put_slot(block, mode_label, document.change_mode ? "Change:" : "Select:");
  const std::string number = slot_text(block, qn).substr(0, handover_limit);
  copy_text(task.handover_text, sizeof task.handover_text, number);
  copy_text(task.handover_text2, sizeof task.handover_text2, number);
  // The flag tells whether a quote number was handed over, so an empty QN gives 0.
  task.handover_flag = number.empty() ? 0 : 1;

  // The title is cut at 40 characters before its closing parenthesis.
  const std::string caption =
      text::join("Quote (", slot_text(block, qn), ", ", slot_text(block, name_line))
          .substr(0, caption_limit);
  // Painted once, after the prompts are filled. The flag suppresses the repaint but not the window
  // title.
  if (!has_flag(task, no_load_repaint)) screen::scrndspl(redraw_all);
  // The title has at most 41 characters: "Quote (" takes 7, a number "1234" and the separator 6
  // more, which leaves 27 for the name before the parenthesis.
  menu::set_window_title(text::join(caption, ")"));
}

}  // namespace quotes
