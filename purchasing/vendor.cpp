// `name`: the vendor of the invoice (NM) and its second name (ST); `show_name_address`, the
// vendor's linked names offered in ST.
#include <string>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/name_lookup.h"
#include "platform/acctutil/documents.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "purchasing/purchasing.h"
#include "record/records.h"
#include "screen/prompt/screen_record.h"

namespace purchasing {
namespace {

namespace recs = purchasing_records;

// Brings a chosen name into the invoice. `name` looks the name up, shows its address and offers
// its linked names in ST. For a new invoice it then takes the vendor's terms, shipping, accounts
// and due date; a name without a vendor part is handled as a cash purchase. The terms have to be
// settled first, since the payable account depends on them. A refusal leaves the link of NM as it
// was and sets `name_error`.
constexpr uint32_t name_lookup_flags = 0x2002;
constexpr uint32_t hold_question_flags = 0x1000420;
constexpr uint32_t notice = 0x2000000;
constexpr size_t name_line_limit = 99;
constexpr size_t choice_list_limit = 3999;
constexpr char line_break = '\xFE';
constexpr int choices_field = screen::screen_field::default_value;
constexpr std::string_view hold_question =
    "?All invoices for this vendor will be flagged 'Hold for\xFE"
    "authorization'. Continue with this vendor";

int file_of(int db, file_kind kind) { return gbl().file_tables[db].of(kind).file_number; }

buf_block* read_name(int db, dma link) {
  return link ? record::rcredf(db, link, file_of(db, file_kind::name)) : nullptr;
}

// Accepts a null name, and gives null as well when the name has no vendor part; the caller owns
// the buffer.
buf_block* read_vendor(int db, buf_block* name) {
  const dma link = name ? field::fld_num(name, recs::name::vendor_link, 1) : 0;
  return link ? record::rcredf(db, link, file_of(db, file_kind::vendor)) : nullptr;
}

// The account is spread over the occurrences of one field: the main account in 1, the levels from
// 2 on, and the job right after the last level.
account_value links_of(buf_block* record, int field) {
  account_value value{};
  value.main = field::fld_num(record, field, 1);
  for (size_t level = 0; level < account_levels; ++level) {
    value.levels[level] = field::fld_num(record, field, 2 + static_cast<int>(level));
  }
  value.job = field::fld_num(record, field, 2 + static_cast<int>(account_levels));
  return value;
}

// An empty list is stored too, which removes the choices of the vendor shown before.
void put_choices(PWS& task, const work_block& block, std::string_view list) {
  if (has_prompt(block, st)) {
    field::fld_put(task.screen_record, choices_field, prompt_of(block, st), list);
  }
}

// The vendor's terms into TR and the terms block; a text that does not parse stays as it is
// stored, with one message.
void take_vendor_terms(work_block& block, buf_block* vendor) {
  std::string terms = field::fld_text(vendor, recs::vendor::terms, 1);
  // The vendor's written terms come first; when they are blank, the text is built from the stored
  // terms code and parsed the same way.
  if (text::text_trim(terms).empty()) {
    const int64_t code =
        field::fld_num(vendor, recs::vendor::terms_code.field, recs::vendor::terms_code.width);
    terms = acctutil::terms_text(static_cast<uint32_t>(code));
  }
  acctutil::terms_block parsed{};
  if (!acctutil::parse_terms(acctutil::terms_mode::from_text, terms, parsed)) {
    error::msg_show(notice, "The vendor's terms \"" + terms + "\" could not be read");
    block.document.terms_block = parsed;
    put_text(block, tr, terms);
    return;
  }
  block.document.terms_block = parsed;
  put_text(block, tr, text::text_upper(parsed.text));
}

// Chooses the payable in order: the card account for card terms, the vendor's own account, then
// the default A/P account. It reads the terms block, so `take_vendor_terms` must have run for this
// vendor.
void take_payable(work_block& block, buf_block* vendor) {
  if (block.document.terms_block.flags & acctutil::terms_flag::card) {
    block.payable_account = block.card_account;
    return;
  }
  account_value own = links_of(vendor, recs::vendor::ap_account);
  if (!own.main) {
    block.payable_account = block.ap_account;
    return;
  }
  // The vendor's account may name just a main account. Each level or job it leaves at zero comes
  // from the default A/P account, while those it does name stay.
  for (size_t level = 0; level < account_levels; ++level) {
    if (!own.levels[level]) own.levels[level] = block.ap_account.value.levels[level];
  }
  if (!own.job) own.job = block.ap_account.value.job;
  block.payable_account.value = own;
  // The text is made anew from the merged value, as the old one described another account.
  get::dspaccount(&block.payable_account.value, block.payable_account.text, account_text_size);
}

// What a vendor brings to a new invoice; false when the user refused the vendor.
bool take_vendor(PWS& task, work_block& block, buf_block* vendor) {
  const int db = task.dataset;
  // Asked before this method fills anything, so a refusal leaves the terms and accounts alone and
  // the hold mark at the 0 that `name` gave it.
  if (text::set_has(field::fld_text(vendor, recs::vendor::flags, 1), "A")) {
    if (!error::msg_ask(hold_question_flags, hold_question, 0, 0)) return false;
    block.hold_for_authorization = 1;
  }
  take_vendor_terms(block, vendor);
  // A vendor without a shipping text leaves SV as it stands.
  if (const std::string via = field::fld_text(vendor, recs::vendor::ship_via, 1); !via.empty()) {
    put_text(block, sv, via);
  }
  if (const dma first = field::fld_num(vendor, recs::vendor::link4, 1)) {
    const unique_buf linked(read_name(db, first));
    put_text(block, st, linked ? field::fld_text(linked.get(), recs::name::id, 1) : std::string());
    // The link is kept even if the linked name could not be read and ST shows blank.
    put_link(block, st, first);
  } else if (has_flag(task, data_changed)) {
    // Without a linked name, ST is emptied only when `data_changed` is set; otherwise its present
    // content stays.
    put_text(block, st, "");
    put_link(block, st, 0);
  }
  if (const account_value expense = links_of(vendor, recs::vendor::expense_account); expense.main) {
    block.line_account.value = expense;
    get::dspaccount(&block.line_account.value, block.line_account.text, account_text_size);
  }
  // A text already in PR wins over the vendor's.
  if (text_at(block, pr).empty())
    put_text(block, pr, field::fld_text(vendor, recs::vendor::pr_text, 1));
  fill_due_date(block, text_at(block, dt));
  take_payable(block, vendor);
  return true;
}

}  // namespace

// Blank parts still leave their commas and spaces, and the whole is cut at `name_line_limit`
// characters.
std::string name_and_address(buf_block* name) {
  const auto text = [&](int field) { return field::fld_text(name, field, 1); };
  std::string line = text(recs::name::name_text) + ", " + text(recs::name::address) + ", " +
                     text(recs::name::city) + " " + text(recs::name::state) + " " +
                     text(recs::name::zip);
  if (line.size() > name_line_limit) line.resize(name_line_limit);
  return line;
}

// A single linked name goes straight into ST when `choose` is set; two or more become a list to
// pick from and leave ST alone. In all other cases the list is empty.
void show_name_address(PWS& task, work_block& block, buf_block* name, bool choose) {
  const int db = task.dataset;
  const unique_buf vendor(read_vendor(db, name));
  const int count = vendor ? field::fld_count_num(vendor.get(), recs::vendor::link4) : 0;
  std::string list;
  if (count == 1 && choose) {
    const dma only = field::fld_num(vendor.get(), recs::vendor::link4, 1);
    const unique_buf linked(read_name(db, only));
    put_text(block, st, linked ? field::fld_text(linked.get(), recs::name::id, 1) : std::string());
    put_link(block, st, only);
  } else if (count > 1) {
    // One line per linked name; the list is cut between entries, never inside one.
    for (int at = 1; at <= count; ++at) {
      const unique_buf linked(read_name(db, field::fld_num(vendor.get(), recs::vendor::link4, at)));
      if (!linked) continue;
      const std::string entry = field::fld_text(linked.get(), recs::name::id, 1) + "; - {" +
                                field::fld_text(linked.get(), recs::name::name_text, 1) + "}";
      // The line break counts only from the second entry on. At 3990 characters an entry of 9
      // needs 10, which makes 4000 and passes the limit of 3999, so the list ends there, even if a
      // later entry would be short enough.
      const size_t needed = entry.size() + (list.empty() ? 0 : 1);
      if (list.size() + needed > choice_list_limit) break;
      if (!list.empty()) list += line_break;
      list += entry;
    }
  }
  put_choices(task, block, list);
}

void name() {
  PWS* const found = find_pws();
  work_block* const held = found ? block_of(*found) : nullptr;
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  const int db = task.dataset;
  // Both marks are cleared on every call, so the answer for an earlier vendor does not carry over
  // to this one.
  block.name_error = 0;
  block.hold_for_authorization = 0;
  const bool in_nm = has_prompt(block, nm) && task.cur_prompt == prompt_of(block, nm);
  const dma chosen = get::getnam(name_lookup_flags, in_nm ? get::name_type::vendor : 0);
  // In ST the choice merely sets the link of the second name; the vendor, terms and accounts are
  // not touched.
  if (!in_nm && has_prompt(block, st) && task.cur_prompt == prompt_of(block, st)) {
    put_link(block, st, chosen);
    return;
  }

  // Starts as refused, so no choice or an unreadable name ends in the error path without a test of
  // its own.
  bool refused = true;
  if (const unique_buf name{read_name(db, chosen)}) {
    // Whether the name has a vendor part, read from the name itself: the look-up's status bit
    // 0x4000 says the same, but in the process's global block, where another task's look-up may
    // have put its own answer in the meantime.
    block.is_vendor = field::fld_num(name.get(), recs::name::vendor_link, 1) ? 1 : 0;
    clear_flag(task, goto_prompt);
    put_text(block, name_line, name_and_address(name.get()));
    refused = false;
    if (block.is_vendor) {
      show_name_address(task, block, name.get(), true);
      // A stored invoice keeps the terms and accounts it was filed with; vendor defaults are for
      // new ones.
      if (!block.document.loaded_address) {
        const unique_buf vendor(read_vendor(db, name.get()));
        if (vendor) refused = !take_vendor(task, block, vendor.get());
      }
    } else {
      acctutil::parse_terms(acctutil::terms_mode::from_text, "CASH", block.document.terms_block);
      put_text(block, tr, text::text_upper(block.document.terms_block.text));
      // Paid at the purchase: due on the date, not by the default terms of the new document.
      fill_due_date(block, text_at(block, dt));
      block.payable_account = block.cash_account;
    }
  }
  // TN is written after a refusal too, from whatever `payable_account` holds; a vendor turned down
  // at the hold question has not changed it.
  put_account(block, tn, block.payable_account);
  if (!refused) {
    put_link(block, nm, chosen);
    return;
  }
  // With `exit_no_goto` the flag is not set, but `name_error` still reports the refusal.
  if (task.exit_code != exit_no_goto) set_flag(task, goto_prompt);
  block.name_error = 1;
}

}  // namespace purchasing
