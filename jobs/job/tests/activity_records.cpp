/*
 * Builds small records field by field and files them, giving a test the activity it wants a job to
 * have. The builders take a blank buffer from fresh(), fill header fields once and line fields at
 * 1, 2, 3 in the order of the vector, and return the address that rcwrt gives. Records point at
 * one another by those addresses, so names and jobs are made first, then transactions, then the
 * documents that link to them. No builder enters a document on its job: the test does that
 * afterwards with list().
 */
#include "jobs/job/tests/activity_records.h"

#include "common/general_journal_record.h"
#include "common/job_records.h"
#include "common/purchasing_records.h"
#include "common/sales_invoice_record.h"
#include "common/timeticket_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace activity_fixture {
namespace {

namespace tt = timeticket_record;
namespace pi = purchasing_records::purchase_invoice;
namespace po = purchasing_records::purchase_order;
namespace tf = journal::transaction_field;

// The returned unique_buf owns the blank record, so a builder passes get() to rcwrt and the buffer
// is freed when the builder returns.
unique_buf fresh(int db, std::string_view file) {
  return unique_buf(record::rcalc(db, record::dadfil(db, file)));
}

// Purchase invoices and journal entries differ here in their field numbers, which purchase() and
// allocation() pass in. A line's entry text is the position of an entry in the transaction, from
// 1: a line with "1" gets its cost from the first entry, while its billing amount stands on the
// line itself.
dma entry_record(int db, std::string_view file, int number_field, std::string_view number,
                 int description_field, std::string_view description, dma transaction,
                 int entries_field, int amounts_field, int billed_field,
                 const std::vector<entry_line>& lines, uint16_t status) {
  const unique_buf made = fresh(db, file);
  field::fld_put(made.get(), number_field, 1, number);
  field::fld_put(made.get(), description_field, 1, description);
  // The transaction link is put in field 1 for both files, so it needs no parameter.
  field::fld_put_num(made.get(), 1, 1, static_cast<int64_t>(transaction));
  int n = 0;
  for (const entry_line& line : lines) {
    ++n;
    field::fld_put(made.get(), entries_field, n, line.entry);
    field::fld_put(made.get(), amounts_field, n, line.amount);
    field::fld_put_num(made.get(), billed_field, n, static_cast<int64_t>(line.billed));
  }
  // This is the position of a purchase invoice's status. A journal entry has to come with status
  // 0, as allocation() passes it, so that nothing is put there.
  if (status != 0) field::fld_put_num(made.get(), pi::status.field, pi::status.width, status);
  return record::rcwrt(db, made.get());
}

}  // namespace

dma name(int db, std::string_view id, std::string_view text) {
  const unique_buf made = fresh(db, "NAME");
  field::fld_put(made.get(), 1, 1, id);
  field::fld_put(made.get(), 2, 1, text);
  return record::rcwrt(db, made.get());
}

// The master link goes one way. The master's own list of sub-jobs is not touched, so a test that
// walks down from the master also adds the new job to subjob_links with list().
dma job(int db, std::string_view number, std::string_view title, std::string_view description,
        dma master) {
  const unique_buf made = fresh(db, "JOB");
  field::fld_put(made.get(), job_record::number, 1, number);
  field::fld_put(made.get(), job_record::title, 1, title);
  field::fld_put(made.get(), job_record::description, 1, description);
  if (master) field::fld_put_num(made.get(), job_record::master_link, 1, master);
  return record::rcwrt(db, made.get());
}

// Values are stored as the text given, so a test can leave a cost blank or store something that is
// no number. Hours are in hundredths: "400" is four hours.
dma ticket(int db, dma employee, std::string_view description,
           const std::vector<ticket_line>& lines, uint16_t flags) {
  const unique_buf made = fresh(db, tt::file_name);
  field::fld_put_num(made.get(), tt::name_link, 1, static_cast<int64_t>(employee));
  field::fld_put(made.get(), tt::description, 1, description);
  // Bit 0x2 gives the ticket's rates three decimals: "15250" is then 15.250 and not 152.50.
  field::fld_put_num(made.get(), tt::flags, tt::header_width, flags);
  int n = 0;
  for (const ticket_line& line : lines) {
    ++n;
    field::fld_put(made.get(), tt::line_date, n, line.date);
    field::fld_put(made.get(), tt::hours, n, line.hours);
    field::fld_put(made.get(), tt::rate, n, line.rate);
    field::fld_put(made.get(), tt::job_cost, n, line.cost);
    field::fld_put(made.get(), tt::job_amount, n, line.amount);
    field::fld_put_num(made.get(), tt::job_links, n, static_cast<int64_t>(line.job));
    field::fld_put_num(made.get(), tt::billed_invoice_links, n, static_cast<int64_t>(line.billed));
  }
  return record::rcwrt(db, made.get());
}

dma transaction(int db, dma name_link, const std::vector<entry>& entries) {
  const unique_buf made = fresh(db, "TRANSACTION");
  field::fld_put_num(made.get(), tf::name_link, 1, static_cast<int64_t>(name_link));
  int k = 0;
  for (const entry& each : entries) {
    ++k;
    field::fld_put(made.get(), tf::amounts, k, each.amount);
    // Every entry gets account 1, as the activity tests look at amounts and jobs and not at
    // accounts.
    field::fld_put_num(made.get(), tf::accounts, k, 1);
    field::fld_put_num(made.get(), tf::job_links, k, static_cast<int64_t>(each.job));
  }
  return record::rcwrt(db, made.get());
}

dma purchase(int db, std::string_view number, std::string_view description, dma transaction,
             const std::vector<entry_line>& lines, uint16_t status) {
  return entry_record(db, pi::file_name, pi::number, number, pi::description, description,
                      transaction, pi::line_entries, pi::job_amount, pi::billed_invoice_links,
                      lines, status);
}

dma allocation(int db, std::string_view number, std::string_view description, dma transaction,
               const std::vector<entry_line>& lines) {
  // Field 6 is passed twice, because the entry text and the billed link share it: fld_put stores
  // the one and fld_put_num the other at the same occurrence.
  return entry_record(db, gj_record::file_name, gj_record::number, number, 2, description,
                      transaction, 6, 17, 6, lines, 0);
}

dma purchase_order(int db, std::string_view number, dma vendor, uint16_t status,
                   const std::vector<order_line>& lines) {
  const unique_buf made = fresh(db, po::file_name);
  field::fld_put(made.get(), po::number, 1, number);
  field::fld_put_num(made.get(), po::name_link, 1, static_cast<int64_t>(vendor));
  field::fld_put_num(made.get(), po::status.field, po::status.width, status);
  int n = 0;
  for (const order_line& line : lines) {
    field::fld_put_num(made.get(), po::job_links, ++n, static_cast<int64_t>(line.job));
  }
  return record::rcwrt(db, made.get());
}

dma sales_invoice(int db, std::string_view number, const std::vector<invoice_line>& lines) {
  const unique_buf made = fresh(db, sales_invoice::file_name);
  field::fld_put(made.get(), sales_invoice::number, 1, number);
  int n = 0;
  for (const invoice_line& line : lines) {
    ++n;
    field::fld_put(made.get(), sales_invoice::qty_shipped, n, line.quantity);
    field::fld_put(made.get(), sales_invoice::unit_price, n, line.price);
  }
  return record::rcwrt(db, made.get());
}

// Numbering goes on after the links already stored: with two there, the next go to 3 and 4.
// Duplicates are kept, which lets a test list one document twice. If the record cannot be read,
// nothing is written and nothing is reported.
void list(int db, dma record, int field_number, const std::vector<dma>& links) {
  const unique_buf read(record::rcredl(db, record));
  if (!read) return;
  int n = field::fld_count_num(read.get(), field_number);
  for (const dma link : links) field::fld_put_num(read.get(), field_number, ++n, static_cast<int64_t>(link));
  record::rcwrt(db, read.get());
}

}  // namespace activity_fixture
