// Payment cards: each handler works out the amount, fills the card request block, calls the card
// library and, on approval, writes the card data and a tender line into the invoice, adds a line
// that tells of it and files the invoice through the module's own handlers by name.
//
// Card numbers reach the prompts, and so the record, only masked: the prompts' number, expiry and
// CV are emptied after every operation, and what the library returns is masked again. The block
// is wiped on every path.
#include <strings.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/sales_invoice_record.h"
#include "common/task_flags.h"
#include "invoicing/build_options.h"
#include "invoicing/card_payments.h"
#include "invoicing/filing.h"
#include "invoicing/handlers.h"
#include "invoicing/invoice.h"
#include "invoicing/pos.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/dispatcher.h"
#include "platform/cardgate/cardgate.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "printers/printer_state.h"
#include "record/records.h"
#include "sales/money.h"

namespace invoicing {
namespace {

using cardgate::put_request_text;
using cardgate::request_text;
namespace field_of = cardgate::request;

// Carries out card sales, refunds, voids, adjustments, pre-authorizations and debit sales, and
// opens the card set-up. A payment handler takes its task and work block from context(), fills a
// wiped_request with fill_card_request(), sends it, and only after approved() writes the payment
// with write_result() and files the invoice. The amount passes between the steps as text in the
// printer state: handlers empty it, pos_amount() may set it, and fill_card_request() takes it out,
// falling back on the slot gt. In point-of-sale mode pos_amount() chooses the tender lines before
// the call and settle_tender() removes them after approval.
constexpr uint32_t notice_flags = 0x2000000;
constexpr uint32_t refusal_flags = 4;
constexpr uint32_t declined_flags = 0x4044;
constexpr uint32_t cash_back_flags = 0x4840;
constexpr size_t amount_width = 11;
constexpr size_t cash_back_width = 9;
constexpr size_t settings_width = 19, market_width = 3, register_width = 10;
constexpr task_flag card_terms_run{&PWS::flag_word_10, 0x200};  // the terms ask no password
constexpr task_flag close_quietly{&PWS::flag_word_1, 0x8000000};
constexpr uint32_t card_setup_right = 0x8000;
// Matches the tail of the terms that credit_authorize() sets. has_preauth() knows a pre-authorized
// invoice by nothing else, so both texts have to change together.
constexpr std::string_view preauth_mark = ";PRE-AUTH";
// Written by credit_authorize() and later compared whole by not_paid_line_of(). Another wording
// would leave invoices already pre-authorized without a match.
constexpr std::string_view not_paid_line = "!!! INVOICE NOT PAID !!!";
constexpr std::string_view addon_module = "_glnzb";
constexpr int first_line = 1;

// The block on the stack, wiped whatever way the handler leaves.
struct wiped_request {
  cardgate::card_request block{};
  // explicit_bzero() is not left out by the optimizer, as a plain memset() on an object about to
  // die may be.
  ~wiped_request() { explicit_bzero(block.data(), block.size()); }
};

std::string calls_module() {
  return acctutil::addon_edition() ? std::string(addon_module) : std::string(module_name);
}
void run_by_name(std::string_view handler) { basecore::call_export(calls_module(), handler, ""); }

// The terms handler takes the terms as typed: the card's terms are put in TR and typed so.
void run_terms(PWS& task, const work_block& block, std::string_view terms) {
  put_slot(block, tr, terms);
  text::copy_text(task.input_text, sizeof task.input_text, terms);
  run_by_name("terms");
}

// Dereferences without a test: context() has already turned away a task with no printer state, and
// any other caller of fill_card_request() must do the same.
printers::printer_state& state_of(PWS& task) { return *printers::state_of(task); }

void set_amount_text(PWS& task, std::string_view text) {
  text::copy_text(state_of(task).card_amount_text, sizeof state_of(task).card_amount_text, text);
}
std::string amount_text(PWS& task) {
  const auto& state = state_of(task);
  return std::string(state.card_amount_text,
                     strnlen(state.card_amount_text, sizeof state.card_amount_text));
}

// Looks at the record as loaded, not at the screen. Without a loaded record the status is 0, so
// refused_as_settled() lets the invoice through.
uint16_t stored_status(const work_block& block) {
  const buf_block* loaded = block.document.loaded_record;
  return loaded ? static_cast<uint16_t>(field::fld_num(const_cast<buf_block*>(loaded),
                                                       sales_invoice::status.field,
                                                       sales_invoice::status.width))
                : 0;
}

// Paid or voided stored invoices have nothing to charge: the message, and true.
bool refused_as_settled(const work_block& block, std::string_view what) {
  const uint16_t status = stored_status(block);
  if (status & sales_invoice::status_bit::paid) {
    error::msg_show(build_flags(refusal_flags),
                    text::join("Invoice is paid. Nothing to ", what, "."));
    return true;
  }
  if (status & sales_invoice::status_bit::voided) {
    error::msg_show(build_flags(refusal_flags),
                    text::join("Invoice is voided. Nothing to ", what, "."));
    return true;
  }
  return false;
}

// Which tender lines a point-of-sale charge takes in and where its result goes. Nothing changes
// before the card library approves: then the lines taken in become the one charged line.
struct charge {
  std::vector<int> folded;    // tender lines whose amounts the charge takes in
  bool whole_column = false;  // the result replaces every tender line
  bool empties_on_account = false;
  // Takes the library's answer to a declined credit sale. After approval settle_tender() works out
  // the line anew, since lines may have gone.
  int result_line = 0;
};

// Leaves the amount in the printer state and returns the plan for settle_tender(), or shows
// nothing_message and returns nothing. The caller has to empty the amount text beforehand: when
// neither the lines nor zw give an amount, the last test relies on finding it empty. An amount of
// 0 passes here and is caught by the callers' own sent_cents() tests.
std::optional<charge> pos_amount(PWS& task, work_block& block, char kind,
                                 std::string_view nothing_message, int64_t start = 0) {
  charge taken;
  const int lines = has_prompt(block, te) ? field::fld_count(0, prompt_of(block, te)) : 0;
  // A single tender line is charged whatever its kind. A start amount rules this branch out, since
  // credit_sale() has then already moved the line's own amount into start.
  if (lines == 1 && start == 0) {
    set_amount_text(task, slot_text(block, te, first_line));
    taken.whole_column = true;
    taken.result_line = first_line;
  } else {
    int64_t sum = start;
    for (int line = 1; line <= lines; ++line) {
      const std::string by_text = slot_text(block, by, line);
      // Takes lines with no kind yet, the kind asked for, or 0. With lines of 1500 without a kind,
      // 2000 of kind 0 and 3000 of another kind, sum is 3500, folded holds 1 and 2, and
      // result_line is 4.
      if (by_text.empty() || by_text[0] == kind || by_text == "0") {
        sum += slot_number(block, te, line);
        taken.folded.push_back(line);
      }
    }
    taken.result_line = lines + 1;
    if (sum != 0) {
      set_amount_text(task, std::to_string(sum));
    } else if (slot_number(block, zw) != 0) {
      // No sum came from the tender lines but zw is not zero: gt is charged instead, and the
      // result takes the place of the whole tender column.
      set_amount_text(task, slot_text(block, gt));
      taken.whole_column = true;
      taken.empties_on_account = true;
      taken.result_line = first_line;
    }
  }
  const std::string amount = amount_text(task);
  if (amount.empty() || amount[0] == '-') {
    set_amount_text(task, "");
    error::msg_show(notice_flags, nothing_message);
    return std::nullopt;
  }
  return taken;
}

// The tender lines as the approved charge leaves them; the line that gets the result.
int settle_tender(work_block& block, const charge& taken) {
  if (taken.empties_on_account) put_slot(block, zw, "");
  if (taken.whole_column) {
    for (const slot s : {te, by, bn, an}) put_slot(block, s, "", 0);
    return first_line;
  }
  for (auto line = taken.folded.rbegin(); line != taken.folded.rend(); ++line) {
    for (const slot s : {te, by, bn, an}) {
      if (has_prompt(block, s)) field::fld_del(0, prompt_of(block, s), *line);
    }
  }
  return field::fld_count(0, prompt_of(block, te)) + 1;
}

int first_empty_description(const work_block& block) {
  int line = 1;
  while (!slot_text(block, ds, line).empty()) ++line;
  return line;
}

// The amount of the block in hundredths and as sent.
int64_t sent_cents(const cardgate::card_request& request) {
  // 35.00 in the block gives 3500. Called after the library has run, it reads the amount that the
  // block holds by then.
  return text::text_scale(request_text(request, field_of::amount), 2);
}

}  // namespace

// Needs a task with a printer state. It does more than fill the block: it may load the card
// settings, and it empties the amount text and the slots ccn, ex and cv, so a second call would
// not find the typed card data.
void fill_card_request(PWS& task, work_block& block, cardgate::card_request& request) {
  printers::printer_state& state = state_of(task);
  // An empty user id means that the settings were not loaded yet. Once filled they stay in the
  // printer state, so a changed setting is not read again while that id is there.
  if (acctutil::addon_edition() && state.card_user_id[0] == 0) {
    const struct {
      std::string_view key;
      char* field;
      size_t width;
    } settings[] = {{"CC USER ID", state.card_user_id, settings_width},
                    {"CC PASSWORD", state.card_password, settings_width},
                    {"CC MERCHANT ID", state.card_merchant_id, settings_width},
                    {"CC MARKET TYPE", state.card_market_type, market_width},
                    {"CC CLERK", state.card_clerk, settings_width}};
    for (const auto& each : settings) {
      text::copy_text(
          each.field, each.width + 1,
          userprefs::user_setting(0, userprefs::user_scope, each.key).substr(0, each.width));
    }
    text::copy_text(
        state.register_id, sizeof state.register_id,
        text::text_upper(acctutil::station_setting("CASH REGISTER ID", register_width)));
    cardgate::card_init();
  }
  request.fill(0);
  const auto kept = [](const char* text, size_t size) {
    return std::string_view(text, strnlen(text, size));
  };
  put_request_text(request, field_of::clerk, kept(state.card_clerk, sizeof state.card_clerk));
  put_request_text(request, field_of::merchant_id,
                   kept(state.card_merchant_id, sizeof state.card_merchant_id));
  put_request_text(request, field_of::market_type,
                   kept(state.card_market_type, sizeof state.card_market_type));
  put_request_text(request, field_of::password,
                   kept(state.card_password, sizeof state.card_password));
  put_request_text(request, field_of::user_id, kept(state.card_user_id, sizeof state.card_user_id));
  put_request_text(request, field_of::register_id,
                   kept(state.register_id, sizeof state.register_id));
  put_request_text(request, field_of::invoice_number, slot_text(block, zb));
  put_request_text(request, field_of::address, slot_text(block, ad));
  put_request_text(request, field_of::zip, slot_text(block, zc));
  put_request_text(request, field_of::card_number, slot_text(block, ccn));
  put_request_text(request, field_of::card_type, slot_text(block, cct));
  put_request_text(request, field_of::expiry, slot_text(block, ex));
  put_request_text(request, field_of::holder, slot_text(block, cn));

  // Taken out and emptied at once, so this amount cannot slip into the next request. It counts in
  // hundredths: 3500 goes to the block as 35.00. Without one, gt supplies it; either text is cut
  // to 11 characters.
  std::string amount = amount_text(task);
  set_amount_text(task, "");
  if (amount.empty()) amount = slot_text(block, gt);
  amount = amount.substr(0, amount_width);
  put_request_text(request, field_of::amount, text::text_unscale(text::text_to_long(amount), 2));
  // The number, expiry and CV typed are used once: the prompts never keep them.
  for (const slot s : {ccn, ex, cv}) put_slot(block, s, "");
}

namespace {

// What the approved result writes into the invoice; the line of its description.
int write_result(work_block& block, const cardgate::card_request& request, int line, char kind,
                 std::string_view description, bool with_name, int64_t tender_cents) {
  // Kept in ctr as well as on the tender line, since a later void, adjustment, refund or forced
  // sale sends the reference from ctr.
  const std::string reference = request_text(request, field_of::reference);
  const std::string type = request_text(request, field_of::card_type);
  const std::string number = cardgate::masked_number(request_text(request, field_of::card_number));
  put_slot(block, an, request_text(request, field_of::result), line);
  put_slot(block, te, std::to_string(tender_cents), line);
  put_slot(block, by, std::string_view(&kind, 1), line);
  put_slot(block, bn, reference, line);
  put_slot(block, ctr, reference);
  put_slot(block, cct, type);
  put_slot(block, ccn, number);
  // The void and the adjustment pass false and leave the name in cn as it is.
  if (with_name) put_slot(block, cn, request_text(request, field_of::holder));
  const int shown = first_empty_description(block);
  put_slot(block, ds,
           text::join(description, request_text(request, field_of::amount), " ", type, " ", number),
           shown);
  return shown;
}

bool approved(const cardgate::card_request& request) {
  return request_text(request, field_of::result) == cardgate::accepted;
}

// Files by name; when filing refuses after an approved charge, the clerk is told what stands.
void file_after_charge(PWS& task, const cardgate::card_request& request) {
  // A refused filing may put a fresh invoice on the screen; the charged one comes back, so the
  // card payment on it is not lost from sight.
  const unique_buf charged(record::rctmp());
  if (charged) record::rccpy(0, charged.get());
  // Lowered first, so that finding it raised afterwards can only come from this filing.
  clear_flag(task, filing_ended);
  run_by_name("file");
  if (has_flag(task, filing_ended)) return;
  if (charged) record::rccpy(charged.get(), 0);
  error::msg_show(
      refusal_flags,
      text::join("Card payment approved (reference ", request_text(request, field_of::reference),
                 ") but the invoice was not filed: file it again or void the card payment."));
}

void declined(const cardgate::card_request& request, std::string_view what) {
  (void)request;
  error::msg_show(declined_flags, text::join(what, " card transaction was declined"));
}

struct handler_context {
  PWS& task;
  work_block& block;
};

// Returns nothing without a task, a work block or a printer state. The handlers then leave without
// a message, and past this point all three can be used without a test.
std::optional<handler_context> context() {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block || !printers::state_of(*task)) return std::nullopt;
  return handler_context{*task, *block};
}

bool has_preauth(const work_block& block) {
  return text::text_find(slot_text(block, tr), preauth_mark) != std::string_view::npos;
}

// Stops at the first empty description, so a mark below a gap is not found. Lines count from 1,
// which leaves 0 free to mean none.
int not_paid_line_of(const work_block& block) {
  for (int line = 1; !slot_text(block, ds, line).empty(); ++line) {
    if (slot_text(block, ds, line) == not_paid_line) return line;
  }
  return 0;
}

int next_tender_line(const work_block& block) {
  return (has_prompt(block, an) ? field::fld_count(0, prompt_of(block, an)) : 0) + 1;
}

}  // namespace

// Charges the invoice in one of two ways. A plain sale sends PURCHASE for the tender lines or gt.
// A pre-authorized one sends FORCE with the stored reference and takes its amount from the
// not-paid line, which is emptied on approval.
void credit_sale() {
  const auto found = context();
  if (!found) return;
  PWS& task = found->task;
  work_block& block = found->block;
  if (slot_text(block, gt).starts_with('-')) {
    error::msg_show(build_flags(refusal_flags),
                    "Invoice total must be greater than zero for sale.");
    return;
  }
  set_amount_text(task, "");
  if (refused_as_settled(block, "charge on credit card")) return;
  const bool preauth = has_preauth(block);
  std::optional<charge> taken;
  if (block.pos_mode) {
    int64_t start = 0;
    if (preauth && field::fld_count(0, prompt_of(block, te)) == 1) {
      // The single line's amount moves to start and the line becomes 000. With 5000 there,
      // pos_amount() skips its one-line branch and adds 0 to the 5000 if the line's kind fits, so
      // the amount counts once.
      start = slot_number(block, te, first_line);
      did_it_change();
      put_slot(block, te, "000", first_line);
    }
    taken = pos_amount(task, block, tender::credit, "Nothing to charge on credit card", start);
    if (!taken && !preauth) return;
  }
  wiped_request request;
  fill_card_request(task, block, request.block);
  if (sent_cents(request.block) <= 0 && !preauth) {
    error::msg_show(build_flags(refusal_flags),
                    "Invoice total must be greater than zero for sale.");
    return;
  }
  set_amount_text(task, "");
  int not_paid = 0;
  if (preauth) {
    did_it_change();
    put_slot(block, te, "000", first_line);
    put_request_text(request.block, field_of::reference, slot_text(block, ctr));
    put_request_text(request.block, field_of::operation, "FORCE");
    not_paid = not_paid_line_of(block);
    std::string amount = not_paid ? slot_text(block, am, not_paid) : std::string();
    // The not-paid line holds its amount as a negative, so -3500 becomes 3500 and goes out as
    // 35.00.
    if (amount.starts_with('-')) amount.erase(0, 1);
    amount = amount.substr(0, amount_width);
    put_request_text(request.block, field_of::amount,
                     text::text_unscale(text::text_to_long(amount), 2));
    if (sent_cents(request.block) <= 0) {
      error::msg_show(build_flags(refusal_flags),
                      "Invoice total must be greater than zero for sale.");
      return;
    }
    // Stays set through the library call and the filing; both the declined and the finished path
    // have to put it back to 0.
    block.no_refile_question = 1;
  } else {
    put_request_text(request.block, field_of::operation, "PURCHASE");
  }
  cardgate::card_sale(request.block);
  const int result_line = taken ? taken->result_line : next_tender_line(block);
  if (!approved(request.block)) {
    put_slot(block, an, request_text(request.block, field_of::result), result_line);
    declined(request.block, "Credit");
    block.no_refile_question = 0;
    return;
  }
  did_it_change();
  // Tender lines are removed only now that the charge stands; done earlier, a decline would have
  // lost them.
  const int line = taken ? settle_tender(block, *taken) : result_line;
  if (not_paid) {
    // Emptying the line takes its negative amount out of the invoice. Its description goes too,
    // and since not_paid_line_of() met no gap above it, write_result() puts the Paid text on this
    // very line.
    put_slot(block, up, "", not_paid);
    put_slot(block, am, "", not_paid);
    put_slot(block, tx, "", not_paid);
    put_slot(block, ac, "", not_paid);
    put_group_links(block, ac, not_paid, account_value{});
    put_slot(block, ds, "", not_paid);
  }
  write_result(block, request.block, line, tender::credit, "Paid $", true,
               sent_cents(request.block));
  put_slot(block, zc, request_text(request.block, field_of::zip));
  put_slot(block, ad, request_text(request.block, field_of::address));
  set_flag(task, card_terms_run);
  // CC replaces the terms that carry the pre-authorization mark, so a later sale is not taken for
  // a pre-authorized one. card_terms_run has to be up before this call and comes down after the
  // filing.
  run_terms(task, block, "CC");
  run_by_name("quantity");
  file_after_charge(task, request.block);
  clear_flag(task, card_terms_run);
  block.no_refile_question = 0;
}

// Wants a negative gt. Since the amount text is empty, fill_card_request() takes gt itself, so
// -3500 goes into the block as -35.00, and the tender line is written from the block's amount.
void credit_return() {
  const auto found = context();
  if (!found) return;
  PWS& task = found->task;
  work_block& block = found->block;
  if (!slot_text(block, gt).starts_with('-')) {
    error::msg_show(build_flags(refusal_flags), "Invoice total must be less than zero for refund.");
    return;
  }
  set_amount_text(task, "");
  wiped_request request;
  fill_card_request(task, block, request.block);
  put_request_text(request.block, field_of::operation, "RETURN");
  // A refund of a stored card payment goes by its reference, never by a number.
  put_request_text(request.block, field_of::reference, slot_text(block, ctr));
  cardgate::card_return(request.block);
  if (!approved(request.block)) return declined(request.block, "Credit");
  did_it_change();
  write_result(block, request.block, next_tender_line(block), tender::credit, "Refund $", true,
               sent_cents(request.block));
  block.no_refile_question = 1;
  file_after_charge(task, request.block);
  block.no_refile_question = 0;
}

namespace {

// The void and the adjustment of a card payment, by its reference.
void reference_operation(std::string_view operation, std::string_view description) {
  const auto found = context();
  if (!found) return;
  PWS& task = found->task;
  work_block& block = found->block;
  set_amount_text(task, "");
  int line = next_tender_line(block);
  if (block.pos_mode) {
    const int lines = has_prompt(block, te) ? field::fld_count(0, prompt_of(block, te)) : 0;
    int64_t sum = 0;
    for (int each = 1; each <= lines; ++each) {
      // Only lines of kind 2 count, with their signs: 4000 and -500 give 3500 to void or adjust. A
      // sum of 0 is treated as not paid by card.
      if (slot_text(block, by, each) == "2") sum += slot_number(block, te, each);
    }
    if (lines == 0 || sum == 0) {
      error::msg_show(notice_flags, "This invoice wasn't paid by credit card");
      return;
    }
    set_amount_text(task, std::to_string(sum));
    line = lines + 1;
  }
  wiped_request request;
  fill_card_request(task, block, request.block);
  set_amount_text(task, "");
  put_request_text(request.block, field_of::operation, operation);
  const std::string reference = slot_text(block, ctr);
  // Without a stored reference the library is not called, and the invoice stays as it was apart
  // from the emptied ccn, ex and cv.
  if (reference.empty()) {
    error::msg_show(notice_flags, "This invoice wasn't paid by credit card");
    return;
  }
  put_request_text(request.block, field_of::reference, reference);
  if (operation == "VOID") {
    cardgate::card_void(request.block);
  } else {
    cardgate::card_adjust(request.block);
  }
  if (!approved(request.block)) return declined(request.block, "Credit");
  did_it_change();
  write_result(block, request.block, line, tender::credit, description, false,
               sent_cents(request.block));
  // The invoice with its void line is filed first, and only then does `delet` run. The adjustment
  // has just the one filing, with the message for a refused one.
  if (operation == "VOID") {
    block.document.file_mode = 2;
    block.no_refile_question = 2;
    run_by_name("file");
    run_by_name("delet");
  } else {
    block.no_refile_question = 1;
    file_after_charge(task, request.block);
  }
  block.no_refile_question = 0;
}

}  // namespace

void credit_void() { reference_operation("VOID", "Void $"); }
void credit_adjust() { reference_operation("ADJUSTMENT", "Adjust $"); }

// Reserves the amount without paying it. The tender line gets the reference with 0, and a second
// line is added with the not-paid text and the negative amount, which credit_sale() looks for
// later to learn what to charge.
void credit_authorize() {
  const auto found = context();
  if (!found) return;
  PWS& task = found->task;
  work_block& block = found->block;
  set_amount_text(task, "");
  if (refused_as_settled(block, "pre-authorize on credit card")) return;
  std::optional<charge> taken;
  if (block.pos_mode) {
    taken = pos_amount(task, block, tender::credit, "Nothing to pre-authorize on credit card");
    if (!taken) return;
  }
  wiped_request request;
  fill_card_request(task, block, request.block);
  const std::string sent = request_text(request.block, field_of::amount);
  if (sent_cents(request.block) <= 0) {
    error::msg_show(notice_flags, "Nothing to pre-authorize on credit card");
    return;
  }
  set_amount_text(task, "");
  put_request_text(request.block, field_of::operation, "PREAUTH");
  put_request_text(request.block, field_of::reference, slot_text(block, ctr));
  cardgate::card_preauth(request.block);
  if (!approved(request.block)) return declined(request.block, "Credit");
  const int line = taken ? settle_tender(block, *taken) : next_tender_line(block);
  // Nothing is paid yet: the tender line keeps the reference with no amount.
  write_result(block, request.block, line, tender::credit, "Pre-authorize $", true, 0);
  const int not_paid = first_empty_description(block);
  put_slot(block, ds, not_paid_line, not_paid);
  run_terms(task, block, "CC;PRE-AUTH");
  const int64_t cents = sent_cents(request.block);
  // The price has four decimals unless up_decimals is 2: 3500 in hundredths then becomes 350000.
  const int64_t price = block.up_decimals == 2 ? cents : cents * 100;
  put_slot(block, am, "-" + std::to_string(cents), not_paid);
  put_slot(block, up, "-" + std::to_string(price), not_paid);
  put_slot(block, tx, "N", not_paid);
  // Input text and cursor are set as if the price had just been typed in up on this line, for the
  // quantity handler that follows.
  text::copy_text(task.input_text, sizeof task.input_text, "-" + std::to_string(price));
  task.cur_prompt = prompt_of(block, up);
  task.cur_line = static_cast<uint16_t>(not_paid);
  run_by_name("quantity");
  file_after_charge(task, request.block);
  error::msg_show(build_flags(refusal_flags),
                  "!!! ATTENTION !!! This merchandise is not yet paid for.\rDo a Credit Sale on "
                  "this invoice to complete and pay it.");
}

// Sends the goods' amount and the cash back as two values in the block, but books them as one
// tender: 35.00 of goods and 20.00 back give a tender of 5500 and a cash line of 2000, so the
// invoice grows by what was handed out.
void debit_sale() {
  const auto found = context();
  if (!found) return;
  PWS& task = found->task;
  work_block& block = found->block;
  set_amount_text(task, "");
  if (refused_as_settled(block, "charge on debit card")) return;
  std::optional<charge> taken;
  if (block.pos_mode) {
    taken = pos_amount(task, block, tender::debit, "Nothing to charge on debit card");
    if (!taken) return;
  }
  wiped_request request;
  fill_card_request(task, block, request.block);
  if (sent_cents(request.block) <= 0) {
    error::msg_show(notice_flags, "Nothing to charge on debit card");
    return;
  }
  const std::string cash_back_typed = slot_text(block, cb).substr(0, cash_back_width);
  int64_t cash_back = 0;
  if (!cash_back_typed.empty()) {
    const std::optional<int64_t> value = sales::whole_of(cash_back_typed);
    if (!value || *value < 0) {
      error::msg_show(refusal_flags, "Cash back is no amount");
      return;
    }
    cash_back = *value;
    put_request_text(request.block, field_of::cash_back, text::text_unscale(cash_back, 2));
  }
  set_amount_text(task, "");
  put_request_text(request.block, field_of::operation, "DEBITPURCHASE");
  cardgate::card_debit_sale(request.block);
  if (!approved(request.block)) return declined(request.block, "Debit");
  const int line = taken ? settle_tender(block, *taken) : next_tender_line(block);
  const int64_t sale = sent_cents(request.block);
  // The card pays the goods and the cash handed out alike.
  write_result(block, request.block, line, tender::debit, "", true, sale + cash_back);
  const int described = first_empty_description(block) - 1;
  // Written here with the sum, 55.00 for 35.00 of goods and 20.00 back, because the block's amount
  // that write_result() uses leaves the cash back out.
  put_slot(block, ds,
           text::join("Paid $", text::text_unscale(sale + cash_back, 2), " DebitCard ",
                      cardgate::masked_number(request_text(request.block, field_of::card_number))),
           described);
  if (cash_back) {
    const int back = described + 1;
    put_slot(block, ds, "Received Cash Back $" + text::text_unscale(cash_back, 2), back);
    put_slot(block, am, std::to_string(cash_back), back);
    put_slot(block, up, std::to_string(block.up_decimals == 2 ? cash_back : cash_back * 100), back);
    // Only the main account and the first level are carried over from the default cash account;
    // the other levels stay zero.
    account_value cash{};
    cash.main = block.default_cash_account.value.main;
    cash.levels[0] = block.default_cash_account.value.levels[0];
    put_slot(block, ac, block.default_cash_account.text, back);
    put_group_links(block, ac, back, cash);
    put_slot(block, tx, "N", back);
  }
  run_terms(task, block, "CC");
  run_by_name("quantity");
  file_after_charge(task, request.block);
  if (cash_back) {
    error::msg_show(cash_back_flags, "Cash Back Due:\r\r$" + text::text_unscale(cash_back, 2));
  }
}

void cc_setup() {
  const auto found = context();
  if (!found) return;
  PWS& task = found->task;
  work_block& block = found->block;
  const int program = block.pos_mode ? pos_program : invoice_program;
  // The right is looked up for the program in use, so point of sale and invoicing can differ.
  // Without it the screen is closed and nothing reaches the card library.
  if (!userprefs::user_right(rights_group, program, card_setup_right)) {
    set_flag(task, close_screen);
    set_flag(task, close_quietly);
    return;
  }
  wiped_request request;
  fill_card_request(task, block, request.block);
  set_amount_text(task, "");
  put_request_text(request.block, field_of::operation, "SETUP");
  cardgate::card_setup(request.block);
}

}  // namespace invoicing
