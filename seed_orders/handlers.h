// The handlers that the seed order module exports, and the calls whose work comes with later
// steps of the module, each recorded.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/buf_block.h"
#include "common/pws.h"

namespace seed_orders {

void ini();
void next();
void previous();
void group();
void setkey();
void clear();
void view();
void delet();
void quit();
void taxable();
void label();
void flag();
void did_it_change();
void show_inv();
void order();
void date();
void name();
void account();
void terms();
void inventory();

// What the line handlers need to know of a name as a customer: its name, whether it is one, and
// its hold and purchase-order marks. Nothing when the name does not read.
struct customer_standing {
  std::string name;
  bool customer = false, on_hold = false, requires_po = false;
};
std::optional<customer_standing> customer_standing_of(int db, dma name);
// Whether the user may go on with a customer on hold: the right, the question and, with
// CUSTOMERHOLDPASSWORD, the password.
struct work_block;
bool customer_hold_passed(PWS& task, const work_block& block);

// The order's lines priced and its totals made again; `totals_only` from the loader, which leaves
// the mix line's price and the below-cost notice alone.
void price_line(int db, int totals_only);

void file();
void savefile();
// "BI" made from the order number at the site that ships by shipment numbers; emptied, and the
// reason given back, when none can be made (seed_orders/shipment.h).
std::string make_shipment_number(PWS& task);

// The contract release of the edition's library; its call is recorded too.
void release_contract_order(int db, dma contract);

// The calls recorded since the last look, in order; for tests.
std::vector<std::string> take_recorded_calls();
void record_call(std::string text);

}  // namespace seed_orders
