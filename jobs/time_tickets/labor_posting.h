// The labour of a ticket's job lines in the ledger: one journal entry per ticket, a transaction of
// three entries per costed line, and the ticket on the list of every job it charges. Both run
// inside the filing's group of writes; false (with the reason) when a write or the journal refused,
// and the caller gives the group up.
#pragma once

#include <string>

#include "platform/basecore/object_table.h"
#include "common/pws.h"
#include "jobs/time_tickets/work_block.h"

namespace time_tickets {

// The files of the task's database; 0 or null when it has none.
int ticket_file(int db);
int journal_file(int db);
int paycheck_file(int db);
int transaction_file(int db);
// One of a file's indexes, opened for the caller; null for no file.
unique_buf open_index(int db, int file, int number);

// The line's date as MM/DD/YYYY; a six-digit date takes the century of the period start.
std::string slashed_date(std::string_view line_date, uint16_t period_start);

// Posts the lines of the screen for the ticket in `block.ticket_record` (written, so it has its
// address) and links the entry and the ticket both ways.
bool post_labor(PWS& task, work_block& block, int db, std::string& reason);

// Takes the stored ticket's posting back: off its jobs' lists, its transaction un-posted, its entry
// deleted with the entry's number kept for the next posting.
bool unpost_labor(PWS& task, work_block& block, int db, std::string& reason);

}  // namespace time_tickets
