// The ledger's transaction library, as far as the system uses it so far: its per-task block, the
// start of a task's transaction run, and the text buffer that the document modules share with
// the transaction screens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/export.h"
#include "common/lib_slots.h"

namespace journal {

inline constexpr size_t text_buffer_size = 512;

// The block of a task (`lib_slot::journal`), copied to its children.
struct journal_block {
  char text_buffer[text_buffer_size];  // see `tx_text_buffer`
  uint16_t session_db;                 // the database of the task's transaction run; 0 none
  uint32_t session_count;              // runs started by the task
};
static_assert(sizeof(journal_block) <= lib_slot::journal.size);

// Makes the calling task's block: one of the initialisers of a root work space.
OMBRIX_EXPORT void ini_G_journal();

// Starts a transaction run of the calling task in the database. False without a block.
OMBRIX_EXPORT bool tx_session_start(int db);

// The calling task's transaction text, `text_buffer_size` bytes, NUL-terminated; null when the
// task has no block.
OMBRIX_EXPORT char* tx_text_buffer();

// The calling task's block; null when it has none.
OMBRIX_EXPORT journal_block* journal_of_task();

}  // namespace journal
