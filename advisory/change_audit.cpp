// The change record of a refiled recommendation: its values as loaded and as the screen now has
// them. Without an audit file the change is filed all the same.
#include "advisory/audit.h"
#include "advisory/filing.h"

namespace advisory {

bool write_change_audit(PWS& task, work_block& block) {
  return write_audit(task, block, audit::change_action) != audit_outcome::failed;
}

}  // namespace advisory
