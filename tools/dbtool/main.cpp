// dbtool: makes a database file, or looks at one from outside.
#include <cstdio>
#include <string>

#include "platform/host/station.h"
#include "record/database_files.h"
#include "tools/dbtool/commands.h"

namespace {

struct command {
  std::string_view name;
  record::access access;
  bool (*run)(int db);
};

constexpr command commands[] = {
    {"info", record::access::read_only, dbtool::show_info},
    {"verify", record::access::read_only, dbtool::verify},
    {"reindex", record::access::read_write, dbtool::reindex},
};

int usage() {
  std::fputs(
      "usage: dbtool new PATH      make an empty database\n"
      "       dbtool info PATH     show its header and its files\n"
      "       dbtool verify PATH   check it as a whole, naming every fault\n"
      "       dbtool reindex PATH  build all its indexes again, with no station at work in it\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return usage();
  const std::string_view verb = argv[1];
  std::string path = argv[2];
  if (path.find('/') == path.npos) path.insert(0, "./");

  const host::station station;
  if (!station.ready()) return 1;
  // The file that was named is the one meant, wherever else a station would look.
  gbl().station.second_directory.clear();

  if (verb == "new") return record::create_database(path) ? 0 : 1;
  for (const auto& [name, access, run] : commands) {
    if (name != verb) continue;
    const int db = record::obxopen(path, access);
    if (db != 0 && run(db)) return 0;
    std::fprintf(stderr, "%s %s\n", argv[2], db == 0 ? "could not be opened." : "is damaged.");
    return 1;
  }
  return usage();
}
