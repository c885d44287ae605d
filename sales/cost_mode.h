// The costing mode that a document's preview costs are asked with, from the defaults' code.
#pragma once

#include <cstdint>
#include <string_view>

namespace sales {

// "2" gives 2, "3" 64, "4" 128, "5" 32; any other code (blanks around it aside) 1.
uint16_t cost_mode_of(std::string_view code);

}  // namespace sales
