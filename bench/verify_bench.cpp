// `dbtool verify` on a company of a real size, and on damaged copies of a company. Run by hand:
//
//   verify_bench company N [DIR]     a file of N records with two indexes, and verify's time and
//                                    peak memory on it
//   verify_bench fuzz FILE COUNT [SEED]
//                                    COUNT copies of FILE, each with random bytes changed below its
//                                    high-water mark, and those that verify took more than 0.3 s
//                                    over, that did not end with 0 or 1, or that made it hold more
//                                    than 64 MB; they are kept beside FILE
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "common/gbl.h"
#include "common/little_endian.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/os/directory.h"
#include "record/database_files.h"
#include "record/dictionary.h"
#include "record/file_format.h"
#include "record/locks.h"
#include "record/records.h"

namespace {

namespace fs = std::filesystem;

struct run {
  int status;
  double seconds;
  long peak_kilobytes;
};

// dbtool, beside this program; its output goes nowhere.
run verify(const std::string& path) {
  const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "dbtool").string();
  std::string verb = "verify", file = path, name = tool;
  char* const arguments[] = {name.data(), verb.data(), file.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto started = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, tool.c_str(), &actions, nullptr, arguments, environ) != 0) {
    return {-1, 0, 0};
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, seconds, usage.ru_maxrss};
}

// Records first, under one hold of the file's keys, and then the indexes, as `dbtool reindex`
// builds them. Verify is started from a copy of this program made before, which holds little: a
// program counts the memory of the one it was started from as it was then.
int make_company(int count, std::string directory) {
  int ready[2];
  if (pipe(ready) != 0) return 1;
  const pid_t launcher = fork();
  if (launcher == 0) {
    close(ready[1]);
    char path[4096] = {};
    const ssize_t got = read(ready[0], path, sizeof path - 1);
    if (got <= 0) _exit(1);
    const run checked = verify(path);
    std::printf("verify: exit %d, %.2f s, at most %ld KB\n", checked.status, checked.seconds,
                checked.peak_kilobytes);
    std::fflush(stdout);
    _exit(checked.status);
  }
  close(ready[0]);
  const auto finish = [&](const std::string& path) {
    const ssize_t sent = write(ready[1], path.data(), path.size());
    close(ready[1]);
    int status = 0;
    waitpid(launcher, &status, 0);
    return sent > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  };
  int error = 0;
  if (directory.empty()) directory = os::make_private_directory(os::temp_directory(), error);
  const std::string path = directory + "/COMPANY.DB";
  if (!record::create_database(path)) {
    std::fprintf(stderr, "%s exists\n", path.c_str());
    return finish("");
  }
  const int db = dbselect::open_database(path);
  const int file = dbselect::define_file(db, "NAME", 5, {});
  const auto started = std::chrono::steady_clock::now();
  record::rcdlok(db, record::lock_key::file_indexes(file));
  record::rcdlok(db, record::lock_key::space);
  for (int i = 0; i < count; ++i) {
    buf_block* const buffer = record::rcalc(db, file);
    char name[32];
    std::snprintf(name, sizeof name, "CUSTOMER %07d", i);
    field::fld_put(buffer, 1, 1, name);
    field::fld_put(buffer, 2, 1, "FIELD LOT" + std::to_string(i % 997));
    if (record::rcwrtd(db, buffer) == 0) return finish("");
  }
  record::rcdunlok(db, record::lock_key::space);
  record::rcdunlok(db, record::lock_key::file_indexes(file));
  buf_block* const defined = record::rcredl(db, record::locate_file(db, file).address);
  field::fld_put(defined, record::definition::indexes_field, 1, "Name;0;1,8,20,U");
  field::fld_put(defined, record::definition::indexes_field, 2, "Words;0;2,8,10,UK");
  if (record::rcwrtd(db, defined) == 0 || !dbselect::rebuild_indexes(db, file)) return finish("");
  record::obxclose(db);
  const double made =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::printf("%s: %d records made in %.2f s\n", path.c_str(), count, made);
  std::fflush(stdout);
  return finish(path);
}

int fuzz(const std::string& sound_path, int count, unsigned seed) {
  std::ostringstream read;
  read << std::ifstream(sound_path, std::ios::binary).rdbuf();
  const std::string sound = read.str();
  if (sound.size() < record::file_header::bytes) return std::fputs("Not a database.\n", stderr), 1;
  const auto mark =
      static_cast<size_t>(load_le<int64_t>(reinterpret_cast<const uint8_t*>(sound.data()) + 8));
  std::vector<size_t> significant;
  for (size_t at = 0; at < std::min(mark, sound.size()); ++at) {
    if (sound[at] != '\0') significant.push_back(at);
  }
  std::mt19937 random(seed);
  int kept = 0;
  for (int round = 0; round < count; ++round) {
    std::string damaged = sound;
    const int edits = 1 << (random() % 8);
    for (int i = 0; i < edits; ++i) {
      const size_t at = significant[random() % significant.size()] + random() % 4;
      if (at < damaged.size()) damaged[at] = static_cast<char>(random());
    }
    const std::string path = sound_path + ".fuzz" + std::to_string(round);
    std::ofstream(path, std::ios::binary) << damaged;
    const run checked = verify(path);
    if (checked.seconds > 0.3 || (checked.status != 0 && checked.status != 1) ||
        checked.peak_kilobytes > 64 << 10) {
      std::printf("%s: exit %d, %.2f s, at most %ld KB\n", path.c_str(), checked.status,
                  checked.seconds, checked.peak_kilobytes);
      ++kept;
    } else {
      fs::remove(path);
      fs::remove(path + ".intents");
    }
  }
  std::printf("%d of %d copies kept\n", kept, count);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "company" && argc >= 3)
    return make_company(std::stoi(argv[2]), argc > 3 ? argv[3] : "");
  if (verb == "fuzz" && argc >= 4) {
    return fuzz(argv[2], std::stoi(argv[3]), argc > 4 ? std::stoul(argv[4]) : 1);
  }
  std::fputs("usage: verify_bench company N [DIR] | fuzz FILE COUNT [SEED]\n", stderr);
  return 2;
}
