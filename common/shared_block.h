// The block that a task shares with the screens it starts under `share_links` (`lib_slots` entry
// `shared_block`): a count of its users, the print-preview state of the printing side, and the
// drill-down links the user has followed. A root task gets one when its work space is made.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

inline constexpr uint16_t max_visited_links = 2000;

struct shared_block {
  int16_t use_count;                      // changes under `pws_use_lock`
  std::array<uint32_t, 3> preview_words;  // all nonzero while a print preview is shown
  uint16_t link_prompt;                   // written by outside code; see the press repaint
  std::atomic<int32_t> busy;              // a screen ending waits while it is nonzero
  uint16_t visited_count;
  std::array<int64_t, max_visited_links> visited;  // link ids and record addresses followed
};

// Adds an id to the visited links once; a full list simply stops recording.
inline void note_visited_link(shared_block& block, int64_t id) {
  const auto end = block.visited.begin() + block.visited_count;
  if (block.visited_count >= max_visited_links ||
      std::find(block.visited.begin(), end, id) != end) {
    return;
  }
  block.visited[block.visited_count++] = id;
}
