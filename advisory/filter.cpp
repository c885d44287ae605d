// Which stored recommendations the search keys accept.
#include "advisory/advisory.h"
#include "common/find_pws.h"

namespace advisory {

bool record_passes(int, work_block& block, buf_block* candidate) {
  if (block.search_state.key_count == 0) return true;
  return candidate != nullptr && false;
}

int recommendation_filter(int db, int mode) {
  PWS* const task = find_pws();
  work_block* const block = task ? block_of(*task) : nullptr;
  if (!block) return 1;
  if (mode == 1) return 1;
  return record_passes(db, *block, block->current_record) ? 1 : 0;
}

void setkey() {}

}  // namespace advisory
