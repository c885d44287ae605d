// The wage-code prompt "CW": its choice list from the employee's wage codes or the company's wage
// table, and the rate, description and status that an entered code gives the line.
#include <algorithm>
#include <cstring>
#include <optional>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/handlers.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/setup_screen.h"
#include "record/indexes.h"
#include "record/records.h"

namespace time_tickets {
namespace {

constexpr std::string_view wage_table_key = "WAGETABLE";
constexpr int list_heading = 33, list_add = 4;
constexpr size_t item_limit = 199;
constexpr std::string_view code_heading = "Wage Code - Desc", description_heading = "Wage Code Desc";

// The employee of the ticket, from the name link of "NM"; null when there is none.
unique_buf employee_of_ticket(int db) {
  // Two links are followed: the screen's employee prompt gives a name record, and that record's
  // link gives the employee. A zero link or a failed read at either step ends in null.
  const dma name_link = field::fld_num(0, ticket_screen::employee, 1);
  const unique_buf name(name_link ? record::rcred(db, name_link) : nullptr);
  const dma employee = name ? field::fld_num(name.get(), name_field::employee_link, 1) : 0;
  return unique_buf(employee ? record::rcred(db, employee) : nullptr);
}

// The company wage table: the record keyed exactly "WAGETABLE".
unique_buf wage_table() {
  const int db = dbselect::current_database();
  const index_handle index = db ? gbl().file_tables[db].of(file_kind::wage_table).index(1) : nullptr;
  if (!index) return nullptr;
  // The zeroed key ends the copied name with zero bytes, which the comparison below relies on to
  // find its end.
  index_key key{};
  std::memcpy(key.data(), wage_table_key.data(), wage_table_key.size());
  const dma found = record::ixbest(db, index, key);
  if (!found) return nullptr;
  const size_t length = descriptor_of(index).key_length;
  // The lookup may land on a different key, so the key is compared again, up to its first zero
  // byte and within the index's key length. A longer key that merely begins with the name is
  // refused.
  const auto end = std::find(key.begin(), key.begin() + length, uint8_t{0});
  if (std::string_view(reinterpret_cast<const char*>(key.data()), end - key.begin()) !=
      wage_table_key) {
    return nullptr;
  }
  return unique_buf(record::rcred(db, found));
}

std::string item_of(std::string_view code, std::string_view description) {
  return text::join(code, "; - ", description).substr(0, item_limit);
}

// Sends the heading first, then one item per occurrence until the first empty one. With codes an
// item reads like "REG; - Regular time"; without them it is the description alone. Items are cut
// to 199 characters.
void list_items(buf_block* source, int code_field, int description_field,
                std::string_view heading, bool with_codes) {
  printers::prompt_list(list_heading, ticket_screen::wage_code, heading);
  const int list_field = with_codes ? code_field : description_field;
  for (int k = 1;; ++k) {
    const std::string first = field::fld_text(source, list_field, k);
    if (first.empty()) break;
    printers::prompt_list(
        list_add, ticket_screen::wage_code,
        with_codes ? item_of(first, field::fld_text(source, description_field, k))
                   : first.substr(0, item_limit));
  }
}

// The first occurrence of the field that equals the text, compared exactly.
std::optional<int> position_of(buf_block* record, int field, std::string_view wanted) {
  for (int k = 1;; ++k) {
    const std::optional<std::string_view> each = field::fld_text_end(record, field, k);
    if (!each) return std::nullopt;
    if (text::text_compare(*each, wanted) == 0) return k;
  }
}

}  // namespace

// Offers the first source that has entries: the employee's codes, the employee's descriptions,
// then the company table. Without an employee there is no list at all, not even the company's.
void load_wage_codes() {
  PWS* const task = find_pws();
  if (!task || !block_of(*task)) return;
  const unique_buf employee = employee_of_ticket(task->dataset);
  if (!employee) return;
  using namespace employee_field;
  buf_block* const e = employee.get();
  // The first occurrence alone decides whether a list counts as present.
  if (!field::fld_text(e, wage_codes, 1).empty()) {
    list_items(e, wage_codes, wage_descriptions, code_heading, true);
  } else if (!field::fld_text(e, wage_descriptions, 1).empty()) {
    list_items(e, wage_codes, wage_descriptions, description_heading, false);
  } else if (const unique_buf table = wage_table()) {
    list_items(table.get(), wage_table_field::codes, wage_table_field::descriptions, code_heading,
               true);
  }
}

// Looks the entered text up in the source that `load_wage_codes` lists from, so the two must keep
// the same order of preference. An entry that isn't found leaves rate, description and status as
// they are.
void get_wage_rate() {
  PWS* const found = find_pws();
  work_block* const block = found ? block_of(*found) : nullptr;
  if (!block) return;
  PWS& task = *found;
  const int line = task.cur_line ? task.cur_line : 1;
  const unique_buf employee = employee_of_ticket(task.dataset);
  if (!employee) return;
  using namespace employee_field;
  buf_block* const e = employee.get();
  const std::string entered = field::fld_text(0, ticket_screen::wage_code, line);
  const auto put = [&](uint16_t prompt, std::string_view text) {
    field::fld_put(0, prompt, line, text);
  };
  // An employee with a list of their own is not looked up in the company table, even when the
  // entry is missing from that list.
  if (!field::fld_text(e, wage_codes, 1).empty() ||
      !field::fld_text(e, wage_descriptions, 1).empty()) {
    // Without codes the choice list showed descriptions, so the entry is searched among those.
    const bool by_code = !field::fld_text(e, wage_codes, 1).empty();
    if (const std::optional<int> k = position_of(e, by_code ? wage_codes : wage_descriptions,
                                                 entered)) {
      put(ticket_screen::rate, field::fld_text(e, wage_rates, *k));
      put(ticket_screen::description, field::fld_text(e, wage_descriptions, *k));
      put(ticket_screen::status, field::fld_text(e, wage_line_status, *k));
    }
  } else if (const unique_buf table = wage_table()) {
    if (const std::optional<int> k = position_of(table.get(), wage_table_field::codes, entered)) {
      // The position comes from the company table, but the rate is read from the employee's record
      // at that position. The status is not set on this path.
      put(ticket_screen::rate, field::fld_text(e, wage_rates, *k));
      put(ticket_screen::description,
          field::fld_text(table.get(), wage_table_field::descriptions, *k));
    }
  }
  // Runs last, so that it sees the new rate and status, and also when nothing matched.
  check_overtime(task, *block);
}

}  // namespace time_tickets
