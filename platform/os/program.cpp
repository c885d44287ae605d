#include "platform/os/program.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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
  const std::vector<std::string> words = command_words(command_line);
  const char* const directory = std::getenv(program_directory_setting);
  if (words.empty() || !is_plain_name(words.front()) || !directory || *directory == '\0') {
    reason = "not a program of the installation";
    return false;
  }
  const std::string path = std::string(directory) + "/" + words.front();
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
    reason = "not a program of the installation";
    return false;
  }
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int failed = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    reason = std::strerror(failed);
    return false;
  }
  if (wait) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return true;
}

}  // namespace os
