#include "jobs/job/billing_fill.h"

namespace jobs {

int fill_bill_page(PWS&, work_block&, int line_count, bool, bool, dma, buf_block*) {
  return line_count;
}

}  // namespace jobs
