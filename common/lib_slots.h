// Positions in a work space's `lib_slots`. They are fixed for the whole system.
#pragma once

#include <cstddef>

// A library's per-task block: made for every root work space and copied to its children.
struct library_block {
  size_t position;
  size_t size;
};

namespace lib_slot {

inline constexpr size_t count = 96;

inline constexpr library_block dbselect{0, 100};
inline constexpr library_block error{8, 204};
inline constexpr library_block get{13, 192};
inline constexpr library_block ledger{15, 1920};
inline constexpr library_block index{16, 444};
inline constexpr library_block keyentry{17, 5912};
inline constexpr library_block printers{32, 1560};
inline constexpr library_block record{37, 556};
inline constexpr library_block seqfile{48, 1504};
inline constexpr library_block journal{53, 744};
inline constexpr library_block edition_lookups{58, 1888};

// Blocks made on demand and never copied.
inline constexpr size_t job = 20;
inline constexpr size_t purchase_invoices = 27;
inline constexpr size_t order_processing = 34;
inline constexpr size_t quotes = 35;
inline constexpr size_t sales_invoices = 44;
inline constexpr size_t standard_invoices = 45;  // the standard build of the invoicing module
inline constexpr size_t sales_orders = 49;
inline constexpr size_t tooltip = 52;
inline constexpr size_t time_tickets = 54;
inline constexpr size_t shared_block = 56;
inline constexpr size_t seed_orders = 63;
inline constexpr size_t statements = 70;  // made by the statement printing side
inline constexpr size_t recommendations = 95;

}  // namespace lib_slot
