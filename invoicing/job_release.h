// A voided or deleted invoice of the standard build leaves the job and the records it billed.
#pragma once

#include "common/buf_block.h"
#include "common/database.h"
#include "platform/basecore/object_table.h"

namespace invoicing {

// The job that `transaction`'s entries name first loses every link to the invoice; the records of
// the invoice's source links lose the invoice's link and billing day on each line it billed. A job
// or record that is gone is passed over; one that is there and cannot be locked or written makes
// the answer false (the caller's group of writes is then given up).
bool release_billed_records(int db, buf_block* transaction, buf_block* invoice,
                            dma invoice_address);

// Whether the stored invoice billed any record.
bool invoice_billed_records(buf_block* invoice);

}  // namespace invoicing
