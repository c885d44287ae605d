// What a seed-edition demo company holds besides the demo's: its varieties, lots and orders, and
// the counter of order numbers.
#pragma once

namespace mkcompany {

// Fills the seed edition's part of a demo company that `fill_demo_data` filled without the
// standard orders. Throws on failure.
void fill_seed_demo(int db);
// Adds to it what a new order of C100 copies lines from: the contract order CT-100, the booking
// 7200, the quotations 7100 and 7098 (expired), and C100's sales contracts SC-100 and SC-101
// (closed). Throws on failure.
void fill_seed_copy_sources(int db);
// Adds the shipping site's demo: L601's prohibited weeds, order 7000's "PDF" line "TAG-L601" and
// the closed order 6990 (11/30/2025) that SB-2950 and L601 still name. Throws on failure.
void fill_seed_site_sources(int db);

}  // namespace mkcompany
