// The block that a screen started with `share_block` shares with its caller (`lib_slots` entry
// `shared_block`): a count of its users and the print-preview state of the printing side.
#pragma once

#include <array>
#include <cstdint>

struct shared_block {
  int16_t use_count;  // changes under `pws_use_lock`
  std::array<uint32_t, 3> preview_words;  // all nonzero while a print preview is shown
};
