/*
 * Turns the demo company's settings file into the one for the standard build of invoicing, by
 * editing its text. Both functions load the whole file, look for exact pieces of text and write
 * the whole text back. If an expected piece is absent they throw before the file is opened for
 * writing, so it then stays unchanged.
 */
#include "tools/mkcompany/standard_demo.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/userprefs/userprefs.h"

namespace mkcompany {
namespace {

constexpr std::string_view installation_lines =
    "# The standard build of invoicing: a customer's prepayments are told, lines are not priced\n"
    "# by category, and an order summary names items by their description.\n"
    "REPORT PREPAY = Y\n"
    "CATEGORY PRICING = N\n"
    "ASSEMBLY USE DESCRIPTION = Y\n";
// CB to CF adds just the bit 0x4. The line break in the pattern keeps it from matching a longer
// value that begins with CB.
constexpr std::string_view salesman_rights = "RIGHT 4,9 = CB\n";
constexpr std::string_view salesman_rights_with_change = "RIGHT 4,9 = CF\n";
constexpr std::string_view viewing_clerk =
    "# CLERK3 opens the sales-invoice screen and looks at stored invoices, but may not change\n"
    "# them (no 0x4).\n"
    "[CLERK3]\n"
    "RIGHT 4,9 = 1\n";

}  // namespace

void add_standard_invoicing_settings(const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / userprefs::settings_file_name;
  std::stringstream read;
  read << std::ifstream(path, std::ios::binary).rdbuf();
  std::string text = read.str();
  // The match starts at the line break before the bracket, hence the + 1 at the insertion.
  const size_t first_section = text.find("\n[");
  const size_t rights = text.find(salesman_rights);
  if (text.empty() || first_section == std::string::npos || rights == std::string::npos) {
    throw std::runtime_error("The demo settings are not as the standard build expects.");
  }
  // Both strings have the same length, so first_section still holds after this replacement,
  // wherever the rights line stands.
  text.replace(rights, salesman_rights.size(), salesman_rights_with_change);
  // Before the first section, among the installation's own settings.
  text.insert(first_section + 1, installation_lines);
  text += viewing_clerk;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) throw std::runtime_error("The settings file cannot be written.");
}

void add_standard_print_options(const std::filesystem::path& directory) {
  // The demo's own "486" (purchase invoices, invoices, and orders with their prices) becomes the
  // standard build's "489A".
  constexpr std::string_view invoice_only = "PIM = 486\n", invoice_and_order = "PIM = 489A\n";
  const std::filesystem::path path = directory / userprefs::settings_file_name;
  std::stringstream read;
  read << std::ifstream(path, std::ios::binary).rdbuf();
  std::string text = read.str();
  const size_t larsen = text.find("[LARSEN]");
  // Searching from the section's header passes over the same line in earlier sections. A missing
  // header is carried on as npos to the one check below.
  const size_t at = larsen == std::string::npos ? larsen : text.find(invoice_only, larsen);
  if (at == std::string::npos) {
    throw std::runtime_error("The demo settings have no print options for LARSEN.");
  }
  text.replace(at, invoice_only.size(), invoice_and_order);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) throw std::runtime_error("The settings file cannot be written.");
}

}  // namespace mkcompany
