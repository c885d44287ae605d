/*
 * Each answer function fills the candidate in the caller's search block and at once has the
 * library match it against the current key. The candidate is shared by successive calls, so fields
 * that a function does not set keep what an earlier call left there.
 */
#include "sales/search_answers.h"

#include "platform/basecore/object_table.h"
#include "platform/field/field.h"
#include "record/records.h"

namespace sales {
namespace {

// A zero link or a record that cannot be read gives the same empty text as a blank field.
std::string record_text(int db, dma link, int field) {
  const unique_buf record(link ? record::rcred(db, link) : nullptr);
  return record ? field::fld_text(record.get(), field, 1) : std::string();
}

}  // namespace

int text_answer(search::search_block& state, const std::string& value, bool per_line) {
  state.candidate.text = value.c_str();
  state.candidate.per_line = per_line;
  return search::key_match_value(state, search::match_kind::text);
}

int day_answer(search::search_block& state, int64_t day) {
  state.candidate.number = day;
  state.candidate.number_form = search::number_form::date;
  return search::key_match_value(state, search::match_kind::number);
}

int amount_answer(search::search_block& state, int64_t amount, uint16_t places) {
  state.candidate.amount = amount;
  state.candidate.places = places;
  return search::key_match_value(state, search::match_kind::amount);
}

// The text goes in as stored but is matched under the amount kind, not the text kind.
int number_text_answer(search::search_block& state, const std::string& value, uint16_t places,
                       bool decimal, bool per_line) {
  state.candidate.text = value.c_str();
  state.candidate.per_line = per_line;
  state.candidate.places = places;
  state.candidate.decimal_text = decimal;
  return search::key_match_value(state, search::match_kind::amount);
}

// A key that wants a link is settled by the link alone, without reading the record. Otherwise a
// match on the name field returns before the record is read a second time for the other names.
int name_answer(search::search_block& state, int db, dma link, int name_field, int other_names) {
  if (search::key_wants_link(state)) {
    state.candidate.link = link;
    return search::key_match_value(state, search::match_kind::record);
  }
  const int by_name = text_answer(state, record_text(db, link, name_field));
  if (by_name == search::key_matched) return by_name;
  return search::either_answer(by_name, text_answer(state, record_text(db, link, other_names)));
}

}  // namespace sales
