// What the header handlers of the invoice screens share: the bar-code scan that ends a header
// prompt, the cash customer it brings, and the account groups of the header.
#pragma once

#include <string_view>

#include "common/pws.h"
#include "common/task_flags.h"
#include "invoicing/work_block.h"

namespace invoicing {

inline constexpr uint16_t enter_exit = 13;
inline constexpr char cash_id[] = "CASH";

// Whether the entry ended with the bar-code lead-in character of the station.
bool is_scan(const PWS& task);

// `input_text` becomes the text (cut to what the buffer holds).
void set_input(PWS& task, std::string_view text);

// The cursor goes to the first empty line of IN.
void to_first_empty_line(PWS& task, const work_block& block);

// A scan at ZB or DT: the cash customer when NM is empty, then the first empty IN line.
void take_scan(PWS& task, work_block& block);

// Runs the customer handler for NM, the cursor there during the call and put back afterwards.
void run_name_at_nm(PWS& task, work_block& block);

// An account with its text goes into a header group (line 1).
void put_header_account(const work_block& block, slot s, const account_text& account);

// The cash account of the terms: the default cash account for cash terms, the card cash account
// for card terms; nothing for credit terms.
void put_cash_account(const work_block& block);

// What the kinds of the terms in the block do: the status mark of the 0x4000 kind (refused
// without a customer), the cash account, the cash amount of credit terms moved to the receivable
// when the clerk agrees, and the memo marks with their status bits.
void apply_terms_kinds(PWS& task, work_block& block);

// The status bits of FL and putting them back.
uint32_t status_bits(const work_block& block);
void put_status_bits(const work_block& block, uint32_t bits);

// The point-of-sale notes DN: the customer's name, address lines, city line and phone.
void put_name_lines(const work_block& block, buf_block* name);

}  // namespace invoicing
