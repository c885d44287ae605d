// The search for a customer's receipts that still hold unapplied prepayments.
#pragma once

#include <cstdint>

#include "common/export.h"
#include "common/pws.h"

namespace get {

// Starts the search for the receipts of `name` in the work space's data set on a thread of its
// own, and returns at once: nonzero when the thread was started. The thread takes the data set
// and the name when it is made, and works in a work space of its own, so the caller may go on,
// call again or free its work space meanwhile. It tells the clerk "Customer has prepayments on
// receipt(s) ..." when it finds any.
OMBRIX_EXPORT int32_t FindPrepayReceipts(PWS* pws, int64_t name);

// The message for one name in one data set, "" when there is nothing to tell; the thread's work.
OMBRIX_EXPORT std::string prepay_message(int db, int64_t name);

// Waits until every search started so far has ended; for tests and for an orderly end.
OMBRIX_EXPORT void wait_for_prepay_searches();

}  // namespace get
