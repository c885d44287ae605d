// dbtool: makes a database file, or looks at one from outside.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "platform/host/station.h"
#include "record/database_files.h"
#include "tools/dbtool/commands.h"
#include "tools/dbtool/screen_commands.h"

namespace {

// A row for a command that needs nothing but the path. `main` opens the database with `access`
// before it calls `run`, so a command that writes must have a row with read_write.
struct command {
  std::string_view name;
  record::access access;
  bool (*run)(int db);
  const char* failed;  // what a failure of `run` means, after the path
};

// A reader fails on a file that is not sound; a rebuild also fails when the file is in use, and
// says so itself.
constexpr command commands[] = {
    {"info", record::access::read_only, dbtool::show_info, "is damaged."},
    {"verify", record::access::read_only, dbtool::verify, "is damaged."},
    {"reindex", record::access::read_write, dbtool::reindex, "was not reindexed."},
    {"screens", record::access::read_only, dbtool::list_screens, "is damaged."},
    {"printers", record::access::read_only, dbtool::list_printers, "is damaged."},
    {"books", record::access::read_only, dbtool::check_books, "does not add up."},
    {"recover", record::access::read_write, dbtool::recover, "was not recovered."},
};

// Gives 2 for a wrong call, which lets a script tell it from a command that ran and failed, which
// gives 1.
int usage() {
  std::fputs(
      "usage: dbtool new PATH               make an empty database\n"
      "       dbtool info PATH              show its header and its files\n"
      "       dbtool verify PATH            check it as a whole, naming every fault\n"
      "       dbtool reindex PATH           build all its indexes again, with no station at work "
      "in it\n"
      "       dbtool screens PATH           list its screens\n"
      "       dbtool printers PATH          list its printer profiles\n"
      "       dbtool show PATH FILE KEY     show the records of FILE whose first index has KEY:\n"
      "                                     their text and number fields and header values;\n"
      "                                     KEY @ADDRESS shows the record at that address\n"
      "       dbtool books PATH             check that its ledger adds up\n"
      "       dbtool books PATH FILE NUMBER show the ledger entries of a document\n"
      "       dbtool audit PATH [TYPE]      show its audit records, oldest first; only those of\n"
      "                                     record type TYPE when it is given\n"
      "       dbtool recover PATH           undo what stations that died in a filing left\n"
      "       dbtool form PATH NAME         show a statement form as text\n"
      "       dbtool screen PATH NAME [--client WxH]\n"
      "                                     show a screen of it as text, and its prompt items\n"
      "       dbtool screen --text FILE [--client WxH]\n"
      "                                     the same for a screen file\n"
      "       dbtool screen PATH NAME --loaded [--client WxH]\n"
      "                                     the screen as a task loads it in the company of\n"
      "                                     PATH, with the site's modifications\n",
      stderr);
  return 2;
}

// The file that was named is the one meant, wherever else a station would look.
std::string named_path(std::string path) {
  // "books.db" becomes "./books.db", while "data/books.db" stays as it is. A result always has a
  // slash, so its parent directory is never empty.
  if (path.find('/') == path.npos) path.insert(0, "./");
  // This changes the state of the station and not just the text, so it has to happen before the
  // database is opened; the callers do it in the argument of the open or ahead of it.
  gbl().station.second_directory.clear();
  return path;
}

// `where` is either a database path or the word --text, and in the second case `name` is the path
// of a screen file and no database is opened.
int show_screen(const char* where, const char* name, std::optional<extent> client) {
  if (std::string_view(where) == "--text") return dbtool::show_screen_file(name, client) ? 0 : 1;
  const int db = record::obxopen(named_path(where), record::access::read_only);
  if (db == 0) std::fprintf(stderr, "%s could not be opened.\n", where);
  // A zero handle stops here, after its message, and the screen is not looked up.
  return db != 0 && dbtool::show_screen(db, name, client) ? 0 : 1;
}

// "1600x1200"; none for anything else.
std::optional<extent> client_size(std::string_view text) {
  const size_t by = text.find('x');
  // Both sides need at least one character, so "x1200", "1600x" and "1600" are turned down.
  if (by == text.npos || by == 0 || by + 1 == text.size()) return std::nullopt;
  const std::string width(text.substr(0, by)), height(text.substr(by + 1));
  // The digit test comes before `stoul`, which would otherwise throw on letters and accept a sign.
  // Five digits reach at most 99999, which fits in 32 bits. A second x, as in "16x12x9", lands in
  // the height and fails here.
  if (width.find_first_not_of("0123456789") != width.npos ||
      height.find_first_not_of("0123456789") != height.npos || width.size() > 5 ||
      height.size() > 5) {
    return std::nullopt;
  }
  const uint32_t w = std::stoul(width), h = std::stoul(height);
  // "0x600" passes the digit test, so zero sides are refused separately.
  if (w == 0 || h == 0) return std::nullopt;
  return extent{w, h};
}

int screen_command(int argc, char** argv) {
  std::optional<extent> client;
  bool loaded = false;
  // Options start after the verb, the path and the name, may come in either order, and the last
  // --client counts.
  for (int i = 4; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--loaded") {
      loaded = true;
    } else if (option == "--client" && i + 1 < argc) {
      // The increment takes the size along with its option, so the loop does not read it as an
      // option. A --client at the very end has no size and leads to the usage text.
      client = client_size(argv[++i]);
      if (!client) {
        std::fprintf(stderr, "--client takes a size such as 1600x1200, not %s\n", argv[i]);
        return 2;
      }
    } else {
      return usage();
    }
  }
  // Can wait until after the loop, because with fewer than four arguments the loop body does not
  // run; `argv[3]` is first read below.
  if (argc < 4) return usage();
  if (loaded) return dbtool::show_loaded_screen(named_path(argv[2]), argv[3], client) ? 0 : 1;
  return show_screen(argv[2], argv[3], client);
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before the station is set up, and it also makes `argv[1]` and `argv[2]` valid for
  // everything below.
  if (argc < 3) return usage();
  const std::string_view verb = argv[1];
  // Lives until `main` returns, so each command runs while the station exists. A refusal ends with
  // 2, a station that is merely not ready with 1.
  const host::station station;
  if (!station.refusal().empty()) return 2;
  if (!station.ready()) return 1;
  // Goes first because its number of arguments varies; `screen_command` does its own counting.
  if (verb == "screen") return screen_command(argc, argv);
  if (verb == "show") {
    if (argc != 5) return usage();
    const int db = record::obxopen(named_path(argv[2]), record::access::read_only);
    if (db == 0) std::fprintf(stderr, "%s could not be opened.\n", argv[2]);
    return db != 0 && dbtool::show_record(db, argv[3], argv[4]) ? 0 : 1;
  }
  if (verb == "form") {
    if (argc != 4) return usage();
    const int db = record::obxopen(named_path(argv[2]), record::access::read_only);
    if (db == 0) std::fprintf(stderr, "%s could not be opened.\n", argv[2]);
    return db != 0 && dbtool::show_form(db, argv[3]) ? 0 : 1;
  }
  // A type is optional here, so both counts are taken; with any other count the verb falls through
  // to the usage text.
  if (verb == "audit" && (argc == 3 || argc == 4)) {
    const int db = record::obxopen(named_path(argv[2]), record::access::read_only);
    if (db == 0) std::fprintf(stderr, "%s could not be opened.\n", argv[2]);
    return db != 0 && dbtool::show_audit(db, argc == 4 ? argv[3] : "") ? 0 : 1;
  }
  // Only the form with a file and a number is handled here. With the path alone, "books" goes on
  // to the table and checks the whole ledger.
  if (verb == "books" && argc == 5) {
    const int db = record::obxopen(named_path(argv[2]), record::access::read_only);
    if (db == 0) std::fprintf(stderr, "%s could not be opened.\n", argv[2]);
    return db != 0 && dbtool::show_document_entries(db, argv[3], argv[4]) ? 0 : 1;
  }
  // From here on, a verb takes the path and nothing else.
  if (argc != 3) return usage();

  const std::string path = named_path(argv[2]);
  // Stands before the table because the rows there open an existing database, and this one has yet
  // to be made.
  if (verb == "new") return record::create_database(path) ? 0 : 1;
  for (const auto& [name, access, run, failed] : commands) {
    // A matching row returns on every path below, so the usage text after the loop is reached only
    // by an unknown verb.
    if (name != verb) continue;
    const int db = record::obxopen(path, access);
    if (db == 0) {
      std::fprintf(stderr, "%s could not be opened.\n", argv[2]);
      return 1;
    }
    // A file that the system will not let this user write is told as such, before any write.
    if (const int refused = record::write_refusal(db);
        access == record::access::read_write && refused != 0) {
      // `refused` is a system error number, which `strerror` turns into words.
      std::fprintf(stderr, "%s cannot be written: %s\n", argv[2], std::strerror(refused));
      return 1;
    }
    if (run(db)) return 0;
    std::fprintf(stderr, "%s %s\n", argv[2], failed);
    return 1;
  }
  return usage();
}
