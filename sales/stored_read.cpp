/*
 * Refills `loaded_record` by one of two routes chosen by `change_mode`. The old buffer goes first,
 * so no exit leaves an earlier record in place. A failed change route drops `change_mode` but
 * keeps the address, so the caller can still read the document for display; a failed plain read
 * sets the address to 0.
 */
#include "sales/stored_read.h"

#include <utility>

#include "common/record_layout.h"
#include "common/task_flags.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/userprefs/userprefs.h"
#include "record/locks.h"
#include "record/records.h"
#include "sales/document_flags.h"

namespace sales {

bool read_stored_document(PWS& task, document_state& document, int db, int file, int rights_group,
                          int rights_program, uint32_t change_right) {
  basecore::buf_free(std::exchange(document.loaded_record, nullptr));
  if (document.change_mode) {
    bool may_change = false;
    {
      // The inner block ends the flag's scope before the refusal is shown.
      const flag_scope rights(task, rights_query);
      may_change = userprefs::user_right(rights_group, rights_program, change_right);
    }
    if (!may_change) {
      error::msg_show(msg_flags::refusal, no_edit_right);
      document.change_mode = 0;
      return false;
    }
    constexpr unsigned keep_and_name = record::test_lock::keep | record::test_lock::name_holder;
    // A buffer of another file number counts as a failure too, and is freed with the rest.
    if (record::TestLock(db, document.loaded_address, keep_and_name, nullptr,
                         &document.loaded_record) ||
        !document.loaded_record || file_number_of(document.loaded_record) != file) {
      basecore::buf_free(std::exchange(document.loaded_record, nullptr));
      document.change_mode = 0;
      return false;
    }
    return true;
  }
  document.loaded_record = record::rcredf(db, document.loaded_address, file);
  if (!document.loaded_record) document.loaded_address = 0;
  return document.loaded_record != nullptr;
}

}  // namespace sales
