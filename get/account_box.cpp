// The information box of an account value: a line with a link for each account part and for the
// job, and the notes of the last account part.
#include <string>

#include "get/ledger_parts.h"
#include "get/ledger_records.h"
#include "platform/basecore/trace.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t account_info_box_id = 667;
constexpr char br = error::line_break;

std::string link_line(std::string_view number, std::string_view kind, dma address) {
  return text::join("{{hot}}{", number, ";dd=", kind, ",", address, "} - ");
}

}  // namespace

std::string account_info_box(int db, const account_value& value) {
  const basecore::trace_scope trace(account_info_box_id);
  const int ledger = ledger_file(db).file_number;
  std::string box;
  std::string notes;
  const dma parts[] = {value.main, value.levels[0], value.levels[1], value.levels[2],
                       value.levels[3]};
  for (const dma part : parts) {
    if (part == 0) continue;
    const unique_buf account(read_in_file(db, part, ledger));
    if (!account) continue;
    const uint32_t flags = gl_flags_of(account.get());
    box += link_line(field::fld_text(account.get(), gl_field::number, 1), "gl", part);
    if (flags & gl_flag::dormant) box += "[DORMANT] ";
    box += field::fld_text(account.get(), gl_field::description, 1);
    if (flags & gl_flag::non_postable) box += "  !Non-postable";
    box += br;
    notes = field::fld_text(account.get(), gl_field::notes, 1);
  }
  if (!notes.empty()) box += std::string("[line]") + br + "{{c=green}}" + notes + br;
  if (value.job) {
    if (const unique_buf job(record::rcred(db, value.job)); job) {
      box += link_line(field::fld_text(job.get(), job_field::number, 1), "job", value.job);
      std::string labels;
      for (const std::string& label : master_labels(db, value.job)) {
        if (!label.empty()) labels += label + ", ";
      }
      box += labels + job_description(job.get()) + br;
    }
  }
  while (box.ends_with(br)) box.pop_back();
  return box;
}

}  // namespace get
