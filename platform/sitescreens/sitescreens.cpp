// The installation's own screens: the maintenance screens that the look-ups' add offer opens
// ("NAME", "AR", "AP", "EMP", "GL"), `demo_name`, which looks up a name of the type its text
// names, and `demo_account`, which looks up an account with the flags its text gives.
//
// A maintenance screen has the prompts "ID" and "NM". At its start, while a help or linked screen
// runs (`lookup_code` 4), it shows the opener's `handover_record`; at its end it files a new name,
// with the role record, link and bit of its role, and leaves the name's address in the opener's
// `handover_record`.
#include <charconv>
#include <iterator>
#include <string>

#include "common/export.h"
#include "common/find_pws.h"
#include "common/module_handlers.h"
#include "get/account_value.h"
#include "get/ledger_lookup.h"
#include "get/name_lookup.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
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

// A new ledger account: its number and description. A number that begins with "." is a centre.
void file_gl() {
  PWS* const task = find_pws();
  if (!task) return;
  constexpr int number_field = 1;
  constexpr int description_field = 2;
  constexpr int flags_field = -20;
  constexpr int centre = 0x1;
  const std::string number = text::text_upper(text::text_trim(prompt_text("ID")));
  if (number.empty()) return;
  const std::string description(text::text_trim(prompt_text("NM")));
  const int db = dbselect::current_database();
  unique_buf record(record::rcalc(db, gbl().file_tables[db].of(file_kind::ledger).file_number));
  if (!record) return;
  field::fld_put(record.get(), number_field, 1, number);
  field::fld_put(record.get(), description_field, 1, description);
  field::fld_put_num(record.get(), flags_field, 4, number.starts_with('.') ? centre : 0);
  if (const dma filed = record::rcwrt(db, record.get())) opener_of(*task).handover_record = filed;
}

// Looks up the typed account with the flags of the text argument (decimal, or hexadecimal after
// "0x"; a prompt's numeric argument cannot hold the higher bits), and writes the value as
// `dspaccount` prints it into the next prompt.
void demo_account() {
  PWS* const task = find_pws();
  if (!task) return;
  const std::string_view given = text::text_trim(task->entry_arg);
  const bool hex = given.starts_with("0x") || given.starts_with("0X");
  uint32_t flags = 0;
  std::from_chars(given.data() + (hex ? 2 : 0), given.data() + given.size(), flags, hex ? 16 : 10);
  account_value value{};
  get::getgl(flags, &value);
  char printed[get::account_text_size * 2];
  get::dspaccount(&value, printed, sizeof printed);
  field::fld_put(field::screen_data, task->cur_prompt + 1, 1, printed);
}

const module_handler entries[] = {
    {1, "file_name", file_any},
    {2, "file_ar", file_customer},
    {3, "file_ap", file_vendor},
    {4, "file_emp", file_employee},
    {5, "load_handover", load_handover},
    {6, "demo_name", demo_name},
    {7, "file_gl", file_gl},
    {8, "demo_account", demo_account},
};

}  // namespace
}  // namespace sitescreens

extern "C" OMBRIX_EXPORT const module_handler_table module_handlers = {
    std::size(sitescreens::entries), sitescreens::entries};
