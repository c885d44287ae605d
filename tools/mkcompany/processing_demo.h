// The open orders of the order-processing demo, part of every demo company but the seed
// edition's.
#pragma once

namespace mkcompany {

// SO1005 to SO1010 of C100, C200 and C300, listed on their items but the void one, and
// CORN-101's lines naming their lot. Throws when the company is not the demo's.
void fill_processing_demo(int db);

}  // namespace mkcompany
