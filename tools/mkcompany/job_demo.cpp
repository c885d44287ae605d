/*
 * Adds to a company database the records that surround job J1001: a journal entry with its posted
 * transaction, a purchase order, a billing amount on a purchase invoice, and the links that lead
 * from the job and the inventory item to them. Records that must exist already are looked up by
 * their text in a file's first index; new ones go through record_editor, whose write returns the
 * address that later links need. This fixes the order: the entry comes before its transaction, and
 * the job is changed last, when the addresses of entry and order are known. A failed lookup or
 * write throws, and nothing here takes back earlier writes.
 */
#include "tools/mkcompany/job_demo.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/general_journal_record.h"
#include "common/index_key.h"
#include "common/job_records.h"
#include "common/purchasing_records.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/index/index.h"
#include "platform/journal/transactions.h"
#include "platform/string/text.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"
#include "tools/mkcompany/record_editor.h"

namespace mkcompany {
namespace {

namespace jr = job_record;
namespace pr = purchasing_records;
namespace po = pr::purchase_order;
namespace pi = pr::purchase_invoice;

// Quantities and unit prices are scaled by ten thousand: -10 * unit is stored as the text -100000,
// and 61 * unit as 610000.
constexpr int64_t unit = 10'000;
// Totals are in hundredths instead: 61000 is 610.00, ten units at the 61.00 that the purchase
// order below also uses.
constexpr int64_t allocated_cost = 610'00;
constexpr uint16_t allocation_kind = 0x100;
constexpr const char* allocation_date = "03/02/2026";
// Occurrences count from 1, so this is the invoice's second line.
constexpr int rental_line = 2;

// The fields of the allocation's journal entry.
constexpr int gj_description = 2, gj_quantity = 3, gj_entry = 6, gj_billing = 17;
constexpr int gj_transaction = 1, gj_item = 2, gj_sales_account = 7, gj_cost_account = 8;

// The address returned is never 0, so callers can link it without a check.
dma find(int db, std::string_view file_name, std::string_view text) {
  const int file = record::dadfil(db, file_name);
  // File number 0 means an unknown file; it then ends in the same error as an index that does not
  // open.
  const unique_buf index(file ? indexes::index_open(db, file, 1) : nullptr);
  if (!index) throw std::runtime_error(std::string(file_name) + " has no index.");
  // The key starts as zeros, so the bytes behind the text are zeros too. The copy has no bound of
  // its own: the text must not be longer than the key.
  index_key key{};
  std::ranges::copy(text, key.begin());
  const dma found = record::ixexac(db, index.get(), key);
  if (found == 0) {
    throw std::runtime_error(std::string(text) + " is not in " + std::string(file_name) + ".");
  }
  return found;
}

// The number of links a list field holds.
int listed(int db, dma record, int field_number) {
  // A record that cannot be read counts as holding no links.
  const unique_buf read(record::rcred(db, record));
  return read ? field::fld_count_num(read.get(), field_number) : 0;
}

}  // namespace

void fill_job_demo(int db) {
  // These three are found before the first write, so a company without them is left as it was.
  const dma job = find(db, "JOB", "J1001");
  const dma herbicide = find(db, "INVENTORY", "HERB-25");
  const dma vendor = find(db, "NAME", "V200");

  // The allocation and its transaction: the inventory leaves on the job's entry.
  const dma entry = record_editor::create(db, gj_record::file_name)
                        .text(gj_record::number, "2001")
                        .text(gj_description, "Herbicide for J1001")
                        .amount(gj_quantity, -10 * unit)
                        .text(gj_entry, "1")
                        .amount(gj_billing, 890'00)
                        .link(gj_item, herbicide)
                        .link(gj_sales_account, find(db, "GL", "4010"))
                        .link(gj_cost_account, find(db, "GL", "5010"))
                        .header(gj_record::kind, gj_record::kind_width, allocation_kind)
                        .write();
  // The amounts cancel out: -61000 + 61000 = 0. Only the line of account 1300 carries the job, and
  // the last line, with end_of_entries in the account's place, closes the list.
  const journal::transaction_entry entries[] = {
      {-allocated_cost, static_cast<int64_t>(find(db, "GL", "1300")), {}, static_cast<int64_t>(job)},
      {allocated_cost, static_cast<int64_t>(find(db, "GL", "1400")), {}, 0},
      {0, journal::end_of_entries, {}, 0},
  };
  // The posting refers to the entry by its address, which exists only once the entry has been
  // written.
  const journal::transaction_block posting{0,
                                           static_cast<int64_t>(entry),
                                           0,
                                           text::text_to_date(allocation_date),
                                           gj_record::journal_source,
                                           entries,
                                           nullptr};
  const int64_t transaction =
      journal::post_transaction(db, record::dadfil(db, "TRANSACTION"), posting);
  require(transaction != 0);
  // Entry and transaction refer to each other, so the entry is changed a second time, now that the
  // transaction has an address.
  record_editor::change(db, entry).link(gj_transaction, static_cast<dma>(transaction)).write();

  // PO2003: five more of the herbicide for the job, all still open.
  const dma order = record_editor::create(db, po::file_name)
                        .text(po::number, "PO2003")
                        .link(po::name_link, vendor)
                        .header(po::date.field, po::date.width, text::text_to_date("03/03/2026"))
                        .text(po::terms, "2% 10 NET 30")
                        .text(po::ordered_by, "LARSEN")
                        .link(po::account, find(db, "GL", "2010"), 1)
                        .text(po::qty_ordered, "5")
                        .text(po::qty_open, "5")
                        .text(po::description, "Broadleaf Herbicide")
                        .amount(po::unit_price, 61 * unit)
                        .link(po::item_links, herbicide)
                        .link(po::job_links, job)
                        .link(po::line_account, find(db, "GL", "1300"), 1)
                        .link(po::line_account, find(db, "GL", ".20"), 2)
                        .write();
  // One past the count appends: with three links stored the order becomes the fourth, with none
  // the first. Links already there stay in place.
  record_editor::change(db, herbicide)
      .link(pr::inventory::po_links, order, listed(db, herbicide, pr::inventory::po_links) + 1)
      .write();

  // The rental line of purchase invoice 5000 bills 150.00 on the job.
  record_editor::change(db, find(db, pi::file_name, "5000"))
      .amount(pi::job_amount, 150'00, rental_line)
      .write();

  // Its document is the spray plan, docs/J1001.PDF, which `make demo` prints there.
  record_editor::change(db, job)
      .text(jr::document_file, "J1001")
      .link(jr::allocation_links, entry, listed(db, job, jr::allocation_links) + 1)
      .link(jr::po_links, order, listed(db, job, jr::po_links) + 1)
      .write();
}

}  // namespace mkcompany
