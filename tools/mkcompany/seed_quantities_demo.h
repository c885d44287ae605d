// What the seed-edition demo company holds for a line's quantities, units, discounts and class
// checks: the hybrid's classes and the customers' authorisations and allocation of it, a pasture
// mix with two components, and the soybean's discount types.
#pragma once

namespace mkcompany {

// Fills it in after `fill_seed_demo`. Throws on failure.
void fill_seed_quantities_demo(int db);

}  // namespace mkcompany
