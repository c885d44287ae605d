// A font object: the LOGFONT it was made from.
#pragma once

#include <memory>

#include "platform/gfx/gfx.h"

namespace gfx {

struct font_object {
  LOGFONTA logfont;
};

std::shared_ptr<font_object> make_font(const LOGFONTA& logfont);
LOGFONTA stock_font(int which);

}  // namespace gfx
