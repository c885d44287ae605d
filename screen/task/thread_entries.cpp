#include "screen/task/thread_entries.h"

#include <mutex>

#include "common/find_pws.h"
#include "platform/error/messages.h"

namespace screen {
namespace {

constexpr uint16_t put_pws_id = 649;

}  // namespace

bool ensure_room_for_thread() {
  thread_local bool reported = false;
  const bool room = gbl().threads.position_of(os::thread_id()) < thread_table::size - 1;
  if (!room && !std::exchange(reported, true)) {
    error::msg_show(msg_flags::internal, "PWS thread array full");
  }
  return room;
}

void PutPWS(PWS* pws) {
  const basecore::trace_scope trace(put_pws_id);
  if (reinterpret_cast<intptr_t>(pws) == -1) pws = nullptr;

  const std::scoped_lock guard(gbl().pws_list_lock);
  if (pws && ensure_room_for_thread()) {
    thread_table& table = gbl().threads;
    const size_t at = table.position_of(os::thread_id());
    // The id goes in last: until then readers take this entry for the end.
    if (table.thread_ids[at] == thread_table::end_marker) {
      table.thread_ids[at + 1] = thread_table::end_marker;
    }
    table.thread_pws[at] = pws;
    table.thread_ids[at] = os::thread_id();
  }
  trace.cell().pws = pws;
}

void remove_thread_entries(const PWS* pws) {
  thread_table& table = gbl().threads;
  ++table.moves;
  size_t kept = 0;
  for (size_t at = 0; table.thread_ids[at] != thread_table::end_marker; ++at) {
    if (table.thread_ids[at] == os::thread_id() || table.thread_pws[at] == pws) continue;
    table.thread_ids[kept] = table.thread_ids[at].load();
    table.thread_pws[kept++] = table.thread_pws[at].load();
  }
  table.thread_ids[kept] = thread_table::end_marker;
  ++table.moves;
}

}  // namespace screen
