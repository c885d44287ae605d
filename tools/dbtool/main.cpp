// dbtool: makes a database file, or looks at one from outside.
#include <cstdio>
#include <string>

#include "platform/host/station.h"
#include "record/database_files.h"
#include "tools/dbtool/commands.h"
#include "tools/dbtool/screen_commands.h"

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
    {"screens", record::access::read_only, dbtool::list_screens},
};

int usage() {
  std::fputs(
      "usage: dbtool new PATH               make an empty database\n"
      "       dbtool info PATH              show its header and its files\n"
      "       dbtool verify PATH            check its free chains, records and indexes\n"
      "       dbtool reindex PATH           build all its indexes again, with no station at work "
      "in it\n"
      "       dbtool screens PATH           list its screens\n"
      "       dbtool screen PATH NAME       show a screen of it as text\n"
      "       dbtool screen --text FILE     show a screen file as its record reads back\n",
      stderr);
  return 2;
}

// The file that was named is the one meant, wherever else a station would look.
std::string named_path(std::string path) {
  if (path.find('/') == path.npos) path.insert(0, "./");
  gbl().station.second_directory.clear();
  return path;
}

int show_screen(const char* where, const char* name) {
  if (std::string_view(where) == "--text") return dbtool::show_screen_file(name) ? 0 : 1;
  const int db = record::obxopen(named_path(where), record::access::read_only);
  if (db == 0) std::fprintf(stderr, "%s could not be opened.\n", where);
  return db != 0 && dbtool::show_screen(db, name) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string_view verb = argv[1];
  const host::station station;
  if (!station.ready()) return 1;
  if (verb == "screen") return argc == 4 ? show_screen(argv[2], argv[3]) : usage();
  if (argc != 3) return usage();

  const std::string path = named_path(argv[2]);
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
