// The stored purchase invoice: every field where its name says, the header values as bytes, both
// keys, and the reading of an empty quantity.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/gbl.h"
#include "common/little_endian.h"
#include "common/purchasing_records.h"
#include "purchasing/records.h"
#include "purchasing/tests/purchase_fixture.h"
#include "record/dictionary.h"
#include "record/indexes.h"
#include "record/records.h"

using namespace purchasing;
using testing::IsEmpty;

namespace {

namespace recs = purchasing_records;
namespace pi = purchasing_records::purchase_invoice;

// These tests build records directly in buffers and open no screen; they need only the company and
// its dictionary.
struct InvoiceRecord : purchase_test {
  int file() const { return record::dadfil(db, "ZK"); }
};

TEST_F(InvoiceRecord, EveryFieldComesBackWhereItsNameSays) {
  const int texts[] = {
      pi::vendor_invoice, pi::qty_ordered,   pi::qty_received, pi::description,    pi::unit_price,
      pi::line_entries,   pi::freight_entry, pi::payable_line, pi::ordered_by,     pi::number,
      pi::terms,          pi::ship_via,      pi::pr,           pi::original_order, pi::freight,
      pi::job_amount,     pi::job_billed};
  const int links[] = {
      pi::transaction_link, pi::item_links,           pi::order_link, pi::payment_links,
      pi::serial_links,     pi::memo_links,           pi::lot_links,  pi::location_links,
      pi::st_links,         pi::billed_invoice_links, pi::psa_links,  pi::pcs_links};
  // The names are the numbers 1 to 27 and 1 to 12, each once.
  std::set<int> text_numbers(std::begin(texts), std::end(texts));
  for (int c = 0; c < pi::col_count; ++c) text_numbers.insert(pi::first_col + c);
  EXPECT_EQ(text_numbers.size(), 27u);
  EXPECT_EQ(*text_numbers.rbegin(), 27);
  EXPECT_EQ(std::set<int>(std::begin(links), std::end(links)).size(), 12u);

  buf_block* const written = record::rcalc(db, file());
  for (const int number : text_numbers) {
    for (int line = 1; line <= 3; ++line)
      field::fld_put(written, number, line, join(number, ".", line));
  }
  for (const int number : links) {
    for (int line = 1; line <= 3; ++line)
      field::fld_put_num(written, number, line, number * 100 + line);
  }
  // The values are chosen to strain the widths. The status and the due date are above 32767 and
  // would come back negative if read as signed 16-bit numbers, the terms code needs more than two
  // bytes, and the paid amount must keep its minus sign.
  const std::pair<recs::header_value, int64_t> headers[] = {{pi::terms_code, 0x200008},
                                                            {pi::paid_amount, -12'345'67},
                                                            {pi::status, 0x8089},
                                                            {pi::due_date, 38'788}};
  for (const auto& [value, number] : headers)
    field::fld_put_num(written, value.field, value.width, number);
  const dma address = record::rcwrtd(db, written);
  ASSERT_NE(address, 0);

  // The comparisons use a fresh copy read from the file, not the buffer that was written, so they
  // cover storing as well as field access.
  const unique_buf read(record::rcredf(db, address, file()));
  ASSERT_NE(read, nullptr);
  for (const int number : text_numbers) {
    for (int line = 1; line <= 3; ++line)
      EXPECT_EQ(field::fld_text(read.get(), number, line), join(number, ".", line));
  }
  for (const int number : links) {
    for (int line = 1; line <= 3; ++line)
      EXPECT_EQ(field::fld_num(read.get(), number, line), number * 100 + line);
  }
  for (const auto& [value, number] : headers)
    EXPECT_EQ(field::fld_num(read.get(), value.field, value.width), number) << value.field;
  // The header values as bytes: little-endian, each at its place from the header's end.
  const auto bytes = [&](recs::header_value value) {
    const std::span<const uint8_t> at =
        field::fld_header_bytes(read.get(), value.field, static_cast<size_t>(value.width));
    return std::vector<uint8_t>(at.begin(), at.end());
  };
  EXPECT_EQ(bytes(pi::terms_code), (std::vector<uint8_t>{0x08, 0x00, 0x20, 0x00}));
  EXPECT_EQ(load_le<int64_t>(bytes(pi::paid_amount).data()), -12'345'67);
  EXPECT_EQ(bytes(pi::status), (std::vector<uint8_t>{0x89, 0x80}));
  // 38788 is 0x9784, and the low byte comes first: 0x84, then 0x97.
  EXPECT_EQ(bytes(pi::due_date), (std::vector<uint8_t>{0x84, 0x97}));
}

// Only the number is set. The order link and the status must still come back as 0 after the round
// trip, since 0 is how an invoice says that it has no order.
TEST_F(InvoiceRecord, AnInvoiceWithoutAnOrderStoresNone) {
  buf_block* const written = record::rcalc(db, file());
  field::fld_put(written, pi::number, 1, "7001");
  const dma address = record::rcwrtd(db, written);
  const unique_buf read(record::rcredf(db, address, file()));
  EXPECT_EQ(field::fld_num(read.get(), pi::order_link, 1), 0);
  EXPECT_EQ(field::fld_num(read.get(), pi::status.field, pi::status.width), 0);
}

TEST_F(InvoiceRecord, BothKeysAreByteExact) {
  buf_block* const written = record::rcalc(db, file());
  field::fld_put(written, pi::number, 1, "zk-12");  // as typed: no upper case
  field::fld_put(written, pi::vendor_invoice, 1, "inv-9");
  const auto& table = gbl().file_tables[db].of(file_kind::purchase_invoice);
  ASSERT_EQ(table.file_number, file());

  // The keys are worked out from the buffer alone. The record is never written in this test, which
  // is why the buffer is freed at the end.
  const auto numbers = record::keys_of(written, table.index(pi::number_index));
  ASSERT_TRUE(numbers);
  ASSERT_EQ(numbers->size(), 1u);
  EXPECT_EQ(descriptor_of(table.index(pi::number_index)).key_length, pi::key_length);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>((*numbers)[0].data()), 5), "zk-12");
  // The five letters are followed by zero bytes up to byte 19. Padding with spaces instead would
  // give a different key, and a search key filled with zeros would no longer match it.
  EXPECT_TRUE(std::all_of((*numbers)[0].begin() + 5, (*numbers)[0].begin() + 20,
                          [](uint8_t b) { return b == 0; }));

  const auto vendors = record::keys_of(written, table.index(pi::vendor_invoice_index));
  ASSERT_TRUE(vendors);
  ASSERT_EQ(vendors->size(), 1u);
  EXPECT_EQ(descriptor_of(table.index(pi::vendor_invoice_index)).key_length, pi::key_length);
  // The s suffix makes a string of six characters that includes the zero byte, so the comparison
  // also checks the first byte of padding. A plain literal would be compared only up to its fifth
  // character.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>((*vendors)[0].data()), 6), "inv-9\0"s);
  // Without the vendor's number the invoice has no key in that index.
  field::fld_put(written, pi::vendor_invoice, 1, "");
  const auto none = record::keys_of(written, table.index(pi::vendor_invoice_index));
  // Having no key is a success with an empty list. The result itself must still be valid, which
  // keeps this case apart from a failure to build keys.
  ASSERT_TRUE(none);
  EXPECT_THAT(*none, IsEmpty());
  basecore::buf_free(written);
}

TEST_F(InvoiceRecord, AVendorsOrdersBeginAtItsLinkAndStatusZero) {
  const auto& table = gbl().file_tables[db].of(file_kind::purchase_order);
  buf_block* const order = record::rcalc(db, table.file_number);
  field::fld_put(order, recs::purchase_order::number, 1, "PO9");
  // Eight different bytes fill the whole link, which with the two bytes of the status makes the
  // key length of 10 checked below.
  field::fld_put_num(order, recs::purchase_order::name_link, 1, 0x0102030405060708);
  field::fld_put_num(order, recs::purchase_order::status.field, recs::purchase_order::status.width,
                     recs::purchase_order::status_bit::backordered);
  const auto keys = record::keys_of(order, table.index(recs::purchase_order::vendor_index));
  ASSERT_TRUE(keys);
  ASSERT_EQ(keys->size(), 1u);
  EXPECT_EQ(descriptor_of(table.index(recs::purchase_order::vendor_index)).key_length, 10u);
  // The link first, then the 16-bit status: a vendor's orders begin at the link and 0.
  index_key first{};
  // The link's bytes are copied from the real key and the status after them stays 0. The
  // comparison is strict, and it holds because this order has a status bit set: a search starting
  // at the link and 0 therefore begins before the order and can't miss it.
  std::copy_n((*keys)[0].begin(), 8, first.begin());
  EXPECT_TRUE(std::lexicographical_compare(first.begin(), first.begin() + 10, (*keys)[0].begin(),
                                           (*keys)[0].begin() + 10));
  basecore::buf_free(order);
  // A separate check: the table kept for disbursements and the dictionary's code CD must lead to
  // the same file number.
  EXPECT_EQ(gbl().file_tables[db].of(file_kind::disbursement).file_number,
            record::dadfil(db, "CD"));
}

TEST_F(InvoiceRecord, AnEmptyQuantityReceivedIsOne) {
  buf_block* const invoice = record::rcalc(db, file());
  field::fld_put(invoice, pi::qty_received, 1, "");
  field::fld_put(invoice, pi::qty_received, 2, "2.5");
  field::fld_put(invoice, pi::qty_received, 3, " ");
  field::fld_put(invoice, pi::qty_received, 4, "-1.25");
  EXPECT_EQ(quantity_received(invoice, 1), 10'000);
  EXPECT_EQ(quantity_received(invoice, 2), 25'000);
  EXPECT_EQ(quantity_received(invoice, 3), 10'000);
  EXPECT_EQ(quantity_received(invoice, 4), -12'500);
  EXPECT_EQ(quantity_received(invoice, 9), 10'000);
  basecore::buf_free(invoice);
}

// Starts at invoice 5000 and follows its links to the transaction, the check and the job. The
// check and the job must also point back to the invoice, so a link made on one side only is
// caught.
TEST_F(InvoiceRecord, TheDemoInvoiceHasItsCompanions) {
  const dma invoice = find("ZK", "5000");
  const unique_buf read(record::rcredf(db, invoice, file()));
  ASSERT_NE(read, nullptr);
  const dma transaction = field::fld_num(read.get(), pi::transaction_link, pi::filing_transaction);
  const unique_buf posted(record::rcred(db, transaction));
  ASSERT_NE(posted, nullptr);
  EXPECT_EQ(
      field::fld_num(posted.get(), recs::transaction::kind.field, recs::transaction::kind.width),
      recs::transaction::purchase_invoice_kind);
  EXPECT_EQ(field::fld_num(posted.get(), recs::transaction::name_link, 1), name("V200"));
  int64_t balance = 0;
  // The amounts are stored as text. An entry with no digits would make stoll throw and fail the
  // test, so it can't pass as 0 in the sum.
  for (int entry = 1; entry <= field::fld_count(posted.get(), recs::transaction::amounts); ++entry)
    balance += std::stoll(field::fld_text(posted.get(), recs::transaction::amounts, entry));
  EXPECT_EQ(balance, 0);
  EXPECT_EQ(field::fld_text(posted.get(), recs::transaction::amounts, 1), "35000");
  // The first entry is 350.00 and 200.00 has been paid, the amount held in the header as 20000.
  EXPECT_EQ(field::fld_num(read.get(), pi::paid_amount.field, pi::paid_amount.width), 200'00);
  const dma check = field::fld_num(read.get(), pi::payment_links, 1);
  const unique_buf paid(record::rcred(db, check));
  ASSERT_NE(paid, nullptr);
  EXPECT_EQ(field::fld_text(paid.get(), recs::disbursement::check_number, 1), "1001");
  // This link holds the invoice's own address, not its number, so it is compared with what find
  // returned.
  EXPECT_EQ(field::fld_num(paid.get(), recs::disbursement::paid_invoice_links, 1), invoice);
  const unique_buf job(record::rcred(db, find("JOB", "J1001")));
  EXPECT_EQ(field::fld_num(job.get(), recs::job::purchase_links, 1), invoice);
}

}  // namespace
