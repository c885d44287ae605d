#pragma once

namespace mkcompany {

// Fills a new company with a small farm-supply business. Throws on failure.
void fill_demo_data(int db);

}  // namespace mkcompany
