// A filing pass that fails at any one of its writes: nothing of it stays, and the order typed is
// kept, on the screen or offered back; or, for a write the engine can do without, the filing is
// whole.
#include <cerrno>

#include "platform/docnumber/docnumber.h"
#include "seed_orders/tests/filing_fixture.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace {

using namespace seed_orders;

struct SeedFilingFaults : SeedFiling {
  ~SeedFilingFaults() override { set_pass_wrapper(nullptr); }

  // What a filing changes, as the database holds it.
  struct stored_state {
    dma filed = 0;
    texts open;
    std::vector<dma> drawing, lot_links, item_links;
    std::string counter;
    bool operator==(const stored_state&) const = default;
    friend void PrintTo(const stored_state& s, std::ostream* out) {
      *out << "filed " << s.filed << ", open " << testing::PrintToString(s.open) << ", drawing "
           << s.drawing.size() << ", lot " << s.lot_links.size() << ", item " << s.item_links.size()
           << ", counter " << s.counter;
    }
  };
  stored_state state() const {
    return {order("7002"),
            contract ? open_of(contract) : texts{},
            contract ? links_of(contract, seed_order::contract_order::drawing_orders)
                     : std::vector<dma>{},
            links_of(lot("L601"), seed_lot::order_links),
            links_of(item("SB-2950"), seed_item::order_links),
            docnumber::next_doc_number(db, "zr", "on", 0, gbl().station_text.get())};
  }
  // Back to `before`: the filed order deleted, the lists and the counter as they were.
  void reset_to(const stored_state& before) {
    if (state() == before) return;
    if (const dma filed = order("7002")) {
      buf_block* const record = record::rcredl(db, filed);
      ASSERT_TRUE(record::rcdel(db, record));
    }
    const auto put_links = [&](dma address, int field, const std::vector<dma>& links) {
      change(address, [&](buf_block* r) {
        field::fld_del_num(r, field, 0);
        for (size_t k = 0; k < links.size(); ++k) {
          field::fld_put_num(r, field, static_cast<int>(k) + 1, links[k]);
        }
      });
    };
    if (contract) {
      change(contract, [&](buf_block* r) {
        for (size_t j = 0; j < before.open.size(); ++j) {
          field::fld_put(r, seed_order::quantity, static_cast<int>(j) + 1, before.open[j]);
        }
        field::fld_put(r, seed_order::status, 1, "3");
      });
      put_links(contract, seed_order::contract_order::drawing_orders, before.drawing);
    }
    put_links(lot("L601"), seed_lot::order_links, before.lot_links);
    put_links(item("SB-2950"), seed_item::order_links, before.item_links);
    ASSERT_TRUE(
        docnumber::store_doc_number(db, "zr", "on", 0, gbl().station_text.get(), before.counter));
    ASSERT_EQ(state(), before);
  }
  void type() {
    start();
    type_order("C100", "L601", "40");
    if (contract) put_slot_link(wb(), cs, contract);
  }
  // The filing, with the filing thread's writes counted or the `failing`th of them refused.
  int file_failing(int failing) {
    int seen = 0;
    set_pass_wrapper([&](const std::function<void()>& pass) {
      const fault_scope faults([&](const system_call& call) {
        return call.what == system_call::write && ++seen == failing ? EIO : 0;
      });
      pass();
    });
    file();
    wait_posted();
    set_pass_wrapper(nullptr);
    return seen;
  }

  void fail_at_each_write() {
    type();
    const stored_state before = state();
    const int writes = file_failing(0);
    ASSERT_GT(writes, 0);
    shown();
    const stored_state filed = state();
    ASSERT_NE(filed, before);
    int refused = 0;
    for (int failing = 1; failing <= writes; ++failing) {
      SCOPED_TRACE(failing);
      reset_to(before);
      type();
      file_failing(failing);
      const texts messages = shown();
      const stored_state after = state();
      const bool told = std::ranges::count(messages, std::string("2000000 Order 7002 was not "
                                                                 "filed: its writes were "
                                                                 "refused.")) == 1;
      if (after == before) {
        ++refused;
        EXPECT_TRUE(told) << testing::PrintToString(messages);
        if (wb().filing_failed) {
          // Refused while the screen waited: the order is still on it.
          EXPECT_EQ(text(on), "7002");
        } else {
          // Refused after the screen went on: the order is offered back.
          error::script_answer("Put order 7002 back on the screen", "Y");
          clear();
          EXPECT_THAT(shown(), ElementsAre("100400 Put order 7002 back on the screen"));
        }
        EXPECT_EQ(text(na), "C100");
        EXPECT_EQ(text(qo), "40");
        EXPECT_EQ(link(in, 1, 1), lot("L601"));
      } else {
        // A write the engine could do without: the filing is whole and not told as failed.
        EXPECT_EQ(after.open, filed.open);
        EXPECT_NE(after.filed, 0);
        EXPECT_EQ(after.counter, filed.counter);
        EXPECT_EQ(after.lot_links.size(), filed.lot_links.size());
        EXPECT_EQ(after.item_links.size(), filed.item_links.size());
        EXPECT_EQ(after.drawing.size(), filed.drawing.size());
        EXPECT_FALSE(told);
      }
    }
    EXPECT_GT(refused, 0);
    reset_to(before);
    EXPECT_EQ(run_program({"dbtool", "verify", company + "/COMPANY.DB"}).status, 0);
  }

  dma contract = 0;
};

// Posted after the screen went on: a refused write gives the pass up and offers the order back.
TEST_F(SeedFilingFaults, AnOrderPostedBehindTheScreenIsFiledWholeOrOfferedBack) {
  fail_at_each_write();
}

// Drawing on a contract order, the pass posts while the screen waits: a refused write leaves the
// order on the screen.
TEST_F(SeedFilingFaults, AnOrderDrawingOnAContractIsFiledWholeOrKeptOnTheScreen) {
  contract = contract_order("200", {"50"});
  fail_at_each_write();
}

}  // namespace
