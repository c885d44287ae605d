// Where `ini` hands a stored quotation to the quote screen. The order module's redirect of a quote
// (its own screen for quotes) is not built yet; until it is, this stand-in records the call and
// declines, so that the seed screen shows the quotation itself in its quotation mode.
#pragma once

#include "common/buf_block.h"
#include "common/pws.h"

namespace seed_orders {

// True when the quotation went to the quote screen and this screen is to show nothing of it.
bool redirect_quotation(PWS& task, buf_block* order, dma address);

}  // namespace seed_orders
