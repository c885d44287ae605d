// The text of the key a clerk set at a key prompt of a sales screen, as `setkey` takes it.
#pragma once

#include <cstdint>
#include <string>

#include "common/pws.h"
#include "sales/document.h"

namespace sales {

// The prompt's prepared key text in the search's temp record; else the prompt's text at the
// current line, upper-cased, unless it is empty or unset (0xFF); else what the search library's
// key dialogue (`key_search` mode 1) prepares. At most `limit` characters.
std::string key_text_of(PWS& task, document_state& document, uint16_t prompt, int module_code,
                        size_t limit);

}  // namespace sales
