#include "platform/spooler/documents.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/gfx/gfx.h"
#include "platform/spooler/pdf_printer.h"
#include "platform/spooler/printer_dc.h"

namespace spooler {
namespace {

constexpr double points_per_inch = 72.0;

struct document {
  std::string path;
  std::string title;
  cairo_surface_t* pdf = nullptr;
  bool in_page = false;
};

struct document_table {
  std::mutex lock;
  std::map<dc_handle, document> running;
  std::map<dc_handle, std::string> finished;
};

document_table& documents() {
  static document_table* const table = new document_table();
  return *table;
}

struct page_copy {
  cairo_t* cr;
  const printer_page* page;
};

void paint_page(void* user, uint8_t* top, int32_t width, int32_t height, int32_t stride) {
  const auto& [cr, page] = *static_cast<page_copy*>(user);
  // The page's rows are top-down x8r8g8b8, which is cairo's RGB24: no copy is made.
  cairo_surface_t* image =
      cairo_image_surface_create_for_data(top, CAIRO_FORMAT_RGB24, width, height, stride);
  cairo_save(cr);
  cairo_scale(cr, points_per_inch / page->resolution, points_per_inch / page->resolution);
  cairo_set_source_surface(cr, image, page->offset_x, page->offset_y);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_flush(image);
  cairo_surface_finish(image);
  cairo_surface_destroy(image);
}

void clear_page(void*, uint8_t* top, int32_t, int32_t height, int32_t stride) {
  std::memset(top, 0xFF, static_cast<size_t>(stride) * height);
}

}  // namespace

int StartDoc(dc_handle dc, const DOCINFOA* info) {
  static std::atomic<int> jobs{0};
  const auto page = page_of(dc);
  if (!page) return 0;
  document made;
  made.title = info && info->lpszDocName ? info->lpszDocName : "";
  made.path = info && info->lpszOutput ? info->lpszOutput : new_job_file("pdf");
  if (made.path.empty()) return 0;
  const double resolution = page->resolution;
  made.pdf =
      cairo_pdf_surface_create(made.path.c_str(), page->sheet_width * points_per_inch / resolution,
                               page->sheet_height * points_per_inch / resolution);
  if (cairo_surface_status(made.pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(made.pdf);
    return 0;
  }
  document_table& table = documents();
  const std::scoped_lock guard(table.lock);
  if (table.running.contains(dc)) {
    cairo_surface_destroy(made.pdf);
    return 0;
  }
  table.running[dc] = std::move(made);
  return ++jobs;
}

int StartPage(dc_handle dc) {
  document_table& table = documents();
  {
    const std::scoped_lock guard(table.lock);
    const auto found = table.running.find(dc);
    if (found == table.running.end()) return 0;
    found->second.in_page = true;
  }
  return gfx::with_page_pixels(dc, clear_page, nullptr) ? 1 : 0;
}

int EndPage(dc_handle dc) {
  const auto page = page_of(dc);
  if (!page) return 0;
  document_table& table = documents();
  const std::scoped_lock guard(table.lock);
  const auto found = table.running.find(dc);
  if (found == table.running.end()) return 0;
  cairo_t* cr = cairo_create(found->second.pdf);
  page_copy copy{cr, &*page};
  const bool painted = gfx::with_page_pixels(dc, paint_page, &copy);
  cairo_show_page(cr);
  const bool good = painted && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  found->second.in_page = false;
  return good ? 1 : 0;
}

int EndDoc(dc_handle dc) {
  const auto page = page_of(dc);
  document finished;
  {
    document_table& table = documents();
    const std::scoped_lock guard(table.lock);
    const auto found = table.running.find(dc);
    if (found == table.running.end() || !page) return 0;
    finished = std::move(found->second);
    table.running.erase(found);
    table.finished[dc] = finished.path;
  }
  cairo_surface_finish(finished.pdf);
  const bool written = cairo_surface_status(finished.pdf) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(finished.pdf);
  if (!written) return 0;
  job work{page->device, finished.title, finished.path, {}, page->mode};
  std::string reason;
  const auto description = describe_printer(page->device);
  if (!description || !submit_job(work, reason)) return 0;
  // Another printer has taken its copy; only the PDF printer's files stay.
  if (page->device != pdf_printer_name) {
    std::error_code failure;
    std::filesystem::remove(finished.path, failure);
  }
  return 1;
}

int AbortDoc(dc_handle dc) {
  document aborted;
  {
    document_table& table = documents();
    const std::scoped_lock guard(table.lock);
    const auto found = table.running.find(dc);
    if (found == table.running.end()) return 0;
    aborted = std::move(found->second);
    table.running.erase(found);
  }
  cairo_surface_destroy(aborted.pdf);
  std::error_code failure;
  std::filesystem::remove(aborted.path, failure);
  return 1;
}

std::string document_file(dc_handle dc) {
  document_table& table = documents();
  const std::scoped_lock guard(table.lock);
  if (const auto running = table.running.find(dc); running != table.running.end()) {
    return running->second.path;
  }
  const auto finished = table.finished.find(dc);
  return finished == table.finished.end() ? std::string() : finished->second;
}

}  // namespace spooler
