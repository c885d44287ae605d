// The frame of the look-up library.
#pragma once

#include "common/export.h"

namespace get {

// Gives the calling task its block.
OMBRIX_EXPORT void ini_G_get();

}  // namespace get
