#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

struct PWS;

// Which work space each thread works in. It is written under `pws_list_lock` and read without a
// lock. The used part ends at the first `end_marker`, for which one entry is always left.
struct thread_table {
  static constexpr size_t size = 500;
  static constexpr uint32_t end_marker = static_cast<uint32_t>(-1);

  std::array<std::atomic<uint32_t>, size> thread_ids{end_marker};
  std::array<std::atomic<PWS*>, size> thread_pws{};
  // Odd while entries are being moved. A reader that sees it change may have missed its entry, or
  // paired its id with a neighbour's work space, and looks again.
  std::atomic<uint32_t> moves{0};

  // The thread's entry, or the end marker's when it has none.
  size_t position_of(uint32_t thread) const {
    size_t at = 0;
    while (at < size - 1 && thread_ids[at] != end_marker && thread_ids[at] != thread) ++at;
    return at;
  }

  PWS* find(uint32_t thread) const {
    for (;; std::this_thread::yield()) {
      const uint32_t before = moves;
      const size_t at = position_of(thread);
      PWS* const found = thread_ids[at] == thread ? thread_pws[at].load() : nullptr;
      if (before % 2 == 0 && moves == before) return found;
    }
  }
};
