/*
 * Settles whether the document on screen may be deleted now, passing from the user's rights to the
 * change lock and then to the clerk's answer, and puts change mode back when the answer does not
 * delete.
 */
#include "sales/delete_question.h"

#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/userprefs/userprefs.h"

namespace sales {

bool delete_asked(PWS&, document_state& document, const delete_rights& rights,
                  void (*did_it_change)(), uint16_t mode_prompt) {
  const bool may_remove = userprefs::user_right(rights.group, rights.program, rights.remove);
  if (!document.loaded_record ||
      !(may_remove || userprefs::user_right(rights.group, rights.program, rights.ask))) {
    return false;
  }
  const uint16_t kept_change = document.change_mode;
  // The callback works on the same document and can leave it unloaded or out of change mode, so
  // both are tested again below.
  if (!document.change_mode) did_it_change();
  // Deleted only under its lock.
  if (!document.loaded_record || !document.change_mode) return false;
  if (acctutil::ask_delete_quit('Q') == 'D' && may_remove) return true;
  document.change_mode = kept_change;
  if (!kept_change && mode_prompt) field::fld_put(0, mode_prompt, 1, "Select:");
  return false;
}

}  // namespace sales
