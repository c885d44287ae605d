/*
 * Counts refreshes in an atomic that is read and reset in one step, so none is lost between.
 */
#include "platform/printout/preview.h"

#include <atomic>

namespace printout {
namespace {

std::atomic<int> refreshes{0};

}  // namespace

void preview_refresh(int) { ++refreshes; }

int take_preview_refreshes() { return refreshes.exchange(0); }

}  // namespace printout
