#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mkcompany {

inline constexpr char company_file_name[] = "COMPANY.DB";
inline constexpr char branch_file_name[] = "BRANCH.DB";  // the demo's second company

// The System Defaults record: settings in text field 2, default accounts in number field 1.
namespace defaults {
inline constexpr int settings_field = 2;
inline constexpr int purchase_terms = 1;
inline constexpr int sales_terms = 2;
inline constexpr int tax_rate_millionths = 11;
inline constexpr int price_code = 12;
inline constexpr int ship_via = 13;
inline constexpr int company_title = 18;
inline constexpr int costing_mode = 42;
inline constexpr int supervisor_password = 44;  // as `acctutil::hash_password` gives it
inline constexpr int accounts_field = 1;        // pairs of an account and its first centre
inline constexpr int last_account_link = 82;
}  // namespace defaults

struct company_options {
  std::filesystem::path directory;
  std::string supervisor_password;  // empty for none
  bool demo = false;
  bool seed = false;  // the seed edition: its library, its order screen and, with `demo`, its data
  // With `seed` and `demo`: the documents and sales contracts that a new order copies lines from.
  bool copy_sources = false;
  bool site_sources = false;  // the shipping site's demo (--site-sources)
  bool standard_invoicing = false;  // the invoice screens of the standard build of invoicing
};

// Makes the company database, and the system library with the built-in screens unless the
// directory has one. Each gets its name only when it is complete. Throws on failure.
void make_company(const company_options& options);

// Writes the screens into the system library of the directory, in place of those of the same
// names: the built-in ones, or those of `screen_directory`. The library is changed as a copy that
// takes its place once complete; a station that has it open sees the change when it opens it again.
// Throws, with the library as it was, on failure.
void rewrite_screens(const std::filesystem::path& directory,
                     const std::optional<std::filesystem::path>& screen_directory,
                     bool standard_invoicing = false);

// Writes statement forms into the company database of the directory, each in place of a form of
// the same name: the built-in ones, or those of the form files. All files are read first, so a
// file that is not sound changes nothing; the database is changed as a copy that takes its place
// once complete. Throws on failure.
void rewrite_forms(const std::filesystem::path& directory,
                   const std::vector<std::filesystem::path>& files);

}  // namespace mkcompany
