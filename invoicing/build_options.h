// The two builds of the invoicing module. One source tree is built twice: the customer build
// (lib_wynzb.so) and, with INVOICING_STANDARD_BUILD, the standard build (libzb.so), which resolves
// two more prompt codes, maps one more field and differs in the handlers that test
// `standard_build`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/lib_slots.h"

namespace invoicing {

#ifdef INVOICING_STANDARD_BUILD
inline constexpr bool standard_build = true;
#else
inline constexpr bool standard_build = false;
#endif

// The library's module name, as the dispatcher and `call_export` know it.
inline constexpr std::string_view module_name = standard_build ? "zb" : "_wynzb";
// Where each build keeps its work block in a work space.
inline constexpr size_t work_block_slot =
    standard_build ? lib_slot::standard_invoices : lib_slot::sales_invoices;

// The flag word of a message that the customer build shows with 0x4 (or 0x1000004): the standard
// build adds 0x40 to it (0x44, 0x1000044). A word without 0x4 is the same in both builds.
inline constexpr uint32_t standard_flag_bit = 0x40;
constexpr uint32_t build_flags(uint32_t customer_flags) {
  return standard_build && (customer_flags & 0x4) ? customer_flags | standard_flag_bit
                                                  : customer_flags;
}
static_assert(!standard_build || build_flags(0x4) == 0x44);
static_assert(!standard_build || build_flags(0x1000004) == 0x1000044);
static_assert(standard_build || build_flags(0x1000004) == 0x1000004);

inline constexpr std::string_view version = "11.0(B)";
inline constexpr std::string_view version_tag = "ZB";

}  // namespace invoicing
