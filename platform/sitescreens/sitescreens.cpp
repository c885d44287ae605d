// The installation's own screens: the maintenance screens that the look-ups' add offer opens
// ("NAME", "AR", "AP", "EMP"), `demo_name`, which looks up a name of the type its text names, and
// `demo_page`, which shows the page its argument names.
//
// A maintenance screen has the prompts "ID" and "NM". At its start, while a help or linked screen
// runs (`lookup_code` 4), it shows the opener's `handover_record`; at its end it files a new name,
// with the role record, link and bit of its role, and leaves the name's address in the opener's
// `handover_record`.
#include <iterator>
#include <string>

#include "common/export.h"
#include "common/find_pws.h"
#include "common/module_handlers.h"
#include "get/name_lookup.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/page_switch.h"
#include "screen/prompt/prompt_api.h"

namespace sitescreens {
namespace {

constexpr int64_t showing_linked = 4;
constexpr size_t sort_text_size = 12;
constexpr int sort_field = 3;

struct role {
  file_kind file;
  int link_field;  // 0: the name has no role record
  uint16_t role_bit;
};

constexpr role any_role{file_kind::name, 0, 0};
constexpr role customer_role{file_kind::customer, get::name_field::customer_link, 0x10};
constexpr role vendor_role{file_kind::vendor, get::name_field::vendor_link, 0x8};
constexpr role employee_role{file_kind::employee, get::name_field::employee_link, 0x20};

// The task that opened this screen: the parent of a worker's task, else the task itself, whose
// nested screen runs on its own thread.
PWS& opener_of(PWS& pws) {
  PWS* parent = pws.pws_parent.load();
  return parent ? *parent : pws;
}

std::string prompt_text(std::string_view code) {
  const uint16_t prompt = screen::pmtlbl(code);
  return prompt ? field::fld_text(0, prompt, 1) : std::string();
}

void file_name(const role& kind) {
  PWS* const task = find_pws();
  if (!task) return;
  const std::string id = text::text_upper(text::text_trim(prompt_text("ID")));
  const std::string name = std::string(text::text_trim(prompt_text("NM")));
  if (id.empty()) return;
  const int db = dbselect::current_database();
  auto& tables = gbl().file_tables[db];
  unique_buf record(record::rcalc(db, tables.of(file_kind::name).file_number));
  if (!record) return;
  field::fld_put(record.get(), get::name_field::id, 1, id);
  field::fld_put(record.get(), get::name_field::name, 1, name.empty() ? id : name);
  field::fld_put(record.get(), sort_field, 1,
                 text::text_upper(name.empty() ? id : name).substr(0, sort_text_size));
  if (kind.link_field) {
    unique_buf details(record::rcalc(db, tables.of(kind.file).file_number));
    const dma address = details ? record::rcwrt(db, details.get()) : 0;
    if (!address) return;
    field::fld_put_num(record.get(), kind.link_field, 1, static_cast<int64_t>(address));
    field::fld_put_num(record.get(), get::name_field::dormant_flags, 2, kind.role_bit);
  }
  const dma filed = record::rcwrt(db, record.get());
  if (filed) opener_of(*task).handover_record = filed;
}

void load_handover() {
  PWS* const task = find_pws();
  if (!task || gbl().lookup_code != showing_linked) return;
  const dma shown = opener_of(*task).handover_record;
  const unique_buf name(shown ? record::rcred(dbselect::current_database(), shown) : nullptr);
  if (!name) return;
  if (const uint16_t id = screen::pmtlbl("ID"))
    field::fld_put(0, id, 1, field::fld_text(name.get(), get::name_field::id, 1));
  if (const uint16_t nm = screen::pmtlbl("NM"))
    field::fld_put(0, nm, 1, field::fld_text(name.get(), get::name_field::name, 1));
}

void file_any() { file_name(any_role); }
void file_customer() { file_name(customer_role); }
void file_vendor() { file_name(vendor_role); }
void file_employee() { file_name(employee_role); }

void demo_name() {
  PWS* const task = find_pws();
  if (!task) return;
  const char first = task->entry_arg[0];
  const uint16_t type = first >= '0' && first <= '4' ? static_cast<uint16_t>(first - '0') : 0;
  get::getnam(0, type);
}

void demo_page() {
  if (const PWS* const task = find_pws()) screen::swap_page_3(static_cast<uint16_t>(task->call_arg));
}

const module_handler entries[] = {
    {1, "file_name", file_any},          {2, "file_ar", file_customer},
    {3, "file_ap", file_vendor},         {4, "file_emp", file_employee},
    {5, "load_handover", load_handover}, {6, "demo_name", demo_name},
    {7, "demo_page", demo_page},
};

}  // namespace
}  // namespace sitescreens

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(sitescreens::entries), sitescreens::entries};
