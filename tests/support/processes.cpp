/*
 * Spawns a program with one pipe into its standard input and another that carries both its output
 * and its errors. A test may exchange lines through `send` and `receive`; `finish` then closes the
 * input, drains the output and collects the exit status. `run_program` and `run_installed` do all
 * of this in one step. A process id of 0 marks a child already collected.
 */
#include "tests/support/processes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

child_process::child_process(std::vector<std::string> arguments, bool own) {
  int to_child[2], from_child[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 stay
  // open. A child that held the write end of its own input would never see it end.
  EXPECT_EQ(pipe2(to_child, O_CLOEXEC) | pipe2(from_child, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDERR_FILENO);

  // Done before the pointers are taken below, since the insertion may move the string's
  // characters.
  if (own) arguments[0].insert(0, PROGRAM_DIR "/");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  EXPECT_EQ(
      (own ? posix_spawn : posix_spawnp)(&pid_, argv[0], &actions, nullptr, argv.data(), environ),
      0);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  // While this process held a write end, reading the output would never reach its end.
  close(from_child[1]);
  input_ = fdopen(to_child[1], "w");
  output_ = fdopen(from_child[0], "r");
}

void child_process::send(const std::string& line) {
  std::fprintf(input_, "%s\n", line.c_str());
  // Without the flush the line could stay in the buffer while `receive` waits for its answer.
  std::fflush(input_);
}

std::string child_process::receive() {
  std::string line;
  // The end of the output also ends a line, so an empty result is either a blank line or no more
  // output.
  for (int c; (c = std::fgetc(output_)) != EOF && c != '\n';) line += static_cast<char>(c);
  return line;
}

int child_process::finish(std::string* output) {
  // Lets the destructor call this again after an explicit `finish` without touching the closed
  // streams.
  if (pid_ == 0) return -1;
  std::fclose(input_);
  // Drained before the wait: a child blocked on a full pipe would never exit.
  for (int c; (c = std::fgetc(output_)) != EOF;) {
    if (output) *output += static_cast<char>(c);
  }
  std::fclose(output_);
  int status = 0;
  waitpid(std::exchange(pid_, 0), &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void child_process::kill() {
  ::kill(pid_, SIGKILL);
  finish();
}

program_result run_program(std::vector<std::string> arguments) {
  program_result result;
  result.status = child_process(std::move(arguments)).finish(&result.output);
  return result;
}

program_result run_installed(std::vector<std::string> arguments) {
  program_result result;
  result.status = child_process(std::move(arguments), false).finish(&result.output);
  return result;
}

other_station::other_station(const std::string& database, const std::string& journal)
    : child_process({"other_station", database, journal}) {
  // Reads the greeting first, so that the next `receive` gets the answer to a command.
  EXPECT_EQ(receive(), "ready");
}
