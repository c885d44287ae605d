#include "tests/support/barrier.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

station_barrier::~station_barrier() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

void station_barrier::release() {
  const std::string made = path_ + ".new";
  std::ofstream(made) << "go\n";
  std::filesystem::rename(made, path_);  // appears whole, at one moment
}

critical_step step_of(const std::string& line) {
  critical_step step;
  std::istringstream words(line);
  if (!(words >> step.began_us >> step.ended_us)) return {-1, -1, line};
  std::getline(words >> std::ws, step.answer);
  return step;
}

bool steps_overlapped(const std::vector<critical_step>& steps) {
  if (steps.size() < 2) return false;
  int64_t last_begin = INT64_MIN, first_end = INT64_MAX;
  for (const critical_step& step : steps) {
    if (step.began_us < 0 || step.ended_us < step.began_us) return false;
    last_begin = std::max(last_begin, step.began_us);
    first_end = std::min(first_end, step.ended_us);
  }
  return last_begin < first_end;
}

int64_t monotonic_us() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1'000;
}

bool wait_for_release(const std::string& path, int limit_ms) {
  for (int waited = 0; waited < limit_ms * 10; ++waited) {
    if (access(path.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}
