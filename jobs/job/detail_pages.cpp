// The detail pages of the job screen: one row per source line charged to the job on the screen,
// for its time tickets (page 6), inventory allocations (page 7) and purchase invoices (page 8), and
// the job's comments enlarged on page 6. The pages only show: nothing typed on them reaches the
// source records.
//
// One button opens and closes each page: an Expand handler finds a page open (`expanded_view` set)
// and closes it instead.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "common/find_pws.h"
#include "common/general_journal_record.h"
#include "common/job_records.h"
#include "common/purchasing_records.h"
#include "common/task_flags.h"
#include "common/timeticket_records.h"
#include "get/account_value.h"
#include "jobs/job/activity.h"
#include "jobs/job/billing.h"
#include "jobs/job/job.h"
#include "platform/basecore/int64.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "sales/money.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_accessors.h"
#include "screen/prompt/prompt_api.h"

namespace jobs {
namespace {

namespace tt = timeticket_record;
namespace pi = purchasing_records::purchase_invoice;
namespace tf = journal::transaction_field;

constexpr int header_page = 1, activity_page = 2;
constexpr int labor_page = 6, allocation_page = 7, purchase_page = 8;
constexpr size_t row_text_limit = 99;
constexpr size_t account_text_limit = 100;  // 99 characters and the end
constexpr std::string_view inventory_file = "INVENTORY";
constexpr char occurrence_separator = '\xFF';

// The fields of an allocation's lines that the page shows.
namespace gj_line {
inline constexpr int item_link = 2;  // number field
inline constexpr int description = 2;
inline constexpr int quantity = 3;  // ten-thousandths, negative for what left the stock
inline constexpr int amount = 17;
inline constexpr int billed = 6;  // number fields
inline constexpr int sales_account = 7;
inline constexpr int cost_account = 8;
}  // namespace gj_line
constexpr int64_t quantity_shown_divisor = 100;

std::string cut(std::string text) {
  if (text.size() > row_text_limit) text.resize(row_text_limit);
  return text;
}

// A whole-number text of a source as the totals add it; a text that reads no number adds 0.
int64_t value_of(std::string_view text) { return sales::whole_of(text).value_or(0); }

void add_to(int64_t& total, int64_t value) {
  if (__builtin_add_overflow(total, value, &total)) total = value < 0 ? INT64_MIN : INT64_MAX;
}

// The rows of one page, numbered from 1 across all its sources. The columns are gathered and each
// written into the screen once, whole, by `write`: a page of thousands of rows costs one write per
// column.
class page_rows {
 public:
  explicit page_rows(const work_block& block) : block_(block) {}
  page_rows(const page_rows&) = delete;
  page_rows& operator=(const page_rows&) = delete;

  int next() { return ++row_; }

  void text(slot s, std::string_view value) {
    std::vector<std::string>& column = texts_[s];
    column.resize(static_cast<size_t>(row_));
    column.back() = value;
  }
  void link(slot s, int64_t value) { links_[s].emplace_back(row_, value); }
  void billed(slot s, dma invoice) { text(s, invoice ? box_ticked : box_empty); }
  void account(slot s, dma account) {
    if (account == 0) return;
    link(s, static_cast<int64_t>(account));
    const auto [known, added] = accounts_.try_emplace(account);
    if (added) known->second = account_text(account);
    text(s, known->second);
  }
  void line_number(slot s, int line) { text(s, std::to_string(line)); }

  void write() const {
    for (const auto& [s, column] : texts_) {
      std::string whole;
      for (size_t i = 0; i < column.size(); ++i) {
        if (i > 0) whole += occurrence_separator;
        whole += column[i];
      }
      put_text(block_, s, whole, 0);
    }
    for (const auto& [s, column] : links_) {
      for (const auto& [row, value] : column) put_number(block_, s, value, row);
    }
  }

 private:
  const work_block& block_;
  int row_ = 0;
  std::map<slot, std::vector<std::string>> texts_;
  std::map<slot, std::vector<std::pair<int, int64_t>>> links_;
  std::unordered_map<dma, std::string> accounts_;
};

// The columns every page has for a line of its source: the billed box, the two accounts and the
// line's number, with the source's fields behind them.
struct line_columns {
  slot billed;
  int billed_field;
  slot cost_account;
  int cost_field;
  slot sales_account;
  int sales_field;
  slot line;
};

void put_line_columns(page_rows& rows, buf_block* source, int n, const line_columns& columns) {
  rows.billed(columns.billed, field::fld_num(source, columns.billed_field, n));
  rows.account(columns.cost_account, field::fld_num(source, columns.cost_field, n));
  rows.account(columns.sales_account, field::fld_num(source, columns.sales_field, n));
  rows.line_number(columns.line, n);
}

constexpr line_columns labor_columns{txb, tt::billed_invoice_links, tcs, tt::cost_accounts,
                                     tsa, tt::sales_accounts, txl};
constexpr line_columns allocation_columns{gxb, gj_line::billed, gcs, gj_line::cost_account,
                                          gsa, gj_line::sales_account, gxl};
constexpr line_columns purchase_columns{pxb, pi::billed_invoice_links, pcs, pi::pcs_links,
                                        psa, pi::psa_links, pxl};

// Empties the columns of a page, so that rows of an earlier opening never remain.
void empty_columns(const work_block& block, std::initializer_list<slot> columns) {
  for (const slot s : columns) {
    put_text(block, s, "", 0);
    if (has_prompt(block, s)) field::fld_del_num(0, prompt_of(block, s), 0);
  }
}

job_activity activity_of(activity_reads& reads, const work_block& block) {
  return read_job_activity(reads, block.loaded_address, block.loaded_record);
}

void fill_labor(PWS& task, const work_block& block) {
  empty_columns(block, {zwx, txd, txh, txc, txa, txb, tcs, tsa, txl});
  activity_reads reads(task.dataset);
  const job_activity activity = activity_of(reads, block);
  page_rows rows(block);
  int64_t hours = 0, cost = 0, amount = 0;
  for (const activity_source& source : activity.labor) {
    for (const activity_line& line : source.lines) {
      const int n = line.line;
      rows.next();
      rows.link(zwx, static_cast<int64_t>(source.address));
      rows.text(zwx, cut(source.text));
      rows.text(txd, field::fld_text(source.record, tt::description, n));
      const std::string hours_text = field::fld_text(source.record, tt::hours, n);
      const std::string cost_text = field::fld_text(source.record, tt::job_cost, n);
      const std::string amount_text = field::fld_text(source.record, tt::job_amount, n);
      rows.text(txh, hours_text);
      rows.text(txc, cost_text);
      rows.text(txa, amount_text);
      put_line_columns(rows, source.record, n, labor_columns);
      add_to(hours, value_of(hours_text));
      add_to(cost, value_of(cost_text));
      add_to(amount, value_of(amount_text));
    }
  }
  rows.write();
  put_text(block, th, std::to_string(hours));
  put_text(block, tc, std::to_string(cost));
  put_text(block, ta, std::to_string(amount));
}

void fill_allocations(PWS& task, const work_block& block) {
  empty_columns(block, {gjx, gxd, gxq, gxc, gxa, gxb, gcs, gsa, gxl});
  activity_reads reads(task.dataset);
  const job_activity activity = activity_of(reads, block);
  page_rows rows(block);
  int64_t cost = 0, amount = 0;
  for (const activity_source& source : activity.allocations) {
    for (const activity_line& line : source.lines) {
      const int n = line.line;
      rows.next();
      const dma item = field::fld_num(source.record, gj_line::item_link, n);
      if (buf_block* const record = item ? reads.record(item, inventory_file) : nullptr) {
        rows.link(gjx, static_cast<int64_t>(item));
        rows.text(gjx, field::fld_text(record, 1, 1));
      }
      rows.text(gxd, field::fld_text(source.record, gj_line::description, n));
      if (const auto quantity = sales::whole_of(field::fld_text(source.record, gj_line::quantity, n))) {
        int64_t shown = -*quantity;
        rows.text(gxq, std::to_string(basecore::int64_div(shown, quantity_shown_divisor)));
      }
      const int64_t line_cost = -value_of(field::fld_text(source.transaction, tf::amounts, line.entry));
      const std::string amount_text = field::fld_text(source.record, gj_line::amount, n);
      rows.text(gxc, std::to_string(line_cost));
      rows.text(gxa, amount_text);
      put_line_columns(rows, source.record, n, allocation_columns);
      add_to(cost, line_cost);
      add_to(amount, value_of(amount_text));
    }
  }
  rows.write();
  put_text(block, gtc, std::to_string(cost));
  put_text(block, gta, std::to_string(amount));
}

void fill_purchases(PWS& task, const work_block& block) {
  empty_columns(block, {zkx, pxd, pxc, pxa, pxb, pcs, psa, pxl});
  activity_reads reads(task.dataset);
  const job_activity activity = activity_of(reads, block);
  page_rows rows(block);
  int64_t cost = 0, amount = 0;
  for (const activity_source& source : activity.purchases) {
    for (const activity_line& line : source.lines) {
      const int n = line.line;
      rows.next();
      rows.link(zkx, static_cast<int64_t>(source.address));
      rows.text(zkx, cut(source.text));
      rows.text(pxd, field::fld_text(source.record, pi::description, n));
      const std::string cost_text = field::fld_text(source.transaction, tf::amounts, line.entry);
      const std::string amount_text = field::fld_text(source.record, pi::job_amount, n);
      rows.text(pxc, cost_text);
      rows.text(pxa, amount_text);
      put_line_columns(rows, source.record, n, purchase_columns);
      add_to(cost, value_of(cost_text));
      add_to(amount, value_of(amount_text));
    }
  }
  rows.write();
  put_text(block, ptc, std::to_string(cost));
  put_text(block, pts, std::to_string(amount));
}

// Opens a detail page, or closes the one open.
void expand(slot view, int page, void (*fill)(PWS&, const work_block&)) {
  const auto [task, block] = context();
  if (!block) return;
  if (block->expanded_view != 0) return ShrinkLabor();
  block->expanded_view = prompt_of(*block, view);
  fill(*task, *block);
  screen::screen_page(page);
}

// The comments on page 6 go back into the prompt they were taken from.
void put_comments_back(const work_block& block) {
  field::fld_put(0, static_cast<int>(block.expanded_view), 0, text_at(block, ptx, 0));
}

}  // namespace

std::string account_text(dma account) {
  if (account == 0) return "";
  account_value value{account, {0, 0, 0, 0}, 0};
  char out[account_text_limit] = {};
  get::dspaccount(&value, out, sizeof out);
  return out;
}

void take_enlarged_comments(const work_block& block) {
  if (block.expanded_view != 0 && block.expanded_view == prompt_of(block, pt)) {
    put_comments_back(block);
  }
}

void ExpandLabor() { expand(zw, labor_page, fill_labor); }
void ExpandInventory() { expand(gj, allocation_page, fill_allocations); }
void ExpandZK() { expand(zk, purchase_page, fill_purchases); }

void ShrinkLabor() {
  const auto [task, block] = context();
  if (!block) return;
  // The enlarged comments closed by this button are kept: what was typed there goes back.
  take_enlarged_comments(*block);
  screen::screen_page(activity_page);
  block->expanded_view = 0;
  task->exit_code = 0;
}

void ExpandComments() {
  const auto [task, block] = context();
  if (!block) return;
  if (block->expanded_view != 0) return ShrinkComments();
  block->expanded_view = prompt_of(*block, pt);
  const uint16_t line = task->cur_line;
  const uint16_t top = screen::get_topline(prompt_of(*block, pt));
  put_text(*block, ptx, text_at(*block, pt, 0), 0);
  screen::prompt(screen::prompt_flag::hide, prompt_of(*block, header_time));
  screen::screen_page(labor_page);
  if (line != 0) task->cur_line = line;
  if (top != 0) screen::put_topline(prompt_of(*block, ptx), top);
}

void ShrinkComments() {
  const auto [task, block] = context();
  if (!block) return;
  if (block->expanded_view != 0) put_comments_back(*block);
  screen::prompt(screen::prompt_flag::show, prompt_of(*block, header_time));
  screen::screen_page(header_page);
  block->expanded_view = 0;
  task->cur_line = 1;
  screen::put_topline(prompt_of(*block, ptx), 0);
  task->exit_code = 0;
}

}  // namespace jobs
