#include "record/lock/screen_line.h"

#include "common/pws.h"

namespace record {
namespace {

// Longer than any chain of work spaces can be; a damaged chain that loops ends there.
constexpr int longest_chain = 500;

bool descends_from(const PWS& task, const PWS& ancestor) {
  int links = 0;
  for (const PWS* up = &task; up && links < longest_chain; up = up->pws_parent, ++links) {
    if (up == &ancestor) return true;
  }
  return false;
}

}  // namespace

bool shares_locks_with(const PWS& task, const PWS& holder) {
  return descends_from(task, holder) || descends_from(holder, task);
}

}  // namespace record
