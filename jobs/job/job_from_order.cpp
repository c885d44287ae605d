// A job made from a sales order at the sites that keep one profit centre per order: the order's
// number, owner, title and date, and the activity already posted to the order's centre (the time
// tickets, purchase invoices and purchase orders whose lines name it), each document listed on
// the job and its lines of the centre charged to the job. One group of writes: all or nothing.
#include <algorithm>
#include <functional>

#include "common/gbl.h"
#include "common/index_key.h"
#include "common/job_records.h"
#include "common/purchasing_records.h"
#include "common/sales_order_record.h"
#include "common/task_flags.h"
#include "common/timeticket_records.h"
#include "jobs/job/job.h"
#include "platform/basecore/object_table.h"
#include "platform/batchwork/batchwork.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/journal/transactions.h"
#include "platform/string/compare.h"
#include "platform/string/key_compare.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/library.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/link_list.h"

namespace jobs {
namespace {

namespace jr = job_record;
namespace tt = timeticket_record;
namespace po = purchasing_records::purchase_order;
namespace pi = purchasing_records::purchase_invoice;
namespace tf = journal::transaction_field;

// Counts the characters taken after the leading one of the typed text.
constexpr size_t order_number_limit = 99;
constexpr uint32_t in_use_flags = 0x800;
constexpr std::string_view not_found = "Can't find the job";

// An index of a file by its dictionary name; freed with the holder.
unique_buf open_index(int db, std::string_view file, int number) {
  // A file the dictionary doesn't know gives an empty holder, so callers test the result before
  // they use it.
  const int found = record::dadfil(db, file);
  return unique_buf(found != 0 ? indexes::index_open(db, found, number) : nullptr);
}

// The text is written in the form of the index's first key segment, and the rest of the key stays
// zero. The index must not be null, since its descriptor is read here.
index_key key_for(index_handle index, std::string_view text) {
  index_key key{};
  text::put_key_text(key.data(), descriptor_of(index).key_segments()[0], text);
  return key;
}

// Each record of a file, in the order of its first index.
void each_record(int db, std::string_view file, const std::function<void(dma)>& visit) {
  const unique_buf index = open_index(db, file, 1);
  if (!index) return;
  // The zeroed key is the starting point, and the same key is handed to each step, which carries
  // the position onward. Address 0 ends the walk.
  index_key key{};
  while (const dma at = record::ixstep(db, index.get(), key, 1)) visit(at);
}

// Gives 0 when none of the fields has an occurrence, so a caller can take the larger of this and
// another count.
int most_occurrences(buf_block* record, std::initializer_list<int> fields) {
  int most = 0;
  for (const int field : fields) most = std::max(most, field::fld_count_num(record, field));
  return most;
}

// The lines of a document whose levels hold the centre.
using level_test = std::function<bool(buf_block*, int line)>;
// Lines count from 1, as field occurrences do, and come back in ascending order.
std::vector<int> lines_with(buf_block* record, int lines, const level_test& holds) {
  std::vector<int> found;
  for (int line = 1; line <= lines; ++line) {
    if (holds(record, line)) found.push_back(line);
  }
  return found;
}

// What the three passes over the documents have in common: the centre looked for, and the address
// of the new job that is written into the matching lines.
struct charging {
  int db;
  dma centre;
  dma job;
};

// Charges the lines of the centre in the record at `address` to the job, under the record's own
// lock; a line of another job keeps its job. False, after the notice, when another station or
// screen holds the record: it is passed over.
bool charge(const charging& c, dma address, int job_field, const std::vector<int>& lines,
            std::string_view name) {
  // The lines are changed in the copy that comes back with the lock, not in the one the caller
  // read to find them.
  buf_block* locked = nullptr;
  if (record::TestLock(c.db, static_cast<int64_t>(address), record::test_lock::keep, nullptr,
                       &locked) ||
      !locked) {
    basecore::buf_free(locked);
    error::msg_show(in_use_flags, std::string(name) + " was not changed: it is in use");
    return false;
  }
  // From here the holder frees the record on each way out, unless the write below takes it over.
  unique_buf held(locked);
  bool changed = false;
  for (const int line : lines) {
    // A line of another job keeps its job.
    if (field::fld_num(locked, job_field, line) != 0) continue;
    field::fld_put_num(locked, job_field, line, static_cast<int64_t>(c.job));
    changed = true;
  }
  // Without a changed line nothing is written and the holder frees the record. The result is true
  // all the same: it says that the record could be locked, not that a line was charged.
  if (changed) record::rcwrtd(c.db, held.release());
  return true;
}

// Each place is a field and an occurrence, and one match is enough. The centre is never 0 here,
// because job_from_order leaves before the passes in that case, so a place that reads 0 can't
// match.
bool holds_centre(buf_block* record, dma centre, std::initializer_list<std::pair<int, int>> places) {
  return std::ranges::any_of(places, [&](const std::pair<int, int>& at) {
    return static_cast<dma>(field::fld_num(record, at.first, at.second)) == centre;
  });
}

}  // namespace

// Finds the order and its centre first, so that these refusals come before any write has begun.
// The job is then written twice in one group: once to get the address that the charged lines need,
// and again with the links the three passes gathered.
bool job_from_order(PWS& task, work_block&, int db, std::string_view typed) {
  // Skips the leading '.', so ".1234" gives "1234". The typed text must hold at least that one
  // character, since substr throws when the start lies past the end.
  const std::string number(typed.substr(1, order_number_limit));
  const unique_buf orders = open_index(db, sales_order::file_name, 1);
  dma order_address = 0;
  if (orders && !number.empty()) {
    index_key key = key_for(orders.get(), number);
    order_address = record::ixbest(db, orders.get(), key);
  }
  const unique_buf order(order_address ? record::rcred(db, order_address) : nullptr);
  // The record found is compared with the number once more, letter case aside, so that a merely
  // similar order is not taken.
  if (!order || !text::text_equal_nocase(field::fld_text(order.get(), sales_order::number, 1), number)) {
    error::msg_show(refusal, not_found);
    return false;
  }
  dma centre = 0;
  if (const unique_buf ledger = open_index(db, "GL", 1)) {
    index_key key = key_for(ledger.get(), typed);
    // The centre is looked up under the whole typed text, with its '.', unlike the order above.
    centre = record::ixexac(db, ledger.get(), key);
  }
  // Falls back on the second occurrence of the order's line accounts when the ledger has no such
  // centre.
  if (centre == 0) centre = field::fld_num(order.get(), sales_order::line_accounts, 2);
  if (centre == 0) {
    error::msg_show(refusal, not_found);
    return false;
  }

  // Opens the group of writes. Each way out below must pass end_delayed_write, as the early return
  // for a missing job record does after its abort.
  record::start_delayed_write();
  unique_buf job(record::rcalc(db, job_file(db)));
  if (!job) {
    record::abort_delayed_write();
    record::end_delayed_write();
    error::msg_show(refusal, not_found);
    return false;
  }
  field::fld_put(job.get(), jr::number, 1, number);
  field::fld_put_num(job.get(), jr::owner_link, 1, field::fld_num(order.get(), sales_order::name_link, 1));
  field::fld_put(job.get(), jr::title, 1, field::fld_text(order.get(), sales_order::description, 1));
  const int64_t date = field::fld_num(order.get(), sales_order::date, 2);
  field::fld_put_num(job.get(), jr::bd_date.field, jr::bd_date.width, date);
  field::fld_put_num(job.get(), jr::sd_date.field, jr::sd_date.width, date);
  set_flag(task, lock_new_record);
  // This write comes before the passes because its address is what they put into the lines.
  const dma made = record::rcwrt(db, job.get());
  const charging c{db, centre, made};

  batchwork::show_status("Finding timeslips...");
  each_record(db, tt::file_name, [&](dma ticket) {
    const unique_buf read(record::rcred(db, ticket));
    if (!read) return;
    // Accounts stand at the even occurrences, so line n has its account at 2 * n and the count is
    // halved, rounded up: 5 occurrences make 3 lines. A line may carry only a level, so with 4
    // occurrences in one of the level fields 4 lines are tested.
    const int lines = std::max((field::fld_count_num(read.get(), tt::account_links) + 1) / 2,
                               most_occurrences(read.get(), {7, 8, 9}));
    const std::vector<int> found = lines_with(read.get(), lines, [&](buf_block* r, int n) {
      return holds_centre(r, centre, {{tt::account_links, 2 * n}, {tt::first_account_level, n},
                                      {tt::first_account_level + 1, n}, {tt::first_account_level + 2, n}});
    });
    if (found.empty()) return;
    if (charge(c, ticket, tt::job_links, found, "A time ticket")) {
      // Goes into the job in memory only, and is stored by the second write after the passes. A
      // ticket that was in use is not listed.
      sales::add_link_once(job.get(), jr::labor_links, ticket);
    }
  });

  batchwork::show_status("Finding purchases...");
  each_record(db, pi::file_name, [&](dma invoice) {
    const unique_buf read(record::rcred(db, invoice));
    if (!read) return;
    // The accounts of an invoice are read from its filing transaction, so an invoice without one
    // is passed over.
    const dma transaction = field::fld_num(read.get(), pi::transaction_link, pi::filing_transaction);
    const unique_buf entries(transaction ? record::rcred(db, transaction) : nullptr);
    if (!entries) return;
    const int count = field::fld_count_num(entries.get(), tf::accounts);
    const std::vector<int> found = lines_with(entries.get(), count, [&](buf_block* r, int w) {
      return holds_centre(r, centre, {{tf::first_level, w}, {tf::first_level + 1, w},
                                      {tf::first_level + 2, w}, {tf::first_level + 3, w}});
    });
    if (found.empty()) return;
    const std::string name = "Purchase invoice " + field::fld_text(read.get(), pi::number, 1);
    // The transaction is locked and charged, but the invoice is what the job lists.
    if (charge(c, transaction, tf::job_links, found, name)) {
      sales::add_link_once(job.get(), jr::purchase_links, invoice);
    }
  });

  batchwork::show_status("Finding purchase orders...");
  each_record(db, po::file_name, [&](dma order_of_purchase) {
    const unique_buf read(record::rcred(db, order_of_purchase));
    if (!read) return;
    // Accounts are paired here as on the time tickets, so the count is halved in the same way.
    const int lines = std::max((field::fld_count_num(read.get(), po::line_account) + 1) / 2,
                               most_occurrences(read.get(), {po::line_level_2, po::line_level_3,
                                                             po::line_level_4}));
    const std::vector<int> found = lines_with(read.get(), lines, [&](buf_block* r, int n) {
      return holds_centre(r, centre, {{po::line_account, 2 * n}, {po::line_level_2, n},
                                      {po::line_level_3, n}, {po::line_level_4, n}});
    });
    if (found.empty()) return;
    const std::string name = "Purchase order " + field::fld_text(read.get(), po::number, 1);
    if (charge(c, order_of_purchase, po::job_links, found, name)) {
      sales::add_link_once(job.get(), jr::po_links, order_of_purchase);
    }
  });
  batchwork::show_status("");

  // A failed first write is only acted on here, after the passes, and gives up the whole group.
  bool written = made != 0 && record::rcwrt(db, job.get()) != 0;
  if (!written) record::abort_delayed_write();
  // The call stands before the && so that the group is ended even when `written` is already false.
  written = record::end_delayed_write() && written;
  if (!written) {
    error::msg_show(refusal, "Job not made from the order: its writes were given up. Nothing was "
                             "changed.");
    return false;
  }
  return true;
}

}  // namespace jobs
