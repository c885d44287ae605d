// The look-up of stored sales orders and quotes by the customer's purchase-order number (the order
// file's index 4: a marker byte, then the PO), as the order and quote screens' PO prompts run it:
// a list of the customer's documents, or the one document a typed PO names.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/pws.h"
#include "sales/document_browse.h"

namespace sales {

// The list key at a prompt that offers a pick list: the entry becomes the text typed and "*".
void take_list_key(PWS& task, size_t input_limit);

// The customer's documents whose PO begins with the text typed (its '*' dropped), under marker 0,
// listed with their date, number, description and open balance, and the one chosen; 0 when none
// was (the reason shown: no customer, "No unpaid orders", or nothing chosen; `goto_prompt` set).
// With `quotes_only` the customer's orders are left out.
dma pick_customer_po(PWS& task, int db, dma customer, std::string typed,
                     std::span<const pick_column> columns, bool quotes_only = false);

// The document whose PO is the text typed, under marker 0 and then 1; 0 when neither has it.
// With `quotes_only`, 0 also when it is an order.
dma find_customer_po(int db, std::string_view typed, bool quotes_only = false);

// What a document is still worth: its priced lines, quantity (1 when empty) x price, in
// hundredths.
int64_t open_balance(buf_block* document);

}  // namespace sales
