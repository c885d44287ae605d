/*
 * Assembles the list of screen files for the system library and stores it. The list comes from the
 * texts built into the program or from the .screen files of a directory; the seed edition and the
 * standard invoicing then replace or rewrite entries found by file name. The database is touched
 * only by write_screens, so a missing screen, table or menu entry throws before anything is
 * stored.
 */
#include "tools/mkcompany/screens.h"

#include <algorithm>
#include <stdexcept>

#include "platform/funcnames/funcnames.h"
#include "platform/string/text.h"
#include "tools/mkcompany/company.h"
#include "tools/mkcompany/embedded_screens.h"
#include "tools/mkcompany/embedded_seed_screens.h"
#include "tools/screen_text/renumber.h"

namespace mkcompany {

namespace fs = std::filesystem;

// The receiving screen is the purchase-invoice screen under its own name and number.
constexpr std::string_view purchase_screen_file = "ZK.screen";
constexpr std::string_view standard_table_file = standard_table_name;
// The blank at the end keeps the number from matching the start of a longer one, such as 9840.
constexpr std::string_view purchase_screen_line = "screen \"ZK\" 984 ";
constexpr std::string_view receiving_screen_line = "screen \"RECEIVER\" 985 ";

// Only the matched words change; the rest of the purchase screen is carried over, so the two
// screens cannot drift apart.
screen_text::screen_file receiving_screen(std::string_view purchase) {
  std::string text(purchase);
  const size_t at = text.find(purchase_screen_line);
  if (at == text.npos) throw std::runtime_error("ZK.screen does not begin as it should.");
  text.replace(at, purchase_screen_line.size(), receiving_screen_line);
  return {"RECEIVER.screen", std::move(text)};
}

std::vector<screen_text::screen_file> built_in_screens() {
  std::vector<screen_text::screen_file> files;
  for (const auto& [name, text] : embedded_screens()) {
    // The renumbering table is embedded beside the screens but is not one itself.
    if (name == standard_table_file) continue;
    files.push_back({std::string(name), std::string(text)});
    if (name == purchase_screen_file) files.push_back(receiving_screen(text));
  }
  return files;
}

void make_standard_invoice_screens(std::vector<screen_text::screen_file>& files) {
  // The iterator is compared with the end from another call, so embedded_screens must yield the
  // same elements each time.
  const auto table_file =
      std::ranges::find(embedded_screens(), standard_table_file, &embedded_screen::file_name);
  if (table_file == embedded_screens().end()) {
    throw std::runtime_error("The table of the standard invoice screens is missing.");
  }
  make_standard_invoice_screens(files, table_file->text,
                                text::join("screens/", standard_table_file));
}

void make_standard_invoice_screens(std::vector<screen_text::screen_file>& files,
                                   std::string_view table_text, const std::string& table_name) {
  const screen_text::renumber_table table =
      screen_text::read_renumber_table(table_text, table_name);
  for (const std::string_view name : {"ZB.screen", "POS.screen"}) {
    // ZB.screen is already rewritten when POS.screen turns out to be missing, so the list is not
    // to be used after a throw.
    const auto file = std::ranges::find(files, name, &screen_text::screen_file::name);
    if (file == files.end()) throw std::runtime_error(text::join(name, " is missing."));
    file->text = screen_text::renumbered_screen(file->text, table);
  }
}

std::vector<screen_text::screen_file> edition_screens() {
  // The seed edition's order screen in place of the standard one, its own screens ("SALES
  // CONTRACT"), and the main menu's entry "Seed Orders" starting the order screen.
  constexpr std::string_view menu_file = "ACCOUNTINGMENU.screen";
  constexpr std::string_view seed_entry = "field 23 \"SCREEN  ) SEEDORDER\"";
  constexpr std::string_view seed_screen_entry = "field 23 \"SCREEN  ) ZR\"";
  std::vector<screen_text::screen_file> files = built_in_screens();
  for (const auto& [name, text] : embedded_seed_screens()) {
    const auto same = std::ranges::find(files, name, &screen_text::screen_file::name);
    if (same != files.end()) {
      // Replacing the text in place keeps one file per name, which write_screens insists on.
      // RECEIVER.screen was derived from the built-in ZK.screen before this loop, so a ZK.screen
      // of the edition would not alter it.
      same->text = text;
    } else {
      files.push_back({std::string(name), std::string(text)});  // the edition's own screens
    }
  }
  // Searched after the merge, so that the change lands in the edition's own menu if it brings one.
  const auto menu = std::ranges::find(files, menu_file, &screen_text::screen_file::name);
  if (menu == files.end()) throw std::runtime_error("The main menu's screen is missing.");
  const size_t at = menu->text.find(seed_entry);
  if (at == std::string::npos) throw std::runtime_error("The main menu has no seed orders.");
  menu->text.replace(at, seed_entry.size(), seed_screen_entry);
  return files;
}

std::vector<screen_text::screen_file> screens_in(const fs::path& directory) {
  std::vector<screen_text::screen_file> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    // Subdirectories are not entered, and the extension must match exactly, which also passes over
    // standard.txt.
    if (!entry.is_regular_file() || entry.path().extension() != ".screen") continue;
    auto file = screen_text::read_screen_file(entry.path());
    if (!file) throw std::runtime_error(entry.path().string() + " cannot be read.");
    files.push_back(std::move(*file));
  }
  if (files.empty()) throw std::runtime_error(directory.string() + " has no .screen files.");
  // A directory yields its entries in no specified order; sorting gives the same list on each run.
  std::ranges::sort(files, {}, &screen_text::screen_file::name);
  return files;
}

void write_screens(int db, const std::vector<screen_text::screen_file>& files) {
  std::string fault;
  // The screens go first: if they are refused, the function records are not attempted.
  if (!screen_text::write_screens(db, files, fault)) throw std::runtime_error(fault);
  // The Task prompt and the prompt loop find the global functions by these.
  if (!funcnames::write_global_function_records(db)) {
    throw std::runtime_error("the records of the global functions could not be written");
  }
}

}  // namespace mkcompany
