// The exports of the printer library that function lists call, numbered in the order of the
// library's handler exports.
#include <iterator>

#include "common/export.h"
#include "common/module_handlers.h"
#include "printers/page_settings.h"
#include "printers/printer_state.h"
#include "printers/selection.h"
#include "printers/setup_screen.h"

namespace printers {
namespace {

// Rows pair a number and a name with the function to run. The table has static storage, so the
// pointer given out below stays valid as long as the library is loaded.
const module_handler entries[] = {
    {1, "ini_G_printers", ini_G_printers},
    {2, "getprinter", getprinter},
    {3, "PrinterDirectory", PrinterDirectory},
    {4, "ptr_setup", ptr_setup},
    {5, "papersize_listbox", papersize_listbox},
    {6, "display_fonts", display_fonts},
    {7, "file_fonts", file_fonts},
    {8, "show_font", show_font},
    {9, "release_printer_driver", release_printer_driver},
    {10, "load_checks", load_checks},
    {11, "button_release", button_release},
    {12, "paint_button_down", paint_button_down},
    {13, "arrows", arrows},
    {14, "set_x", set_x},
    {15, "paint_button_up", paint_button_up},
};

}  // namespace
}  // namespace printers

// As a single extern "C" declaration this const has external linkage and an unmangled name, so it
// can be looked up as module_handlers. std::size takes the count from the table, so an added row
// needs no second change.
extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {std::size(printers::entries),
                                                                       printers::entries};
