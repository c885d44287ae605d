// Other processes, for tests.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/string/text.h"

// One of the project's programs (or, not `own`, one found on the PATH), with pipes to its input
// and from its output and errors.
class child_process {
 public:
  explicit child_process(std::vector<std::string> arguments, bool own = true);
  ~child_process() { finish(); }

  void send(const std::string& line);
  std::string receive();  // one line

  // Closes its input and returns its exit status; -1 when a signal ended it.
  int finish(std::string* output = nullptr);
  void kill();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
  std::FILE *input_, *output_;
};

struct program_result {
  int status;
  std::string output;
};

program_result run_program(std::vector<std::string> arguments);
// A program of the machine's, found on the PATH (pdftotext, ...).
program_result run_installed(std::vector<std::string> arguments);

// A second station on a database; other_station_main.cpp lists its commands. Its user is "BOB".
class other_station : public child_process {
 public:
  explicit other_station(const std::string& database, const std::string& journal = "");

  template <typename... Words>
  void start(const Words&... words) {
    send(text::join(text::join(words, ' ')...));
  }
  template <typename... Words>
  std::string ask(const Words&... words) {
    start(words...);
    return receive();
  }
};
