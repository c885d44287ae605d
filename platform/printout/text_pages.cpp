// The least page printer: lines of text, as many to a page as the chosen printer's geometry
// gives, on the task's printer context.
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "platform/gfx/gfx.h"
#include "platform/printout/printout.h"
#include "platform/spooler/documents.h"
#include "platform/spooler/printer_dc.h"

namespace printout {
namespace {

// Page geometry is kept in hundredths of a line or character, and margins in hundredths of an
// inch.
constexpr int hundred = 100;
constexpr uint16_t default_lines_per_inch = 6;

// Closes the document unless it was ended, and keeps the block's job words on every way out.
struct document_guard {
  dc_handle dc;
  print_block* block;
  // Set just before `EndDoc`, so that the destructor does not abort a document already handed
  // over.
  bool ended = false;
  ~document_guard() {
    if (!ended) spooler::AbortDoc(dc);
    block->job_open = block->job_spooling = 0;
    block->job_state = 0;
    block->job_pending = 0;
  }
};

struct font_guard {
  dc_handle dc;
  gdi_handle font, old;
  // The old font goes back first, because a font should not be deleted while a context still has
  // it selected.
  ~font_guard() {
    if (old != gdi_handle{}) gfx::SelectObject(dc, old);
    if (font != gdi_handle{}) gfx::DeleteObject(font);
  }
};

}  // namespace

std::optional<printed> print_lines(std::span<const std::string> lines, std::string_view title) {
  PWS* pws = find_pws();
  print_block* block = pws ? static_cast<print_block*>(pws->print_block) : nullptr;
  // The print block must exist already; it is not created here.
  if (!pws || !block || pws->printer_dc == dc_handle{}) return std::nullopt;
  const dc_handle dc = pws->printer_dc;
  // 6600 gives 66 lines. At least 1 is needed, or the page loop would never advance.
  const int per_page = std::max(1, block->page_lines / hundred);
  const size_t columns = std::max(1, block->page_chars / hundred);
  const int dpi_y = spooler::GetDeviceCaps(dc, gfx::LOGPIXELSY);
  const int dpi_x = spooler::GetDeviceCaps(dc, gfx::LOGPIXELSX);
  // Without a resolution the line height and margins cannot be worked out.
  if (dpi_x <= 0 || dpi_y <= 0) return std::nullopt;
  const uint16_t lpi =
      pws->print_pitch.lines_per_inch ? pws->print_pitch.lines_per_inch : default_lines_per_inch;
  // At 600 dots per inch and 6 lines per inch, a line is 100 dots high.
  const int line_height = dpi_y / lpi;
  // The margins beyond the device's own edge.
  const int top = std::max(0, std::max<int>(pws->margin_top, 0) * dpi_y / hundred -
                                  spooler::GetDeviceCaps(dc, spooler::PHYSICALOFFSETY));
  // A margin of 50 at 600 dots per inch is 300 dots; with a device edge of 100, text starts at
  // 200. Negative margins count as 0, and an edge wider than the margin gives 0 too.
  const int left = std::max(0, std::max<int>(pws->margin_left, 0) * dpi_x / hundred -
                                   spooler::GetDeviceCaps(dc, spooler::PHYSICALOFFSETX));

  gfx::LOGFONTA face{};
  face.lfHeight = line_height;
  face.lfWeight = gfx::FW_NORMAL;
  const std::string_view wanted = block->font_face[0] ? block->font_face : "LIBERATION MONO";
  // One byte is left over, so a long name still ends in the NUL of the zeroed struct.
  std::memcpy(face.lfFaceName, wanted.data(), std::min(wanted.size(), sizeof face.lfFaceName - 1));
  const gdi_handle font = gfx::CreateFontIndirectA(&face);
  // Declared before `document`, so it is destroyed after it: the document is finished or aborted
  // before the font goes.
  const font_guard selected{dc, font,
                            font != gdi_handle{} ? gfx::SelectObject(dc, font) : gdi_handle{}};
  gfx::SetBkMode(dc, gfx::TRANSPARENT);

  const std::string name(title);
  const spooler::DOCINFOA info{name.c_str(), nullptr};
  // Returns before the guard exists, as there is no document to abort yet.
  if (spooler::StartDoc(dc, &info) <= 0) return std::nullopt;
  document_guard document{dc, block};
  block->job_open = 1;
  printed result{0, spooler::document_file(dc)};
  // An empty list still prints one blank page, since `pages` is 0 at first. With 130 lines at 66
  // to a page, pages start at 0 and 66, and the second holds 64 lines.
  for (size_t first = 0; first < lines.size() || result.pages == 0; first += per_page) {
    if (!spooler::StartPage(dc)) return std::nullopt;
    block->job_state = 1;
    const size_t end = std::min(lines.size(), first + per_page);
    for (size_t i = first; i < end; ++i) {
      // The cut counts bytes; a shorter line is taken whole.
      const std::string_view line = std::string_view(lines[i]).substr(0, columns);
      gfx::TextOutA(dc, left, top + static_cast<int>(i - first) * line_height, line.data(),
                    static_cast<int>(line.size()));
    }
    // This return, like the one for `StartPage`, leaves the guard to abort the document and clear
    // the job words.
    if (!spooler::EndPage(dc)) return std::nullopt;
    block->job_state = 0;
    ++result.pages;
    if (end >= lines.size()) break;
  }
  document.ended = true;
  // Seen by others only while `EndDoc` runs; the guard clears it on return, whether or not that
  // succeeds.
  block->job_spooling = 1;
  if (!spooler::EndDoc(dc)) return std::nullopt;
  return result;
}

}  // namespace printout
