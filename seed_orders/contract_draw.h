// The contract draw: the lines of an order take their quantities from the lines of the contract
// orders they name, and give them back when the order is reversed.
#pragma once

#include <cstdint>
#include <functional>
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
  std::string variety;      // the origin text: pack text, then ':' and the location
  std::string line_class;
  int64_t start_id = 0;  // the contract line it names (field 61); 0 none
};

// Which criteria a pass no longer asks for.
struct relaxed {
  bool lots = false, prefix = false, suffix = false, classes = false;
};

// The first failure of a pass, which the next stage relaxes.
namespace failed {
inline constexpr int nothing = 0, lots = 1, suffix = 2, prefix = 3, classes = 4;
}

// Whether line j of the contract order matches; the first failure of a pass is kept in `failure`
// when it is 0. Varieties compare without case, blanks and punctuation, up to a ';': equal ones
// match; else the parts before ':' must agree (unless the prefix is relaxed) and, when either
// holds a ':', the parts after it (unless the suffix is relaxed).
bool line_matches(int db, buf_block* contract, int j, const drawn_line& line, relaxed relax,
                  int& failure);
// The lines of a contract order: while a line has an item or a description.
int contract_lines(buf_block* contract);
// The contract line whose id (field 56) is `id`; 0 none.
int line_with_id(buf_block* contract, int64_t id);
// Whether every open quantity of the contract order that is there is a number.
bool open_quantities_are_numbers(buf_block* contract);
// The message of a contract order passed over for an open quantity that is no number.
void tell_damaged_contract(buf_block* contract);

// What the stages of the matching do with the lines of a contract order.
struct match_steps {
  std::function<bool(int j)> passed_over;  // never offered; may be empty
  std::function<void(int j)> take;         // takes what it can from line j
  std::function<bool()> satisfied;         // nothing more is asked
  std::function<bool(int j)> may_offer;    // a line of another item may be offered
};

// The stages for one order line: passes from its start line, each recorded failure relaxed once
// and then the start line given up; then, with `last_resort`, one pass with every criterion
// relaxed, in which a line of another item of the same variety name is taken when `may_offer`
// and the user agrees. True when the line got all it asked; `relax` tells what was relaxed.
bool match_stages(int db, buf_block* contract, const drawn_line& line, bool last_resort,
                  const match_steps& steps, relaxed& relax);

// Step by step through the order's lines with a source order (number field 15): draws each from
// its contract order, closes used-up ones and writes them. A contract order whose open quantity
// is no number is passed over with a message naming it and not written.
void draw_from_contract_orders(const work_block& pass, int db, buf_block* target, dma address,
                               int lines);

}  // namespace seed_orders
