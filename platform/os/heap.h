#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace os {

// A set of blocks that are all freed with the heap, up to a maximum size if one is set.
class heap {
 public:
  // A zeroed block; throws std::bad_alloc when memory or the heap's maximum is exhausted.
  void* allocate(size_t size) {
    const std::scoped_lock guard(mutex_);
    if (size > limit_ - used_) throw std::bad_alloc();
    auto block = std::make_unique<std::byte[]>(size);
    void* const address = block.get();
    blocks_.emplace(address, block_entry{std::move(block), size});
    used_ += size;
    return address;
  }

  // False when the block is not one of the heap's.
  bool free(void* block) {
    const std::scoped_lock guard(mutex_);
    const auto found = blocks_.find(block);
    if (found == blocks_.end()) return false;
    used_ -= found->second.size;
    blocks_.erase(found);
    return true;
  }

  // The most that the blocks of the heap may take together; less than is in use now allows no
  // further block.
  void set_limit(size_t bytes) {
    const std::scoped_lock guard(mutex_);
    limit_ = std::max(bytes, used_);
  }

 private:
  struct block_entry {
    std::unique_ptr<std::byte[]> block;
    size_t size;
  };

  std::mutex mutex_;
  std::unordered_map<void*, block_entry> blocks_;
  size_t used_ = 0;
  size_t limit_ = SIZE_MAX;
};

}  // namespace os
