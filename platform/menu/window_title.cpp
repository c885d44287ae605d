#include <algorithm>
#include <cstdio>
#include <mutex>

#include "common/gbl.h"
#include "platform/host/host.h"
#include "platform/menu/menu.h"

namespace menu {

void set_window_title(std::string_view title) {
  const std::scoped_lock guard(host::window_title_mutex());
  std::snprintf(gbl().window_title, sizeof gbl().window_title, "%.*s",
                static_cast<int>(std::min(title.size(), sizeof gbl().window_title - 1)),
                title.data());
}

std::string window_title() {
  const std::scoped_lock guard(host::window_title_mutex());
  return gbl().window_title;
}

}  // namespace menu
