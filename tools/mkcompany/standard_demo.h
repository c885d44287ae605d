// What the demo company adds when it runs the standard build of invoicing.
#pragma once

#include <filesystem>

namespace mkcompany {

// The settings of the standard build (prepayments looked for, no category pricing, summaries
// naming items by their description), the right to change a stored invoice (0x4) for LARSEN,
// and the clerk CLERK3 who may open invoices but not change stored ones. Throws on failure.
void add_standard_invoicing_settings(const std::filesystem::path& directory);

// LARSEN files standard invoices with the invoice, then the order in both forms ("PIM" "89A").
void add_standard_print_options(const std::filesystem::path& directory);

}  // namespace mkcompany
