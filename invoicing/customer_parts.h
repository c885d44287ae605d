// What the customer handler's two screens share: the invoice screen's settings and the point of
// sale's.
#pragma once

#include "common/buf_block.h"
#include "common/pws.h"
#include "invoicing/work_block.h"

namespace invoicing {

// Six links of a record's number field, occurrences 1 to 6.
account_value six_links(buf_block* record, int field);
// The account's text, made from its value.
void make_text(account_text& account);
// Whether the screen holds a new invoice.
bool is_new(const work_block& block);

// The tax of the customer and ship-to at the invoice date: rate, exemption, code and, on a new
// invoice chosen through the look-up, the authority's account.
void apply_tax(PWS& task, work_block& block, int db, dma name, bool lookup_mark);

// The point of sale's customer: its name and address in DN, and, unless a hold is not authorised
// (false, the cursor kept), its price code, tax, terms, discount, accounts and credit.
bool apply_pos_customer(PWS& task, work_block& block, int db, dma link, buf_block* name,
                        buf_block* customer);

}  // namespace invoicing
