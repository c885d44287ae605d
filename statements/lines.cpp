// The statement lines of a form: one per account that a form line selects, caption and blank
// lines, subtotal lines; then group lines, centre breakdowns and levels.
#include <algorithm>
#include <vector>

#include "platform/acctutil/acctutil.h"
#include "platform/basecore/int64.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/keyentry/keyentry.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "statements/buffers.h"
#include "statements/engine.h"

namespace statements {
namespace {

// Turns the rows of a form into the line table. build_lines walks the form lines in order, reads
// the level, selector, type filters and flags of each into a form_line_run, and lets that run
// append accounts by range, pattern or single key; text_line handles rows without a selector.
// Lines are appended through add_line, which keeps the last slot for the terminator, and a refused
// line sets the run's full mark, which ends the build. Group lines, breakdowns and levels follow
// once all form lines are done, because they work on the whole table.
constexpr uint32_t first_lines = 500;
constexpr uint32_t more_lines = 500;
constexpr size_t selector_size = 199;
constexpr size_t item_size = 200;
constexpr size_t bound_size = 39;
constexpr size_t filter_size = 79;
constexpr size_t max_filters = 11;
constexpr size_t companies_size = 65;
constexpr uint32_t no_account_kinds = 0x3;  // line flags 0x1, 0x2
constexpr uint32_t deeper_kinds = 0x3C;
constexpr uint8_t balance_mark = 0x40;
constexpr int first_working_level = 10;
// A form level of 1 becomes 1 + 9 = 10, the value a form without levels starts from.
constexpr int level_offset = 9;
constexpr uint32_t message_flags = 0x100C10;
constexpr char deleted_byte = '\xFF';

struct type_filter {
  uint32_t include, exclude;
};

// A form line's selector taken apart: its items, and the exclusions of all of them.
struct selector_items {
  std::vector<std::string> items;
  std::string exclusions;  // a comma list
  bool ranges_or_patterns = false;
};

// With "4010, 5* <5010>, 6*" the items become 4010, 5* and 6*, and the exclusion 5010 holds for
// all three, not just for the item it follows. A comma inside the brackets stays in the exclusion
// list, and a '<' without '>' takes the rest of the selector.
selector_items read_selector(std::string_view selector) {
  selector_items read;
  std::string item;
  const auto end_item = [&] {
    std::string_view text = item;
    while (text.starts_with(' ')) text.remove_prefix(1);
    text = text::text_trim(text.substr(0, item_size));
    if (!text.empty()) {
      read.items.push_back(text::text_upper(text));
      std::string_view low, high;
      read.ranges_or_patterns |= has_wildcard(text) || split_range(text, low, high);
    }
    item.clear();
  };
  for (size_t i = 0; i < selector.size(); ++i) {
    if (selector[i] == ',') {
      end_item();
    } else if (selector[i] == '<') {
      const size_t close = selector.find('>', i + 1);
      const std::string_view exclusion =
          selector.substr(i + 1, (close == selector.npos ? selector.size() : close) - i - 1);
      if (!read.exclusions.empty()) read.exclusions += ',';
      read.exclusions += text::text_upper(exclusion);
      end_item();  // a '>' that closes an exclusion ends the item
      if (close == selector.npos) break;
      i = close;
    } else {
      item += selector[i];
    }
  }
  end_item();
  return read;
}

std::vector<type_filter> read_type_filters(std::string_view text) {
  std::vector<type_filter> filters;
  for (std::string_view item : text::split(text::text_trim(text.substr(0, filter_size)), ',')) {
    item = text::text_trim(item);
    if (item.empty()) continue;
    if (filters.size() == max_filters) break;
    const size_t open = item.find('<');
    filters.push_back({acctutil::flags_from_text(item.substr(0, open)),
                       open == item.npos ? 0 : acctutil::flags_from_text(item.substr(open + 1))});
  }
  return filters;
}

// One matching filter is enough, and an empty list lets every account through. A filter with
// include 0 passes whatever has none of its exclude bits.
bool passes(const std::vector<type_filter>& filters, uint32_t flags) {
  return filters.empty() || std::ranges::any_of(filters, [&](const type_filter& each) {
           return (flags & each.include) == each.include && (flags & each.exclude) == 0;
         });
}

// The companies of a form line, in order; company 1 without a company list.
std::vector<uint16_t> line_companies(const statement_block& block, int form_line) {
  if (!block.company_list || !block.company_count) return {1};
  return companies_in_list(
      block, text_of(block.form, form_field::line_companies, form_line, companies_size));
}

// What one form line makes.
struct form_line_run {
  form_line_run(statement_block& block, int form_line) : block(block), form_line(form_line) {}

  statement_block& block;
  int form_line;
  uint32_t flags = 0;
  bool admit_hidden = false;   // 'Y'
  bool list_accounts = false;  // 'X'
  int working_level = 0;
  std::vector<type_filter> filters;
  selector_items selector;
  // Account lines only; add_plain_line leaves it alone, so captions and subtotals do not count.
  uint32_t added = 0;
  bool full = false;

  // Bit 0x40 tells whether the account has a balance, so the same bit in the form line's own flags
  // is cleared first: flags 0x44 and a balance of 0 give 0x04.
  uint8_t flags_byte(const account_entry& entry) const {
    return static_cast<uint8_t>((flags & 0xFF & ~balance_mark) |
                                (entry.balance != 0 ? balance_mark : 0));
  }

  bool admits(const account_entry& entry) const {
    return !in_list(selector.exclusions, entry.key) && passes(filters, entry.flags) &&
           (admit_hidden || !(entry.flags & hidden_account));
  }

  // Nothing looks for an account already taken, so one selected by two items gets two lines. The
  // level set here is provisional: set_levels computes it anew for every line.
  void take(const account_entry& entry, dma group_link) {
    if (full) return;
    line_entry line{};
    line.account = entry.address;
    line.form_line = static_cast<uint16_t>(form_line);
    line.flags_byte = flags_byte(entry);
    line.level = static_cast<uint8_t>(std::clamp(working_level, 0, 255));
    line.group_link = group_link;
    line.company = entry.company;
    if (!add_line(block, line)) {
      full = true;
      return;
    }
    ++added;
    if (list_accounts) list_account(entry);
  }

  // The accounts whose transactions the entry-link scan takes; the list grows as it must.
  void list_account(const account_entry& entry) {
    const listed_account listed{entry.address, entry.company};
    if (block.listed_count < max_listed_accounts) {
      block.listed_accounts[block.listed_count++] = listed;
      return;
    }
    // listed_count runs on over both stores: entry max_listed_accounts is more_listed[0], the next
    // one more_listed[1].
    const uint32_t more = block.listed_count - max_listed_accounts;
    if (!make_room(block.more_listed, block.more_listed_capacity, more + 1, 100, 100)) return;
    block.more_listed[more] = listed;
    ++block.listed_count;
  }

  void range(std::string_view item) {
    std::string_view low, high;
    split_range(item, low, high);
    low = text::text_trim(low.substr(0, bound_size));
    high = text::text_trim(high.substr(0, bound_size));
    for (uint32_t i = find_account(block, low); i < account_count(block); ++i) {
      const account_entry& entry = block.account_table[i];
      // The high bound is compared over its own length: with "4000 TO 41" the key 4199 still
      // equals "41" in two characters and is taken, while 4200 ends the loop. That relies on the
      // table's key order.
      if (text::text_compare_n(entry.key, high, high.size()) > 0) break;
      if (entry.company != block.current_company || !admits(entry)) continue;
      take(entry, 0);
    }
  }

  void pattern(std::string_view item) {
    // The fixed part before the first wildcard gives the start and the end of the scan, and
    // text_order then tests the whole pattern: for "4?10" the scan covers the keys that begin with
    // 4 and takes 4010 but not 4020. Without group lines, accounts of all companies are taken in
    // this one pass.
    const std::string_view prefix = item.substr(0, item.find_first_of("?*"));
    const bool own_company_only = block.group_lines != 0;
    for (uint32_t i = find_account(block, prefix, !own_company_only); i < account_count(block);
         ++i) {
      const account_entry& entry = block.account_table[i];
      if (text::text_compare_n(entry.key, prefix, prefix.size()) != 0) break;
      if (text::text_order(item, entry.key) != 0 || !admits(entry)) continue;
      if (own_company_only && entry.company != block.current_company) continue;
      take(entry, entry.group_link);
    }
  }

  // Only the account of that very key: a mistyped one selects nothing.
  void single(std::string_view item) {
    const uint32_t i = find_account(block, item.substr(0, bound_size));
    if (i == no_find) return;
    const account_entry& entry = block.account_table[i];
    if (text::text_compare_n(entry.key, item, account_key_size - 1) != 0) return;
    if (entry.company != block.current_company || !admits(entry)) return;
    // The group link is kept only when the whole selector is made of single keys and the flags
    // have neither 0x1 nor 0x2. Single keys with neither flags nor filters get flags 1 in
    // build_lines, so such accounts carry no link.
    const bool plain = !selector.ranges_or_patterns && !(flags & no_account_kinds);
    take(entry, plain ? entry.group_link : 0);
  }

  void add_plain_line(int level, uint16_t company) {
    if (full) return;
    line_entry line{};
    line.form_line = static_cast<uint16_t>(form_line);
    line.flags_byte = static_cast<uint8_t>(flags & 0xFF);
    line.level = static_cast<uint8_t>(std::clamp(level, 0, 255));
    line.company = company;
    if (!add_line(block, line)) full = true;
  }
};

// A line without selector: a blank line, a caption or formula line with a caption, or nothing for
// a comment.
void text_line(form_line_run& run) {
  std::string_view formula;
  const std::string text = text_of(run.block.form, form_field::formula, run.form_line);
  formula = text;
  while (formula.starts_with(' ')) formula.remove_prefix(1);
  if (formula.starts_with('!')) return;
  const bool blank = formula.empty() || formula.front() == deleted_byte;
  // A blank formula makes a line even without a caption; any other formula needs one.
  if (blank || !text_of(run.block.form, form_field::caption, run.form_line).empty()) {
    run.add_plain_line(run.working_level, 0);
  }
}

int form_line_count(const statement_block& block) {
  return std::max({field::fld_count(block.form, form_field::selector),
                   field::fld_count(block.form, form_field::caption),
                   field::fld_count(block.form, form_field::type_filters)});
}

void stop_with(std::string_view text, int column) {
  error::msg_box(message_flags, text, 16, column);
  keyentry::flush_keys();
}

// Past the 16-bit line indexes no statement is made at all.
stage too_many_lines(statement_block& block) {
  free_buffer(block.line_table, block.line_capacity);
  block.last_line = no_entry;
  stop_with("The statement has too many lines.", 18);
  return stage::stop;
}

}  // namespace

// With three companies, "2,*" gives 2, 1, 2, 3: the order of the list is kept and repeats are not
// removed. Numbers outside 1 to company_count are dropped, and an empty text means all.
std::vector<uint16_t> companies_in_list(const statement_block& block, std::string_view text) {
  std::string list(text::text_trim(text));
  if (list.empty()) list = "*";
  std::vector<uint16_t> companies;
  for (std::string_view item : text::split(list, ',')) {
    item = text::text_trim(item);
    if (item == "*") {
      for (uint16_t c = 1; c <= block.company_count; ++c) companies.push_back(c);
    } else if (const int64_t c = basecore::text_to_int64(item);
               c >= 1 && c <= block.company_count) {
      companies.push_back(static_cast<uint16_t>(c));
    }
  }
  return companies;
}

bool add_line(statement_block& block, const line_entry& line, bool terminator) {
  const uint32_t count = line_count(block);
  // An ordinary line may fill the table only up to max_lines - 1, so the terminator that
  // build_lines adds at the end still fits.
  if (count + 1 > (terminator ? max_lines : max_lines - 1)) return false;
  if (!make_room(block.line_table, block.line_capacity, count + 1, first_lines, more_lines)) {
    return false;
  }
  block.line_table[count] = line;
  block.last_line = static_cast<uint16_t>(count);
  return true;
}

// Opens `count` zeroed lines at `at`; the group lines at or below it move down with them.
bool insert_lines(statement_block& block, uint32_t at, uint32_t count) {
  const uint32_t lines = line_count(block);
  if (lines + count > max_lines - 1) return false;  // room is kept for the terminator
  if (!make_room(block.line_table, block.line_capacity, lines + count, first_lines, more_lines)) {
    return false;
  }
  line_entry* const table = block.line_table;
  // The ranges overlap, so the copy runs from the end; copying forward would overwrite lines not
  // yet moved.
  std::move_backward(table + at, table + lines, table + lines + count);
  std::fill(table + at, table + at + count, line_entry{});
  for (uint32_t i = 0; i < lines + count; ++i) {
    // With at 5 and count 2, a group_line of 7 becomes 9 and one of 3 stays. Zero means no group
    // line and must stay zero, even when at is 0.
    if (table[i].group_line >= at && table[i].group_line != 0) table[i].group_line += count;
  }
  block.last_line = static_cast<uint16_t>(lines + count - 1);
  return true;
}

stage build_lines(statement_block& block) {
  const int form_lines = form_line_count(block);
  if (form_lines == 0) {
    stop_with("This form defines no G/L accounts.", 18);
    return stage::stop;
  }
  block.last_line = no_entry;
  // Indexed by form line, which counts from 1, hence the extra entry.
  std::vector<uint8_t> deeper(static_cast<size_t>(form_lines) + 1, 0);
  int working_level = first_working_level;
  for (int form_line = 1; form_line <= form_lines; ++form_line) {
    form_line_run run(block, form_line);
    const std::string level = text_of(block.form, form_field::level, form_line);
    if (!level.empty())
      working_level = static_cast<int>(basecore::text_to_int64(level)) + level_offset;
    run.working_level = working_level;
    std::string selector(
        text::text_trim(text_of(block.form, form_field::selector, form_line, selector_size)));
    const std::string filters = text_of(block.form, form_field::type_filters, form_line);
    // Filters alone select every account that passes them.
    if (selector.empty() && !text::text_trim(filters).empty()) selector = "*";
    run.filters = read_type_filters(filters);
    const std::string flags_text = text_of(block.form, form_field::line_flags, form_line);
    // line_flag cuts its text in place, so it gets a copy; the tests for 'Y' and 'X' below search
    // the text with its LEVEL clauses.
    std::string decoded = flags_text;
    run.flags = line_flag(decoded.data());
    // Lines that may find many accounts get 4, and the "2" is written into the form itself, so the
    // form differs after the run. Others get 1, which set_levels reads as a line without account.
    if (run.flags == 0) {
      if (!run.filters.empty() || has_wildcard(selector)) {
        field::fld_put(block.form, form_field::line_flags, form_line, "2");
        run.flags = 4;
      } else {
        run.flags = 1;
      }
    }
    run.admit_hidden = flags_text.find('Y') != flags_text.npos;
    run.list_accounts = flags_text.find('X') != flags_text.npos;
    const uint32_t first = line_count(block);
    if (selector.empty() || selector.front() == '<' || selector.front() == deleted_byte) {
      text_line(run);
    } else {
      run.selector = read_selector(selector);
      for (const uint16_t company : line_companies(block, form_line)) {
        // range and single compare with block.current_company, so the company is selected before
        // its items run.
        if (is_skipped(block, company) || select_company(block, company) == 0) continue;
        bool took_all_companies = false;
        for (const std::string& item : run.selector.items) {
          std::string_view low, high;
          if (split_range(item, low, high)) {
            run.range(item);
          } else if (has_wildcard(item)) {
            run.pattern(item);
            took_all_companies |= block.group_lines == 0;
          } else {
            run.single(item);
          }
        }
        // The pattern has taken the accounts of every company already; a further company would add
        // them again.
        if (took_all_companies) break;
      }
      const bool no_list = !block.company_list || !block.company_count;
      // A range or pattern that found accounts closes with a subtotal line, one level above them:
      // working level 10 gives 9. With a company list no such line is made.
      if (no_list && run.selector.ranges_or_patterns && run.added > 0 &&
          !(run.flags & no_account_kinds)) {
        run.add_plain_line(run.working_level - 1, 0);
      }
    }
    if (run.full) return too_many_lines(block);
    // The subtotal counts too: "4*" finding a single account makes two lines, so that account goes
    // deeper if the flags have a bit of 0x3C.
    deeper[form_line] = (run.flags & deeper_kinds) && line_count(block) - first > 1;
  }
  // set_levels reads group_line and centre, so both steps come before it; the terminator is added
  // last, so that none of them sees it as a line.
  if (!make_group_lines(block) || !make_centre_breakdowns(block)) return too_many_lines(block);
  // last_line is an index: 0 is a table of one line, which stops the run just as an empty table
  // does.
  if (block.last_line == 0 || block.last_line == no_entry) {
    stop_with("No G/L Accounts Selected.", 22);
    return stage::stop;
  }
  set_levels(block, deeper.data());
  if (!add_line(block, line_entry{}, true)) return too_many_lines(block);
  return stage::go_on;
}

}  // namespace statements
