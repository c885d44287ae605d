// The record commands of the job screen and what they share: the browse, the key filter, the
// activity test and the deletion of a job tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/pws.h"
#include "jobs/job/work_block.h"

namespace jobs {

// Steps to the next ('N') or previous ('P') job that the search keys accept and shows it, or lists
// them all ('G') and shows the one chosen. At the end: the message and a new job.
void browse_jobs(PWS& task, work_block& block, char direction);

// The texts of a job's row in the `group` list: number, class tick, sub-job tick, description
// with the masters up the chain.
std::vector<std::string> group_row(int db, buf_block* job);

// Whether a stored job matches the search keys that are set (every job while none is).
bool job_passes(work_block& block, int db, buf_block* job);
// Mode 0: 1 when `loaded_record` matches the keys. Mode 1: 0 when the current prompt is a key
// prompt of the job screen, else 1 (`setkey` stops on 1).
uint16_t job_key_filter(PWS& task, int mode);

// Whether the job or any job under it (each once) lists activity: labour, allocations, purchases,
// purchase orders or invoices.
bool job_has_activity(int db, dma job, buf_block* record);

// Deletes the jobs under `job` and then `job`, each once; classes are kept (with no master). A job
// that another station or screen holds is passed over with its branch.
bool delete_subjobs(int db, dma job);

void next();
void previous();
void group();
void setkey();
void clear();
void view();
void delet();
void quit();
void savescreen();
void savefile();

}  // namespace jobs
