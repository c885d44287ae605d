#pragma once

struct PWS;

namespace record {

// Where the System Defaults record names the holder of the exclusive database lock.
inline constexpr int settings_field = 2;
inline constexpr int lock_holder_setting = 52;
inline constexpr int lock_reason_setting = 60;

// Gives back all keys of the calling task, its database locks included.
void release_keys_of(const PWS& task);

}  // namespace record
