// The text of an invoice screen as the running build of the invoicing module has it: the standard
// build's is renumbered by its table, as mkcompany makes it. For the benchmarks, which read the
// screens from their files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "invoicing/build_options.h"
#include "tools/screen_text/renumber.h"

inline std::string mkcompany_screen_file(const std::string& name) {
  std::ifstream file(std::string(SOURCE_DIR) + "/tools/mkcompany/screens/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::string invoice_screen_text(const char* name) {
  const std::string screen = mkcompany_screen_file(std::string(name) + ".screen");
  if (!invoicing::standard_build) return screen;
  return screen_text::renumbered_screen(
      screen, screen_text::read_renumber_table(mkcompany_screen_file("standard.txt"),
                                               "standard.txt"));
}
