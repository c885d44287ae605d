/*
 * Passes a request block to the function registered for its code, and keeps the shared-heap blocks
 * that answers are made of. One mutex guards both tables.
 */
#include "platform/pipe/pipe.h"

#include <map>
#include <memory>
#include <mutex>

namespace pipes {
namespace {

struct services {
  std::mutex mutex;
  std::map<uint16_t, std::function<int(pipe_block&)>> by_code;
  std::map<const void*, std::unique_ptr<std::byte[]>> blocks;  // of the shared heap
};

services& state() {
  static auto* const instance = new services;
  return *instance;
}

}  // namespace

int pipe_request(pipe_block& block) {
  // Copied out so that the service runs without the mutex: it calls `shared_alloc`, which takes
  // the same one and would deadlock.
  std::function<int(pipe_block&)> service;
  {
    const std::scoped_lock guard(state().mutex);
    const auto found = state().by_code.find(block.code);
    if (found == state().by_code.end()) return 1;
    service = found->second;
  }
  return service(block);
}

void set_service(uint16_t code, std::function<int(pipe_block&)> service) {
  const std::scoped_lock guard(state().mutex);
  if (service) {
    state().by_code[code] = std::move(service);
  } else {
    state().by_code.erase(code);
  }
}

void* shared_alloc(size_t size) {
  // A size of 0 still gets one byte, and so an address of its own.
  auto block = std::make_unique<std::byte[]>(size == 0 ? 1 : size);
  void* const address = block.get();
  const std::scoped_lock guard(state().mutex);
  state().blocks.emplace(address, std::move(block));
  return address;
}

bool shared_free(const void* block) {
  const std::scoped_lock guard(state().mutex);
  // Erasing the entry frees the memory; null is never a key, so it answers false.
  return state().blocks.erase(block) == 1;
}

}  // namespace pipes
