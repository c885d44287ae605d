/*
 * Gives the calling task its engine block, and answers a hidden phrase with a message box.
 */
#include "record/library.h"

#include "platform/keyentry/keyentry.h"
#include "record/engine.h"

namespace record {
namespace {

const library_entry entry(record_module);

}  // namespace

void ini_G_record() {
  if (make_library_block(lib_slot::record)) error::version_register("10.3(A)", "RECORD");
}

void server_report_data() {}

int ststs(char* text) {
  constexpr std::string_view trigger = "WHO KEEPS BOOKS?";
  constexpr uint32_t notice_flags = 0x100400;
  constexpr uint32_t pause_ms = 3000;
  // The whole text must match, in upper or lower case; any other text is left as it is.
  if (text::text_upper(text) != trigger) return 1;
  error::msg_box(notice_flags,
                 text::join("The record engine does.", error::line_break, "Every one of them."), 7,
                 14);
  basecore::delay_ms(pause_ms);
  text[0] = '\0';
  return keyentry::flush_keys();
}

}  // namespace record
