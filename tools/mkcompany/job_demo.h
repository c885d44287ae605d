// What the job display of the demo shows of J1001 beyond its time tickets: an inventory
// allocation, an open purchase order and a purchase-invoice line charged with a billing amount.
#pragma once

namespace mkcompany {

// "GJ" 2001 allocating 10 HERB-25 to J1001 (posted: 1300 -610.00 with the job, 1400 +610.00),
// PO2003 of V200 with an open line of 5 HERB-25 for J1001, and purchase invoice 5000's rental
// line billing 150.00. Throws when the company is not the demo's.
void fill_job_demo(int db);

}  // namespace mkcompany
