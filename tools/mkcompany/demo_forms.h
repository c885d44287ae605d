// Statement forms and company lists of a company.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "tools/form_text/form_text.h"

namespace mkcompany {

// The built-in forms, or those of the given files; throws, naming the file and line, for a file
// that is not sound.
std::vector<form_text::form> read_forms(const std::vector<std::filesystem::path>& files);

// Writes the forms into the database, each in place of a form of the same name.
void write_forms(int db, const std::vector<form_text::form>& forms);

// The demo company's company list "GROUP": the company itself and BRANCH.DB beside it.
void write_demo_company_list(int db);

// Fills BRANCH.DB, the demo's second company: a few accounts.
void fill_branch(int db);

}  // namespace mkcompany
