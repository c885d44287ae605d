// Super help: the help screen that belongs to a prompt, opened on the record that the prompt links
// or its typed text finds, and the record chosen there written back into the prompt.
#pragma once

#include <cstdint>
#include <string>

#include "common/export.h"
#include "common/pws.h"

namespace get {

// The kinds of help, by the code that `superhelp` takes.
namespace help_code {
inline constexpr int16_t by_help_word = -1;
inline constexpr int16_t ledger = 1, inventory = 2, name = 3, customer = 4, vendor = 5,
                         employee = 6, inventory_aux = 7, payable = 8, payable_of_vendor = 9,
                         purchase_order = 10, sales_order = 11, disbursement = 12, receivable = 13,
                         paycheck = 14, time_ticket = 15, receipt = 16, receivable_of_customer = 17,
                         journal = 18;
}  // namespace help_code

OMBRIX_EXPORT int32_t superhelp(uint16_t database, int16_t code);

OMBRIX_EXPORT int32_t shelp_gl();
OMBRIX_EXPORT int32_t shelp_inv();
OMBRIX_EXPORT int32_t shelp_name();
OMBRIX_EXPORT int32_t shelp_cust();
OMBRIX_EXPORT int32_t shelp_vend();
OMBRIX_EXPORT int32_t shelp_emp();
OMBRIX_EXPORT int32_t shelp_invaux();
OMBRIX_EXPORT int32_t shelp_zk();
OMBRIX_EXPORT int32_t shelp_zkv();
OMBRIX_EXPORT int32_t shelp_po();
OMBRIX_EXPORT int32_t shelp_zr();
OMBRIX_EXPORT int32_t shelp_cd();
OMBRIX_EXPORT int32_t shelp_zb();
OMBRIX_EXPORT int32_t shelp_pj();
OMBRIX_EXPORT int32_t shelp_zw();
OMBRIX_EXPORT int32_t shelp_cr();
OMBRIX_EXPORT int32_t shelp_zbv();
OMBRIX_EXPORT int32_t shelp_gj();

// Infers the help screen from the record that the prompt links, or from the entry's text.
OMBRIX_EXPORT int32_t shelp_any();

// What opens a help screen by name and returns when it has closed. By default a child task runs
// the screen; tests put a runner of their own in its place (null restores the default).
using help_screen_runner = void (*)(PWS& opener, const std::string& name);
OMBRIX_EXPORT void set_help_screen_runner(help_screen_runner runner);

}  // namespace get
