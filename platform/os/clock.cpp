#include "platform/os/clock.h"

#include <time.h>

#include <thread>

namespace os {
namespace {

thread_local thread_clock* own_clock = nullptr;

}  // namespace

uint32_t ticks_ms() {
  using namespace std::chrono;
  if (own_clock) return own_clock->ticks_ms();
  return static_cast<uint32_t>(floor<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// `steady_clock` is CLOCK_MONOTONIC, of which this is the coarse reading.
uint32_t coarse_ticks_ms() {
  if (own_clock) return own_clock->ticks_ms();
  timespec now;
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return ticks_ms();
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000);
}

std::chrono::sys_seconds utc_now() {
  using namespace std::chrono;
  return own_clock ? own_clock->utc_now() : floor<seconds>(system_clock::now());
}

void sleep_ms(uint32_t ms) {
  if (own_clock) return own_clock->sleep_ms(ms);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void set_thread_clock(thread_clock* clock) { own_clock = clock; }

bool has_thread_clock() { return own_clock != nullptr; }

}  // namespace os
