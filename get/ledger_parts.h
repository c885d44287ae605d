// The pieces of the ledger account and job look-up, one search at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/account_value.h"
#include "common/record_layout.h"

struct PWS;

namespace get {

struct task_block;

// One running look-up.
struct gl_search {
  PWS& pws;
  task_block& block;
  int db;
  uint32_t flags;
  int lists_opened = 0;  // pick lists shown so far
};

// Resolves one part in place: its text becomes the number found. `level` tells a centre level
// from the main account. 0 when nothing was found, picked or added.
dma resolve_account_part(gl_search& search, std::string& part, bool level);
dma resolve_job_part(gl_search& search, std::string& part);

// The direct searches, widening and shortening the pattern, and the pick lists they fall back on.
dma find_account(gl_search& search, std::string pattern, bool level);
dma account_pick_list(gl_search& search, std::string pattern, bool level);
dma find_job(gl_search& search, std::string pattern, std::string_view filter);
dma job_pick_list(gl_search& search, std::string pattern, std::string_view filter);

// Whether the search takes a ledger record or a job with these flags.
bool account_accepted(const gl_search& search, uint32_t gl_flags, bool level);
bool job_accepted(uint32_t flags, uint16_t job_flags);

// The job and its masters, in that order; a master already seen ends the walk.
std::vector<dma> job_chain(int db, dma job);
// Up to four centres that the job and its masters carry, the masters' first.
std::vector<dma> job_centres(int db, dma job);
// The labels of the job's masters: each one's label record's text field 1, else its title.
std::vector<std::string> master_labels(int db, dma job);
// The job's title lines joined by ", ".
std::string job_description(buf_block* job);

// The text of the information box of the value; empty when it has nothing to show.
std::string account_info_box(int db, const account_value& value);

}  // namespace get
