// Station processes released together: each waits for the barrier's file, runs its critical
// step, and reports when the step began and ended on the machine's monotonic clock, which every
// process reads alike. A test then asserts that the steps overlapped, so that what it shows (a
// lock waited for, a holder named) really came from two stations at once.
//
// The other station's command is `together FILE COMMAND...`; its answer is
// "BEGAN ENDED ANSWER", in microseconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class station_barrier {
 public:
  explicit station_barrier(std::string path) : path_(std::move(path)) {}
  ~station_barrier();
  const std::string& path() const { return path_; }
  // The command that makes a station wait for the release and then run `command`.
  std::string command(const std::string& command) const {
    return "together " + path_ + " " + command;
  }
  // Lets every waiting station go at once.
  void release();

 private:
  std::string path_;
};

struct critical_step {
  int64_t began_us = 0, ended_us = 0;
  std::string answer;  // what the command answered
};

// A station's report; a line that is no report gives a step of -1 to -1 with the line as answer.
critical_step step_of(const std::string& line);

// Whether the steps all ran at one time: each began before any of them ended.
bool steps_overlapped(const std::vector<critical_step>& steps);

// The monotonic clock of the reports, and the wait of a station for the release (at most
// `limit_ms`); false when the release did not come.
int64_t monotonic_us();
bool wait_for_release(const std::string& path, int limit_ms = 30'000);

// A filing that a station program reports on standard output as "FILED NUMBER BEGAN ENDED", so that
// the test that started it can check the numbers and that two stations filed at one time.
struct timed_filing {
  std::string number;
  int64_t began_us = 0, ended_us = 0;
};
// Prints the report line of one filing.
void report_filing(const timed_filing& filing);
// The filings a station's output reports, in their order; other lines are passed over.
std::vector<timed_filing> filings_reported(const std::string& output);
// Whether some filing of one station ran while one of the other's did.
bool filings_met(const std::vector<timed_filing>& one, const std::vector<timed_filing>& other);
