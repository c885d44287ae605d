// The change record of a refiled recommendation. Its lines come with the audit records of the
// deletion; until then the filing notes that it asked for one, and goes on.
#include "advisory/advisory.h"
#include "advisory/filing.h"

namespace advisory {

bool write_change_audit(PWS&, work_block& block) {
  record_call("change_audit " + std::to_string(block.current_address));
  return true;
}

}  // namespace advisory
