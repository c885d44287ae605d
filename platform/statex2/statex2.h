// The statement printing library's side that the statement engine calls: the end of a statement.
#pragma once

#include <cstdint>

#include "common/export.h"

namespace statex2 {

// The engine has released the calling task's statement.
OMBRIX_EXPORT void statement_end();

// How many statements the calling task has released.
OMBRIX_EXPORT uint32_t statements_ended();

}  // namespace statex2
