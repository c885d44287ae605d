// mkcompany: makes the system library and a company database in a directory.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/database.h"
#include "platform/host/station.h"
#include "tools/mkcompany/company.h"

namespace {

// Returns the exit status for a wrong command line, so that callers can end with "return usage()".
int usage() {
  std::fputs(
      "usage: mkcompany [--demo] [--seed] DIR     make a company in DIR (--seed: of the seed\n"
      "                                           edition)\n"
      "       mkcompany --demo --seed --copy-sources DIR   the same, with the contract order,\n"
      "                                           booking, quotations and sales contracts\n"
      "                                           that a new order copies lines from\n"
      "       mkcompany --demo --seed --site-sources DIR   the same, with the shipping site's\n"
      "                                           weeds of L601, its tag document and the\n"
      "                                           closed order 6990 to purge\n"
      "       mkcompany [--demo] --invoicing standard DIR   the same, with the invoice screens\n"
      "                                           of the standard build of invoicing\n"
      "       mkcompany --screens DIR [SCREENS]   write the built-in screens, or the .screen "
      "files\n"
      "                                           of SCREENS, into the system library in DIR\n"
      "       mkcompany --screens --invoicing standard DIR [SCREENS]   the same, the invoice\n"
      "                                           screens renumbered by SCREENS/standard.txt,\n"
      "                                           or the built-in table\n"
      "       mkcompany --forms DIR [FILES]       write the built-in statement forms, or those "
      "of\n"
      "                                           the form FILES, into the company in DIR\n"
      "The supervisor password, if any, is taken from OMBRIX_SUPERVISOR_PASSWORD.\n",
      stderr);
  return 2;
}

// mkcompany --screens [--invoicing standard] DIR [SCREENS]
int rewrite_screens(int argc, char** argv) {
  // The index of DIR: 2 directly after --screens, 4 when --invoicing standard stands between them.
  int first = 2;
  // The test of argc comes first because argv[2] and argv[3] may be read only when there are at
  // least four arguments, the program's name included.
  const bool standard = argc > 3 && std::string_view(argv[2]) == "--invoicing" &&
                        std::string_view(argv[3]) == "standard";
  if (standard) first += 2;
  // DIR must be there and at most one argument may follow it. With --invoicing standard and no
  // DIR, argc is 4 and first + 1 is 5, so usage is shown before argv[first] is read. The dash test
  // catches --invoicing followed by some other word.
  if (argc < first + 1 || argc > first + 2 || std::string_view(argv[first]).starts_with('-')) {
    return usage();
  }
  // The station lives until the function returns and so spans the work on the database. A refusal
  // ends with status 2, a station that is not ready with 1; neither prints anything here.
  const host::station station;
  if (!station.refusal().empty()) return 2;
  if (!station.ready()) return 1;
  const std::filesystem::path directory = argv[first];
  try {
    // An argument after DIR is SCREENS; without one, nullopt asks for the built-in screens.
    mkcompany::rewrite_screens(directory,
                               argc == first + 2
                                   ? std::optional<std::filesystem::path>(argv[first + 1])
                                   : std::nullopt,
                               standard);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    return 1;
  }
  std::printf("Wrote the screens into %s\n", (directory / system_library_name).c_str());
  return 0;
}

// mkcompany --forms DIR [FILES]
int rewrite_forms(int argc, char** argv) {
  if (argc < 3) return usage();
  const host::station station;
  if (!station.refusal().empty()) return 2;
  if (!station.ready()) return 1;
  const std::filesystem::path directory = argv[2];
  // When no FILES are given, argc is 3, both pointers are equal and the list is empty. The check
  // of argc above keeps the range from running backwards.
  const std::vector<std::filesystem::path> files(argv + 3, argv + argc);
  try {
    mkcompany::rewrite_forms(directory, files);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    return 1;
  }
  std::printf("Wrote the forms into %s\n", (directory / mkcompany::company_file_name).c_str());
  return 0;
}

}  // namespace

// The modes --screens and --forms count only as the first argument; further on they are unknown
// options and lead to the usage text. The other options may stand in any order, before or after
// the directory.
int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--screens") return rewrite_screens(argc, argv);
  if (argc > 1 && std::string_view(argv[1]) == "--forms") return rewrite_forms(argc, argv);
  mkcompany::company_options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--demo") {
      options.demo = true;
    } else if (argument == "--seed") {
      options.seed = true;
    } else if (argument == "--copy-sources") {
      options.copy_sources = true;
    } else if (argument == "--site-sources") {
      options.site_sources = true;
    } else if (argument == "--invoicing" && i + 1 < argc &&
               std::string_view(argv[i + 1]) == "standard") {
      options.standard_invoicing = true;
      // Steps over "standard", which the next round would otherwise take for the directory.
      ++i;
    } else if (argument.starts_with('-') || !options.directory.empty()) {
      // Reached by an unknown option, by --invoicing without "standard" behind it, and by a second
      // directory.
      return usage();
    } else {
      options.directory = argument;
    }
  }
  // Options alone are not enough, and an empty argument does not count as a directory.
  if (options.directory.empty()) return usage();
  // Not an argument, because other users can read those.
  if (const char* password = std::getenv("OMBRIX_SUPERVISOR_PASSWORD")) {
    options.supervisor_password = password;
  }

  // The station is set up only after the arguments have passed, so a wrong command line gets the
  // usage text whatever the state of the host.
  const host::station station;
  if (!station.refusal().empty()) return 2;
  if (!station.ready()) return 1;
  try {
    mkcompany::make_company(options);
  } catch (const std::exception& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    return 1;
  }
  std::printf("Made %s\n", (options.directory / mkcompany::company_file_name).c_str());
  return 0;
}
