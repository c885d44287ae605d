#include "platform/gfx/font_face.h"

namespace gfx {

std::shared_ptr<font_object> make_font(const LOGFONTA& logfont) {
  return std::make_shared<font_object>(font_object{logfont});
}

LOGFONTA stock_font(int) { return LOGFONTA{}; }

}  // namespace gfx
