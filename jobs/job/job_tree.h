// The one walk of the job tree: from a job up along its masters, or down through its sub-jobs,
// each job visited once. Stored data may hold a cycle (a job its own master's master); a job seen
// before ends that branch, so that no walk runs for ever.
#pragma once

#include <functional>
#include <vector>

#include "common/buf_block.h"

namespace jobs {

enum class tree_direction { masters, subjobs };

// Visits `start` and then the jobs in `direction` of it, each once, in walking order (down: depth
// first, sub-jobs in their list's order). A job that does not read is passed over with its
// branch. The visitor answers false to end the walk.
void walk_job_tree(int db, dma start, tree_direction direction,
                   const std::function<bool(dma job, buf_block* record)>& visit);

// The same from a job whose record the caller has read already (it stays the caller's).
void walk_job_tree(int db, dma start, buf_block* start_record, tree_direction direction,
                   const std::function<bool(dma job, buf_block* record)>& visit);

// The jobs of the walk, `start` first.
std::vector<dma> job_tree(int db, dma start, tree_direction direction);

// Whether `candidate` is `root` or lies among its sub-jobs at any depth.
bool in_subtree(int db, dma root, dma candidate);

}  // namespace jobs
