// Gathering the billing page's lines from a job's activity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/buf_block.h"
#include "common/pws.h"
#include "jobs/job/work_block.h"

namespace jobs {

// The remembered ticks of a refill: a line of the selection is shown ticked as it is written,
// unless it is billed, and then it is noted to leave the selection.
struct page_ticks {
  struct entry_hash {
    size_t operator()(const std::pair<int64_t, int>& entry) const {
      return std::hash<int64_t>{}(entry.first) * 31u + static_cast<size_t>(entry.second);
    }
  };
  std::unordered_set<std::pair<int64_t, int>, entry_hash> selected;
  std::vector<std::pair<int64_t, int>> billed;
};

// Puts the job's billable lines on the page from line `line_count` + 1 on: its inventory
// allocations ("Invt"), purchase-invoice lines ("Prch") and time-ticket lines ("Labr"), each kind
// as its switch allows, lines already billed only when `include_billed`, then, with
// `include_sub_jobs`, the lines of its sub-jobs. Tells "Job N has open POs" for each job whose
// purchase orders are not all closed. The line count after its lines.
int fill_bill_page(PWS& task, work_block& block, int line_count, bool include_billed,
                   bool include_sub_jobs, dma job_address, buf_block* job_record,
                   page_ticks* ticks = nullptr);

// Empties the page's lines ("BDT" to "BBL", and the sources of "BDC").
void empty_bill_page(const work_block& block);
// Refills the page (the handler `LoadBillPage` for a task that has its block).
void load_bill_page(PWS& task, work_block& block);

}  // namespace jobs
