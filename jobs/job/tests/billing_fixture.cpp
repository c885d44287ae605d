/*
 * Sets up what billing a job needs: settings and rights, the job on its screen, stored records
 * with lines to bill, and the page that points at those lines. A test makes the records first,
 * because page() takes their addresses, and changes settings before show_job() starts the screen.
 * After billing, entries() and invoice_counter() read back what was stored.
 */
#include "jobs/job/tests/billing_fixture.h"

#include "common/billed_records.h"
#include "common/gbl.h"
#include "common/general_journal_record.h"
#include "common/purchasing_records.h"
#include "common/sales_invoice_record.h"
#include "common/timeticket_records.h"
#include "platform/docnumber/docnumber.h"
#include "platform/field/field.h"
#include "platform/journal/transactions.h"
#include "platform/string/quantities.h"
#include "record/dictionary.h"
#include "record/records.h"

#include <functional>

namespace {

// The buffer is released to rcwrtd, so the caller must not touch or free it after the write.
dma write_new(int db, std::string_view file, const std::function<void(buf_block*)>& fill) {
  unique_buf made(record::rcalc(db, record::dadfil(db, file)));
  fill(made.get());
  return record::rcwrtd(db, made.release());
}

}  // namespace

billing_test::billing_test() {
  settings(wip_settings, all_rights);
  j1001 = job("J1001");
  // The owner is the link in field 1 of the stored job. A test that clears the owner on the screen
  // puts it back from here.
  owner = static_cast<dma>(stored_number(j1001, 1));
}

void billing_test::show_job() {
  start();
  // The address ties the screen to the stored job. The fields below are put by hand, as the job is
  // not loaded through the screen.
  block().loaded_address = j1001;
  put(jobs::nu, "J1001");
  put(jobs::ti, "Spring Spraying");
  put_link(jobs::ow, static_cast<int64_t>(owner));
}

dma billing_test::make_ticket(const std::vector<ticket_line>& lines) {
  namespace tt = timeticket_record;
  return write_new(db, tt::file_name, [&](buf_block* ticket) {
    field::fld_put_num(ticket, tt::name_link, 0, 0);
    field::fld_put(ticket, tt::description, 1, "Spraying");
    int n = 0;
    for (const ticket_line& line : lines) {
      ++n;
      field::fld_put(ticket, tt::line_date, n, "03022026");
      field::fld_put(ticket, tt::hours, n, line.hours);
      field::fld_put(ticket, tt::job_cost, n, line.cost);
      field::fld_put(ticket, tt::job_amount, n, line.amount);
      // A line that names no job is charged to J1001.
      field::fld_put_num(ticket, tt::job_links, n, static_cast<int64_t>(line.job ? line.job : j1001));
      field::fld_put_num(ticket, tt::billed_invoice_links, n, static_cast<int64_t>(line.billed));
    }
  });
}

// No transaction is linked, so the line has an amount of its own but no cost; a test gives the
// cost on the page.
dma billing_test::make_purchase() {
  namespace pi = purchasing_records::purchase_invoice;
  return write_new(db, pi::file_name, [&](buf_block* invoice) {
    field::fld_put(invoice, pi::number, 1, "P900");
    field::fld_put(invoice, pi::vendor_invoice, 1, "V-900");
    field::fld_put(invoice, pi::description, 1, "Nozzles");
    field::fld_put(invoice, pi::line_entries, 1, "1");
    field::fld_put(invoice, pi::job_amount, 1, "4000");
  });
}

dma billing_test::make_journal() {
  return write_new(db, gj_record::file_name, [&](buf_block* entry) {
    field::fld_put(entry, gj_record::number, 1, "GJ900");
    field::fld_put(entry, 6, 1, "1");
    field::fld_put(entry, 17, 1, "2500");
  });
}

// Puts text and link separately where a column has both: the document column shows "DOC" and links
// to the source record. source_line is the line within that record and need not equal n. Lines
// left from a longer earlier page are not cleared.
void billing_test::page(const std::vector<bill_line_spec>& lines) {
  int n = 0;
  for (const bill_line_spec& line : lines) {
    ++n;
    put(jobs::bdt, line.kind, n);
    put(jobs::bdc, "DOC", n);
    put_link(jobs::bdc, static_cast<int64_t>(line.source), n);
    put(jobs::bln, std::to_string(line.source_line), n);
    put(jobs::bds, "Spraying", n);
    put_link(jobs::bds, static_cast<int64_t>(j1001), n);
    put(jobs::bhr, line.hours, n);
    put(jobs::bcs, line.cost, n);
    put(jobs::bba, line.amount, n);
    put(jobs::bbl, line.box, n);
    put_link(jobs::cgl, static_cast<int64_t>(line.cost_account), n);
    put_link(jobs::sgl, static_cast<int64_t>(line.income_account), n);
  }
}

std::vector<billing_test::entry> billing_test::entries(dma transaction) const {
  namespace tf = journal::transaction_field;
  const unique_buf read(record::rcred(db, transaction));
  std::vector<entry> all;
  // The accounts are counted to find the number of entries. An address that reads no record gives
  // an empty list.
  for (int n = 1; read && n <= field::fld_count_num(read.get(), tf::accounts); ++n) {
    all.push_back({text::text_to_long(field::fld_text(read.get(), tf::amounts, n)),
                   static_cast<dma>(field::fld_num(read.get(), tf::accounts, n)),
                   static_cast<dma>(field::fld_num(read.get(), tf::job_links, n))});
  }
  return all;
}

// Asking does not use the number up, so a test can compare it before and after a billing.
std::string billing_test::invoice_counter() const {
  return docnumber::next_doc_number(db, sales_invoice::counter_code, sales_invoice::counter_code, 0,
                                    gbl().station_text.get());
}
