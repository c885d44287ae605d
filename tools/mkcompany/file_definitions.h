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

}  // namespace mkcompany
