// The marks of the posting routines that are running: a letter each, pushed on entry and popped
// on every return. Each thread has its own stack, since two tasks may post at once.
#pragma once

#include <string>

#include "common/export.h"

namespace get {

class mark_scope {
 public:
  explicit mark_scope(char letter);
  ~mark_scope();
  mark_scope(const mark_scope&) = delete;
  mark_scope& operator=(const mark_scope&) = delete;
};

// The calling thread's marks, the oldest first.
OMBRIX_EXPORT std::string routine_marks();

}  // namespace get
