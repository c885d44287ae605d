#include "platform/statex2/statex2.h"

namespace statex2 {
namespace {

thread_local uint32_t ended = 0;  // a task runs on a thread of its own

}  // namespace

void statement_end() { ++ended; }

uint32_t statements_ended() { return ended; }

}  // namespace statex2
