// The activity of a job, as the records that charge it hold it: the lines of its time tickets,
// purchase invoices and inventory allocations that belong to it, its purchase orders and the sales
// invoices that billed it. The display, the totals and the billing page read it from here.
//
// Every read goes through one `activity_reads`, which reads each record once however many lists
// name it (a ticket listed twice, or on a job and its sub-job, is read once per display) and keeps
// it until the reads end. Nothing is kept between displays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/database.h"
#include "platform/basecore/object_table.h"

namespace jobs {

// The records of one display, each read once, without a lock.
class activity_reads {
 public:
  explicit activity_reads(int db) : db_(db) {}
  int db() const { return db_; }

  // The record at `address` when it is one of the file `file_name`; null when it does not read.
  // The buffer stays the reads' until they end.
  buf_block* record(dma address, std::string_view file_name);

  // Tells, once per record, that lines of it were left out because a value reads no number.
  void tell_left_out(dma address, std::string_view record_name, const std::vector<int>& lines);

 private:
  int db_;
  std::unordered_map<dma, unique_buf> records_;  // a null buffer: did not read
  std::unordered_set<dma> told_;
};

enum class activity_kind { labor, purchase, allocation };

// The billed state of a section line: "No" when none of the source's lines of the job is billed,
// "Part" when some are, "Yes" when all are.
enum class billed_state { none, part, all };
std::string_view billed_text(billed_state state);

// One line of a source record that belongs to the job.
struct activity_line {
  int line = 0;   // its occurrence in the source record
  int entry = 0;  // its entry in the transaction (allocations and purchases); 0 for labour
  int64_t hours = 0;   // labour: hundredths of an hour
  int64_t cost = 0;    // hundredths; an allocation's is minus its entry's amount
  int64_t amount = 0;  // the billing amount, hundredths
  dma billed_invoice = 0;  // the sales invoice that billed it; 0 when not billed
};

// A source record (ticket, purchase invoice or journal entry) with its lines of the job.
struct activity_source {
  activity_kind kind = activity_kind::labor;
  dma address = 0;
  buf_block* record = nullptr;       // the reads' buffer
  buf_block* transaction = nullptr;  // purchases and allocations: the record's transaction
  std::string text;         // "03/02/26-Anna Larsen", "5000-Valley Crop Supply", "2001-Inventory allocation"
  std::string description;  // the source's description, whole
  std::vector<activity_line> lines;

  int64_t hours() const;
  int64_t cost() const;
  int64_t amount() const;
  int64_t billed_amount() const;  // the amounts of the billed lines
  billed_state billed() const;
};

// A purchase order with a line for the job.
struct order_source {
  dma address = 0;
  buf_block* record = nullptr;
  std::string text;  // number + "-" + the vendor's name
  bool closed = false;
};

// A sales invoice that billed the job.
struct invoice_source {
  dma address = 0;
  buf_block* record = nullptr;
  std::string number;
  int64_t total = 0;  // hundredths: quantity x unit price over its lines
};

struct job_activity {
  dma job = 0;
  std::vector<activity_source> labor;        // field 7, in list order, each once
  std::vector<activity_source> purchases;    // field 9
  std::vector<activity_source> allocations;  // field 8
  std::vector<order_source> orders;          // field 16: the open ones first, then the closed
  std::vector<invoice_source> invoices;      // field 17
};

// The activity of the job at `job` whose record is `job_record`: only sources with at least one
// line of the job (orders: with a line for it), each listed once. A voided purchase invoice gives
// nothing. A line whose value reads no number is left out, with one message naming its record.
job_activity read_job_activity(activity_reads& reads, dma job, buf_block* job_record);

struct activity_totals {
  int64_t cost = 0;
  int64_t amount = 0;
  int64_t billed = 0;
};

// Adds one job's own activity (not its sub-jobs') to the totals.
void add_activity(const job_activity& activity, activity_totals& totals);

// Adds the activity of the job and of every sub-job under it, each job once (a stored cycle is
// walked once). `own`, when given, is the job's own activity already read.
void total_job_activity(activity_reads& reads, activity_totals& totals, dma job,
                        buf_block* job_record, const job_activity* own = nullptr);

// The date of a ticket's line as the sections show it: "030226" -> "03/02/26".
std::string slashed_date(std::string_view digits);

}  // namespace jobs
