// The purge of closed orders and closed sales contracts: which go and which stay, the links that
// go with a purged order, and a purge while another station files orders on the same items.
#include <cstdlib>
#include <map>
#include <set>

#include "common/seed_order_records.h"
#include "platform/batchwork/purge.h"
#include "record/library.h"
#include "seed_orders/purge.h"
#include "seed_orders/tests/filing_fixture.h"
#include "tests/support/barrier.h"
#include "tests/support/processes.h"

namespace {

using namespace seed_orders;

// The child process reads its orders from this environment variable: the company, the path of the
// barrier and three numbers. Parent and child must use the same name for it.
constexpr char station_variable[] = "OMBRIX_SEED_STATION";

// The helpers write orders and contracts straight to the database instead of filing them, so each
// test chooses dates, closed marks and links freely. Since no filing code runs, the helpers must
// also keep both ends of each link themselves.
struct SeedPurge : SeedFiling {
  void SetUp() override {
    settings("");
    start();
    // Taking the messages empties the list, so what start() may have shown does not mix with what
    // a test causes.
    shown();
    soybean = item("SB-2950");
    l601 = lot("L601");
    // The cut-off day itself counts as purgeable: order 8003, closed and dated exactly 12/31/2025,
    // is expected to go.
    cut_off = text::text_to_date("12/31/2025");
  }
  uint16_t day(const char* date) const { return text::text_to_date(date); }
  // An order of SB-2950 and L601 dated `date` (0 none), closed or not, listed by the item and the
  // lot as filing lists it; drawing on `contract` and naming `sales_contract` when given.
  dma stored_order(std::string_view number, uint16_t date, bool closed, dma contract = 0,
                   dma sales_contract = 0) {
    const unique_buf record(record::rcalc(db, order_file(db)));
    field::fld_put(record.get(), seed_order::number, 1, number);
    field::fld_put_num(record.get(), seed_order::order_date, seed_order::header_width, date);
    field::fld_put(record.get(), seed_order::status, 1, closed ? "1" : "");
    field::fld_put_num(record.get(), seed_order::item, 1, soybean);
    field::fld_put_num(record.get(), seed_order::lot, 1, l601);
    field::fld_put(record.get(), seed_order::quantity, 1, "3");
    if (contract) field::fld_put_num(record.get(), seed_order::contract_orders, 1, contract);
    if (sales_contract) field::fld_put_num(record.get(), seed_order::contracts, 1, sales_contract);
    // The record has to be written before the lists are extended, because the links in the item,
    // lot and contracts hold the address that this write returns.
    const dma at = record::rcwrt(db, record.get());
    add_to(soybean, seed_item::order_links, at);
    add_to(l601, seed_lot::order_links, at);
    // The order already names the contract in its own field; this adds the way back, so that a
    // purge has a link to clear at the far end.
    if (contract) add_to(contract, seed_order::contract_order::drawing_orders, at);
    if (sales_contract) add_to(sales_contract, sales_contract::order_links, at);
    return at;
  }
  void add_to(dma record, int list, dma link) {
    change(record, [&](buf_block* r) { add_link_last(r, list, link); });
  }
  dma stored_contract(std::string_view number, uint16_t date, bool closed) {
    const unique_buf record(record::rcalc(db, record::dadfil(db, sales_contract::file_name)));
    field::fld_put(record.get(), sales_contract::number, 1, number);
    field::fld_put_num(record.get(), sales_contract::contract_date, seed_order::header_width, date);
    field::fld_put_num(record.get(), sales_contract::flags, seed_order::header_width,
                       closed ? sales_contract::closed : 0);
    return record::rcwrt(db, record.get());
  }
  // A deleted record reads back as null, and that is the whole test here; links still pointing to
  // the address are checked apart, with lists().
  bool exists(dma address) const {
    const unique_buf record(record::rcred(db, address));
    return record != nullptr;
  }
  bool lists(dma record, int field, dma link) const {
    for (const dma each : links_of(record, field)) {
      if (each == link) return true;
    }
    return false;
  }
  // The whole stored record is taken, not chosen fields, so a comparison notices a change anywhere
  // in it.
  std::string bytes_of(dma address) const {
    const unique_buf record(record::rcred(db, address));
    return std::string(reinterpret_cast<const char*>(record->record()),
                       static_cast<size_t>(record::rcsize(record.get())));
  }
  dma soybean = 0, l601 = 0;
  uint16_t cut_off = 0;
};

TEST_F(SeedPurge, WhichOrdersAndContractsGo) {
  const dma contract = contract_order("CT-9", {"50"});
  // Dated before the cut-off but open, so being open is what must keep this contract.
  const dma sc = stored_contract("SC-9", day("10/01/2025"), false);
  const struct {
    const char* number;
    uint16_t date;
    bool closed, goes;
  } orders[] = {
      {"8001", 0, true, false},                    // undated
      {"8002", day("11/15/2025"), false, false},   // open, before the cut-off
      {"8003", day("12/31/2025"), true, true},     // closed on the cut-off
      {"8004", day("01/01/2026"), true, false},    // closed after it
      {"8005", day("06/30/2025"), true, true},     // closed long before
  };
  std::map<std::string, dma> at;
  for (const auto& o : orders) {
    at[o.number] = stored_order(o.number, o.date, o.closed, contract, sc);
  }
  // Contracts differ from orders here: closed order 8001 without a date stays, while this closed
  // contract without a date goes.
  const dma closed_undated = stored_contract("SC-10", 0, true);
  const dma closed_later = stored_contract("SC-11", day("02/01/2026"), true);

  testing::internal::CaptureStdout();
  // The count covers both kinds: orders 8003 and 8005 and contract SC-10 make 3.
  EXPECT_EQ(purge_closed_orders(db, cut_off), 3);
  // Orders in the order of the customer index, then the contracts.
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_THAT(printed, StartsWith("{Purging sales order records...}\n"));
  EXPECT_THAT(printed, EndsWith("purged SC-10\n"));
  EXPECT_THAT(printed, HasSubstr("purged 8003\n"));
  EXPECT_THAT(printed, HasSubstr("purged 8005\n"));
  // One heading and three purged records make four lines, so a record reported beyond those
  // expected fails here.
  EXPECT_EQ(std::ranges::count(printed, '\n'), 4);
  for (const auto& o : orders) {
    SCOPED_TRACE(o.number);
    const dma address = at[o.number];
    EXPECT_EQ(exists(address), !o.goes);
    // Checked both ways: a purged order must leave each list, and an order that stays must not
    // lose its place when its neighbours are removed.
    EXPECT_EQ(lists(soybean, seed_item::order_links, address), !o.goes);
    EXPECT_EQ(lists(l601, seed_lot::order_links, address), !o.goes);
    EXPECT_EQ(lists(contract, seed_order::contract_order::drawing_orders, address), !o.goes);
    EXPECT_EQ(lists(sc, sales_contract::order_links, address), !o.goes);
  }
  EXPECT_FALSE(exists(closed_undated));
  EXPECT_TRUE(exists(closed_later));
  EXPECT_TRUE(exists(sc));
  // Each deletion is in the change log; the database is sound.
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
  shown();
}

TEST_F(SeedPurge, AnItemThatNoLongerListsTheOrderIsLeftAlone) {
  const dma gone = stored_order("8010", day("12/01/2025"), true);
  // Only the item's end of the link is cut; the order still names the item, and the lot still
  // lists the order.
  change(soybean, [&](buf_block* r) { remove_link(r, seed_item::order_links, gone); });
  // Taken after the link was removed, so the later comparison shows only what the purge itself
  // did.
  const std::string before = bytes_of(soybean);
  testing::internal::CaptureStdout();
  EXPECT_EQ(purge_closed_orders(db, cut_off), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "{Purging sales order records...}\npurged 8010\n");
  EXPECT_EQ(bytes_of(soybean), before);
  // The missing link in the item must not stop the purge from clearing the lot's list.
  EXPECT_FALSE(lists(l601, seed_lot::order_links, gone));
  shown();
}

TEST_F(SeedPurge, TheBatchPurgeCallsTheModuleByName) {
  const dma gone = stored_order("8020", day("12/01/2025"), true);
  testing::internal::CaptureStdout();
  // This call is given no database and hands back no count here, so the printed lines and the
  // vanished record are the evidence that the purge ran.
  batchwork::purge(cut_off);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "{Purging sales order records...}\npurged 8020\n");
  EXPECT_FALSE(exists(gone));
  shown();
}

// The purge runs while another station files 100 orders on SB-2950 and L601.
TEST_F(SeedPurge, WhileAnotherStationFiles) {
  constexpr int filed_there = 100, closed_here = 60;
  std::set<dma> purged;
  for (int i = 0; i < closed_here; ++i) {
    // The numbers run from 8100 to 8159, all closed and dated before the cut-off, so all 60 must
    // go.
    purged.insert(stored_order(join("8", 100 + i), day("11/30/2025"), true));
  }
  station_barrier barrier(path_of("barrier"));
  // Set before the child is started, since a process receives its environment at its start; it can
  // be unset here as soon as the child exists.
  setenv(station_variable, join(company, " ", barrier.path(), " 0 ", filed_there, " 0").c_str(),
         1);
  child_process station(
      std::vector<std::string>{"seed_orders_tests", "--gtest_filter=SeedStations.OneStation"});
  unsetenv(station_variable);
  // Released just before the purge, so that filing and purging compete for the same item and lot
  // records.
  barrier.release();
  testing::internal::CaptureStdout();
  const int count = purge_closed_orders(db, cut_off);
  // The text is dropped, but the call is needed to end the capture and give standard output back.
  testing::internal::GetCapturedStdout();
  std::string output;
  ASSERT_EQ(station.finish(&output), 0) << output;
  // Exactly 60: an order filed meanwhile by the other station must not be purged or counted.
  EXPECT_EQ(count, closed_here);

  std::set<dma> filed;
  // Reported numbers become record addresses; as a set drops duplicates, a size of 100 proves that
  // many distinct orders.
  for (const timed_filing& each : filings_reported(output)) filed.insert(order(each.number));
  EXPECT_EQ(filed.size(), static_cast<size_t>(filed_there));
  for (const auto& [record, list] : {std::pair{soybean, seed_item::order_links},
                                     std::pair{l601, seed_lot::order_links}}) {
    std::map<dma, int> seen;
    for (const dma link : links_of(record, list)) ++seen[link];
    // A count of 0 means one station's write overwrote the other's link, and 2 means a link was
    // added twice; only 1 passes.
    for (const dma each : filed) EXPECT_EQ(seen[each], 1) << each;
    for (const dma each : purged) EXPECT_EQ(seen.count(each), 0u) << each;
  }
  EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
  shown();
}

}  // namespace
