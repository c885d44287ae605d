// The start of the job module's work block, as the document modules that run under the job screen
// read it from the calling work space: the job on that screen. The job module keeps these fields
// first and in this order.
#pragma once

#include "common/database.h"

struct job_block {
  dma loaded_address;  // the stored job on the screen; 0 for a new one
};
