// The way into deleting the stored document on a sales screen: the rights, the document's lock
// (the first change takes it) and the clerk's "Delete or Quit".
#pragma once

#include <cstdint>

#include "common/pws.h"
#include "sales/document.h"

namespace sales {

struct delete_rights {
  int group, program;
  uint32_t ask;     // may see the question
  uint32_t remove;  // may delete
};

// True when the document on screen is to be deleted now: a stored document is loaded, the user
// holds `ask` or `remove`, `did_it_change` has taken its lock (change mode; a document another
// station holds, or that the user may not change, is not offered), and the clerk answered 'D'
// holding `remove`. Otherwise change mode is put back as it was, and "Select:" goes into
// `mode_prompt` (0: none) when it was off.
bool delete_asked(PWS& task, document_state& document, const delete_rights& rights,
                  void (*did_it_change)(), uint16_t mode_prompt);

}  // namespace sales
