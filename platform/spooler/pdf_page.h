// A printer page as a PDF page: what was drawn on it played onto cairo, so that its text is text
// in its own face, its fills and lines are paths and its pictures are images of their own size.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/page_drawing.h"
#include "platform/spooler/printer_dc.h"

namespace spooler {

inline constexpr double points_per_inch = 72.0;

// The pictures a document holds, by their pixels, so that one drawn on many pages is written once.
struct picture_names {
  std::map<uint64_t, std::vector<std::shared_ptr<const gfx::page_image>>> seen;
};

// Plays the drawing where the page lies on its sheet, its dots mapped to points by the page's
// resolution; the pictures named in `names` when it is given. Text in a face that cannot be used
// goes as the stencil of its ink that the page's pixels have. False when cairo failed.
OMBRIX_EXPORT bool play_page(cairo_t* cr, const gfx::page_drawing& drawing,
                             const printer_page& page, picture_names* names = nullptr);

}  // namespace spooler
