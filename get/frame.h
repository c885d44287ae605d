// The frame of the look-up library.
#pragma once

#include "common/export.h"

namespace get {

// Gives the calling task its block, and reads the settings once per process.
OMBRIX_EXPORT void ini_G_get();

// Answers the runtime's probe for customised modules.
OMBRIX_EXPORT void version_info();

// Makes a child's copy of the block safe: it never frees the buffers of its parent.
OMBRIX_EXPORT void detach_from_parent(void* copy);

}  // namespace get
