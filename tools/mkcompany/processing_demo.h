// The open orders of the order-processing demo, added to a demo company by
// `mkcompany --processing DIR`.
#pragma once

namespace mkcompany {

// SO1005 to SO1010 of C100, C200 and C300, the counter "zr" at SO1011, CORN-101's lines naming
// their lot. Throws when the company is not the demo's.
void fill_processing_demo(int db);

}  // namespace mkcompany
