// The ship-to choices of a customer with many ship-tos: only whole entries fit the list.
#include "common/customer_record.h"
#include "invoicing/tests/header_fixture.h"
#include "record/records.h"
#include "sales/customer_header.h"

namespace {

struct ShipToChoices : header_test {};

TEST_F(ShipToChoices, TheListEndsBetweenEntries) {
  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  buf_block* const customer = record::rctmp();
  const std::string long_name(50, 'N');
  for (int n = 1; n <= 80; ++n) {
    buf_block* const name = record::rcalc(db, names);
    field::fld_put(name, 1, 1, join("SHIP", n));
    field::fld_put(name, 2, 1, join(long_name, n));
    field::fld_put_num(customer, customer::ship_to_links, n, record::rcwrtd(db, name));
  }
  const std::string list = sales::ship_to_choice_text(db, customer);
  basecore::buf_free(customer);

  EXPECT_LE(list.size(), sales::choice_list_limit);
  const std::vector<std::string_view> entries = text::split(list, '\xFE');
  // Entries of 62 and 64 characters and their separators: 61 fit, the 62nd would pass the limit.
  ASSERT_EQ(entries.size(), 61u);
  EXPECT_EQ(entries.front(), join("SHIP1; - {", long_name, "1}"));
  EXPECT_EQ(entries.back(), join("SHIP61; - {", long_name, "61}"));
  EXPECT_GT(list.size() + 1 + join("SHIP62; - {", long_name, "62}").size(),
            sales::choice_list_limit);
}

}  // namespace
