// Documents on printer contexts: each page drawn on the context becomes a page of a PDF file of
// the sheet's size, its text as text, its lines and fills as paths, its pictures as images; the
// finished file is kept (the "PDF" printer) or handed to the printer's back-end, CUPS among them.
#pragma once

#include <string>

#include "platform/spooler/spooler.h"

namespace spooler {

struct DOCINFOA {
  const char* lpszDocName;
  const char* lpszOutput;  // a file for the PDF; null for a new one in the print directory
};

// `StartDoc` answers a job number above 0, or 0 (SP_ERROR) on failure; the others 1 or 0.
OMBRIX_EXPORT int StartDoc(dc_handle dc, const DOCINFOA* info);
OMBRIX_EXPORT int StartPage(dc_handle dc);  // the page is white again
// Writes what was drawn since `StartPage` as the next page; 0 when the document has failed.
OMBRIX_EXPORT int EndPage(dc_handle dc);
OMBRIX_EXPORT int EndDoc(dc_handle dc);
OMBRIX_EXPORT int AbortDoc(dc_handle dc);  // the file is removed

// The file of the context's document (while it runs, and after it ended): for tests and the host.
OMBRIX_EXPORT std::string document_file(dc_handle dc);

}  // namespace spooler
