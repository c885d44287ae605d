// The billing page's lines, one per line of a record that charges the job: its inventory
// allocations, purchase-invoice lines and time-ticket lines as the job's activity holds them,
// then the lines of its sub-jobs.
#include "jobs/job/billing_fill.h"

#include <algorithm>
#include <string>

#include "common/job_records.h"
#include "common/purchasing_records.h"
#include "common/timeticket_records.h"
#include "get/account_value.h"
#include "jobs/job/activity.h"
#include "jobs/job/billing.h"
#include "jobs/job/job.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace jobs {
namespace {

namespace tt = timeticket_record;
namespace pi = purchasing_records::purchase_invoice;

constexpr uint32_t open_orders_flags = 0x44;

// The source fields of each kind: description, quantity and the two accounts, per line.
struct kind_fields {
  // The text that goes into "BDT"; quantity_of and put also compare it to choose where a line's
  // quantity and cost come from.
  std::string_view kind;
  int description;
  int quantity;
  // Both account fields hold the account's address as a number, not its text.
  int cost_account;
  int income_account;
};
constexpr kind_fields allocation_fields{kind_inventory, 2, 3, 8, 7};
constexpr kind_fields purchase_fields{kind_purchase, pi::description, pi::qty_received, 12, 11};
constexpr kind_fields labor_fields{kind_labor, tt::description, tt::hours, tt::cost_accounts,
                                   tt::sales_accounts};

// A decimal text without the zeros after its point (and without a bare point).
std::string without_trailing_zeros(std::string text) {
  // A whole number has to leave here, or the loop would eat its own zeros and turn "100" into "1".
  if (text.find('.') == std::string::npos) return text;
  while (!text.empty() && text.back() == '0') text.pop_back();
  // "2.5000" is already "2.5" by now, while "3.00" has become "3." and loses its point here.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string quantity_of(const kind_fields& fields, const activity_source& source,
                        const activity_line& line) {
  const std::string stored = field::fld_text(source.record, fields.quantity, line.line);
  if (fields.kind == kind_labor) {
    // Hours are hundredths whatever the scale of the ticket's rates.
    return without_trailing_zeros(text::text_unscale(line.hours, 2));
  }
  // A stored "-25000" is negated to 25000, unscaled by four places to "2.5000" and shown as "2.5".
  if (fields.kind == kind_inventory) {
    // The allocation keeps its quantity in ten-thousandths, negative as the stock leaves.
    return without_trailing_zeros(text::text_unscale(-text::text_scale(stored, 0), 4));
  }
  // A purchase line shows the record's own text, zeros included.
  return stored;
}

// Writes the lines of one job. `count` is the last page line filled and is a copy, so fill_from
// must carry it into and out of each nested call. With `ticks` null no line is shown ticked.
struct page_writer {
  const work_block& block;
  int count;
  page_ticks* ticks;

  // A remembered line that is now billed is shown billed and noted in `ticks->billed`;
  // load_bill_page takes the noted lines out of the selection once the page is filled.
  std::string_view box_of(const activity_source& source, const activity_line& line) const {
    const bool billed = line.billed_invoice != 0;
    const std::pair<int64_t, int> entry{static_cast<int64_t>(source.address), line.line};
    if (!ticks || !ticks->selected.contains(entry)) return billed ? box_billed : box_empty;
    if (!billed) return box_ticked;
    ticks->billed.push_back(entry);
    return box_billed;
  }

  void put(const kind_fields& fields, const activity_source& source, const activity_line& line,
           dma job, bool include_billed) {
    const bool billed = line.billed_invoice != 0;
    // Leaves before the count is raised, so the page gets no gap: page_lines stops at the first
    // line whose "BDT" is empty.
    if (billed && !include_billed) return;
    const int n = ++count;
    put_text(block, bdt, fields.kind, n);
    // The line within the source record, not the page line `n`; the billing later puts its mark at
    // this line of the source.
    put_text(block, bln, std::to_string(line.line), n);
    put_text(block, bdc, source.text, n);
    put_number(block, bdc, static_cast<int64_t>(source.address), n);
    put_text(block, bds, field::fld_text(source.record, fields.description, line.line), n);
    // For a sub-job's line this is the sub-job, and the billing posts the line's entries to it.
    put_number(block, bds, static_cast<int64_t>(job), n);
    put_text(block, bhr, quantity_of(fields, source, line), n);
    const int64_t cost = fields.kind == kind_labor
                             ? text::text_to_long(field::fld_text(source.record, tt::job_cost, line.line))
                             : line.cost;
    put_text(block, bcs, std::to_string(cost), n);
    put_text(block, bba, std::to_string(line.amount), n);
    put_text(block, bbl, box_of(source, line), n);
    // An account of 0 is written as it is: the billing then uses the block's default cost or sales
    // account.
    const dma cost_account =
        static_cast<dma>(field::fld_num(source.record, fields.cost_account, line.line));
    const dma income_account =
        static_cast<dma>(field::fld_num(source.record, fields.income_account, line.line));
    put_text(block, cgl, account_text(cost_account), n);
    put_number(block, cgl, static_cast<int64_t>(cost_account), n);
    put_text(block, sgl, account_text(income_account), n);
    put_number(block, sgl, static_cast<int64_t>(income_account), n);
  }

  void put_all(const kind_fields& fields, const std::vector<activity_source>& sources, dma job,
               bool include_billed) {
    for (const activity_source& source : sources) {
      for (const activity_line& line : source.lines) put(fields, source, line, job, include_billed);
    }
  }
};

// Gathers one job and then, depth first, its sub-jobs. `seen` is shared by the whole descent; a
// job without a record adds nothing and leaves the count as it was.
int fill_from(PWS& task, work_block& block, activity_reads& reads, std::vector<dma>& seen,
              int line_count, bool include_billed, bool include_sub_jobs, dma job,
              buf_block* job_record, page_ticks* ticks) {
  if (!job_record) return line_count;
  seen.push_back(job);
  const job_activity activity = read_job_activity(reads, job, job_record);
  page_writer writer{block, line_count, ticks};
  if (switch_is_on(text_at(block, inr))) {
    writer.put_all(allocation_fields, activity.allocations, job, include_billed);
  }
  if (switch_is_on(text_at(block, pur))) {
    writer.put_all(purchase_fields, activity.purchases, job, include_billed);
  }
  if (switch_is_on(text_at(block, lar))) {
    writer.put_all(labor_fields, activity.labor, job, include_billed);
  }
  if (include_sub_jobs) {
    const int subs = field::fld_count_num(job_record, job_record::subjob_links);
    for (int s = 1; s <= subs; ++s) {
      const dma sub = static_cast<dma>(field::fld_num(job_record, job_record::subjob_links, s));
      // A sub-job linked twice is listed once, and a chain of links that leads back to an earlier
      // job ends here.
      if (sub == 0 || std::find(seen.begin(), seen.end(), sub) != seen.end()) continue;
      buf_block* const sub_record = reads.record(sub, job_record::file_name);
      writer.count = fill_from(task, block, reads, seen, writer.count, include_billed, true, sub,
                               sub_record, ticks);
    }
  }
  // The kind switches have no say here, and the messages of sub-jobs come before the job's own.
  for (const order_source& order : activity.orders) {
    if (order.closed) continue;
    error::msg_show(open_orders_flags, text::join("Job ", field::fld_text(job_record, job_record::number, 1),
                                                  " has open POs"));
    // One open order is enough, so a job is named once however many it has.
    break;
  }
  return writer.count;
}

}  // namespace

int fill_bill_page(PWS& task, work_block& block, int line_count, bool include_billed,
                   bool include_sub_jobs, dma job_address, buf_block* job_record,
                   page_ticks* ticks) {
  activity_reads reads(task.dataset);
  std::vector<dma> seen;
  // A caller may give only the address; with neither record nor address, `line_count` comes back
  // unchanged.
  if (!job_record && job_address != 0) job_record = reads.record(job_address, job_record::file_name);
  return fill_from(task, block, reads, seen, line_count, include_billed, include_sub_jobs,
                   job_address, job_record, ticks);
}

}  // namespace jobs
