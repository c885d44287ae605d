// The demo company's photograph "HARVEST", drawn rather than shipped.
#pragma once

#include <cstdint>
#include <vector>

namespace mkcompany {

// Fields under a sky, as a JPEG of that size.
std::vector<uint8_t> harvest_photograph(int width, int height);

}  // namespace mkcompany
