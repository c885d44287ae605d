/*
 * Gathers what charges a job by following the link lists in the job's record to tickets, purchase
 * invoices, journal entries, orders and sales invoices. Each source is reduced to its lines of the
 * job, and a source left with none is dropped. Labour lines carry their own job link, while
 * purchase and allocation lines find theirs through an entry of the record's transaction. All
 * reads share the `activity_reads` cache, which owns the buffers, so the pointers in a
 * `job_activity` last only as long as it does. Totals are summed from the gathered lines, for one
 * job or for its tree of sub-jobs.
 */
#include "jobs/job/activity.h"

#include <algorithm>
#include <optional>

#include "common/general_journal_record.h"
#include "common/job_records.h"
#include "common/purchasing_records.h"
#include "common/sales_invoice_record.h"
#include "common/timeticket_records.h"
#include "jobs/job/job_tree.h"
#include "platform/basecore/int64.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "record/dictionary.h"
#include "record/records.h"
#include "sales/money.h"

namespace jobs {
namespace {

namespace jr = job_record;
namespace tt = timeticket_record;
namespace pi = purchasing_records::purchase_invoice;
namespace po = purchasing_records::purchase_order;
namespace tf = journal::transaction_field;

constexpr std::string_view name_file = "NAME";
constexpr int name_text = purchasing_records::name::name_text;
constexpr size_t vendor_name_limit = 99;
constexpr size_t source_text_limit = 199;
constexpr uint32_t left_out_flags = 0x44;
constexpr std::string_view allocation_text = "-Inventory allocation";

// Numbers of the allocation's own fields.
constexpr int gj_description = 2;
constexpr int gj_entry_numbers = 6;
constexpr int gj_amounts = 17;
constexpr int gj_transaction = 1;
constexpr int gj_billed = 6;

// An invoice's total: the sum of quantity x unit price over its lines, divided once.
constexpr int64_t invoice_total_divisor = 1'000'000;

// The rate's scale by the ticket's flags: a cost from hours x rate is in hundredths.
int64_t rate_divisor(buf_block* ticket) {
  const auto flags = static_cast<uint16_t>(field::fld_num(ticket, tt::flags, tt::header_width));
  if (flags & tt::flag::four_decimals) return 100 * 100;
  if (flags & tt::flag::three_decimals) return 100 * 10;
  return 100;
}

// Empty when the link is 0 or the name does not read. The limit counts bytes.
std::string name_of(activity_reads& reads, dma link, size_t limit) {
  buf_block* name = link ? reads.record(link, name_file) : nullptr;
  if (!name) return {};
  std::string text = field::fld_text(name, name_text, 1);
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The links of a list field, each once, 0 left out, in list order.
std::vector<dma> links_once(buf_block* record, int field_number) {
  std::vector<dma> links;
  std::unordered_set<dma> seen;
  const int count = field::fld_count_num(record, field_number);
  for (int n = 1; n <= count; ++n) {
    const dma link = field::fld_num(record, field_number, n);
    if (link != 0 && seen.insert(link).second) links.push_back(link);
  }
  return links;
}

// A whole-number text of a source line; none when it reads no number.
std::optional<int64_t> whole_at(buf_block* record, int field_number, int line) {
  return sales::whole_of(field::fld_text(record, field_number, line));
}

void read_labor(activity_reads& reads, dma job, dma ticket, std::vector<activity_source>& out) {
  buf_block* record = reads.record(ticket, tt::file_name);
  if (!record) return;
  activity_source source{activity_kind::labor, ticket, record};
  std::vector<int> left_out;
  const int lines = field::fld_count_num(record, tt::job_links);
  for (int n = 1; n <= lines; ++n) {
    // Tested before the values are read, so a bad number on another job's line is neither read nor
    // reported here.
    if (static_cast<dma>(field::fld_num(record, tt::job_links, n)) != job) continue;
    const auto hours = whole_at(record, tt::hours, n);
    const auto rate = whole_at(record, tt::rate, n);
    const auto job_cost = whole_at(record, tt::job_cost, n);
    const auto amount = whole_at(record, tt::job_amount, n);
    // All four must read, even the rate of a line that has its own cost and would not use it.
    if (!hours || !rate || !job_cost || !amount) {
      left_out.push_back(n);
      continue;
    }
    activity_line line{n, 0, *hours, *job_cost, *amount,
                       static_cast<dma>(field::fld_num(record, tt::billed_invoice_links, n))};
    // A stored cost is taken as it stands; only a cost of 0 is worked out from hours x rate. A
    // product beyond 64 bits counts as a value that cannot be read.
    if (line.cost == 0) {
      int64_t product = 0;
      if (__builtin_mul_overflow(*hours, *rate, &product)) {
        left_out.push_back(n);
        continue;
      }
      line.cost = basecore::int64_div(product, rate_divisor(record));
    }
    source.lines.push_back(line);
  }
  // The date and the name come from the first occurrence in the ticket, whichever of its lines
  // belong to the job.
  source.text = slashed_date(field::fld_text(record, tt::line_date, 1)) + "-" +
                name_of(reads, field::fld_num(record, tt::name_link, 1), vendor_name_limit);
  source.description = field::fld_text(record, tt::description, 0);
  // Comes before the push, which moves `source` and its text away, and outside its condition, so a
  // ticket whose lines were all left out is still reported.
  if (!left_out.empty()) reads.tell_left_out(ticket, "Time ticket " + source.text, left_out);
  if (!source.lines.empty()) out.push_back(std::move(source));
}

// The fields of the two kinds of record whose lines charge the job through their transaction's
// entries.
struct entry_lines {
  activity_kind kind;
  std::string_view file;
  int number;
  int transaction_link;
  // Occurrence n holds the number of the transaction entry that line n stands for; `amounts` and
  // `billed_links` are read at the same n.
  int entry_numbers;
  int amounts;
  int billed_links;
  int cost_sign;  // an allocation's entry amount is subtracted
};

// Filled by position, here and below, so the values must keep the order of the members of
// `entry_lines`.
constexpr entry_lines purchase_fields{activity_kind::purchase, pi::file_name, pi::number,
                                      pi::transaction_link,
                                      pi::line_entries, pi::job_amount, pi::billed_invoice_links, 1};
constexpr entry_lines allocation_fields{activity_kind::allocation, gj_record::file_name,
                                        gj_record::number, gj_transaction, gj_entry_numbers, gj_amounts, gj_billed, -1};

// The longest of the three lists, since they can differ in length: 4 accounts, 2 job links and 4
// amounts give 4 entries. Amounts are read as text, the other two as numbers, hence the two ways
// of counting.
int entry_count(buf_block* transaction) {
  return std::max({field::fld_count_num(transaction, tf::accounts),
                   field::fld_count_num(transaction, tf::job_links),
                   field::fld_count(transaction, tf::amounts)});
}

// Walks the record's lines and uses each line's entry number to reach the job link and the cost in
// the transaction; the billing amount and the billed link come from the record itself. `kind`
// supplies the field numbers, so both kinds of record share the loop.
void read_entry_lines(activity_reads& reads, dma job, dma address, const entry_lines& kind,
                      std::vector<activity_source>& out) {
  buf_block* record = reads.record(address, kind.file);
  if (!record) return;
  if (kind.kind == activity_kind::purchase &&
      (field::fld_num(record, pi::status.field, pi::status.width) & pi::status_bit::voided)) {
    return;  // a voided purchase charges nothing
  }
  // The job links and costs are in the transaction, so a record without a readable one gives no
  // source. The empty file name reads it by address alone, with no file asked for.
  const dma transaction_link = field::fld_num(record, kind.transaction_link, 1);
  buf_block* transaction = transaction_link ? reads.record(transaction_link, {}) : nullptr;
  if (!transaction) return;
  activity_source source{kind.kind, address, record, transaction};
  if (kind.kind == activity_kind::purchase) {
    const dma vendor = field::fld_num(transaction, tf::name_link, 1);
    source.text = cut(field::fld_text(record, pi::number, 1) + "-" +
                          name_of(reads, vendor, vendor_name_limit),
                      source_text_limit);
    source.description = field::fld_text(record, pi::description, 0);
  } else {
    source.text = field::fld_text(record, gj_record::number, 1) + std::string(allocation_text);
    source.description = field::fld_text(record, gj_description, 0);
  }
  const int entries = entry_count(transaction);
  std::vector<int> left_out;
  // The first empty entry number ends the lines; there is no separate count.
  for (int n = 1;; ++n) {
    const std::string entry_text = field::fld_text(record, kind.entry_numbers, n);
    if (entry_text.empty()) break;
    const auto entry = sales::whole_of(entry_text);
    // Entry numbers run from 1 to `entries`. This must precede the job test, which needs a valid
    // entry to look at, so a line with a bad number is reported without knowing whose job it
    // charges.
    if (!entry || *entry < 1 || *entry > entries) {
      left_out.push_back(n);
      continue;
    }
    const int k = static_cast<int>(*entry);
    if (static_cast<dma>(field::fld_num(transaction, tf::job_links, k)) != job) continue;
    const auto entry_amount = whole_at(transaction, tf::amounts, k);
    const auto amount = whole_at(record, kind.amounts, n);
    if (!entry_amount || !amount) {
      left_out.push_back(n);
      continue;
    }
    // The sign turns an allocation's entry of -12500 into a cost of 12500, while a purchase's
    // 12500 stays as it is. Hours are 0 for both kinds.
    source.lines.push_back({n, k, 0, kind.cost_sign * *entry_amount, *amount,
                            static_cast<dma>(field::fld_num(record, kind.billed_links, n))});
  }
  if (!left_out.empty()) {
    const std::string_view lead = kind.kind == activity_kind::purchase ? "Purchase invoice "
                                                                       : "Journal entry ";
    reads.tell_left_out(address, std::string(lead) + field::fld_text(record, kind.number, 1),
                        left_out);
  }
  if (!source.lines.empty()) out.push_back(std::move(source));
}

bool order_has_line_of(buf_block* order, dma job) {
  const int lines = field::fld_count_num(order, po::job_links);
  for (int n = 1; n <= lines; ++n) {
    if (static_cast<dma>(field::fld_num(order, po::job_links, n)) == job) return true;
  }
  return false;
}

// The job's list alone is not enough: an order is kept only when one of its own lines names the
// job. Open and closed orders are gathered apart and then joined, so each group keeps the list
// order.
void read_orders(activity_reads& reads, dma job, buf_block* job_record, job_activity& activity) {
  std::vector<order_source> open, closed;
  for (const dma link : links_once(job_record, jr::po_links)) {
    buf_block* order = reads.record(link, po::file_name);
    if (!order || !order_has_line_of(order, job)) continue;
    order_source source{link, order};
    source.text = field::fld_text(order, po::number, 1) + "-" +
                  name_of(reads, field::fld_num(order, po::name_link, 1), vendor_name_limit);
    // Either of the two lowest status bits closes the order.
    source.closed = (field::fld_num(order, po::status.field, po::status.width) & 0x3) != 0;
    (source.closed ? closed : open).push_back(std::move(source));
  }
  activity.orders = std::move(open);
  for (order_source& source : closed) activity.orders.push_back(std::move(source));
}

// Unlike the other sections this one does not look for lines of the job: each linked invoice that
// reads is listed, and its total covers the whole invoice.
void read_invoices(activity_reads& reads, buf_block* job_record, job_activity& activity) {
  for (const dma link : links_once(job_record, jr::invoice_links)) {
    buf_block* invoice = reads.record(link, sales_invoice::file_name);
    if (!invoice) continue;
    invoice_source source{link, invoice, field::fld_text(invoice, sales_invoice::number, 1)};
    // The products are summed undivided in 128 bits, so a large quantity x price does not overflow
    // and rounding happens once rather than per line.
    __int128 sum = 0;
    std::vector<int> left_out;
    for (int n = 1;; ++n) {
      const std::string price_text = field::fld_text(invoice, sales_invoice::unit_price, n);
      // An empty unit price ends the lines, so a line is counted only when all those before it
      // have a price text.
      if (price_text.empty()) break;
      const auto price = sales::whole_of(price_text);
      const auto quantity =
          sales::quantity_of(field::fld_text(invoice, sales_invoice::qty_shipped, n));
      if (!price || !quantity) {
        left_out.push_back(n);
        continue;
      }
      sum += static_cast<__int128>(*quantity) * *price;
    }
    // Rounded halves away from zero, as `int64_div` rounds.
    const __int128 half = invoice_total_divisor / 2;
    // Division truncates toward zero, so half is added to the magnitude and the sign put back:
    // 1,500,000 gives 2, -1,500,000 gives -2 and 1,499,999 gives 1.
    const __int128 rounded = sum >= 0 ? (sum + half) / invoice_total_divisor
                                      : -((-sum + half) / invoice_total_divisor);
    source.total = static_cast<int64_t>(rounded);
    if (!left_out.empty()) reads.tell_left_out(link, "Invoice " + source.number, left_out);
    // Listed even when lines were left out; the total is then that of the remaining lines.
    activity.invoices.push_back(std::move(source));
  }
}

}  // namespace

// The address alone is the key, so the first call for it settles the answer, null included, and
// later calls get that answer whatever file they name. An unknown file name leaves the buffer
// null. The cache keeps ownership; callers must not free what they get.
buf_block* activity_reads::record(dma address, std::string_view file_name) {
  if (address == 0) return nullptr;
  const auto found = records_.find(address);
  if (found != records_.end()) return found->second.get();
  buf_block* read = nullptr;
  if (file_name.empty()) {
    read = record::rcred(db_, address);
  } else if (const int file = record::dadfil(db_, file_name); file != 0) {
    read = record::rcredf(db_, address, file);
  }
  return records_.emplace(address, unique_buf(read)).first->second.get();
}

void activity_reads::tell_left_out(dma address, std::string_view record_name,
                                   const std::vector<int>& lines) {
  // The empty test comes first so that a call with nothing to tell does not use up the record's
  // one message. Once told, a record stays silent, also when another job of the same display
  // leaves out other lines of it.
  if (lines.empty() || !told_.insert(address).second) return;
  std::string text(record_name);
  text += lines.size() == 1 ? ": line " : ": lines ";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(lines[i]);
  }
  text += lines.size() == 1 ? " reads no number and is left out"
                            : " read no number and are left out";
  error::msg_show(left_out_flags, text);
}

std::string_view billed_text(billed_state state) {
  switch (state) {
    case billed_state::all: return "Yes";
    case billed_state::part: return "Part";
    case billed_state::none: break;
  }
  return "No";
}

// 0 for purchases and allocations, whose lines are stored with no hours.
int64_t activity_source::hours() const {
  int64_t sum = 0;
  for (const activity_line& line : lines) sum += line.hours;
  return sum;
}

int64_t activity_source::cost() const {
  int64_t sum = 0;
  for (const activity_line& line : lines) sum += line.cost;
  return sum;
}

int64_t activity_source::amount() const {
  int64_t sum = 0;
  for (const activity_line& line : lines) sum += line.amount;
  return sum;
}

// A line counts in full or not at all, by whether it has an invoice link.
int64_t activity_source::billed_amount() const {
  int64_t sum = 0;
  for (const activity_line& line : lines) {
    if (line.billed_invoice != 0) sum += line.amount;
  }
  return sum;
}

billed_state activity_source::billed() const {
  const auto billed = std::ranges::count_if(
      lines, [](const activity_line& line) { return line.billed_invoice != 0; });
  // Tested first, so a source without lines is `none` and not `all`, which 0 of 0 would otherwise
  // give. Two billed lines of three give `part`.
  if (billed == 0) return billed_state::none;
  return static_cast<size_t>(billed) == lines.size() ? billed_state::all : billed_state::part;
}

// The links are read from `job_record`, while `job` is what the lines are matched against, so the
// two must belong together. A null record gives an activity with no sources.
job_activity read_job_activity(activity_reads& reads, dma job, buf_block* job_record) {
  job_activity activity;
  activity.job = job;
  if (!job_record) return activity;
  for (const dma ticket : links_once(job_record, jr::labor_links)) {
    read_labor(reads, job, ticket, activity.labor);
  }
  for (const dma invoice : links_once(job_record, jr::purchase_links)) {
    read_entry_lines(reads, job, invoice, purchase_fields, activity.purchases);
  }
  for (const dma entry : links_once(job_record, jr::allocation_links)) {
    read_entry_lines(reads, job, entry, allocation_fields, activity.allocations);
  }
  read_orders(reads, job, job_record, activity);
  read_invoices(reads, job_record, activity);
  return activity;
}

void add_activity(const job_activity& activity, activity_totals& totals) {
  // Orders and sales invoices stay out of the totals. The sums are added to what `totals` already
  // holds, so the caller starts it at zero.
  for (const auto* section : {&activity.labor, &activity.purchases, &activity.allocations}) {
    for (const activity_source& source : *section) {
      totals.cost += source.cost();
      totals.amount += source.amount();
      totals.billed += source.billed_amount();
    }
  }
}

void total_job_activity(activity_reads& reads, activity_totals& totals, dma job,
                        buf_block* job_record, const job_activity* own) {
  // The jobs share `reads`, so a ticket that charges both a job and its sub-job is read once, yet
  // gives each of them only its own lines.
  walk_job_tree(reads.db(), job, job_record, tree_direction::subjobs,
                [&](dma at, buf_block* record) {
                  // `own` stands in for the top job only and spares gathering it a second time;
                  // sub-jobs are gathered as the walk reaches them.
                  if (at == job && own) {
                    add_activity(*own, totals);
                  } else {
                    add_activity(read_job_activity(reads, at, record), totals);
                  }
                  return true;
                });
}

std::string slashed_date(std::string_view digits) {
  std::string text(digits);
  // The later slash goes in first so that it does not shift the earlier position: "030226" becomes
  // "0302/26", then "03/02/26". Shorter texts get only the slashes they have digits for: "0302"
  // gives "03/02" and "03" stays.
  if (text.size() > 4) text.insert(4, "/");
  if (text.size() > 2) text.insert(2, "/");
  return text;
}

}  // namespace jobs
