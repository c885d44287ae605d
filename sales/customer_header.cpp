/*
 * Builds the customer part of a document's header from name, customer and salesman records. For
 * the ship-to prompt, fill_ship_to_choices follows the name's customer link, has
 * ship_to_choice_text build the list and set_choice_list put it into the screen record. Records
 * read here are held in unique_buf and go when it does, while the name and customer buffers passed
 * in stay the caller's.
 */
#include "sales/customer_header.h"

#include <utility>

#include "common/customer_record.h"
#include "get/name_lookup.h"
#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace sales {
namespace {

constexpr int salesman_users_field = 3;  // of a salesman's name record: the user names
constexpr int choice_kind_field = 65;    // of the screen record
constexpr char entry_separator = '\xFE';

void set_choice_list(PWS& task, uint16_t st_prompt, std::string_view list) {
  field::fld_put(task.screen_record, screen::screen_field::default_value, st_prompt, list);
  field::fld_put(task.screen_record, choice_kind_field, st_prompt, choice_list_kind);
  // pokescreenarrays runs with `st_prompt` as the current prompt; the real one is put back at
  // once, so the caller's place on the screen does not move.
  const uint16_t current = std::exchange(task.cur_prompt, st_prompt);
  screen::pokescreenarrays(task.screen_record);
  task.cur_prompt = current;
}

}  // namespace

std::string name_line_text(buf_block* name) {
  const auto text = [&](int field) { return field::fld_text(name, field, 1); };
  return text::join(text(get::name_field::name), ", ", text(get::name_field::address), ", ",
                    text(get::name_field::city), " ", text(get::name_field::state), " ",
                    text(get::name_field::zip));
}

bool salesman_may_view(int db, dma salesman, std::string_view user) {
  const unique_buf record(salesman ? record::rcred(db, salesman) : nullptr);
  if (!record) return false;
  const std::string wanted = text::text_upper(text::text_trim(user));
  const std::string users = field::fld_text(record.get(), salesman_users_field, 0);
  std::string_view rest = users;
  while (!rest.empty()) {
    const std::string_view item = field::fld_next_item(rest);
    // A blank user name matches nothing, so an empty item in the list lets nobody in.
    if (!wanted.empty() && text::text_upper(text::text_trim(item)) == wanted) return true;
  }
  return false;
}

std::string ship_to_choice_text(int db, buf_block* customer, std::string_view lead) {
  std::string list(lead);
  // `lead` is no entry: `first` stays true after it, so no separator follows it.
  bool first = true;
  const int count = field::fld_count_num(customer, customer::ship_to_links);
  for (int n = 1; n <= count; ++n) {
    const dma link = field::fld_num(customer, customer::ship_to_links, n);
    const unique_buf ship_to(link ? record::rcred(db, link) : nullptr);
    if (!ship_to) continue;
    const std::string entry =
        text::join(field::fld_text(ship_to.get(), get::name_field::id, 1), "; - {",
                   field::fld_text(ship_to.get(), get::name_field::name, 1), "}");
    // A cut inside an entry would offer a ship-to that does not exist: whole entries only.
    const size_t needed = entry.size() + (first ? 0 : 1);
    // The separator counts too. "A1; - {ACME}" has 12 characters and needs 13 as a later entry: it
    // still fits after 3986 characters (3999 in all) but not after 3987. The first entry that does
    // not fit ends the list, even if a shorter one follows.
    if (list.size() + needed > choice_list_limit) break;
    if (!first) list += entry_separator;
    list += entry;
    first = false;
  }
  return list;
}

void fill_ship_to_choices(PWS& task, buf_block* name, int db, uint16_t st_prompt, bool from_name,
                          std::string_view lead) {
  if (!st_prompt) return;
  const dma link = name ? field::fld_num(name, get::name_field::customer_link, 1) : 0;
  const unique_buf customer(link ? record::rcred(db, link) : nullptr);
  if (customer && field::fld_num(customer.get(), customer::ship_to_links, 2)) {
    set_choice_list(task, st_prompt, ship_to_choice_text(db, customer.get(), lead));
    screen::prompt(screen::prompt_flag::not_current, st_prompt);
    return;
  }
  // With one ship-to or none, the list of a customer before must not stay offered.
  set_choice_list(task, st_prompt, "");
  const dma only = customer ? field::fld_num(customer.get(), customer::ship_to_links, 1) : 0;
  // Text already at the prompt is kept, so a ship-to typed there is not replaced.
  if (only && from_name && field::fld_text(0, st_prompt, 1).empty()) {
    const unique_buf ship_to(record::rcred(db, only));
    if (ship_to) {
      field::fld_put(0, st_prompt, 1, field::fld_text(ship_to.get(), get::name_field::id, 1));
      field::fld_put_num(0, st_prompt, 1, only);
    }
  }
}

}  // namespace sales
