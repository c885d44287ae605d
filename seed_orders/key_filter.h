// The search of stored seed orders: which value of a stored order each key prompt of the screen
// tests, and whether an order passes the keys that are set.
#pragma once

#include <cstdint>

#include "common/buf_block.h"
#include "common/pws.h"
#include "platform/search/search.h"
#include "seed_orders/work_block.h"

namespace seed_orders {

// Whether the prompt is one of the screen's key prompts, and one whose key names a name record.
bool is_key_prompt(uint16_t prompt);
bool is_name_key_prompt(uint16_t prompt);

// The answer of the order's value at a key prompt for the key named in the search's candidate
// (`search::key_match_value`'s answers); `search::unknown_prompt` for a prompt that is no key
// prompt.
int test_key_prompt(search::search_block& search, int db, buf_block* order, uint16_t prompt);

// Mode 0: nonzero when the order in `loaded_order` passes the keys. Mode 1: nonzero when the
// current prompt is no key prompt.
int order_key_filter(PWS& task, int db, int mode);

// Whether a stored order passes the keys that are set; every order passes when none is.
bool order_passes(work_block& block, int db, buf_block* order);

}  // namespace seed_orders
