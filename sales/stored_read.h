// Reading the stored document a sales screen is to show: only read, or, when the clerk is about to
// change it, read under its record lock after the edit right is asked for.
#pragma once

#include <cstdint>

#include "common/pws.h"
#include "sales/document.h"

namespace sales {

inline constexpr char no_edit_right[] = "You have insufficient privileges to edit this record.";

// The record at `document.loaded_address` of `file` into `loaded_record` (any before is freed).
// With `change_mode` the user needs `change_right` of the rights group and program (asked with
// the rights query flag set), else "You have insufficient privileges to edit this record." and
// change mode ends; then the record lock is taken (a lock another holds is told with its holder's
// name) and change mode ends when it is refused. Without `change_mode` a record that does not
// read forgets the address. False when nothing was read.
bool read_stored_document(PWS& task, document_state& document, int db, int file, int rights_group,
                          int rights_program, uint32_t change_right);

}  // namespace sales
