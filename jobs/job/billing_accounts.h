// The accounts of a job billing's entries when the page's lines do not name them: the job's
// default accounts, taken once per task from the defaults record and the installation's settings.
#pragma once

#include <string>

#include "jobs/job/work_block.h"

namespace jobs {

// Fills each of the block's five accounts whose main link is still 0.
void take_billing_accounts(work_block& block, int db);

// The reason a billing cannot post an amount to an account it does not have: "No ACCOUNT for job
// billing: set SETTING".
std::string missing_account(std::string_view account, std::string_view setting);

}  // namespace jobs
