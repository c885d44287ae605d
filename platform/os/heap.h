#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace os {

// A set of blocks that are all freed with the heap.
class heap {
 public:
  // A zeroed block; throws std::bad_alloc when memory is exhausted.
  void* allocate(size_t size) {
    auto block = std::make_unique<std::byte[]>(size);
    void* const address = block.get();
    const std::scoped_lock guard(mutex_);
    blocks_.emplace(address, std::move(block));
    return address;
  }

  void free(void* block) {
    const std::scoped_lock guard(mutex_);
    blocks_.erase(block);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<void*, std::unique_ptr<std::byte[]>> blocks_;
};

}  // namespace os
