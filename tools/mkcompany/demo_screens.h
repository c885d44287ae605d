// The demo company's own screen and the site's changes to it.
#pragma once

namespace mkcompany {

// Writes the popup screen "CONTACT" into the company, and a modification record for it.
void write_demo_screens(int db);

}  // namespace mkcompany
