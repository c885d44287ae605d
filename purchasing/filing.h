// Filing the purchase invoice on screen.
#pragma once

#include <cstdint>

#include "common/pws.h"

namespace purchasing {

// The checks before filing, in order; 0 when the invoice may be filed, 1 after the refusal's
// message with the cursor on the offending prompt.
uint16_t validate_purchase(PWS& task, int db);

// The filing command: rights, checks, then one group of writes for the number, the postings, the
// record, the change log and the counter; a failure inside gives back everything, with "Purchase
// invoice not filed: REASON. Nothing was changed."
void file();

}  // namespace purchasing
