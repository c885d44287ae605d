// Notices that the libraries give the run-time library. Nothing acts on them, but they can be
// observed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/export.h"

struct PWS;

namespace basecore {

OMBRIX_EXPORT int rt_misc_2(int code);  // returns 0
OMBRIX_EXPORT void rt_misc_12(int x, int y, int width, int height);
OMBRIX_EXPORT void rt_misc_41();
OMBRIX_EXPORT void rt_misc_45(int a, int b);
OMBRIX_EXPORT void screen_list_update(int mode, std::string_view screen_name);
OMBRIX_EXPORT void screen_list_update(int mode, const PWS& task);

// Whether the network is usable. File servers are reached through mounts, which tell of a lost
// connection only through the errors of each call, so there is nothing to ask.
OMBRIX_EXPORT bool net_check();

// A notice of another library, such as a request it cannot carry out yet.
OMBRIX_EXPORT void give_notice(std::string_view text);

// Whether anyone observes notices, so that a costly one need not be made.
OMBRIX_EXPORT bool notices_observed();

// The observer gets each notice as a text such as "rt_misc_45(0, 1)". An empty one ends observing.
OMBRIX_EXPORT void observe_notices(std::function<void(const std::string&)> observer);

}  // namespace basecore
