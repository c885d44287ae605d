// Filing the ticket on the screen.
#pragma once

#include <string>

#include "common/pws.h"
#include "jobs/time_tickets/work_block.h"

namespace time_tickets {

// The checks before filing: 0 when filing may go on; otherwise the refusal was shown and the
// cursor sent to the offending prompt and line.
uint16_t check_time_ticket(PWS& task, work_block& block, int db);

// Copies the screen into `block.ticket_record`, writes it (so that a new ticket has its address)
// and posts the labour of its job lines. False with the reason when a write or the posting failed.
bool fill_time_ticket(PWS& task, work_block& block, int db, std::string& reason);

// The first line of the stored ticket billed on an invoice, with the invoice's number; with
// `only_lost`, the first that the screen no longer keeps as billed. 0 for none.
int billed_line(const work_block& block, int db, buf_block* stored, bool only_lost,
                std::string& invoice);

// The handler's work on the task and its block.
void file_ticket(PWS& task, work_block& block);

}  // namespace time_tickets
