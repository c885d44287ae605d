// The stored invoice's layout: its fields by name, and the keys of the indexes that the module
// reads, byte by byte.
#include "common/sales_invoice_record.h"
#include "invoicing/tests/invoice_fixture.h"
#include "record/indexes.h"

namespace {

namespace inv = sales_invoice;

// Writes stored invoices through the record layer and checks what comes back, once by field number
// and once as raw index keys. The first test fills one record with texts, links and header values,
// stores it, reads it by its address into a second buffer and compares field by field. The second
// test asks for the keys of two indexes and checks their bytes at fixed offsets. Both work on the
// company copy that the base fixture opens, and `file()` gives the invoice file's number there.
struct InvoiceRecord : invoice_test {
  int file() const { return invoicing::invoice_file(db); }
};

TEST_F(InvoiceRecord, EveryFieldComesBackAsItWasWritten) {
  // This buffer goes to `rcwrtd` below and is not touched or freed afterwards; the checks use a
  // buffer of their own.
  buf_block* const written = record::rcalc(db, file());
  // Each value differs from the others, so two fields that shared a place would show up as a wrong
  // text.
  const std::pair<int, const char*> single_texts[] = {{inv::number, "2001"},
                                                      {inv::name_text, "Walk-in"},
                                                      {inv::ship_via, "UPS"},
                                                      {inv::ordered_by, "Karen"},
                                                      {inv::tax_line, "7"},
                                                      {inv::receivable_line, "8"},
                                                      {inv::cash_line, "9"},
                                                      {inv::customer_po, "PO-1"},
                                                      {inv::terms, "NET 30"},
                                                      {inv::by, "CC"},
                                                      {inv::bn, "B"},
                                                      {inv::te, "T"},
                                                      {inv::ch, "C"},
                                                      {inv::cs, "S"},
                                                      {inv::an, "A"},
                                                      {inv::fob, "Origin"},
                                                      {inv::col_t1, "t1"},
                                                      {inv::col_t2, "t2"},
                                                      {inv::col_t3, "t3"},
                                                      {inv::tax_code, "IA"},
                                                      {inv::card_ctr, "1"},
                                                      {inv::card_number, "4111"},
                                                      {inv::card_type, "VISA"},
                                                      {inv::card_holder, "Ann"},
                                                      {inv::card_address, "1 Road"},
                                                      {inv::card_zip, "50101"},
                                                      {inv::station, "S1"}};
  // These fields repeat per invoice line. `first_col` and `first_col + 9` are the two ends of a
  // run of ten columns.
  const int line_texts[] = {inv::qty_ordered,  inv::qty_shipped, inv::description,
                            inv::price_code,   inv::unit_price,  inv::tax,
                            inv::posting_line, inv::cost_line,   inv::inventory_line,
                            inv::line_code,    inv::kit_price,   inv::fp,
                            inv::plus_minus,   inv::first_col,   inv::first_col + 9};
  // Links are the numeric side of a field, written with `fld_put_num`, and they also repeat per
  // line.
  const int line_links[] = {inv::item_links,     inv::serial_links, inv::lot_links,
                            inv::location_links, inv::line_refs,    inv::line_refs + 2};
  for (const auto& [number, value] : single_texts) field::fld_put(written, number, 1, value);
  for (const int number : line_texts) {
    for (int line = 1; line <= 3; ++line)
      field::fld_put(written, number, line, join(number, ".", line));
  }
  for (const int number : line_links) {
    for (int line = 1; line <= 3; ++line)
      field::fld_put_num(written, number, line, number * 100 + line);
  }
  field::fld_put_num(written, inv::transaction_link, inv::invoice_transaction, 11);
  field::fld_put_num(written, inv::transaction_link, inv::void_transaction, 12);
  field::fld_put_num(written, inv::order_link, 1, 13);
  field::fld_put_num(written, inv::salesman_link, 1, 14);
  field::fld_put_num(written, inv::ship_to_link, 1, 16);
  // Only the second credit link and, below, the third source link are set, so a reader that
  // ignored the line number would fail.
  field::fld_put_num(written, inv::credit_links, 2, 17);
  field::fld_put_num(written, inv::recommendation_link, 1, 18);
  field::fld_put_num(written, inv::source_links, 3, 19);
  // The amount is in hundredths and negative, -12,345.67, to show that the sign survives. The
  // status has a high bit set and two different bytes.
  const std::pair<inv::header_value, int64_t> headers[] = {
      {inv::terms_code, 0x200008}, {inv::paid_amount, -12'345'67}, {inv::status, 0x8125},
      {inv::od_date, 38'700},      {inv::rate_e5, 6'500},          {inv::marker, 1},
      {inv::ship_date, 38'701},    {inv::dd_date, 38'730}};
  // For a header value the third argument is its width in bytes, not a line.
  for (const auto& [value, number] : headers)
    field::fld_put_num(written, value.field, value.width, number);
  const dma address = record::rcwrtd(db, written);
  // Address 0 means that the write failed; the test stops here because nothing could be read back.
  ASSERT_NE(address, 0);

  // `unique_buf` frees this second buffer at the end of the test.
  const unique_buf read(record::rcredf(db, address, file()));
  ASSERT_NE(read, nullptr);
  for (const auto& [number, value] : single_texts)
    EXPECT_EQ(field::fld_text(read.get(), number, 1), value) << number;
  for (const int number : line_texts) {
    for (int line = 1; line <= 3; ++line) {
      EXPECT_EQ(field::fld_text(read.get(), number, line), join(number, ".", line));
    }
  }
  for (const int number : line_links) {
    for (int line = 1; line <= 3; ++line)
      EXPECT_EQ(field::fld_num(read.get(), number, line), number * 100 + line);
  }
  EXPECT_EQ(field::fld_num(read.get(), inv::transaction_link, 2), 12);
  EXPECT_EQ(field::fld_num(read.get(), inv::credit_links, 2), 17);
  EXPECT_EQ(field::fld_num(read.get(), inv::source_links, 3), 19);
  // Read with the same width as written; a narrower read would give a part of the value, as the
  // next check shows.
  for (const auto& [value, number] : headers) {
    EXPECT_EQ(field::fld_num(read.get(), value.field, value.width), number) << value.field;
  }
  // The header values lie where their numbers say, little-endian, in the header's last bytes.
  EXPECT_EQ(field::fld_num(read.get(), inv::status.field, 1), 0x25);
  // All eight bytes are needed to get the negative amount back whole.
  EXPECT_EQ(field::fld_num(read.get(), inv::paid_amount.field, 8), -12'345'67);
}

TEST_F(InvoiceRecord, TheNumberAndPurchaseOrderKeysAreByteExact) {
  buf_block* const written = record::rcalc(db, file());
  field::fld_put(written, inv::number, 1, "ab-12");  // as typed: no upper case
  field::fld_put(written, inv::customer_po, 1, "po-0042");
  // The marker becomes the first byte of the purchase order key, so it must be set before the keys
  // are taken.
  field::fld_put_num(written, inv::marker.field, inv::marker.width, 1);
  // Eight different bytes, so a link stored in another byte order or cut short cannot compare
  // equal.
  field::fld_put_num(written, inv::transaction_link, 1, 0x0102030405060708);
  // `rcwrt` leaves the buffer with the test, which still needs it for `keys_of` and frees it on
  // the last line.
  const dma address = record::rcwrt(db, written);
  ASSERT_NE(address, 0);

  const auto& table = gbl().file_tables[db].of(file_kind::sales_invoice);
  // The result is tested before use: a failure to build keys is something other than an empty list
  // of keys.
  const auto number_keys = record::keys_of(written, table.index(inv::number_index));
  ASSERT_TRUE(number_keys);
  const std::vector<index_key>& numbers = *number_keys;
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(descriptor_of(table.index(inv::number_index)).key_length, inv::number_key_length);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(numbers[0].data()), 5), "ab-12");
  // The five characters are followed by zeros up to byte 19, not by blanks or leftovers.
  EXPECT_TRUE(std::all_of(numbers[0].begin() + 5, numbers[0].begin() + 20,
                          [](uint8_t b) { return b == 0; }));

  const auto order_keys = record::keys_of(written, table.index(inv::po_index));
  ASSERT_TRUE(order_keys);
  const std::vector<index_key>& orders = *order_keys;
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(descriptor_of(table.index(inv::po_index)).key_length, inv::po_key_length);
  const index_key& key = orders[0];
  EXPECT_EQ(key[0], 1);  // the marker
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key.data()) + inv::po_key_text, 7),
            "po-0042");
  // "po-0042" has seven characters, so the byte after them must already be padding.
  EXPECT_EQ(key[inv::po_key_text + 7], 0);
  EXPECT_EQ(load_le<int64_t>(key.data() + inv::po_key_link), 0x0102030405060708);

  // Without a purchase order the invoice has no key in that index.
  field::fld_put(written, inv::customer_po, 1, "");
  const auto none = record::keys_of(written, table.index(inv::po_index));
  ASSERT_TRUE(none);
  // The call succeeds and gives an empty list, where one key was given before the order number was
  // emptied.
  EXPECT_THAT(*none, IsEmpty());
  basecore::buf_free(written);
}

}  // namespace
