/*
 * Uses the existence of one file as a starting signal between processes, and turns the lines they
 * print into time intervals that can be compared. A waiting process polls for the file, which the
 * barrier creates on release and removes when destroyed. Times from `monotonic_us` go out as text,
 * come back through the parsers and end in the overlap checks.
 */
#include "tests/support/barrier.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

station_barrier::~station_barrier() {
  // With an error code, a missing file, as when `release` was never called, cannot throw out of
  // the destructor.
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
    // Rejects the -1 that `step_of` gives for a line without times.
    if (step.began_us < 0 || step.ended_us < step.began_us) return false;
    last_begin = std::max(last_begin, step.began_us);
    first_end = std::min(first_end, step.ended_us);
  }
  // Steps 10 to 20 and 15 to 30 give 15 < 20, an overlap; 10 to 20 and 20 to 30 give 20 < 20,
  // none.
  return last_begin < first_end;
}

int64_t monotonic_us() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1'000;
}

bool wait_for_release(const std::string& path, int limit_ms) {
  // Ten polls a millisecond, so a limit of 30 makes 300; sleeps may overrun, and the real wait
  // with them.
  for (int waited = 0; waited < limit_ms * 10; ++waited) {
    if (access(path.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return false;
}

void report_filing(const timed_filing& filing) {
  std::printf("FILED %s %lld %lld\n", filing.number.c_str(), static_cast<long long>(filing.began_us),
              static_cast<long long>(filing.ended_us));
}

std::vector<timed_filing> filings_reported(const std::string& output) {
  std::vector<timed_filing> filings;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("FILED ")) continue;
    std::istringstream words(line.substr(6));
    timed_filing one;
    long long began = 0, ended = 0;
    words >> one.number >> began >> ended;
    one.began_us = began;
    one.ended_us = ended;
    filings.push_back(one);
  }
  return filings;
}

bool filings_met(const std::vector<timed_filing>& one, const std::vector<timed_filing>& other) {
  for (const timed_filing& a : one) {
    for (const timed_filing& b : other) {
      // Strict on both sides: filings that merely touch do not meet.
      if (a.began_us < b.ended_us && b.began_us < a.ended_us) return true;
    }
  }
  return false;
}
