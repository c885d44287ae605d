// The two builds of the invoicing module. One source tree is built twice: the customer build
// (lib_wynzb.so) and, with INVOICING_STANDARD_BUILD, the standard build (libzb.so), which resolves
// two more prompt codes, maps one more field and differs in the handlers that test
// `standard_build`.
#pragma once

#include <cstddef>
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

inline constexpr std::string_view version = "11.0(B)";
inline constexpr std::string_view version_tag = "ZB";

}  // namespace invoicing
