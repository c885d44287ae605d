// Where the System Defaults record names the holder of the exclusive database lock.
#pragma once

namespace record {

inline constexpr int settings_field = 2;
inline constexpr int lock_holder_setting = 52;
inline constexpr int lock_reason_setting = 60;

}  // namespace record
