/*
 * Makes drawing contexts sized for a printer's sheet and remembers the sheet's metrics for them.
 * Creation measures the sheet through the spooler, asks the graphics layer for a context and files
 * the metrics under its handle in a table guarded by a lock. Later metric queries look in that
 * table first and fall through to the graphics layer for handles it does not hold. Contexts made
 * here must be deleted here too, or their entries stay behind.
 */
#include "platform/spooler/printer_dc.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/gfx/gfx.h"

namespace spooler {
namespace {

constexpr int millimetres_x10_per_inch = 254;

struct page_table {
  std::mutex lock;
  std::map<dc_handle, printer_page> pages;
};

page_table& pages() {
  // Left allocated on purpose, so the table can still be used while other static objects are being
  // destroyed at exit.
  static page_table* const table = new page_table();
  return *table;
}

std::optional<printer_page> measure(const char* device, const device_mode* mode) {
  if (!device) return std::nullopt;
  const auto description = describe_printer(device);
  const auto sheet = sheet_for(device, mode);
  if (!description || !sheet) return std::nullopt;
  printer_page page{device, mode ? *mode : device_mode{}, 0, 0, 0, 0, 0, 0, 0};
  // A finer printer is drawn at the cap: 600 dots per inch becomes 300, and all pixel sizes below
  // follow from that.
  const int32_t r = page.resolution = std::min(description->dots_per_inch, max_resolution);
  const bool landscape =
      mode && (mode->fields & DM_ORIENTATION) && mode->orientation == DMORIENT_LANDSCAPE;
  int32_t width = sheet->width, length = sheet->length;
  int32_t top = sheet->top, left = sheet->left, bottom = sheet->bottom, right = sheet->right;
  // Sheets are described upright, so landscape exchanges the sides and the margins with them,
  // before anything is turned into pixels: 850 by 1100 becomes 1100 by 850, or 3300 by 2550 pixels
  // at 300 dots per inch.
  if (landscape) {
    std::swap(width, length);
    std::swap(top, left);
    std::swap(bottom, right);
  }
  page.sheet_width = width * r / 100;
  page.sheet_height = length * r / 100;
  page.offset_x = left * r / 100;
  page.offset_y = top * r / 100;
  // With margins of 25 on both sides, a width of 850 at 300 dots per inch gives 2550 - 150 = 2400
  // pixels. The floor of 1 keeps the page from being empty when the margins eat up the sheet.
  page.width = std::max(1, page.sheet_width - (left + right) * r / 100);
  page.height = std::max(1, page.sheet_height - (top + bottom) * r / 100);
  return page;
}

dc_handle make(const char* device, const device_mode* mode, bool with_page) {
  const auto page = measure(device, mode);
  if (!page) return {};
  // An information context is backed by a single pixel; its real size is known only from the table
  // entry.
  const dc_handle dc =
      with_page ? gfx::create_page_dc(page->width, page->height, page->resolution, page->resolution)
                : gfx::create_page_dc(1, 1, page->resolution, page->resolution);
  if (dc == dc_handle{}) return dc;
  page_table& table = pages();
  const std::scoped_lock guard(table.lock);
  table.pages[dc] = *page;
  return dc;
}

}  // namespace

dc_handle CreateDCA(const char*, const char* device, const char*, const device_mode* mode) {
  return make(device, mode, true);
}

dc_handle CreateICA(const char*, const char* device, const char*, const device_mode* mode) {
  return make(device, mode, false);
}

std::optional<printer_page> page_of(dc_handle dc) {
  page_table& table = pages();
  const std::scoped_lock guard(table.lock);
  const auto found = table.pages.find(dc);
  return found == table.pages.end() ? std::nullopt : std::optional(found->second);
}

int GetDeviceCaps(dc_handle dc, int index) {
  const auto page = page_of(dc);
  if (!page) return gfx::GetDeviceCaps(dc, index);
  switch (index) {
    case PHYSICALOFFSETX: return page->offset_x;
    case PHYSICALOFFSETY: return page->offset_y;
    case gfx::PHYSICALWIDTH: return page->sheet_width;
    case gfx::PHYSICALHEIGHT: return page->sheet_height;
    case gfx::HORZRES: return page->width;
    case gfx::VERTRES: return page->height;
    // Tenths of a millimetre first, then whole ones, rounded down: 2550 pixels at 300 dots per
    // inch give 2159, then 215.
    case gfx::HORZSIZE: return page->width * millimetres_x10_per_inch / page->resolution / 10;
    case gfx::VERTSIZE: return page->height * millimetres_x10_per_inch / page->resolution / 10;
    default: return gfx::GetDeviceCaps(dc, index);
  }
}

int DeleteDC(dc_handle dc) {
  {
    // The entry goes before the context does, so that a new context given the same handle value
    // cannot lose its own entry to this call.
    page_table& table = pages();
    const std::scoped_lock guard(table.lock);
    table.pages.erase(dc);
  }
  return gfx::DeleteDC(dc);
}

}  // namespace spooler
