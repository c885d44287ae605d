// The line's amount from its unit price and quantity (or the unit price from a typed amount), and
// the invoice's totals and credit test from its lines.
#include <bit>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/sales_invoice_record.h"
#include "invoicing/build_options.h"
#include "invoicing/currency.h"
#include "invoicing/invoice.h"
#include "invoicing/line_flags.h"
#include "invoicing/lines.h"
#include "platform/acctutil/acctutil.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "sales/document_totals.h"
#include "sales/money.h"
#include "screen/prompt/prompt_api.h"

namespace invoicing {
namespace {

// Keeps a line's unit price and amount in step and derives the invoice's totals from its lines. In
// recalc_line the amount prompt decides the direction: empty or zero, the amount follows from
// price and shipped quantity; filled, the price follows from the amount. check_credit_limit
// gathers the lines, has sales::document_totals add them up, writes the results to the prompts and
// then tests the customer's credit against the new amount due. Both work on the task's work block
// and do nothing without one; the exported functions at the end pass their calls on to them.
constexpr int transaction_amounts = 1;  // text field of a transaction entry's amount
// A prompt text that starts with this byte is treated like an empty one.
constexpr char passed_over = '\xFF';
constexpr char row_separator = '\xFF';  // between the lines of a prompt's whole text

bool empty_or_passed(std::string_view text) { return text.empty() || text[0] == passed_over; }

// A zero is written as an empty prompt, which recalc_line in turn reads as no typed amount.
std::string amount_text(int64_t value) {
  return value == 0 ? std::string() : std::to_string(value);
}

// The kit line's unit price from the components that follow it while their code is "4".
std::optional<int64_t> kit_price_below(const work_block& block, int kit_line_number) {
  std::vector<sales::kit_component> parts;
  for (int line = kit_line_number + 1; line <= max_lines; ++line) {
    if (kit_code(slot_text(block, kt, line)) != unpriced_component) break;
    const std::optional<int64_t> price = sales::whole_of(slot_text(block, kp, line));
    const std::optional<int64_t> quantity = sales::quantity_of(slot_text(block, qo, line));
    if (!price || !quantity) return std::nullopt;
    parts.push_back({*price, *quantity});
  }
  const std::optional<int64_t> kit_quantity =
      sales::quantity_of(slot_text(block, qo, kit_line_number));
  if (!kit_quantity) return std::nullopt;
  return sales::kit_unit_price(parts, *kit_quantity, block.up_decimals);
}

// Fills in the invoice's default mark only where the line has none; a mark already set stays.
void mark_taxable(const work_block& block, int line) {
  if (empty_or_passed(slot_text(block, tx, line))) {
    put_slot(block, tx, std::string_view(&block.taxable_flag, 1), line);
  }
}

// The receivable of the stored invoice on screen, which its own change must not count twice.
int64_t own_receivable(const work_block& block) {
  const sales::document_state& document = block.document;
  if (!document.loaded_record || !document.tx_record) return 0;
  const std::string entry =
      field::fld_text(document.loaded_record, sales_invoice::receivable_line, 1);
  // The invoice stores which entry of its transaction is the receivable, counted from 1; zero or
  // unreadable text means there is none.
  const int occurrence = static_cast<int>(sales::whole_of(entry).value_or(0));
  if (occurrence <= 0) return 0;
  return sales::whole_of(field::fld_text(document.tx_record, transaction_amounts, occurrence))
      .value_or(0);
}

// The texts of a line prompt at every line, read once: a walk over the lines then costs no more
// than the column.
class line_column {
 public:
  line_column(const work_block& block, slot s) : whole_(slot_text(block, s, 0)) {
    if (!whole_.empty()) rows_ = text::split(whole_, row_separator);
  }
  std::string_view at(int line) const {
    const size_t index = static_cast<size_t>(line - 1);
    return index < rows_.size() ? rows_[index] : std::string_view();
  }

 private:
  // rows_ holds views into whole_, so whole_ must neither change nor go away before them; a copied
  // object would still view the text of the first.
  std::string whole_;
  std::vector<std::string_view> rows_;
};

}  // namespace

// Gives the position of the highest code set, leaving the typed-cost flag out: flags 0x4 and 0x6
// both give 2. No code at all gives 0, the same as flag 0x1 alone.
int kit_code(std::string_view line_code) {
  const uint32_t codes = acctutil::flags_from_text(line_code) & ~typed_cost_code;
  return codes == 0 ? 0 : std::bit_width(codes) - 1;
}

void recalc_line(PWS& task, int) {
  work_block* const found = block_of(task);
  if (!found) return;
  const work_block& block = *found;
  const int line = task.cur_line ? task.cur_line : 1;

  const std::optional<int64_t> shipped = line_quantity(task, block, qs, line);
  if (!shipped) return;

  // The kit is priced from its components only while the item prompt is current, so a price typed
  // later on the kit line is not overwritten. This has to come before the unit price is read
  // below.
  if (has_prompt(block, in) && task.cur_prompt == prompt_of(block, in) &&
      kit_code(slot_text(block, kt, line)) == kit_line &&
      kit_code(slot_text(block, kt, line + 1)) == unpriced_component) {
    const std::optional<int64_t> kit_price = kit_price_below(block, line);
    if (!kit_price) {
      error::msg_show(msg_flags::internal, out_of_range_message);
      return;
    }
    put_slot(block, up, std::to_string(*kit_price), line);
    write_twin(task, block, up, line, *kit_price, to_home);
  }

  const std::optional<int64_t> typed = line_whole(task, block, am, line);
  const std::optional<int64_t> unit_price = line_whole(task, block, up, line);
  if (!typed || !unit_price) return;
  // With 12.50 as the price and 3 shipped, the amount becomes 37.50. A shipped quantity of zero
  // comes this way too, since no price can be found by dividing by it.
  if (*typed == 0 || *shipped == 0) {
    const std::optional<int64_t> amount =
        sales::line_amount(*unit_price, *shipped, block.up_decimals);
    if (!amount) {
      error::msg_show(msg_flags::internal, out_of_range_message);
      return;
    }
    put_slot(block, am, amount_text(*amount), line);
    if (*amount != 0) mark_taxable(block, line);
    write_twin(task, block, am, line, *amount, to_home);
    return;
  }
  // The other direction: a typed 37.50 over 3 shipped gives a price of 12.50. The amount prompt
  // keeps what was typed, even where the price had to be rounded.
  const std::optional<int64_t> price =
      sales::unit_price_of_amount(*typed, *shipped, block.up_decimals);
  if (!price) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return;
  }
  // An amount too small to give a price at the invoice's decimals is cleared, and the unit price
  // prompt keeps its value.
  if (*price == 0) {
    put_slot(block, am, "", line);
    write_twin(task, block, am, line, *typed, to_home);
    return;
  }
  put_slot(block, up, std::to_string(*price), line);
  mark_taxable(block, line);
  write_twin(task, block, up, line, *price, to_home);
}

// Mode 1 takes the tax as it stands on the prompt, mode 2 writes only the cost, and other modes
// write all totals. The call is recorded before the block is looked up, so it is noted even when
// there is nothing to total.
void check_credit_limit(int, int mode) {
  record_credit_check(mode);
  PWS* const task = find_pws();
  work_block* const found = task ? block_of(*task) : nullptr;
  if (!found) return;
  work_block& block = *found;

  // The lines run to the first that has neither amount nor description: a comment line or a
  // kit's priceless component ends nothing.
  const line_column amounts(block, am), descriptions(block, ds), costs(block, uc), marks(block, tx),
      shipped(block, qs);
  std::vector<sales::total_line> lines;
  for (int line = 1; line <= max_lines; ++line) {
    const std::string_view amount = amounts.at(line), costed = costs.at(line);
    if (amount.empty() && descriptions.at(line).empty()) break;
    sales::total_line each{};
    each.amount = sales::whole_of(amount).value_or(0);
    each.taxable = marks.at(line).starts_with('Y');
    // Tells a line without a cost from one whose cost is zero; both have a unit_cost of 0.
    each.costed = !empty_or_passed(costed);
    each.unit_cost = sales::whole_of(costed).value_or(0);
    // A shipped quantity that does not read counts as one piece.
    each.shipped = sales::quantity_of(shipped.at(line)).value_or(sales::quantity_one);
    lines.push_back(each);
  }
  // At the point of sale, nothing due counts as paid. The due prompt is read here before the new
  // totals overwrite it.
  const bool paid_at_sale =
      (block.document.terms_block.flags & paid_at_sale_terms) != 0 ||
      (block.pos_mode && sales::whole_of(slot_text(block, zw)).value_or(0) == 0);
  if (standard_build && block.tax_rate == 0) {
    // Taxable lines on an invoice without a rate take the default rate, shown in XR.
    int64_t taxable = 0;
    // The amounts are summed with their signs, so taxable lines of 500 and -500 cancel out and
    // leave the rate at zero.
    for (const sales::total_line& each : lines) taxable += each.taxable ? each.amount : 0;
    if (taxable != 0) {
      block.tax_rate = block.default_rate;
      put_slot(block, xr, std::to_string(block.tax_rate), 0);
    }
  }
  sales::totals_request request{};
  request.lines = lines;
  request.tax_rate = block.tax_rate;
  if (mode == 1) request.given_tax = sales::whole_of(slot_text(block, ta)).value_or(0);
  request.paid_at_sale = paid_at_sale;
  request.cash = sales::whole_of(slot_text(block, ca)).value_or(0);
  request.paid_amount = block.paid_amount;
  request.paid_entered = block.paid_entered != 0;
  const sales::document_total total = sales::document_totals(request);
  // None of the totals is written when one is out of range, and the credit test is skipped.
  if (total.out_of_range) {
    error::msg_show(msg_flags::internal, out_of_range_message);
    return;
  }

  if (mode != 2) {
    if (mode != 1) {
      put_slot(block, ta, std::to_string(total.tax));
      write_twin(*task, block, ta, 1, total.tax, from_home);
    }
    put_slot(block, gt, std::to_string(total.grand));
    write_twin(*task, block, gt, 1, total.grand, from_home);
    // Cash is rewritten only for a sale paid on the spot; otherwise the entered cash stays.
    if (paid_at_sale) {
      put_slot(block, ca, std::to_string(total.cash));
      write_twin(*task, block, ca, 1, total.cash, to_home);
    }
    // Without an amount due the prompt is emptied, which the credit test below reads as zero.
    put_slot(block, zw, total.due ? std::to_string(*total.due) : std::string());
    if (total.due) write_twin(*task, block, zw, 1, *total.due, to_home);
    put_slot(block, pd, amount_text(total.paid));
  }
  put_slot(block, ct, std::to_string(total.cost));
  write_twin(*task, block, ct, 1, total.cost, from_home);
  for (const slot shown : {ta, gt, ca, zw, pd, ct}) {
    show_slot(*task, block, shown, screen::prompt_flag::not_current);
  }

  // The test is for an invoice being changed. A limit of 0 means no limit, and over_limit keeps
  // the message from coming up again at each recalculation.
  if (!(block.document.change_mode || block.document.dirty_flag) || block.over_limit ||
      block.credit_limit == 0 || has_flag(*task, quiet_messages)) {
    return;
  }
  const int64_t due = sales::whole_of(slot_text(block, zw)).value_or(0);
  // With a limit of 100000, a balance of 90000 that includes 20000 from this invoice and a new due
  // of 25000, the test compares 25000 + 70000 = 95000 and passes; counted twice, it would be
  // 115000.
  const int64_t balance = block.customer_balance - own_receivable(block);
  if (block.credit_limit < due + balance) {
    error::msg_show(credit_flags, "Customer exceeds credit limit. Redo as CASH sale");
    block.over_limit = 1;
  }
}

}  // namespace invoicing

extern "C" {
// A null task stands for the current one; if none is found either, nothing happens.
OMBRIX_EXPORT void calc_line_zb(PWS* task, uint16_t db) {
  if (!task) task = find_pws();
  if (task) invoicing::recalc_line(*task, db);
}
OMBRIX_EXPORT void calc_screen_zb(uint16_t db, uint16_t mode) {
  invoicing::check_credit_limit(db, mode);
}
}
