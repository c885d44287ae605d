// Taking a voided or deleted invoice off the job it billed and off the records whose lines it
// billed (time tickets, journal entries and purchase invoices), so that the work can be billed
// again. Every record is read with its lock and written back in the caller's group of writes.
#include "invoicing/job_release.h"

#include "common/billed_records.h"
#include "common/sales_invoice_record.h"
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "record/records.h"

namespace invoicing {
namespace {

// The record at `link` with its lock. Null and `ok` when there is none to change (a gone record
// is passed over); null and not `ok` when it is there but could not be locked.
unique_buf locked_record(int db, dma link, bool& ok) {
  unique_buf held(record::rcredl(db, link));
  if (held) return held;
  const unique_buf there(record::rcred(db, link));
  ok = !there;
  return nullptr;
}

dma first_job_link(buf_block* transaction) {
  const int count = field::fld_count_num(transaction, journal::transaction_field::job_links);
  for (int occurrence = 1; occurrence <= count; ++occurrence) {
    const dma link = field::fld_num(transaction, journal::transaction_field::job_links, occurrence);
    if (link != 0) return link;
  }
  return 0;
}

billed_records::billed_mark mark_of(dma link) {
  if (acctutil::dma_in_file(link, billed_records::timeticket::file_name)) {
    return billed_records::timeticket_mark;
  }
  if (acctutil::dma_in_file(link, billed_records::gj::file_name)) return billed_records::gj_mark;
  return billed_records::purchase_mark;
}

}  // namespace

bool release_billed_records(int db, buf_block* transaction, buf_block* invoice, dma invoice_address) {
  const dma job_link = first_job_link(transaction);
  if (job_link == 0) return true;
  bool ok = true;
  if (unique_buf job = locked_record(db, job_link, ok)) {
    bool removed = false;
    for (int occurrence = 1;
         occurrence <= field::fld_count_num(job.get(), billed_records::job::invoice_links);) {
      if (field::fld_num(job.get(), billed_records::job::invoice_links, occurrence) ==
          invoice_address) {
        field::fld_del_num(job.get(), billed_records::job::invoice_links, occurrence);
        removed = true;
      } else {
        ++occurrence;
      }
    }
    if (removed && record::rcwrtd(db, job.release()) == 0) return false;
  } else {
    return ok;
  }

  const int sources = field::fld_count_num(invoice, sales_invoice::source_links);
  for (int occurrence = 1; occurrence <= sources; ++occurrence) {
    const dma link = field::fld_num(invoice, sales_invoice::source_links, occurrence);
    if (link == 0) continue;
    unique_buf billed = locked_record(db, link, ok);
    if (!ok) return false;
    if (!billed) continue;
    const billed_records::billed_mark mark = mark_of(link);
    const int lines = field::fld_count_num(billed.get(), mark.link_field);
    for (int line = 1; line <= lines; ++line) {
      if (field::fld_num(billed.get(), mark.link_field, line) != invoice_address) continue;
      field::fld_put_num(billed.get(), mark.link_field, line, 0);
      field::fld_put(billed.get(), mark.text_field, line, "");
    }
    if (record::rcwrtd(db, billed.release()) == 0) return false;
  }
  return true;
}

bool invoice_billed_records(buf_block* invoice) {
  const int sources = field::fld_count_num(invoice, sales_invoice::source_links);
  for (int occurrence = 1; occurrence <= sources; ++occurrence) {
    if (field::fld_num(invoice, sales_invoice::source_links, occurrence) != 0) return true;
  }
  return false;
}

}  // namespace invoicing
