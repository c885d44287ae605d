#pragma once

#include <string>
#include <vector>

namespace mkcompany {

struct file_definition {
  std::string name;
  int number;
  std::vector<std::string> indexes;  // 1, 2, ...; see platform/index/index_definition.h
};

// The files of the system library, and so of every new company.
const std::vector<file_definition>& file_definitions();

// The seed edition's own files, in its library beside the system library (`$GRLN$.LIB`); a
// company made for the edition takes these in place of those of the same names.
inline constexpr char edition_library_file[] = "$GRLN$.LIB";
const std::vector<file_definition>& edition_file_definitions();

}  // namespace mkcompany
