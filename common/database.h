// How databases and places in them are named.
#pragma once

#include <cstdint>

// A byte offset in a database file. Blocks lie at even DMAs; 0 means none.
using dma = int64_t;

// A database is named by the number of the slot it is open in.
inline constexpr int last_ordinary_slot = 22;
inline constexpr int temp_library_slot = 23;
inline constexpr int system_library_slot = 24;
inline constexpr int second_library_slot = 25;
inline constexpr int slot_count = 26;  // slot 0 is never used

constexpr bool is_slot(int db) { return db >= 1 && db < slot_count; }

inline constexpr char system_library_name[] = "CORVANTA.LIB";
inline constexpr char second_library_name[] = "VORDAN.LIB";
inline constexpr char edition_library_name[] = "$grln$.lib";
