// The demo company's stored pictures.
#pragma once

namespace mkcompany {

// Writes "LOGO" (a bitmap, numbers 1 and 2: large and small) and "HARVEST" (a photograph, a JPEG
// of 400 x 300) into the dictionary.
void write_demo_pictures(int db);

}  // namespace mkcompany
