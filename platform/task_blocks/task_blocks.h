// The libraries that consist, so far, of nothing but their per-task block. One moves to a folder
// of its own when it gains more.
#pragma once

#include "common/export.h"

namespace ledger {
OMBRIX_EXPORT void ini_G_ledger();
}
namespace edition {
OMBRIX_EXPORT void ini_G_edition();
}
