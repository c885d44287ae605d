// What an invoice's posting and its reversal do to the sales order or quote it was made from.
#pragma once

#include <cstdint>
#include <vector>

#include "common/buf_block.h"
#include "invoicing/work_block.h"

namespace invoicing {

// A quote that the invoice's customer asked for is closed, unless it stays open, and lists the
// invoice. The quote stays the caller's. False when it could not be written.
bool close_quote(int db, const work_block& block, buf_block* quote, dma invoice);

// A line of the invoice that ships more than its order still holds: another station delivered
// part of the order after this invoice took it. `left` is what the line now ships.
struct cut_line {
  int line;
  int64_t left;
};

// On the order as read under its lock inside the filing's group: every invoice line whose
// ordered quantity the order no longer holds ships at most what is left of it, and the lines
// after it what is left after that. The screen's shipped quantities are cut; the order is not
// changed. The lines cut, in order.
std::vector<cut_line> cut_to_order_remainders(const work_block& block, buf_block* order);

// Brings the order's remainders, cycles, last-invoiced date and status up to date and writes it;
// a completed order leaves the committed lists of its items, serials, lots and locations. Takes
// the order buffer. `recurring` tells whether the order has a cycle code.
bool apply_to_order(int db, const work_block& block, buf_block* order, dma invoice,
                    bool& recurring);

// Deletes, or inserts as occurrence 1, the order's address in a list of open orders of a record,
// read with its lock; written only when it changed. False when the write failed.
bool drop_order_link(int db, dma record, int field, dma order);
bool add_order_link(int db, dma record, int field, dma order);

}  // namespace invoicing
