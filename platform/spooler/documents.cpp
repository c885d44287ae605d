/*
 * Runs at most one PDF document for each printer context, in a table shared by all threads under
 * one lock. StartDoc opens the cairo surface and enters the document, EndPage replays the
 * context's recorded drawing as a page, and EndDoc or AbortDoc takes the document out of the table
 * before closing its surface. EndDoc then submits the file to the printer and remembers its path
 * for document_file.
 */
#include "platform/spooler/documents.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/gfx/page_drawing.h"
#include "platform/spooler/pdf_page.h"
#include "platform/spooler/pdf_printer.h"
#include "platform/spooler/printer_dc.h"

namespace spooler {
namespace {

// The surface is a plain pointer without a destructor behind it: whoever takes the document out of
// the table must destroy it exactly once. pictures lasts for the whole document, so that pages can
// share images.
struct document {
  std::string path;
  std::string title;
  cairo_surface_t* pdf = nullptr;
  bool in_page = false;
  picture_names pictures;
};

struct document_table {
  std::mutex lock;
  std::map<dc_handle, document> running;
  std::map<dc_handle, std::string> finished;
};

// The table is never deleted, so it stays usable while static objects are destroyed at exit.
document_table& documents() {
  static document_table* const table = new document_table();
  return *table;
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
  // cairo sizes PDF pages in points: 5100 dots at a resolution of 600 are 8.5 inches, times
  // points_per_inch.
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
  return gfx::clear_page(dc) ? 1 : 0;
}

int EndPage(dc_handle dc) {
  const auto page = page_of(dc);
  const auto drawing = gfx::drawing_of_page(dc);
  if (!page || !drawing) return 0;
  document_table& table = documents();
  // The lock is held while the page is played, so that EndDoc or AbortDoc on another thread cannot
  // take the surface away meanwhile.
  const std::scoped_lock guard(table.lock);
  const auto found = table.running.find(dc);
  if (found == table.running.end()) return 0;
  cairo_surface_t* pdf = found->second.pdf;
  cairo_t* cr = cairo_create(pdf);
  const bool played = play_page(cr, *drawing, *page, &found->second.pictures);
  cairo_show_page(cr);
  // A cairo surface keeps its first error, so once it has failed, later pages answer 0 too.
  const bool good = played && cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
                    cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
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
  // Finishing writes the rest of the file and can itself fail, so the status is read after it and
  // before the surface is destroyed. The file must be complete before it is submitted.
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
    // Reached only after a successful submission; a refused job leaves its file in place.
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
  // Destroying the surface still writes to the file, so the removal comes after it.
  cairo_surface_destroy(aborted.pdf);
  std::error_code failure;
  std::filesystem::remove(aborted.path, failure);
  return 1;
}

std::string document_file(dc_handle dc) {
  document_table& table = documents();
  const std::scoped_lock guard(table.lock);
  // A running document hides the finished one of the same context. The path is answered without a
  // look at whether the file still exists.
  if (const auto running = table.running.find(dc); running != table.running.end()) {
    return running->second.path;
  }
  const auto finished = table.finished.find(dc);
  return finished == table.finished.end() ? std::string() : finished->second;
}

}  // namespace spooler
