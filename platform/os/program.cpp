#include "platform/os/program.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace os {
namespace {

constexpr char program_directory_setting[] = "OMBRIX_PROGRAM_DIR";

bool is_plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

// Waits for the child to end and takes its exit status.
void reap(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::vector<std::string> command_words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (c == ' ' && !quoted) {
      if (in_word) words.push_back(std::exchange(word, {}));
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

bool start_program(std::string_view command_line, std::string& reason, bool wait) {
  return start_program(command_words(command_line), reason, wait);
}

bool program_is_missing(const std::vector<std::string>& words) {
  const char* const directory = std::getenv(program_directory_setting);
  if (words.empty() || words.front().empty()) return true;
  if (!is_plain_name(words.front()) || !directory || *directory == '\0') return true;
  struct stat file {};
  return ::stat((std::string(directory) + "/" + words.front()).c_str(), &file) != 0 &&
         errno == ENOENT;
}

bool start_program(const std::vector<std::string>& words, std::string& reason, bool wait) {
  const char* const directory = std::getenv(program_directory_setting);
  if (words.empty()) {
    reason = "no program is named";
    return false;
  }
  const std::string& name = words.front();
  if (!is_plain_name(name)) {
    reason = name + " is not a plain file name";
    return false;
  }
  if (!directory || *directory == '\0') {
    reason = std::string(program_directory_setting) + " is not set";
    return false;
  }
  const std::string path = std::string(directory) + "/" + name;
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) {
    reason = errno == ENOENT ? "there is no " + name + " in " + directory + " (" +
                                   program_directory_setting + ")"
                             : path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(file.st_mode)) {
    reason = path + " is not a file";
    return false;
  }
  if (::access(path.c_str(), X_OK) != 0) {
    reason = path + " is not executable";
    return false;
  }
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    reason = path + " cannot be started: " + std::strerror(failed);
    return false;
  }
  if (wait) {
    reap(child);
  } else {
    // A program that runs on its own is still reaped when it ends, so that a long session leaves
    // no ended program behind.
    std::thread(reap, child).detach();
  }
  return true;
}

}  // namespace os
