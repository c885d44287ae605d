// The delivery of a built statement to the printing side: the lines one at a time with their
// amounts and print flags, the record and titles of the current line, the unit totals; and the
// release of the statement once its lines are out.
#include <algorithm>
#include <cstring>

#include "common/find_pws.h"
#include "platform/basecore/dispatcher.h"
#include "platform/basecore/object_table.h"
#include "platform/dbselect/dbselect.h"
#include "platform/field/field.h"
#include "platform/statex2/statex2.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "statements/engine.h"

namespace statements {
namespace {

// Letters of a line's flags text beyond the 19th are cut off before either letters_of or line_flag
// sees them.
constexpr size_t flags_text_size = 19;
// level_marks is indexed by level up to this number, so it needs at least 20 entries. Deeper lines
// neither set nor clear a mark.
constexpr int deepest_marked_level = 19;
// Stands in for a company's title on lines whose company number is 0.
constexpr char combined_title[] = "Combined";
constexpr char combined_short_title[] = "COMBINED";
constexpr int title_prompt = 3;
constexpr int short_title_prompt = 4;

// Form options.
constexpr uint32_t suppress_zero_lines = 0x40000;
// Line flags of a form line.
namespace line_bit {
// Both kinds below in one mask: a caption line or a blank line has no account.
inline constexpr uint32_t no_account = 0x3;
inline constexpr uint32_t caption_kind = 0x1;
inline constexpr uint32_t blank_kind = 0x2;
inline constexpr uint32_t group_totals = 0x8;
inline constexpr uint32_t totals_only = 0x10;
inline constexpr uint32_t passed_over = 0x20;  // set by the delivery: a repeated line
inline constexpr uint32_t keep_zero_lines = 0x800000;
inline constexpr uint32_t deeper_mark = 0x10000;
inline constexpr uint32_t end_mark = 0x20000;
inline constexpr uint32_t no_level_marks = 0x40000;
inline constexpr uint32_t same_or_deeper = 0x2000000;
inline constexpr uint32_t sub_rule_single = 0x100;
inline constexpr uint32_t sub_rule_double = 0x800;
// Rule flags 0x1, 0x2, 0x4, 0x8, and style flags 0x1, 0x2, 0x4, 0x8, from these.
inline constexpr uint32_t rules[] = {0x80, 0x400, 0x2000, 0x8000};
// Position in the table gives the bit handed out: style flags 0x1040 match entries 0 and 2 and
// come out as 0x5.
inline constexpr uint32_t styles[] = {0x40, 0x200, 0x1000, 0x4000};
}  // namespace line_bit

namespace print_bit {
inline constexpr uint16_t caption_alone = 0x1;
inline constexpr uint16_t caption_first = 0x2;
inline constexpr uint16_t caption_total = 0x4;
inline constexpr uint16_t deeper = 0x8;
inline constexpr uint16_t new_form_line = 0x10;
inline constexpr uint16_t before_shallower = 0x20;
inline constexpr uint16_t goes_deeper = 0x40;
inline constexpr uint16_t comes_up = 0x80;
inline constexpr uint16_t caption_line = 0x100;
inline constexpr uint16_t blank_line = 0x200;
inline constexpr uint16_t level_mark = 0x400;
inline constexpr uint16_t marked = 0x800;
inline constexpr uint16_t same_or_deeper = 0x1000;
inline constexpr uint16_t centre_heading = 0x2000;
}  // namespace print_bit

// The letters of a flags text that the delivery reads itself.
uint16_t letters_of(std::string_view text) {
  // Of these letters, the delivery itself tests only 'W' (0x1), which lets centre lines through on
  // a totals-only form line.
  uint16_t letters = 0;
  const std::pair<char, uint16_t> known[] = {
      {'W', 0x1}, {'X', 0x2}, {'Y', 0x4}, {'Z', 0x8}, {'@', 0x10}};
  for (const auto& [letter, bit] : known) {
    if (text.find(letter) != text.npos) letters |= bit;
  }
  return letters;
}

// Gathers the scattered rule bits into the low four: 0x2080 holds 0x80 and 0x2000, entries 0 and
// 2, and gives 0x5.
uint16_t rule_flags_of(uint32_t flags) {
  uint16_t rule = 0;
  for (int b = 0; b < 4; ++b) {
    if (flags & line_bit::rules[b]) rule |= 1u << b;
  }
  return rule;
}

// total_centre is a marker, not a record address, so it must not be looked up as a centre.
bool is_centre_line(const line_entry& line) {
  return line.centre != 0 && line.centre != total_centre;
}

bool cells_zero(const statement_block& block, uint32_t line) {
  for (int d = 0; d < block.data_column_count; ++d) {
    if (block.amount_values[size_t{block.column_length} * d + line] != 0) return false;
  }
  return true;
}

void copy_out(char* to, size_t size, std::string_view text) {
  // Callers may pass null for a text they do not want.
  if (to) text::copy_text(to, size, text);
}

// What one call hands out.
struct handed {
  // Made anew for each line looked at, so that no bits of a skipped line reach the next one.
  uint16_t level = 0, form_line = 0, print = 0, style = 0, rule = 0;
  int64_t group_link = 0;
};

statement_block* task_block() {
  PWS* const task = find_pws();
  return task ? block_of(*task) : nullptr;
}

}  // namespace

// Ends the statement and sets the delivery state back. With statement_held at 0, further calls of
// get_famt return 0 and get_header_gl writes nothing. The company list survives only if the caller
// asks for it.
void release_statement(statement_block& block, bool keep_company_list) {
  block.last_line = no_entry;
  dbselect::close_company_databases();
  block.current_company = 1;
  block.listed_count = 0;
  block.progress_count = 0;
  block.transaction_count = 0;
  // From here to the level marks is what get_famt remembers from one call to the next; left over,
  // it would make the next statement's first lines look like a continuation.
  block.previous_print_flags = 0;
  block.gap_form_line = 0;
  block.previous_level = 0;
  block.previous_form_line = 0;
  block.form_line_started = 0;
  std::fill(std::begin(block.level_marks), std::end(block.level_marks), uint8_t{0});
  release_run(block);
  if (!keep_company_list) {
    if (block.company_list) basecore::buf_free(block.company_list);
    block.company_list = nullptr;
    block.company_count = 0;
  }
  block.statement_held = 0;
  statex2::statement_end();
}

// Hands out one line a call and returns 1, or releases the statement and returns 0 once the lines
// are out. `record` goes both ways: whatever it holds on entry is freed, so it must start as null
// or hold the buffer of the call before, which is no longer valid afterwards.
int16_t get_famt(int16_t database, double* amounts, buf_block** record, uint16_t* level,
                 uint16_t* form_line, uint32_t* line_flags, uint16_t* print_flags,
                 uint16_t* style_flags, uint16_t* rule_flags, char* title, char* short_title,
                 int64_t* group_link) {
  const auto clear_record = [&] {
    if (record && *record) {
      basecore::buf_free(*record);
      *record = nullptr;
    }
  };
  clear_record();
  statement_block* const found = task_block();
  if (!found || !found->statement_held) return 0;  // released: nothing more to call
  statement_block& block = *found;
  // A statement without lines or amounts is released at once, as if its last line had gone out.
  if (block.last_line == 0 || block.last_line == no_entry || !block.amount_values) {
    release_statement(block);
    return 0;
  }
  const bool listed = block.company_list && block.company_count;
  for (;;) {  // a skipped line goes on with the next
    // A line can be skipped after its record was read, so the buffer is freed on each round, not
    // only on entry.
    clear_record();
    uint16_t cursor = static_cast<uint16_t>(block.line_cursor + 1);
    block.line_cursor = static_cast<int16_t>(cursor);
    if (cursor >= block.last_line) {
      release_statement(block);
      return 0;
    }
    const line_entry& line = block.line_table[cursor];
    if (listed) {
      // In a run with a company list the titles are written only when the company changes; between
      // changes the caller's buffers must keep them.
      if (line.company != block.current_company) {
        if (line.company != 0) select_company(block, line.company);
        // Set even if select_company failed, so that the company is not selected again for each of
        // its lines.
        block.current_company = line.company;
        copy_out(title, title_size,
                 line.company ? text_of(block.company_list, company_field::title, line.company,
                                        title_size - 1)
                              : std::string(combined_title));
        copy_out(short_title, short_title_size,
                 line.company ? text_of(block.company_list, company_field::short_title,
                                        line.company, short_title_size - 1)
                              : std::string(combined_short_title));
      }
    } else {
      copy_out(title, title_size, block.company_title);
      copy_out(short_title, short_title_size, block.company_short_title);
    }
    handed out;
    uint16_t f = line.form_line;
    bool gap = false;
    bool no_account = false;
    if (f > block.gap_form_line + 1) {
      // This call stands for a form line that yielded no statement line.
      gap = true;
      --cursor;
      block.line_cursor = static_cast<int16_t>(cursor);
      f = ++block.gap_form_line;
      no_account = true;
    }
    block.gap_form_line = f;
    const line_entry* const before =
        gap ? (cursor == no_entry ? nullptr : &block.line_table[cursor]) : &line;
    // A gap takes its level and group link from the line before it, or zeros at the very start.
    const uint16_t l = before ? before->level : 0;
    out.level = l;
    out.form_line = f;
    out.group_link = before ? before->group_link : 0;
    // previous_form_line moves only when a line is handed out, so after a skipped first line the
    // next one still counts as new.
    const bool new_form_line = f != block.previous_form_line;
    if (new_form_line) {
      // An empty flags text is no flags (the letter '0' would be bit 0x1).
      std::string text = text_of(block.form, form_field::line_flags, f, flags_text_size);
      block.form_letters = letters_of(text);
      text.push_back('\0');
      // Read only for a new form line, because passed_over and group_totals are added to these
      // flags further down and must last until the form line ends.
      block.form_line_flags = line_flag(text.data());
      // Written for a new form line only; on its other lines the caller keeps the earlier value.
      if (line_flags) *line_flags = block.form_line_flags;
      block.form_line_started = 0;
    }
    uint32_t& flags = block.form_line_flags;
    // A form line without statement lines is still handed out if it is a caption or a blank; one
    // meant for accounts has nothing to show and is skipped.
    if (flags & line_bit::no_account) {
      no_account = true;
    } else if (gap) {
      continue;
    }
    const bool has_account = !no_account && line.account != 0;
    // The lines that follow this one, past the zero lines that will not be handed out.
    const uint32_t here = gap ? uint32_t{static_cast<uint16_t>(cursor + 1)} - 1 : cursor;
    // In a gap the line to come is the one the cursor was stepped back from; the cast turns 65536
    // into 0 when that is the first line.
    uint32_t next = gap ? static_cast<uint16_t>(cursor + 1) : cursor + 1u;
    if ((block.form_flags & suppress_zero_lines) && !(flags & line_bit::keep_zero_lines) &&
        next < block.last_line && block.line_table[next].level >= l) {
      // Zero lines at this level or deeper are looked past, so that group ends are judged by the
      // next line that will show. From level 2, zero lines at 2 and 3 followed by one at 1 leave
      // `next` at level 1.
      while (next < block.last_line && block.line_table[next].level >= l &&
             cells_zero(block, next)) {
        ++next;
      }
    }
    // `next` can equal last_line, so the table must have a readable entry behind its last line;
    // its values decide whether the last line ends a group.
    const uint16_t fn = block.line_table[next].form_line;
    const uint16_t ln = block.line_table[next].level;
    bool all_zero = true;
    for (int d = 0; d < block.data_column_count; ++d) {
      // A gap has no cells of its own, so its columns come out as zero. The zero test runs even
      // when the caller wants no amounts.
      const double value =
          gap ? 0.0 : block.amount_values[size_t{block.column_length} * d + cursor];
      if (amounts) amounts[d] = value;
      if (value != 0) all_zero = false;
    }
    (void)here;
    bool group_end = false;
    bool total_without_record = false;
    if (f != fn) {
      group_end = true;
      // The last line of a form line with group totals, after others of it went out, is delivered
      // as amounts and a rule only, without a record.
      if (f == block.previous_form_line && (flags & line_bit::group_totals))
        total_without_record = true;
    } else {
      const uint32_t two_down = (gap ? static_cast<uint16_t>(cursor + 1) : cursor) + 2u;
      const bool same_below =
          two_down < block.column_length && block.line_table[two_down].form_line == f;
      // Within a form line, a step up to a shallower level also ends a group, if group totals are
      // on and the line two down is no longer of this form line.
      group_end = !same_below && l > ln && (flags & line_bit::group_totals);
    }
    if (!total_without_record && all_zero && has_account &&
        (block.form_flags & suppress_zero_lines) && !(flags & line_bit::keep_zero_lines)) {
      // A suppressed zero line that ends a group may still have to deliver the group's rule.
      if (!group_end) continue;
      total_without_record = true;
    }
    // The one way out with a line. The previous_* values are stored here alone, so skipped lines
    // leave no trace in them.
    const auto finish = [&] {
      block.previous_level = l;
      block.previous_print_flags = out.print;
      block.previous_form_line = f;
      if (new_form_line) block.form_line_started = 1;
      if ((out.print & print_bit::deeper) && !gap && is_centre_line(line) &&
          !(flags & line_bit::totals_only)) {
        // Added after previous_print_flags was stored, so the stored flags lack this bit.
        out.print |= print_bit::centre_heading;
      }
      if (level) *level = out.level;
      if (form_line) *form_line = out.form_line;
      if (print_flags) *print_flags = out.print;
      if (style_flags) *style_flags = out.style;
      if (rule_flags) *rule_flags = out.rule;
      if (group_link) *group_link = out.group_link;
      return int16_t{1};
    };
    if (total_without_record) {
      out.rule = rule_flags_of(flags);
      // A rule alone makes sense only under something: it is dropped if the form asks for none or
      // no line of this form line has gone out yet.
      if (out.rule == 0 || !block.form_line_started) continue;
      out.print |= print_bit::blank_line;
      return finish();
    }
    // A line with both a centre and an account gives the centre's record.
    const dma address = gap ? 0 : is_centre_line(line) ? line.centre : line.account;
    if (has_account && address != 0 && record) {
      // A combined line has company 0, which is no entry of the list, so its record is taken from
      // company 1.
      const int db = listed ? company_database(block, line.company ? line.company : 1) : database;
      if (db) *record = record::rcred(db, address);
    }
    if (flags & line_bit::passed_over) continue;
    const bool caption = !text::text_trim(text_of(block.form, form_field::caption, f)).empty();
    if (new_form_line) {
      // The first line is followed by a shallower one, so steps up are treated as group ends for
      // the rest of this form line, even if the form did not ask for totals.
      if (f == fn && l > ln) flags |= line_bit::group_totals;
      if (!(f == fn && l <= ln) && caption) out.print |= print_bit::caption_first;
    }
    // A totals-only form line lets through group ends and, with the letter 'W', centre lines.
    if ((flags & line_bit::totals_only) && !group_end &&
        !((block.form_letters & 0x1) && !gap && is_centre_line(line))) {
      continue;
    }
    if (new_form_line) {
      out.print |= print_bit::new_form_line;
      // The next line to show is of another form line, so the caption has this single line to
      // itself.
      if (f != fn && caption) out.print |= print_bit::caption_alone;
      for (int b = 0; b < 4; ++b) {
        if (flags & line_bit::styles[b]) out.style |= 1u << b;
      }
    }
    if (flags & line_bit::caption_kind) out.print |= print_bit::caption_line;
    if (flags & line_bit::blank_kind) out.print |= print_bit::blank_line;
    if (l <= deepest_marked_level) {
      // Marks the first account line of a level within its branch: for levels 1, 2, 2, 1, 2 the
      // mark falls on the first, second and fifth, since the return to 1 clears level 2.
      if (!block.level_marks[l] && has_account) {
        block.level_marks[l] = 1;
        out.print |= print_bit::level_mark;
      }
      for (int deeper = l + 1; deeper <= deepest_marked_level; ++deeper) {
        block.level_marks[deeper] = 0;
      }
    }
    // previous_level is 0 after a release, so a first line at level 1 already counts as going
    // deeper.
    if (block.previous_level < l) {
      out.print |= print_bit::goes_deeper | print_bit::deeper;
      if (flags & line_bit::deeper_mark) out.print |= print_bit::marked;
    }
    if (block.previous_level <= l && (flags & line_bit::same_or_deeper)) {
      out.print |= print_bit::same_or_deeper;
    }
    if (group_end) {
      if (flags & line_bit::end_mark) out.print |= print_bit::marked;
      // previous_address holds the record of the last group end handed out. The same one again at
      // the same level would repeat that total, so it and the rest of the form line are passed
      // over.
      if (l == block.previous_level && f == block.previous_form_line &&
          address == block.previous_address) {
        flags |= line_bit::passed_over;
        continue;
      }
      if (caption) out.print |= print_bit::caption_total;
      out.rule |= rule_flags_of(flags);
      block.previous_address = address;
    } else if (l > ln) {
      // A step up that ends no group gets the sub rules, in the same bits as the full ones: 0x100
      // gives 0x1 and 0x800 gives 0x2.
      out.print |= print_bit::before_shallower;
      if (flags & line_bit::sub_rule_single) out.rule |= 0x1;
      if (flags & line_bit::sub_rule_double) out.rule |= 0x2;
    }
    if (block.previous_level > l) out.print |= print_bit::comes_up;
    // Comes last, since both bits may have been set in several places above.
    if (flags & line_bit::no_level_marks) {
      out.print &= static_cast<uint16_t>(~(print_bit::level_mark | print_bit::marked));
    }
    return finish();
  }
}

// Gives the account (`which` 1) or otherwise the centre of the line get_famt stopped at, and moves
// nothing. Each path returns `short_title` as it was passed in.
char* get_header_gl(int16_t, int16_t which, buf_block** record, char* number, char* description,
                    char* title, char* short_title) {
  statement_block* const found = task_block();
  // A cursor of -1, before the first line, turns into 65535 here and is refused as being past the
  // end.
  if (!found || !found->statement_held || found->last_line == no_entry ||
      static_cast<uint16_t>(found->line_cursor) >= found->last_line) {
    return short_title;
  }
  statement_block& block = *found;
  const line_entry& line = block.line_table[static_cast<uint16_t>(block.line_cursor)];
  const dma address = which == 1 ? line.account : line.centre;
  const bool listed = block.company_list && block.company_count;
  // Without a record to look up, `record`, `number` and `description` stay as the caller passed
  // them.
  if (address != 0 && address != total_centre && record) {
    const int db =
        listed ? company_database(block, line.company ? line.company : 1) : block.run_database;
    // The caller's earlier buffer is freed before it is replaced, so it must be null or a buffer
    // nothing else uses.
    if (*record) basecore::buf_free(*record);
    *record = db ? record::rcred(db, address) : nullptr;
    if (*record) {
      copy_out(number, header_number_size, field::fld_text(*record, gl_field::number, 0));
      copy_out(description, header_description_size,
               field::fld_text(*record, gl_field::description, 0));
    }
  }
  if (listed && line.company == 0) {
    copy_out(title, title_size, combined_title);
    copy_out(short_title, short_title_size, combined_short_title);
  } else if (listed) {
    copy_out(title, title_size,
             text_of(block.company_list, company_field::title, line.company, title_size - 1));
    copy_out(short_title, short_title_size,
             text_of(block.company_list, company_field::short_title, line.company,
                     short_title_size - 1));
  } else {
    copy_out(title, title_size, field::fld_text(field::screen_data, title_prompt, 1));
    copy_out(short_title, short_title_size,
             field::fld_text(field::screen_data, short_title_prompt, 1));
  }
  return short_title;
}

// Slots count from 1; a number outside them gives an empty label and 0. The total keeps the scale
// in which add_units summed it.
int32_t get_units(int16_t n, char* label) {
  statement_block* const block = task_block();
  const bool known = block && n >= 1 && n <= unit_slots;
  copy_out(label, unit_label_size, known ? block->unit_label[n] : "");
  return known ? block->unit_total[n] : 0;
}

}  // namespace statements
