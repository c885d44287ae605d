// The employee prompt "NM" (`names`): the employee's rates, default line and status bits; and the
// account prompt "GL" of a line (`account`).
#include <algorithm>
#include <array>
#include <utility>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/task_flags.h"
#include "get/account_value.h"
#include "get/ledger_lookup.h"
#include "get/name_lookup.h"
#include "common/little_endian.h"
#include "common/timeticket_records.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/labor_posting.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/indexes.h"
#include "record/records.h"

namespace time_tickets {
namespace {

constexpr uint16_t employee_kind = 3;
constexpr size_t part_limit = 29, name_line_limit = 99, burden_limit = 99;

// `employee.pay_flags` and the status bits each gives the employee's lines.
constexpr std::array<std::pair<uint32_t, uint32_t>, 7> pay_flag_bits{{
    {0x20, 0x2000},
    {0x40, 0x20000},
    {0x80, 0x80000},
    {0x100, 0xC000},
    {0x200, 0x10000},
    {0x400, 0x100000},
    {0x800, 0x40000},
}};

int64_t muldiv_or_zero(int64_t a, int64_t b, int64_t c) {
  int64_t result = 0;
  return basecore::int64_muldiv(a, b, c, result) ? result : 0;
}

template <size_t size>
void copy_into(char (&out)[size], std::string_view text) {
  text::copy_text(out, size, text);
}

uint32_t status_bits_of(uint32_t pay_flags) {
  uint32_t bits = 0;
  for (const auto& [flag, status] : pay_flag_bits) {
    if (pay_flags & flag) bits |= status;
  }
  return bits;
}

// The labour category item of an employee without a pay rate gives the rates.
bool rates_from_category(work_block& block, int db) {
  if (block.pay_rate != 0 || !block.labor_category_text[0]) return false;
  const index_handle items = gbl().file_tables[db].of(file_kind::inventory).index(1);
  if (!items) return false;
  index_key key{};
  const std::string_view number(block.labor_category_text);
  std::copy_n(number.begin(), std::min(number.size(), max_key_length), key.begin());
  const dma found = record::ixexac(db, items, key);
  const int item_file = gbl().file_tables[db].of(file_kind::inventory).file_number;
  const unique_buf item(found ? record::rcredf(db, found, item_file) : nullptr);
  if (!item) return false;
  const int64_t cost = field::fld_num(item.get(), item_field::cost, item_field::cost_width);
  block.pay_rate = cost == 0 ? 0 : muldiv_or_zero(cost, block.rate_scale, 100);
  block.labor_charge = block.employee_charge;
  if (block.labor_charge == 0) {
    block.labor_charge =
        basecore::text_to_int64(field::fld_text(item.get(), item_field::prices, 1)) / 100;
  }
  block.charge_rate = block.burdened_rate;
  if (block.charge_rate == 0) block.charge_rate = muldiv_or_zero(cost, block.rate_scale, 100);
  return true;
}

std::string cut(std::string_view text) { return std::string(text.substr(0, part_limit)); }

std::string name_line_of(buf_block* name) {
  using namespace name_field;
  const auto part = [&](int field) { return cut(field::fld_text(name, field, 1)); };
  return text::join(part(name_field::name), ", ", part(address), ", ", part(city), " ",
                    part(state), " ", part(zip))
      .substr(0, name_line_limit);
}

// The employee's stored ticket of the period on the screen (its key: the name link, then the day
// of "SD"), opened in change mode with the cursor on a new line dated today. False when there is
// none, or when it is the one on the screen already.
bool open_stored_ticket(PWS& task, work_block& block, int db, dma name_link) {
  const int file = ticket_file(db);
  const unique_buf index = open_index(db, file, timeticket_record::key_index);
  if (!index) return false;
  index_key key{};
  store_uint(key.data(), sizeof(dma), name_link);
  store_uint(key.data() + sizeof(dma), sizeof(uint16_t), day_of(text_at(block, sd)));
  const dma found = record::ixexac(db, index.get(), key);
  if (found == 0 || found == block.ticket_address) return false;
  basecore::buf_free(std::exchange(block.ticket_record, nullptr));
  block.ticket_address = found;
  block.ticket_changed = 0;
  clear_flag(task, data_changed);
  load_time_ticket(task);
  did_it_change_now(task);
  const int new_line = has_prompt(block, dt) ? field::fld_count(0, prompt_of(block, dt)) + 1 : 1;
  std::string today = block.today_text;
  if (today.size() == 8) today = today.substr(0, 4) + today.substr(6, 2);
  put_text(block, dt, today, new_line);
  cursor_to(task, prompt_of(block, dt), new_line);
  set_flag(task, goto_prompt);
  return true;
}

}  // namespace

int64_t burdened_rate_of(const work_block& block, std::string_view burden) {
  if (burden.empty()) return 0;
  const int64_t scale = block.rate_scale;
  if (burden[0] == '+' || burden[0] == '*') {
    int64_t base = block.pay_rate;
    if (base == 0) {
      const int64_t salary = text::text_to_long(block.salary_text);
      const int64_t hours = text::text_to_long(block.salary_hours_text);
      base = hours == 0 ? 0 : muldiv_or_zero(salary, 100 * scale, hours);
    }
    const int64_t figure = text::text_scale(burden.substr(1), 2);
    if (burden[0] == '+') return base + figure * scale;
    return muldiv_or_zero(base, figure, 100);
  }
  return text::text_scale(burden, 2) * scale;
}

void take_line_account(work_block& block, buf_block* employee) {
  using namespace employee_field;
  block.line_account = {};
  block.line_account.main = field::fld_num(employee, labor_account, 1);
  for (size_t level = 0; level < account_levels; ++level) {
    block.line_account.levels[level] =
        field::fld_num(employee, labor_account, 2 + static_cast<int>(level));
  }
  block.line_account.job =
      field::fld_num(employee, labor_account, 2 + static_cast<int>(account_levels));
  get::dspaccount(&block.line_account, block.line_account_text,
                  static_cast<int>(sizeof block.line_account_text));
}

void names() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const int db = task.dataset;
  block->name_error = 0;
  const dma name_link = get::getnam(0x2000, employee_kind);
  if (!name_link) {
    block->name_error = 1;
    return;
  }
  const int name_file = gbl().file_tables[db].of(file_kind::name).file_number;
  const int employee_file = gbl().file_tables[db].of(file_kind::employee).file_number;
  const unique_buf name(record::rcredf(db, name_link, name_file));
  const dma employee_link = name ? field::fld_num(name.get(), name_field::employee_link, 1) : 0;
  const unique_buf employee(employee_link ? record::rcredf(db, employee_link, employee_file)
                                          : nullptr);
  if (!employee) {
    block->name_error = 1;
    return;
  }
  if (gbl().name_options.has(active_employees_only) && !acctutil::link_active(employee_link)) {
    block->name_error = 1;
    return;
  }
  buf_block* const e = employee.get();
  using namespace employee_field;
  block->pay_rate = static_cast<uint32_t>(field::fld_num(e, pay_rate, pay_rate_width));
  copy_into(block->pay_rate_text, block->pay_rate ? std::to_string(block->pay_rate) : "");
  const int64_t salary_figure = static_cast<uint32_t>(field::fld_num(e, salary, salary_width));
  if (salary_figure != 0) {
    copy_into(block->salary_text, std::to_string(salary_figure));
    copy_into(block->salary_hours_text,
              std::to_string(field::fld_num(e, salary_hours, salary_hours_width)));
  } else {
    block->salary_text[0] = block->salary_hours_text[0] = 0;
  }
  std::string burden_text = field::fld_text(e, burden, 1);
  if (burden_text.empty()) burden_text = block->burden_setting;
  block->burdened_rate = burdened_rate_of(*block, burden_text.substr(0, burden_limit));
  block->employee_charge = text::text_to_long(field::fld_text(e, labor_charge, 1));
  copy_into(block->default_description, field::fld_text(e, default_description, 1));
  copy_into(block->labor_category_text, field::fld_text(e, labor_category, 1));
  if (!rates_from_category(*block, db)) {
    block->labor_charge = block->employee_charge;
    block->charge_rate = block->burdened_rate;
  }
  take_line_account(*block, e);
  block->employee_status_bits =
      status_bits_of(static_cast<uint32_t>(field::fld_num(e, pay_flags, pay_flags_width)));
  clear_flag(task, goto_prompt);

  if (open_stored_ticket(task, *block, db, name_link)) return;
  put_number(*block, nm, name_link);
  put_text(*block, name_line, name_line_of(name.get()));
  if (has_prompt(*block, sd)) cursor_to(task, prompt_of(*block, sd), 1);
}

void account() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  account_value value{};
  const dma main = get::getgl(get::gl_flags::empty_accepted, &value);
  // With an empty text accepted the look-up leaves no failure bit: a refusal shows as no account
  // with the cursor held. Either way the line's account stands refused.
  if (gbl().lookup_result.has(lookup_failed) || (main == 0 && has_flag(task, goto_prompt))) {
    block->account_error = {1, task.cur_prompt, task.cur_line};
    return;
  }
  if (has_prompt(*block, gl)) {
    const uint16_t first = prompt_of(*block, gl);
    field::fld_put_num(0, first, task.cur_line, value.main);
    for (size_t level = 0; level < account_levels; ++level) {
      field::fld_put_num(0, first + 1 + level, task.cur_line, value.levels[level]);
    }
    field::fld_put_num(0, first + 1 + account_levels, task.cur_line, value.job);
  }
  block->account_error = {};
}

}  // namespace time_tickets
