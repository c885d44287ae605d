// Showing the item of a prompt again, and the text form of an item entry.
#include <cstring>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "get/inventory.h"
#include "get/inventory_fields.h"
#include "get/inventory_records.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"

namespace get {
namespace {

constexpr size_t shown_text_limit = 199;
// With the terminator this fills the 40 bytes that callers of `dspinventory` provide.
constexpr size_t entry_text_limit = 39;
// The bits of `never_refused`: the stored text is searched exactly, even with a '*' in it, and a
// part not found stands.
constexpr uint32_t showinv_flags = 0x62800;
constexpr uint16_t exit_no_lookup = 6;

}  // namespace

void showinv() {
  PWS* const task = find_pws();
  if (!task) return;
  PWS& pws = *task;
  const std::string_view typed(pws.input_text, strnlen(pws.input_text, sizeof pws.input_text));
  if (pws.exit_code == 0 || pws.exit_code == exit_no_lookup || typed == "(FIRST)" ||
      typed == "(LAST)" || typed == "(ALL)" || gbl().lookup_result.has(lookup_failed))
    return;
  // The cut leaves at most 200 bytes, terminator included, to copy into `input_text`.
  const std::string stored =
      field::fld_text(field::screen_data, pws.cur_prompt, pws.cur_line).substr(0, shown_text_limit);
  if (stored.empty() || stored == "0") return;
  std::memcpy(pws.input_text, stored.c_str(), stored.size() + 1);
  // With this bit `item_or_offer_add` returns before it asks, so showing an item cannot open the
  // maintenance screen.
  const flag_scope no_offer(pws, no_add_offer);
  const flag_scope all(pws, list_all);
  const uint32_t flags =
      showinv_flags | (pws.entry_arg[0] == '\0' ? inventory_flags::price_table : 0);
  int64_t item = 0, serial = 0, lot = 0, location = 0;
  // The box appears because `no_box` is not among the flags; the four addresses found are dropped.
  getinv(flags, &item, &serial, &lot, &location, nullptr);
  // `getinv` may have written the resolved numbers over the prompt, so the stored text is put
  // back.
  field::fld_put(field::screen_data, pws.cur_prompt, pws.cur_line, stored);
}

// Parts that are 0 leave no point behind: item AB12 with only lot L7 gives "AB12.L7".
char* dspinventory(int64_t item, int64_t serial, int64_t lot, int64_t location, char* out) {
  const int db = dbselect::current_database();
  std::string text = item_number(db, static_cast<dma>(item)).substr(0, entry_text_limit);
  for (const int64_t part : {serial, lot, location}) {
    if (!part) continue;
    const std::string number = aux_number(db, static_cast<dma>(part));
    if (!number.empty()) text += "." + number;
  }
  // The second cut is needed because the auxiliary numbers were added after the first.
  text = text.substr(0, entry_text_limit);
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace get
