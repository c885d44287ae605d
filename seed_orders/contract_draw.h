// The contract draw: the lines of an order take their quantities from the lines of the contract
// orders they name, and give them back when the order is reversed.
#pragma once

#include <cstdint>
#include <string>

#include "common/buf_block.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

// What a line of an order asks of a contract order.
struct drawn_line {
  dma item = 0, lot = 0;
  int64_t quantity = 0;  // ten-thousandths, in `unit`
  std::string unit;
  std::string description;  // for a line without item and lot
  std::string line_class;
  int64_t start_id = 0;  // the contract line it names (field 61); 0 none
};

// Which criteria a pass no longer asks for.
struct relaxed {
  bool lots = false, classes = false;
};

// Whether line j of the contract order matches; the first failure of a pass is kept in `failure`
// (1 lots, 4 classes) when it is 0.
bool line_matches(int db, buf_block* contract, int j, const drawn_line& line, relaxed relax,
                  int& failure);
// The lines of a contract order: while a line has an item or a description.
int contract_lines(buf_block* contract);
// The contract line whose id (field 56) is `id`; 0 none.
int line_with_id(buf_block* contract, int64_t id);

// Step by step through the order's lines with a source order (number field 15): draws each from
// its contract order, closes used-up ones and writes them. A contract order whose open quantity
// is no number is passed over with a message naming it and not written.
void draw_from_contract_orders(const work_block& pass, int db, buf_block* target, dma address,
                               int lines);

}  // namespace seed_orders
