// The prompts of the screen into the fields of a stored seed order, as filing writes them: the
// mapped texts, the dates, the line origins, the receivable account and the status letters. The
// reverse of what `load_order` shows.
#pragma once

#include "common/buf_block.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

// The marks of "PL": the screen shows a PLS line with the check-mark picture, which is stored as
// 'Y'; '.' marks a line whose figures are not converted, on the screen and stored alike.
inline constexpr char pls_picture[] = "{{b=checkmark,w.16,d.08}}";
inline constexpr char pls_stored[] = "Y";
inline constexpr char unconverted_mark[] = ".";

// Each reads the prompts from `source`, a snapshot of the screen's data record, or from the screen
// itself when it is null.

// Each mapped prompt's whole text into its text field when the prompt is not empty (field 56:
// "WV", then "WVL" over it when that is not empty). A prompt that is empty leaves the field as it
// is, so a refiled order's record is cleared first and an un-voided one keeps what it had.
// "PL" is stored as its mark: the picture as 'Y', any other text as it is.
void store_mapped(const work_block& block, buf_block* order, buf_block* source = nullptr);

// The dates of OD, SD, DD and DDT into header values -2, -4, -6 and -12, each only when its prompt
// holds a date; each line's "PA" and "LOC" joined into text field 5; FL into the status letters.
void store_dates_and_lines(const work_block& block, buf_block* order, buf_block* source = nullptr);

// The receivable account of AG into number field 4, written only when its first link is set, each
// further link only while the one before it was set; an account without a second link takes the
// order's profit centre (`order_profit_centre`) there.
void store_account(const work_block& block, buf_block* order, buf_block* source = nullptr);

}  // namespace seed_orders
