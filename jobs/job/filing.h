// The job's filing, for the tests and for the handlers that file on their own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/buf_block.h"
#include "common/pws.h"
#include "jobs/job/work_block.h"

namespace jobs {

// Copies the screen into `loaded_record` (a new record, or the cleared stored one), writes it and
// keeps the job tree: the master lists the job once, the sub-jobs take the job as master and its
// owner, the classes among them become jobs. `previous` is the stored job's image for a refile,
// null for a new job. False, with the reason, when a write or a lock failed: the caller gives the
// group of writes up.
bool fill_job(PWS& task, work_block& block, int db, buf_block* previous, std::string& reason);

// A real job made from a class under the master: numbered NUMBER-1 (or the next free number after
// it), with the master's owner and dates, the class in its class link, and the class's own class
// sub-jobs made beneath it in turn. Its address; 0 with the reason when a write failed.
dma instantiate_class(PWS& task, int db, dma class_address, buf_block* class_record,
                      dma master_address, std::string_view master_number, dma owner,
                      const std::array<uint16_t, 3>& dates, std::string& reason);

}  // namespace jobs
