#include <cstring>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/name_lookup.h"
#include "get/task_block.h"
#include "platform/dbselect/dbselect.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace get {
namespace {

constexpr uint16_t list_key = 42;
constexpr uint32_t showname_flags = 0x22802;
constexpr size_t shown_text_limit = 99;
constexpr size_t message_limit = 199;

dma role_lookup(uint16_t type, const char* not_of_role) {
  PWS* const task = find_pws();
  if (!task) return 0;
  PWS& pws = *task;
  if (pws.last_key == list_key) {
    pws.exit_code = 1;
    const size_t size = strnlen(pws.input_text, sizeof pws.input_text);
    if (size + 1 < sizeof pws.input_text) {
      pws.input_text[size] = '*';
      pws.input_text[size + 1] = '\0';
    }
  }
  const dma found = getnam(0, type);
  if (found && gbl().lookup_result.has(lookup_wrong_role)) {
    const int db = dbselect::current_database();
    const unique_buf name(record::rcred(db, found));
    std::string text = field::fld_text(name.get(), name_field::id, 1) + not_of_role;
    error::msg_show(msg_flags::notice, text.substr(0, message_limit));
  }
  field::fld_put_num(0, pws.cur_prompt, pws.cur_line, static_cast<int64_t>(found));
  return found;
}

}  // namespace

dma getap() { return role_lookup(name_type::vendor, " is not a vendor"); }
dma getar() { return role_lookup(name_type::customer, " is not a customer"); }
dma getemp() { return role_lookup(name_type::employee, " is not an employee"); }

void showname() {
  PWS* const task = find_pws();
  if (!task) return;
  PWS& pws = *task;
  const std::string_view typed(pws.input_text, strnlen(pws.input_text, sizeof pws.input_text));
  if (pws.exit_code == 0 || pws.exit_code == 6 || typed.empty() || typed == "(FIRST)" ||
      typed == "(LAST)" || typed == "(ALL)" || gbl().lookup_result.has(lookup_failed))
    return;
  const std::string shown =
      field::fld_text(0, pws.cur_prompt, pws.cur_line).substr(0, shown_text_limit);
  if (shown.empty() || shown == "0") return;
  std::memcpy(pws.input_text, shown.c_str(), shown.size() + 1);
  const flag_scope no_offer(pws, no_add_offer);
  const char first = pws.entry_arg[0];
  const uint16_t type = first >= '0' && first <= '3' ? static_cast<uint16_t>(first - '0') : 0;
  task_block* const block = block_of(pws);
  if (!block) return;
  block->showing_name = 1;
  getnam(showname_flags, type);
  block->showing_name = 0;
  field::fld_put(0, pws.cur_prompt, pws.cur_line, shown);
}

void showname_emp() {
  PWS* const task = find_pws();
  if (!task) return;
  task_block* const block = block_of(*task);
  if (!block) return;
  block->employee_box = 1;
  showname();
  block->employee_box = 0;
}

}  // namespace get
