// The stored recommendation as the screen holds it: its texts, header values, flags and links.
#include <cstdint>

#include "advisory/filing.h"
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace advisory {
namespace {

namespace rec = recommendation_records::recommendation;
using recommendation_records::header_value;

void put_header(buf_block* record, header_value value, int64_t number) {
  field::fld_put_num(record, value.field, value.width, number);
}

// Only a capital Y in the first place counts: "Yes" is true, while "y", " Y" and an empty text are
// false.
bool begins_yes(std::string_view text) { return !text.empty() && text.front() == 'Y'; }

struct link_field {
  slot prompt;
  int field;
};
constexpr link_field single_links[] = {
    {cr, rec::crop_link},     {fs, rec::scout_link},      {pc, rec::advisor_link},
    {cs, rec::supplier_link}, {ap, rec::applicator_link},
};

struct number_value {
  slot prompt;
  header_value value;
};
constexpr number_value long_values[] = {
    {na, rec::net_acres},
    {aa, rec::acres_adjust},
    {ac, rec::app_cost},
    {cc, rec::chem_cost},
};

}  // namespace

// Texts go in as typed, while numbers, dates and flags are converted on the way. `check_required`
// holds the numbers written here to their stored width and refuses a date that does not read, so
// once it has passed, a date of 0 comes from a blank prompt.
void build_from_screen(const work_block& block, buf_block* record) {
  for (const field_map_entry& pair : field_map) {
    const std::string whole = text_at(block, pair.prompt, 0);
    if (!whole.empty()) field::fld_put(record, pair.field, 0, whole);
  }

  // A date already in the record is kept, so filing it again does not move the day it was entered.
  if (field::fld_num(record, rec::entered_date.field, rec::entered_date.width) == 0) {
    put_header(record, rec::entered_date, block.today_day);
  }
  for (const number_value& number : long_values) {
    put_header(record, number.value, text::text_to_long(text_at(block, number.prompt)));
  }
  put_header(record, rec::app_date, text::text_to_date(text_at(block, ad)));
  put_header(record, rec::completion_date, text::text_to_date(text_at(block, cd)));
  // The cast keeps the low 16 bits without a sign: -1 goes in as 65535, not as a negative 64-bit
  // number.
  put_header(record, rec::coverage, static_cast<uint16_t>(text::text_to_short(text_at(block, cv))));

  // The text of `fl` gives the starting bits, then `bl` and `po` decide their own bit both ways:
  // when `fl` brings `bloom` but `bl` is empty, `bloom` is cleared and the other bits stay.
  uint32_t flags = acctutil::flags_from_text(text_at(block, fl, 0));
  flags = begins_yes(text_at(block, bl)) ? flags | rec::bloom : flags & ~rec::bloom;
  flags = begins_yes(text_at(block, po)) ? flags | rec::posting_required
                                         : flags & ~rec::posting_required;
  if (flags != 0) put_header(record, rec::flags, flags);

  for (const link_field& link : single_links) {
    if (const dma value = link_at(block, link.prompt)) {
      field::fld_put_num(record, link.field, 1, value);
    }
  }
  // The first line without a label ends the list, so the stored links have no gap; `season_walk`
  // likewise stops at the first 0 it meets.
  for (int line = 1;; ++line) {
    const dma label = link_at(block, la, line);
    if (!label) break;
    field::fld_put_num(record, rec::label_links, line, label);
  }
  // Every pest line is stored, an empty one as 0, so that the later ones keep their lines.
  const int pest_lines = has_prompt(block, pe) ? field::fld_count_num(0, prompt_of(block, pe)) : 0;
  for (int line = 1; line <= pest_lines; ++line) {
    field::fld_put_num(record, rec::pest_links, line, link_at(block, pe, line));
  }
}

// Unlike the single links above, `eq` and `dr` are passed on without a test for empty or 0.
void build_trailing_values(const work_block& block, buf_block* record) {
  put_header(record, rec::dp_value, text::text_to_long(text_at(block, dp)));
  put_header(record, rec::bw_value, static_cast<uint16_t>(text::text_to_short(text_at(block, bw))));
  field::fld_store(record, rec::eq, 1, text_at(block, eq));
  field::fld_put_num(record, rec::dr_link, 1, link_at(block, dr));
}

}  // namespace advisory
