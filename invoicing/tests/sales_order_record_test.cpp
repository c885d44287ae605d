// The stored sales order of the demo: its fields, and the keys of its indexes byte by byte.
#include "common/sales_order_record.h"
#include "invoicing/tests/invoice_fixture.h"
#include "platform/index/index.h"
#include "record/dictionary.h"
#include "record/indexes.h"

namespace {

namespace so = sales_order;

// The fixture looks up order SO1001 once through the number index and keeps only its address. The
// helpers read the record anew on each call, so a test that writes the order sees the new version
// at once.
struct SalesOrderRecord : invoice_test {
  SalesOrderRecord() : file(record::dadfil(db, so::file_name)) {
    index_key key = key_of("SO1001");
    const unique_buf number(indexes::index_open(db, file, so::number_index));
    address = record::ixbest(db, number.get(), key);
  }
  // Builds the keys from the stored record rather than reading entries out of the index, and
  // returns the first one, or "none" if the record yields no key.
  std::string key_bytes(int index) const {
    const unique_buf handle(indexes::index_open(db, file, index));
    const unique_buf order(record::rcred(db, address));
    const auto keys = record::keys_of(order.get(), handle.get());
    if (!keys || keys->empty()) return "none";
    const auto& key = keys->front();
    // The length comes from the index because the keys hold zero bytes, where a C string would
    // end.
    return std::string(reinterpret_cast<const char*>(key.data()), record::index_sig(handle.get()));
  }
  std::string stored(int field, int occurrence = 1) const {
    return field::fld_text(unique_buf(record::rcred(db, address)).get(), field, occurrence);
  }
  int file;
  dma address = 0;
};

TEST_F(SalesOrderRecord, TheDemoOrderIsWhole) {
  // Stops here if the lookup failed, since the checks below read the record at this address.
  ASSERT_NE(address, 0);
  EXPECT_EQ(stored(so::number), "SO1001");
  EXPECT_EQ(std::tuple(stored(so::qty_ordered), stored(so::qty_remaining), stored(so::cycles_left)),
            std::tuple("30", "30", "-1"));
  const unique_buf order(record::rcred(db, address));
  EXPECT_NE(field::fld_num(order.get(), so::name_link, 1), 0);
  EXPECT_NE(field::fld_num(order.get(), so::date, so::header_width), 0);
  EXPECT_NE(field::fld_num(order.get(), so::lot_links, 1), 0);
}

// 1 and 2 end with the status word; 3, 4 and 7 begin with their marker byte.
TEST_F(SalesOrderRecord, TheKeysOfItsIndexes) {
  const std::string number = key_bytes(so::number_index);
  ASSERT_EQ(number.size(), so::number_key_length);
  EXPECT_EQ(number.substr(0, 6), "SO1001");
  // The key is 22 bytes: 6 of number, 14 of zero fill and 2 of status.
  EXPECT_EQ(number.substr(6, 14), std::string(14, '\0'));
  EXPECT_EQ(number.substr(20), std::string(2, '\0')) << "an open order's status";

  const std::string customer = key_bytes(so::customer_index);
  ASSERT_EQ(customer.size(), so::customer_key_length);
  EXPECT_NE(customer.substr(0, 8), std::string(8, '\0'));
  EXPECT_EQ(customer.substr(8), std::string(2, '\0'));

  EXPECT_EQ(key_bytes(so::open_index).substr(0, 1), std::string(1, '\0'))
      << "open, to be processed";
  EXPECT_EQ(key_bytes(so::po_index), "none") << "an order without a customer PO has no key";
  {
    // Comes after the "none" check above, which needs the order still without a PO. The block
    // frees this buffer before key_bytes reads the record again.
    const unique_buf order(record::rcredl(db, address));
    field::fld_put(order.get(), so::customer_po, 1, "po-77");
    ASSERT_NE(record::rcwrt(db, order.get()), 0);
  }
  const std::string po = key_bytes(so::po_index);
  EXPECT_EQ(po.size(), so::po_key_length);
  // The marker byte and five characters. The PO was stored as "po-77", so the key holds it in
  // upper case.
  EXPECT_EQ(po.substr(0, 1 + 5), std::string(1, '\0') + "PO-77");
  const std::string quote = key_bytes(so::quote_index);
  EXPECT_EQ(quote.substr(0, 1), std::string(1, '\0')) << "not a quote";
  EXPECT_EQ(quote.substr(so::quote_key_text, 6), "SO1001");
  shown();
}

}  // namespace
