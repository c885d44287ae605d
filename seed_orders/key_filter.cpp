/*
 * Tests a stored order against the search keys, one prompt at a time. order_passes gives the
 * search a callback that runs test_key_prompt, which finds the prompt in one of three tables or in
 * a switch, reads the matching value from the order and puts it in the search's candidate before
 * asking for the match. The candidate is shared by these tests and refilled for each, so its slots
 * must be set before the match call that reads them. order_key_filter applies the same test to the
 * loaded order, or just tells whether the current prompt is a key prompt.
 */
#include "seed_orders/key_filter.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/gbl.h"
#include "get/name_lookup.h"
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "seed_orders/seed_order.h"

namespace seed_orders {
namespace {

namespace kind = search::match_kind;

struct field_prompt {
  uint16_t prompt;
  int field;
  bool per_line;
};

// Prompts whose key tests one text field of the order.
constexpr field_prompt text_prompts[] = {
    {12, 2, false},  {14, 21, false},  {15, 3, false},  {20, 4, false},  {21, 7, false},
    {23, 20, false}, {25, 19, false},  {28, 24, false}, {29, 25, false}, {30, 34, false},
    {31, 32, false}, {32, 30, false},  {33, 31, false}, {35, 48, false}, {36, 33, false},
    {37, 8, false},  {40, 6, false},   {66, 29, true},  {68, 9, true},   {69, 22, true},
    {74, 5, true},   {77, 36, true},   {85, 50, true},  {86, 23, true},  {94, 11, true},
    {112, 15, true}, {160, 16, false}, {173, 18, true}, {78, 10, true},
};
// Numbers held as text: acreage in hundredths, the unit price in ten-thousandths, germination and
// purity in percent x 100.
struct number_prompt {
  uint16_t prompt;
  int field;
  // The number of digits of the stored text that stand after the decimal point: with 2 places,
  // 15050 means 150.50.
  uint16_t places;
  bool per_line;
};
constexpr number_prompt number_text_prompts[] = {
    {48, 37, 2, false}, {83, 17, 4, true}, {87, 12, 2, true}, {88, 13, 2, true}};
// Names linked in a number field: their text 2 (or 3), or the link itself for a number key.
constexpr field_prompt name_prompts[] = {{11, 1, false},  {13, 2, false},  {16, 3, false},
                                         {26, 16, false}, {27, 14, false}, {39, 20, false},
                                         {62, 21, false}};
constexpr uint16_t invoice_prompt = 57, line_code_prompt = 61, description_prompt = 78;
constexpr uint16_t test_date_prompt = 93, sd_prompt = 17, dd_prompt = 18;

// The first row with the prompt, or null. The tables live as long as the program, so the returned
// pointer stays good.
template <typename Row, size_t n>
const Row* find(const Row (&table)[n], uint16_t prompt) {
  const auto at = std::ranges::find(table, prompt, &Row::prompt);
  return at != std::end(table) ? at : nullptr;
}

int names_file(int db) { return gbl().file_tables[db].of(file_kind::name).file_number; }

// The name's text 2, or its text 3 when text 2 compares greater.
std::string name_text(int db, dma link) {
  const int names = names_file(db);
  // A zero link or a name file without a number skips the read, and the result is then an empty
  // text.
  const unique_buf name(link && names ? record::rcredf(db, link, names) : nullptr);
  if (!name) return {};
  std::string two = field::fld_text(name.get(), get::name_field::name, 1);
  const std::string three = field::fld_text(name.get(), 3, 1);
  return text::text_compare(two, three) > 0 ? three : two;
}

// Follows the first link in the field to a record of the given file and returns that record's
// field 1. An order without the link gives an empty text, which is still put to the match.
std::string linked_number(int db, buf_block* order, int field, int file) {
  const dma link = field::fld_num(order, field, 1);
  const unique_buf record(link && file ? record::rcredf(db, link, file) : nullptr);
  return record ? field::fld_text(record.get(), 1, 1) : std::string();
}

// The candidate borrows the text by pointer and does not own it. Callers pass temporaries, which
// live until the whole call has returned, so the match has to happen in here and not later.
int match_text(search::search_block& search, const std::string& text, bool per_line,
               int as = kind::text) {
  search::candidate_slots& slots = search.candidate;
  slots.text = text.c_str();
  slots.per_line = per_line;
  return search::key_match_value(search, as);
}

int match_day(search::search_block& search, int64_t day) {
  search.candidate.number = day;
  search.candidate.number_form = search::number_form::date;
  return search::key_match_value(search, kind::number);
}

}  // namespace

bool is_name_key_prompt(uint16_t prompt) { return find(name_prompts, prompt) != nullptr; }

bool is_key_prompt(uint16_t prompt) {
  // The prompts that test_key_prompt handles in its switch. A case added there must be added here
  // too, or order_key_filter in its other mode reports the prompt as no key prompt.
  constexpr uint16_t others[] = {zr_screen::on, zr_screen::od,   sd_prompt,        dd_prompt,
                                 zr_screen::fl, invoice_prompt,  line_code_prompt, zr_screen::cs,
                                 zr_screen::in, test_date_prompt};
  return find(text_prompts, prompt) || find(number_text_prompts, prompt) ||
         find(name_prompts, prompt) || std::ranges::find(others, prompt) != std::end(others);
}

int test_key_prompt(search::search_block& search, int db, buf_block* order, uint16_t prompt) {
  const auto header = [&](int value) {
    return field::fld_num(order, value, seed_order::header_width);
  };
  // The tables are tried before the switch, so a prompt listed in a table never reaches its case
  // below.
  if (const field_prompt* p = find(text_prompts, prompt)) {
    // Occurrence 0 goes with per_line and occurrence 1 with a header field; the two choices must
    // stay in step.
    return match_text(search, field::fld_text(order, p->field, p->per_line ? 0 : 1), p->per_line);
  }
  if (const number_prompt* p = find(number_text_prompts, prompt)) {
    // match_text fills the text and per_line alone, so the slots that an amount needs are set
    // before it.
    search.candidate.places = p->places;
    search.candidate.decimal_text = 0;
    return match_text(search, field::fld_text(order, p->field, p->per_line ? 0 : 1), p->per_line,
                      kind::amount);
  }
  if (const field_prompt* p = find(name_prompts, prompt)) {
    const dma link = field::fld_num(order, p->field, 1);
    // A key that names a record is compared by link, which saves reading the name; other keys need
    // the text from the name file.
    if (search::key_wants_link(search)) {
      search.candidate.link = link;
      return search::key_match_value(search, kind::record);
    }
    return match_text(search, name_text(db, link), false);
  }
  switch (prompt) {
    case zr_screen::on:
      return match_text(search, field::fld_text(order, seed_order::number, 1), false);
    case zr_screen::od: return match_day(search, header(seed_order::order_date));
    case sd_prompt: return match_day(search, header(seed_order::sd_date));
    case dd_prompt: return match_day(search, header(seed_order::dd_date));
    case zr_screen::fl:
      search.candidate.status =
          acctutil::flags_from_text(field::fld_text(order, seed_order::status, 1));
      return search::key_match_value(search, kind::status_bits);
    case invoice_prompt:
      return match_text(
          search,
          linked_number(db, order, seed_order::invoices,
                        gbl().file_tables[db].of(file_kind::sales_invoice).file_number),
          false);
    case line_code_prompt:
      return match_text(search, field::fld_text(order, seed_order::line_code, 0), true,
                        kind::line_codes);
    case zr_screen::cs:
      // The source order of line 1, a record of the order file (the contract order it draws on).
      return match_text(
          search, linked_number(db, order, seed_order::contract_orders, order_file(db)), false);
    // The order itself is handed over here, without going through the candidate.
    case zr_screen::in: return search::key_match_field(search, db, order, seed_order::item);
    case test_date_prompt:
      // This date is held as text, unlike the three dates above, and is converted to a day number
      // first.
      return match_day(search,
                       text::text_to_date(field::fld_text(order, seed_order::test_date, 1)));
    default: return search::unknown_prompt;
  }
}

int order_key_filter(PWS& task, int db, int mode) {
  if (mode != 0) return is_key_prompt(task.cur_prompt) ? 0 : 1;
  work_block* const block = block_of(task);
  // With no order loaded the answer is 0, the same as for an order that fails the keys.
  if (!block || !block->loaded_order) return 0;
  return order_passes(*block, db, block->loaded_order) ? 1 : 0;
}

bool order_passes(work_block& block, int db, buf_block* order) {
  // The search state is both the one being walked and the one whose candidate the callback fills.
  return search::record_passes(block.search_state, [&](uint16_t prompt) {
    return test_key_prompt(block.search_state, db, order, prompt);
  });
}

}  // namespace seed_orders
