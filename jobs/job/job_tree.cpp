/*
 * Walks the tree of jobs from a starting job, either up through the masters or down through the
 * sub-jobs, and hands each record it can read to a visitor. The other functions are built on the
 * one walker: job_tree collects the addresses, and in_subtree stops at the first match. A job
 * comes before its sub-jobs.
 */
#include "jobs/job/job_tree.h"

#include <unordered_set>

#include "common/job_records.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace jobs {
namespace {

struct walker {
  int db;
  tree_direction direction;
  const std::function<bool(dma, buf_block*)>& visit;
  // Fresh for each walk; it ends a walk through links that lead back to a job already visited.
  std::unordered_set<dma> seen;

  // False when the visitor ended the walk.
  bool from(dma job, buf_block* start_record = nullptr) {
    std::vector<dma> pending{job};
    while (!pending.empty()) {
      const dma at = pending.back();
      pending.pop_back();
      if (at == 0 || !seen.insert(at).second) continue;
      unique_buf read;
      // The caller's image stands in for the stored record of the start only.
      buf_block* record = at == job && start_record ? start_record : nullptr;
      if (!record) {
        read.reset(record::rcred(db, at));
        record = read.get();
      }
      // An unreadable job is skipped together with what lies beyond it.
      if (!record) continue;
      if (!visit(at, record)) return false;
      if (direction == tree_direction::masters) {
        pending.push_back(field::fld_num(record, job_record::master_link, 1));
        continue;
      }
      // Pushed last to first, so that the list's first sub-job is walked first.
      const int count = field::fld_count_num(record, job_record::subjob_links);
      for (int n = count; n >= 1; --n) {
        pending.push_back(field::fld_num(record, job_record::subjob_links, n));
      }
    }
    return true;
  }
};

}  // namespace

void walk_job_tree(int db, dma start, tree_direction direction,
                   const std::function<bool(dma, buf_block*)>& visit) {
  walker walk{db, direction, visit, {}};
  walk.from(start);
}

void walk_job_tree(int db, dma start, buf_block* start_record, tree_direction direction,
                   const std::function<bool(dma, buf_block*)>& visit) {
  walker walk{db, direction, visit, {}};
  walk.from(start, start_record);
}

std::vector<dma> job_tree(int db, dma start, tree_direction direction) {
  std::vector<dma> all;
  walk_job_tree(db, start, direction, [&](dma job, buf_block*) {
    all.push_back(job);
    return true;
  });
  return all;
}

// The root counts as part of its own subtree if its record can be read.
bool in_subtree(int db, dma root, dma candidate) {
  if (candidate == 0) return false;
  bool found = false;
  walk_job_tree(db, root, tree_direction::subjobs, [&](dma job, buf_block*) {
    found = job == candidate;
    return !found;
  });
  return found;
}

}  // namespace jobs
