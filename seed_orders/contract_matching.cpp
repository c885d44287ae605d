// Matching an order line with the lines of a contract order, criterion by criterion, and the
// stages that relax the criteria one by one until the line gets what it asks.
#include <string>
#include <string_view>

#include "common/seed_order_records.h"
#include "platform/_glnget/pick_variety.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "seed_orders/contract_draw.h"
#include "seed_orders/filing.h"
#include "seed_orders/link_lists.h"

namespace seed_orders {
namespace {

constexpr uint32_t other_item_question_flags = 0x100400;
constexpr size_t question_limit = 399;
constexpr char question_break = '\xFE';

// The relation may be recorded in either lot, so both are read: if lot 12 names lot 7, the pair
// matches in both orders. Two absent lots are equal and match; one absent lot does not. The link
// is followed one step only.
bool lots_related(int db, dma a, dma b) {
  if (a == b) return true;
  if (!a || !b) return false;
  for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    const unique_buf lot(record::rcred(db, from));
    if (lot && field::fld_num(lot.get(), seed_lot::related_lot, 1) == to) return true;
  }
  return false;
}

// When the separator is missing, find gives npos and substr keeps the whole text, so a text
// without ';' or ':' is compared in full.
std::string_view up_to_semicolon(std::string_view text) { return text.substr(0, text.find(';')); }
std::string_view before_colon(std::string_view text) { return text.substr(0, text.find(':')); }
std::string_view after_colon(std::string_view text) {
  const size_t at = text.find(':');
  // A missing ':' gives an empty suffix, so a text without one differs from a text that has
  // something after its ':'.
  return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}
bool same_text(std::string_view a, std::string_view b) {
  return glnget::strip_item_text(a) == glnget::strip_item_text(b);
}

// Example: "Oak:12" against "oak:14;x" becomes "Oak:12" against "oak:14". The whole texts differ,
// the prefixes agree, the suffixes do not, so the failure is `suffix`, and the pair matches once
// the suffix is relaxed. With the prefix relaxed and no ':' on either side, any two varieties
// match.
bool varieties_match(std::string_view ours, std::string_view theirs, relaxed relax, int& failure) {
  ours = up_to_semicolon(ours);
  theirs = up_to_semicolon(theirs);
  if (same_text(ours, theirs)) return true;
  if (!relax.prefix && !same_text(before_colon(ours), before_colon(theirs))) {
    if (!failure) failure = failed::prefix;
    return false;
  }
  const bool some_colon =
      ours.find(':') != std::string_view::npos || theirs.find(':') != std::string_view::npos;
  if (some_colon && !relax.suffix && !same_text(after_colon(ours), after_colon(theirs))) {
    if (!failure) failure = failed::suffix;
    return false;
  }
  return true;
}

std::string item_text(int db, dma item, int field) {
  const unique_buf record(record::rcred(db, item));
  return record ? field::fld_text(record.get(), field, 1) : std::string();
}

// The variety name of an item, or of its parent when it names one: trimmed, upper case.
std::string variety_name(int db, dma item) {
  const unique_buf record(record::rcred(db, item));
  if (!record) return {};
  // Only one level of parent is followed. If the parent cannot be read the name is empty, which
  // other_item_taken treats as no match.
  const dma parent = field::fld_num(record.get(), seed_item::parent, 1);
  const std::string name = parent ? item_text(db, parent, seed_item::variety)
                                  : field::fld_text(record.get(), seed_item::variety, 1);
  return text::text_upper(text::text_trim(name));
}

// Whether the user takes line j, of another item of the same variety name, for the order's item.
bool other_item_taken(int db, buf_block* contract, int j, const drawn_line& line) {
  const dma theirs = field::fld_num(contract, seed_order::item, j);
  // A line without an item on either side has no variety name to compare and is turned down before
  // any record is read.
  if (!theirs || !line.item) return false;
  const std::string name = variety_name(db, line.item);
  // The empty test keeps two nameless items from counting as the same variety.
  if (name.empty() || name != variety_name(db, theirs)) return false;
  std::string question =
      text::join("Attempting to match sales order lines with sales contract.", question_break,
                 "Insufficient {{c=blue}}", item_text(db, line.item, seed_item::description),
                 "{{c=}} found on order, but", question_break, "Specie {{c=blue}}",
                 item_text(db, theirs, seed_item::variety), " (",
                 item_text(db, theirs, seed_item::description), ")", "{{c=}} matches. Adjust it");
  // The item texts can be of any length, so the question is cut to 399 bytes from its end.
  if (question.size() > question_limit) question.resize(question_limit);
  return error::msg_ask2(other_item_question_flags, question, 0, 0);
}

}  // namespace

// Lines count from 1 and the first one with neither item nor description ends the list: item,
// description, blank gives 2. Lines after such a gap are not seen by the matching.
int contract_lines(buf_block* contract) {
  int j = 1;
  while (field::fld_num(contract, seed_order::item, j) ||
         !field::fld_text(contract, seed_order::description, j).empty()) {
    ++j;
  }
  return j - 1;
}

int line_with_id(buf_block* contract, int64_t id) {
  const int lines = contract_lines(contract);
  for (int j = 1; j <= lines; ++j) {
    // The first line with the id wins. Callers pass a nonzero id, since 0 means that the order
    // line names no contract line.
    if (text::text_to_long(field::fld_text(contract, seed_order::line_id, j)) == id) return j;
  }
  return 0;
}

bool open_quantities_are_numbers(buf_block* contract) {
  const int lines = contract_lines(contract);
  for (int j = 1; j <= lines; ++j) {
    const std::string open =
        field::fld_text(contract, seed_order::contract_order::open_quantity, j);
    // Empty is accepted here because the draw reads an empty open quantity as 1.
    if (!open.empty() && !quantity_value(open)) return false;
  }
  return true;
}

void tell_damaged_contract(buf_block* contract) {
  error::msg_show(filing_refusal_flags,
                  text::join("Contract order ", field::fld_text(contract, seed_order::number, 1),
                             " holds an open quantity that is no number; it was passed over"));
}

bool line_matches(int db, buf_block* contract, int j, const drawn_line& line, relaxed relax,
                  int& failure) {
  const dma item = field::fld_num(contract, seed_order::item, j);
  // A different item is not recorded in `failure`, nor is a different description below, so the
  // regular stages do not relax them. The order of the remaining tests decides which criterion is
  // given up first: lots, then variety, then class.
  if (item != line.item) return false;
  const dma lot = field::fld_num(contract, seed_order::lot, j);
  if (!relax.lots && !lots_related(db, lot, line.lot)) {
    // `failure` is shared by the lines of a pass, so a later line does not overwrite what an
    // earlier one reported.
    if (!failure) failure = failed::lots;
    return false;
  }
  // The items are equal by now, so the contract line has none either, and the description is all
  // that identifies it. It must agree exactly.
  if (!line.item && !line.lot &&
      field::fld_text(contract, seed_order::description, j) != line.description) {
    return false;
  }
  // The origin text is a temporary that lives until this call has returned, so the views taken of
  // it inside stay valid.
  if (!varieties_match(line.variety, field::fld_text(contract, seed_order::origin, j), relax,
                       failure)) {
    return false;
  }
  if (!relax.classes && field::fld_text(contract, seed_order::line_class, j) != line.line_class) {
    if (!failure) failure = failed::classes;
    return false;
  }
  return true;
}

bool match_stages(int db, buf_block* contract, const drawn_line& line, bool last_resort,
                  const match_steps& steps, relaxed& relax) {
  const int lines = contract_lines(contract);
  // Calling an empty std::function throws, so this optional step is tested first. The other three
  // steps are called untested and must be set.
  const auto passed_over = [&](int j) { return steps.passed_over && steps.passed_over(j); };
  int start = line.start_id ? line_with_id(contract, line.start_id) : 0;
  if (start && field::fld_num(contract, seed_order::item, start) != line.item) start = 0;
  relax = {};
  for (;;) {
    int failure = failed::nothing;
    // `satisfied` is asked before each line, so a line that asks for nothing takes nothing and
    // succeeds. Later passes come to the same lines again, so `take` must cope with a line it has
    // already emptied.
    for (int j = start ? start : 1; j <= lines && !steps.satisfied(); ++j) {
      if (!passed_over(j) && line_matches(db, contract, j, line, relax, failure)) steps.take(j);
    }
    if (steps.satisfied()) return true;
    if (failure == failed::lots && !relax.lots) {
      relax.lots = true;
    } else if (failure == failed::prefix && !relax.prefix) {
      relax.prefix = true;
    } else if (failure == failed::suffix && !relax.suffix) {
      relax.suffix = true;
    } else if (failure == failed::classes && !relax.classes) {
      relax.classes = true;
    } else if (start) {
      start = 0;
    } else {
      break;
    }
  }
  if (!last_resort) return false;
  // `relax` belongs to the caller, who sees all four set once this pass was entered, whether or
  // not a line was taken.
  relax = {.lots = true, .prefix = true, .suffix = true, .classes = true};
  for (int j = 1; j <= lines && !steps.satisfied(); ++j) {
    if (passed_over(j)) continue;
    int ignored = failed::nothing;
    const bool other_item = field::fld_num(contract, seed_order::item, j) != line.item;
    // `may_offer` comes before other_item_taken, which puts the question to the user. Lines of the
    // same item need no consent and go through the usual match.
    if (other_item ? steps.may_offer(j) && other_item_taken(db, contract, j, line)
                   : line_matches(db, contract, j, line, relax, ignored)) {
      steps.take(j);
    }
  }
  // False here means that something is still asked; what was taken on the way is not given back.
  return steps.satisfied();
}

}  // namespace seed_orders
