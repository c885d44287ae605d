#include <array>

#include "get/name_lookup.h"
#include "platform/string/text.h"

namespace get {
namespace {

struct role_bits {
  uint16_t dormant, role;
};

// By type. The employee's role code 3 gives dormant bit 0x4 and role bit 0x20; a name of type
// "other" has neither in the key, and only its record decides.
constexpr std::array<role_bits, 5> bits_of_type{
    {{0, 0}, {0x2, 0x10}, {0x1, 0x8}, {0x4, 0x20}, {0, 0}}};

}  // namespace

uint16_t dormant_bit(uint16_t type) {
  return type < bits_of_type.size() ? bits_of_type[type].dormant : 0;
}
uint16_t role_bit(uint16_t type) {
  return type < bits_of_type.size() ? bits_of_type[type].role : 0;
}

bool is_inactive(std::string_view status) {
  return text::text_upper(text::text_trim(status)) == "INACTIVE";
}

}  // namespace get
