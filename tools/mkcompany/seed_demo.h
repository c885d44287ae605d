// What a seed-edition demo company holds besides the demo's: its varieties, lots and orders, and
// the counter of order numbers.
#pragma once

namespace mkcompany {

// Fills the seed edition's part of a demo company that `fill_demo_data` filled without the
// standard orders. Throws on failure.
void fill_seed_demo(int db);

}  // namespace mkcompany
