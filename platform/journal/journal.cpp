/*
 * Finds the calling task's journal block in its library slot and keeps the transaction run there.
 */
#include "platform/journal/journal.h"

#include "common/find_pws.h"

namespace journal {

void ini_G_journal() { make_library_block(lib_slot::journal); }

journal_block* journal_of_task() {
  PWS* const task = find_pws();
  return task ? static_cast<journal_block*>(task->lib_slots[lib_slot::journal.position]) : nullptr;
}

bool tx_session_start(int db) {
  journal_block* const block = journal_of_task();
  if (!block || db <= 0) return false;
  // The field holds 16 bits, and 0 there means no run, which is why such a number is refused
  // above.
  block->session_db = static_cast<uint16_t>(db);
  ++block->session_count;
  return true;
}

char* tx_text_buffer() {
  journal_block* const block = journal_of_task();
  return block ? block->text_buffer : nullptr;
}

}  // namespace journal
