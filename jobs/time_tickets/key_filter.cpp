// The search of stored tickets: which tickets match the keys typed into the screen's key prompts.
// Each key prompt offers one value of the stored ticket, or one per line, to the search library.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "common/find_pws.h"
#include "common/gbl.h"
#include "common/timeticket_records.h"
#include "jobs/time_tickets/employee_fields.h"
#include "jobs/time_tickets/labor_posting.h"
#include "jobs/time_tickets/ticket.h"
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "record/dictionary.h"
#include "record/records.h"

namespace time_tickets {
namespace {

namespace tt = timeticket_record;
namespace kind = search::match_kind;

// Passed to `key_search` when a prompt is not in the fixed list below.
constexpr int module_code = 12;

// The "TIMETICKET" screen's key prompts, by their fixed numbers.
namespace key_prompt {
inline constexpr uint16_t nm = 9, sd = 10, ed = 11, fi = 12, ch = 14, dt = 16, wc = 17, tf = 21,
                          zw = 22, un = 23, rt = 24, cd = 25, cw = 26, ds = 27, gl = 29, th = 38,
                          fl = 40;
}  // namespace key_prompt

// Every prompt answered by `line_texts` or by the switch in `test_key_prompt` is listed here. A
// prompt added there needs an entry here too, or `is_ticket_key_prompt` leaves it to the library's
// `key_search`.
constexpr uint16_t key_prompts[] = {key_prompt::nm, key_prompt::sd, key_prompt::ed, key_prompt::fi,
                                    key_prompt::ch, key_prompt::dt, key_prompt::wc, key_prompt::tf,
                                    key_prompt::zw, key_prompt::un, key_prompt::rt, key_prompt::cd,
                                    key_prompt::cw, key_prompt::ds, key_prompt::gl, key_prompt::th,
                                    key_prompt::fl};

// Prompts whose key tests a text field of every line.
struct line_text {
  uint16_t prompt;
  int field;
};
constexpr line_text line_texts[] = {{key_prompt::wc, tt::class_code},
                                    {key_prompt::tf, tt::time_from},
                                    {key_prompt::zw, tt::time_to},
                                    {key_prompt::cd, tt::line_status},
                                    {key_prompt::cw, tt::wage_code},
                                    {key_prompt::ds, tt::description}};

int64_t header(buf_block* ticket, int value) {
  return field::fld_num(ticket, value, tt::header_width);
}

// The lines' values offered one by one, empty ones passed over: a line in the key answers 0 at
// once; otherwise the answers are taken together as the parts of one key are. A field without a
// value answers 1.
template <typename Ask>
int each_line(buf_block* ticket, int field_number, Ask&& ask) {
  // `no_answer` marks that no line has been asked yet. The first real answer is then taken as it
  // stands, and only later ones are combined, so the marker itself never enters `either_answer`.
  int answer = search::no_answer;
  const int lines = field::fld_count(ticket, field_number);
  for (int line = 1; line <= lines; ++line) {
    const std::string value = field::fld_text(ticket, field_number, line);
    if (value.empty()) continue;
    const int one = ask(value);
    if (one == search::key_matched) return one;
    answer = answer == search::no_answer ? one : search::either_answer(answer, one);
  }
  return answer == search::no_answer ? search::above_key : answer;
}

// The candidate borrows the characters of `text`, so the pointer is good only while the caller's
// string lives. Each matcher fills the candidate anew just before it asks the library.
int match_text(search::search_block& search, const std::string& text) {
  search.candidate.text = text.c_str();
  search.candidate.per_line = 0;
  return search::key_match_value(search, kind::text);
}

int match_day(search::search_block& search, int64_t day) {
  search.candidate.number = day;
  search.candidate.number_form = search::number_form::date;
  return search::key_match_value(search, kind::number);
}

// `amount` is a whole number whose last `places` digits are decimals: 1250 with 2 places stands
// for 12.50. The text pointer is cleared because an earlier `match_text` leaves its own there.
int match_amount(search::search_block& search, int64_t amount, uint16_t places) {
  search.candidate.text = nullptr;
  search.candidate.amount = amount;
  search.candidate.places = places;
  search.candidate.decimal_text = 0;
  return search::key_match_value(search, kind::amount);
}

// A key that wants a link is compared with the record address alone, without reading the name.
// Otherwise the name's text is tried, and only an answer above 0 from a name that was read leads
// to a second try with the first line of field 3. An unreadable or missing name is offered as
// empty text.
int match_name(search::search_block& search, int db, buf_block* ticket) {
  const dma link = field::fld_num(ticket, tt::name_link, 0);
  if (search::key_wants_link(search)) {
    search.candidate.link = static_cast<int64_t>(link);
    return search::key_match_value(search, kind::record);
  }
  const int names = gbl().file_tables[db].of(file_kind::name).file_number;
  const unique_buf name(link && names ? record::rcredf(db, link, names) : nullptr);
  const std::string first = name ? field::fld_text(name.get(), name_field::name, 1) : std::string();
  const int answer = match_text(search, first);
  if (answer <= 0 || !name) return answer;
  return match_text(search, field::fld_text(name.get(), 3, 1));
}

// Empty when the ticket has no paycheck link, the database has no paycheck file or the paycheck
// cannot be read. The search then tests the key against empty text.
std::string paycheck_number(int db, buf_block* ticket) {
  const dma link = field::fld_num(ticket, tt::paycheck_link, 0);
  const int file = link ? paycheck_file(db) : 0;
  const unique_buf paycheck(file > 0 ? record::rcredf(db, link, file) : nullptr);
  return paycheck ? field::fld_text(paycheck.get(), paycheck_record::number, 1) : std::string();
}

// The accounts of the lines: each line's main account and its first level.
int match_accounts(search::search_block& search, int db, buf_block* ticket) {
  std::vector<account_value> accounts;
  const int links = field::fld_count_num(ticket, tt::account_links);
  for (int k = 1; 2 * k - 1 <= links; ++k) {
    account_value pair{};
    pair.main = field::fld_num(ticket, tt::account_links, 2 * k - 1);
    pair.levels[0] = field::fld_num(ticket, tt::account_links, 2 * k);
    accounts.push_back(pair);
  }
  return search::key_match_link(search, db, accounts);
}

// Rates are held in hundredths times `rate_scale`, so a scale of 10 adds one decimal and 100 adds
// two. At scale 100 a rate of 18.25 is held as 182500 and needs 4 places to compare rightly.
uint16_t rate_places(const work_block& block) {
  return block.rate_scale == 100 ? 4 : block.rate_scale == 10 ? 3 : 2;
}

// Prompts that test plain line text are found in the table first; the rest need a conversion or
// another record and go through the switch. The answer has the library's form, where 0 is a match.
int test_key_prompt(work_block& block, int db, buf_block* ticket, uint16_t prompt) {
  search::search_block& search = block.search_state;
  const auto line_text_at = std::ranges::find(line_texts, prompt, &line_text::prompt);
  if (line_text_at != std::end(line_texts)) {
    return each_line(ticket, line_text_at->field,
                     [&](const std::string& value) { return match_text(search, value); });
  }
  switch (prompt) {
    case key_prompt::nm: return match_name(search, db, ticket);
    case key_prompt::sd: return match_day(search, header(ticket, tt::period_start));
    case key_prompt::ed: return match_day(search, header(ticket, tt::period_end));
    case key_prompt::fi:
      // A ticket that is not final offers empty text rather than "N", so a key of "N" has no such
      // text to match.
      return match_text(search,
                        (header(ticket, tt::flags) & tt::flag::final_ticket) ? "Y" : std::string());
    case key_prompt::ch: return match_text(search, paycheck_number(db, ticket));
    case key_prompt::dt:
      return each_line(ticket, tt::line_date, [&](const std::string& value) {
        return match_day(search, day_of(value));
      });
    case key_prompt::un:
      return each_line(ticket, tt::hours, [&](const std::string& value) {
        return match_amount(search, text::text_to_long(value), 2);
      });
    case key_prompt::rt:
      return each_line(ticket, tt::rate, [&](const std::string& value) {
        return match_amount(search, text::text_to_long(value), rate_places(block));
      });
    case key_prompt::gl: return match_accounts(search, db, ticket);
    case key_prompt::th: {
      int64_t total = 0;
      const int lines = field::fld_count(ticket, tt::hours);
      for (int line = 1; line <= lines; ++line) {
        const std::string hours = field::fld_text(ticket, tt::hours, line);
        // Hours text that does not pass the check adds nothing to the total, though the same line
        // is still offered to the `un` key above. Lines of 800 and 750 give 1550, compared as
        // 15.50.
        if (hours_text_valid(hours)) total += text::text_to_long(hours);
      }
      return match_amount(search, total, 2);
    }
    case key_prompt::fl:
      search.candidate.status = static_cast<uint16_t>(header(ticket, tt::flags));
      return search::key_match_value(search, kind::status);
    default: return search::unknown_prompt;
  }
}

}  // namespace

bool is_ticket_key_prompt(work_block& block, uint16_t prompt) {
  // Prompt 0 is refused before the library is asked.
  if (prompt == 0) return false;
  if (std::ranges::find(key_prompts, prompt) != std::end(key_prompts)) return true;
  return search::key_search(block.search_state, 3, prompt, module_code) != 0;
}

// The keys are read from the block's `search_state`, and the matchers write their candidates into
// that same state, so one block can serve only one test at a time.
bool ticket_passes(work_block& block, int db, buf_block* ticket) {
  return search::record_passes(block.search_state, [&](uint16_t prompt) {
    return test_key_prompt(block, db, ticket, prompt);
  });
}

// The two modes answer in opposite senses. A `mode` other than 0 asks whether the current prompt
// is a key prompt and gives 0 for yes; mode 0 tests the ticket in the block and gives 1 when it
// passes. Without a block the answers are 1 and 0, which mean no in both modes.
uint16_t ticket_key_filter(PWS& task, int mode) {
  work_block* const block = block_of(task);
  if (mode != 0) return block && is_ticket_key_prompt(*block, task.cur_prompt) ? 0 : 1;
  if (!block || !block->ticket_record) return 0;
  return ticket_passes(*block, task.dataset, block->ticket_record) ? 1 : 0;
}

}  // namespace time_tickets
