/*
 * Finds a prompt's key text from three sources in order of preference and cuts whichever it gets
 * to the caller's limit.
 */
#include "sales/key_text.h"

#include "platform/field/field.h"
#include "platform/search/search.h"
#include "platform/string/text.h"

namespace sales {
namespace {

constexpr uint8_t unset_key = 0xFF;

}  // namespace

std::string key_text_of(PWS& task, document_state& document, uint16_t prompt, int module_code,
                        size_t limit) {
  std::string key = field::fld_text(document.temp_record, search::temp_key_field, prompt);
  if (key.empty()) {
    const std::string typed = field::fld_text(0, prompt, task.cur_line);
    // The cast matters where char is signed: there a 0xFF byte reads as -1 and would not equal
    // 255.
    if (!typed.empty() && static_cast<uint8_t>(typed[0]) != unset_key) {
      key = text::text_upper(typed);
    } else {
      // The dialogue leaves its result in the temp record, so the same field is read again.
      search::key_search(document.search_state, 1, prompt, module_code);
      key = field::fld_text(document.temp_record, search::temp_key_field, prompt);
    }
  }
  return key.substr(0, limit);
}

}  // namespace sales
