// The accounts of the order and quote screens into the stored record ("ZR"): each line's account
// group (AC and the five prompts after it) and the receivable group (TA and its five).
#pragma once

#include <cstdint>

#include "common/buf_block.h"

namespace sales {

// Line `line`'s account: its main account and first centre into number field 3 (occurrences
// 2 x line - 1 and 2 x line), centres 2 to 4 into fields 17 to 19, each only while the one before
// it is set, and the job into field 8. Nothing for prompt 0.
void store_line_account(buf_block* record, int line, uint16_t ac_prompt);

// The receivable account: number field 4 occurrences 1 to 5, each only while the one before it is
// set, and the job at occurrence 6. Nothing for prompt 0.
void store_receivable(buf_block* record, uint16_t ta_prompt);

}  // namespace sales
