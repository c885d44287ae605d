// Copying the lines of another stored document of the order file (an order, a quotation, a
// booking or a contract) into the order on the screen: the line prompt "CS" names the document,
// or "*" lists the customer's open ones.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/buf_block.h"
#include "common/pws.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

// The most lines a copy fills; past it the copy stops and what was copied stays.
inline constexpr int copy_line_limit = 500;
inline constexpr char too_many_lines[] = "Order can't have more than 500 lines";
inline constexpr uint32_t too_many_lines_flags = 0x800;

// The line prompts that take a text field of the source line whole, each read from the field that
// filing stores the prompt in. "OQ" takes the source's quantity as "QO" does.
inline constexpr std::string_view copied_codes[] = {
    "QO", "UM", "DE", "SC", "GE", "PU", "TD", "PS", "TR", "PRG",
    "DS", "DI", "ZO", "CT", "QU", "RS", "BS", "PL", "UP", "UC"};

// The text field of the stored order that filing fills from a prompt code; 0 for none.
int stored_field_of(std::string_view code);

// Copies the document at `source_address` (read into `source`) into the screen from the task's
// current line on, takes over its customer when the screen has none, completes the header from it
// and leaves the cursor in the next free line of "CS". Lines whose item is not `item_filter` are
// passed over when one is given. True when a customer hold refused the copy.
bool copy_order_lines(PWS& task, work_block& block, dma source_address, buf_block* source,
                      dma item_filter);

// The documents marked in the list copied one after the other; a customer hold that refuses one
// stops the rest.
void copy_documents(PWS& task, work_block& block, const std::vector<dma>& documents,
                    dma item_filter);

// Whether the document's status letters make it a quotation whose expiry date (text 49) is
// before `today`.
bool quotation_expired(buf_block* document, uint16_t today);

}  // namespace seed_orders
