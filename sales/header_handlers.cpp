/*
 * Takes a typed date over as the document's date and the default date, and opens the weight screen
 * after storing its look-up code.
 */
#include "sales/header_handlers.h"

#include <algorithm>
#include <cstring>

#include "common/gbl.h"
#include "platform/acctutil/documents.h"
#include "screen/task/screen_start.h"

namespace sales {
namespace {
constexpr size_t date_text_limit = 11;
}  // namespace

bool document_date(PWS& task, char* date_text, size_t size) {
  if (size == 0 || !acctutil::check_date(task.input_text)) return false;
  // One byte is kept for the terminator: a buffer of 9 takes at most 8 characters.
  const size_t length = std::min({std::strlen(task.input_text), date_text_limit, size - 1});
  std::memcpy(date_text, task.input_text, length);
  date_text[length] = 0;
  acctutil::set_default_date(date_text);
  return true;
}

void launch_weight_screen(int64_t lookup_code) {
  gbl().lookup_code = lookup_code;
  screen::screen(screen::start_flag::by_name, 1, 0, "INVOICEWEIGHT");
}

}  // namespace sales
