/*
 * Makes the per-task blocks of two libraries, each in its own slot.
 */
#include "platform/task_blocks/task_blocks.h"

#include "common/find_pws.h"

void ledger::ini_G_ledger() { make_library_block(lib_slot::ledger); }
void edition::ini_G_edition() { make_library_block(lib_slot::edition_lookups); }
