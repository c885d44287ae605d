// The stored colour palettes of the demo company and of the system library.
#pragma once

namespace mkcompany {

// Writes the company's palettes "HARVEST" and "SLATE" into one-of-a-kind record 9.
void write_demo_palettes(int db);
// Writes the system library's palette "MIDNIGHT".
void write_library_palettes(int db);

}  // namespace mkcompany
