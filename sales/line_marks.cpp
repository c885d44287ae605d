/*
 * Keeps the mark sets of the lines in the screen's data record, and folds groups of detail lines
 * under summaries. hide_detail takes one group at a time from the top: it asks for a count, totals
 * the lines, opens a summary line and turns the separator below into a line with the opposite
 * price and amount, so the pair adds nothing to the document's total. The mark column is the only
 * record of what was hidden: show_detail finds the added lines by their marks, so marks must stay
 * with their lines when lines move.
 */
#include "sales/line_marks.h"

#include <array>

#include "common/buf_block.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/basecore/object_table.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "record/records.h"
#include "sales/line_moves.h"
#include "sales/money.h"

namespace sales {
namespace {

constexpr int share_places = 8;        // the shipped quantity is read with eight decimals
// A price and a share, both in ten-thousandths, multiply to a hundred-millionth scale; dividing by
// this brings the sum back to ten-thousandths.
constexpr int64_t sum_scale = 10'000;  // the group sum is unit price x share
// Turns quantity x price, both in ten-thousandths, into hundredths: 2 at 1.50 is 20,000 x 15,000 /
// 1,000,000 = 300, or 3.00.
constexpr int64_t amount_scale = 1'000'000;
constexpr size_t account_text_limit = 39;
constexpr size_t tax_text_limit = 3;
constexpr int account_links = 6;
constexpr int unit_field = 36;  // of an item: its unit
constexpr int item_number_field = 1;
constexpr int item_description_field = 2;
constexpr int quantity_scale_places = 4;  // QS read in ten-thousandths

std::string cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string marks_of(const mark_columns& c, int line) {
  return cut(field::fld_text(0, c.marks, line), mark_set_limit);
}
void put_marks(const mark_columns& c, int line, std::string_view set) {
  field::fld_put(0, c.marks, line, set);
}
bool has(std::string_view set, std::string_view code) { return text::set_has(set, code); }

bool in_group(const mark_columns& c, int line) {
  return !field::fld_text(0, c.ds, line).empty() || field::fld_num(0, c.in, line) != 0;
}

// Every value of the line emptied: the texts it has become empty, its numbers 0. Zero numbers
// left at a prompt's end are dropped, as a line that was never written has none (a zero reads
// the same as none): writing the summary's accounts filled the lines before it with them.
void empty_line(const mark_columns& c, int line) {
  for (const uint16_t prompt : c.line) {
    // The counts are checked first so that emptying a line does not lengthen a column that ends
    // above it.
    if (field::fld_count(0, prompt) >= line) field::fld_put(0, prompt, line, "");
    if (field::fld_count_num(0, prompt) >= line) field::fld_put_num(0, prompt, line, 0);
    for (int last = field::fld_count_num(0, prompt);
         last >= 1 && field::fld_num(0, prompt, last) == 0; --last) {
      field::fld_del_num(0, prompt, last);
    }
  }
}

// What a line adds to its group: its part of the summary's description and its share.
struct line_part {
  std::string text;
  int64_t share = 0;
};

// An item whose description is blank adds neither text nor share. A line without an item is named
// by its description, and a shipped text that is no number counts as a share of 0.
line_part part_of(const mark_columns& c, int line, int64_t count, bool use_description) {
  const int64_t item = field::fld_num(0, c.in, line);
  const std::string description(text::text_trim(field::fld_text(0, c.ds, line)));
  if (item != 0 && description.empty()) return {};
  line_part part;
  part.share = summary_share(field::fld_text(0, c.qs, line), count).value_or(0);
  std::string unit, name;
  // The item is read only when the line has a link; without a record, the unit and name fall back
  // to the defaults below.
  const unique_buf record(item != 0 ? record::rcred(c.dataset, item) : nullptr);
  if (record) {
    unit = text::text_trim(field::fld_text(record.get(), unit_field, 1));
    name = use_description
               ? std::string(field::fld_text(record.get(), item_description_field, 1))
               : std::string(text::text_trim(field::fld_text(record.get(), item_number_field, 1)));
  }
  if (unit.empty()) unit = no_unit;
  if (name.empty()) name = description;
  char buffer[32];
  part.text = text::join(quantity_text(part.share, buffer), " ", unit, " ", name);
  return part;
}

// The account and tax of a group's first line, which its summary and offsetting lines take.
struct kept_account {
  std::string text, tax;
  std::array<int64_t, account_links> links{};
};

kept_account account_of(const mark_columns& c, int line) {
  kept_account kept;
  kept.text = cut(field::fld_text(0, c.ac, line), account_text_limit);
  kept.tax = cut(field::fld_text(0, c.tx, line), tax_text_limit);
  kept.links[0] = field::fld_num(0, c.ac, line);
  // The links are a chain that ends at the first 0; those after it stay 0 from the initializer and
  // are not read.
  for (int k = 1; k < account_links; ++k) {
    if (kept.links[k - 1] == 0) break;
    kept.links[k] = field::fld_num(0, c.ac + k, line);
  }
  return kept;
}

void put_account(const mark_columns& c, int line, const kept_account& kept) {
  field::fld_put(0, c.ac, line, kept.text);
  field::fld_put(0, c.tx, line, kept.tax);
  field::fld_put_num(0, c.ac, line, kept.links[0]);
  field::fld_put_num(0, c.ac + 1, line, kept.links[1]);
  // The first two links and the last are written in every case, the middle ones only up to the
  // first 0. Links 7, 9, 0, 0, 0, 0 write 7, 9 and 0 to the first three prompts, skip the next two
  // and write 0 to the last.
  for (int k = 2; k < account_links - 1; ++k) {
    if (kept.links[k - 1] == 0) break;
    field::fld_put_num(0, c.ac + k, line, kept.links[k]);
  }
  field::fld_put_num(0, c.ac + account_links - 1, line, kept.links[account_links - 1]);
}

// The line's own amount in hundredths: QS (ten-thousandths) x UP / 1,000,000, rounded; none when
// it does not fit.
std::optional<int64_t> line_amount_of(const mark_columns& c, int line) {
  const std::string_view shipped = text::text_trim(field::fld_text(0, c.qs, line));
  // Text that is no number makes the amount 0, not none: none is kept for overflow, which ends the
  // hiding.
  if (!shipped.empty() && !is_decimal_text(shipped)) return 0;
  const int64_t quantity = text::text_scale(shipped, quantity_scale_places);
  int64_t amount = 0;
  if (!basecore::int64_muldiv(quantity, whole_of(field::fld_text(0, c.up, line)).value_or(0),
                              amount_scale, amount)) {
    return std::nullopt;
  }
  return amount;
}

// sum x 1,000,000 / count, cut toward zero; none when it does not fit.
std::optional<int64_t> truncated_unit_price(int64_t sum, int64_t count) {
  if (count == 0) return std::nullopt;
  // The product is formed in 128 bits, so only the quotient has to fit. A sum of 10.00 over a
  // count of 3 is 1,000 x 1,000,000 / 30,000 = 33,333, or 3.3333.
  const __int128 quotient = static_cast<__int128>(sum) * amount_scale / count;
  if (quotient > INT64_MAX || quotient < INT64_MIN) return std::nullopt;
  return static_cast<int64_t>(quotient);
}

// Zeros after the point are dropped, and then a bare point: ".00" comes out empty, but "0.00"
// becomes "0" and still counts as a quantity.
bool empty_shipped(const mark_columns& c, int line) {
  std::string shipped(text::text_trim(field::fld_text(0, c.qs, line)));
  if (const size_t point = shipped.find('.'); point != std::string::npos) {
    while (shipped.size() > point + 1 && shipped.back() == '0') shipped.pop_back();
    if (shipped.size() == point + 1) shipped.pop_back();
  }
  return shipped.empty();
}

}  // namespace

void cycle_line_mark(const mark_columns& c, int line) {
  std::string set = marks_of(c, line);
  if (has(set, line_mark::link)) {
    set = text::set_add(text::set_remove(set, line_mark::link), line_mark::linked);
  } else if (has(set, line_mark::linked)) {
    set = text::set_remove(set, line_mark::linked);
  } else {
    set = text::set_add(set, line_mark::link);
  }
  if (has(set, line_mark::link) && (line == 1 || has(marks_of(c, line - 1), line_mark::linked))) {
    set = text::set_add(text::set_remove(set, line_mark::link), line_mark::linked);
  }
  if (has(set, line_mark::linked)) {
    const std::string below = marks_of(c, line + 1);
    // Both codes go together, but only when the line below holds "+"; one with "-" alone keeps it.
    if (has(below, line_mark::link)) put_marks(c, line + 1, text::set_remove(below, "+,-"));
  }
  put_marks(c, line, set);
}

bool detail_hidden(const mark_columns& c) {
  const int lines = field::fld_count(0, c.marks);
  for (int line = 1; line <= lines; ++line)
    if (has(marks_of(c, line), line_mark::hidden)) return true;
  return false;
}

void show_detail(const mark_columns& c) {
  const int lines = line_count(0, c.line);
  int line = 1;
  // Every pass either moves on or removes a line, so the walk ends within twice the lines.
  for (int steps = 0; steps <= 2 * lines + 2 && line <= lines + 1; ++steps) {
    const std::string set = marks_of(c, line);
    if (set.empty()) {
      if (line == 1 || marks_of(c, line + 1).empty()) return;
      ++line;  // one empty line between groups is passed over
      continue;
    }
    if (!has(set, line_mark::summary)) {
      put_marks(c, line, text::set_remove(set, "H,-"));
      ++line;
      continue;
    }
    remove_line(0, c.line, line);
    if (has(marks_of(c, line), line_mark::offsetting)) empty_line(c, line);
    ++line;
    if (marks_of(c, line).empty()) return;
  }
}

std::optional<int64_t> summary_share(std::string_view shipped, int64_t count) {
  if (count <= 0) return std::nullopt;
  const std::string_view trimmed = text::text_trim(shipped);
  if (!trimmed.empty() && !is_decimal_text(trimmed)) return std::nullopt;
  // Eight decimals divided by a count with four leave four: 10 shipped for a count of 4 is
  // 1,000,000,000 / 40,000 = 25,000, or 2.5 per summary unit.
  int64_t share = text::text_scale(trimmed, share_places);
  return basecore::int64_div(share, count);
}

std::string ordinal(int n) {
  static constexpr std::array<const char*, 3> suffixes{"st", "nd", "rd"};
  return text::join(n, n >= 1 && n <= 3 ? suffixes[n - 1] : "th");
}

// Until the summary line is opened, a pass only reads the group's lines, so a bad count, an
// overflow or a full document leaves that group as it was. Groups finished in earlier passes are
// not undone.
hide_end hide_detail(const mark_columns& c, const hide_calls& calls) {
  int start = 1;
  if (calls.line_amounts) {
    // Lines above the first group that ship nothing (a heading line) are no part of it.
    while (in_group(c, start) && empty_shipped(c, start) && start < c.last_line) ++start;
  }
  for (int n = 1;; ++n) {
    if (!in_group(c, start)) return hide_end::done;
    const std::string answer(text::text_trim(
        calls.ask_count(text::join("How many items does the ", ordinal(n), " group represent",
                                   calls.line_amounts ? " (0 to stop)" : "", ": "))));
    if (answer.empty()) return hide_end::done;
    if (!is_decimal_text(answer)) {
      error::msg_show(msg_flags::internal, count_not_a_number);
      return hide_end::bad_count;
    }
    const int64_t count = text::text_scale(answer, quantity_places);
    if (count <= 0) return hide_end::done;

    // One copy of the first line's account serves both added lines, whatever accounts the other
    // lines of the group have.
    const kept_account kept = account_of(c, start);
    int end = start;
    while (in_group(c, end)) ++end;
    std::string group_text;
    int64_t sum = 0;
    for (int line = start; line < end; ++line) {
      const line_part part = part_of(c, line, count, calls.use_description);
      if (!text::text_trim(part.text).empty()) {
        // The cut is made after each part, so the text never grows past the limit, though its last
        // part may be incomplete.
        group_text = cut(group_text + part.text + ", ", group_text_limit);
      }
      if (calls.line_amounts) {
        const std::optional<int64_t> amount = line_amount_of(c, line);
        if (!amount || __builtin_add_overflow(sum, *amount, &sum)) {
          error::msg_show(msg_flags::internal, "Line amount is out of range");
          return hide_end::out_of_range;
        }
        // In this form the share only serves the description; the sum is made of whole line
        // amounts in hundredths.
        continue;
      }
      const std::optional<int64_t> price = whole_of(field::fld_text(0, c.up, line));
      int64_t product = 0;
      // The products are summed at full scale and divided once after the loop, so there is no
      // rounding per line. A price of 1.50 with a share of 2.5 adds 15,000 x 25,000 = 375,000,000.
      if (__builtin_mul_overflow(price.value_or(0), part.share, &product) ||
          __builtin_add_overflow(sum, product, &sum)) {
        error::msg_show(msg_flags::internal, "Line amount is out of range");
        return hide_end::out_of_range;
      }
    }
    int64_t unit_price = sum;
    int64_t amount = 0;
    if (calls.line_amounts) {
      // Hundredths x 1,000,000 over a count in ten-thousandths: a unit price in ten-thousandths.
      const std::optional<int64_t> price = truncated_unit_price(sum, count);
      if (!price) {
        error::msg_show(msg_flags::internal, "Line amount is out of range");
        return hide_end::out_of_range;
      }
      unit_price = *price;
      amount = sum;
    } else {
      // Divides unit_price in place: 375,000,000 becomes 37,500, or 3.75. For a count of 4 the
      // amount is then 37,500 x 40,000 / 1,000,000 = 1,500, or 15.00.
      basecore::int64_div(unit_price, sum_scale);
      if (!basecore::int64_muldiv(unit_price, count, amount_scale, amount)) {
        error::msg_show(msg_flags::internal, "Line amount is out of range");
        return hide_end::out_of_range;
      }
    }
    // The summary line is opened before the separator, which becomes the offsetting line.
    if (!open_line_after(0, c.line, end - 1, c.last_line)) {
      calls.line_limit();
      return hide_end::line_limit;
    }
    for (int line = start; line < end; ++line) {
      put_marks(c, line, text::set_add(marks_of(c, line), "H,-"));
    }
    const std::string trimmed(text::text_trim(group_text));
    // Each part was added with a comma after it, so the one left at the end is taken off.
    group_text = trimmed.ends_with(',') ? trimmed.substr(0, trimmed.size() - 1) : trimmed;
    char buffer[32];
    const std::string count_text(quantity_text(count, buffer));
    const int summary = end, offsetting = end + 1;
    for (const int line : {summary, offsetting}) {
      const bool first = line == summary;
      field::fld_put(0, c.qo, line, count_text);
      field::fld_put(0, c.qs, line, count_text);
      // Both lines carry the same positive count; the sign is turned in the price and the amount.
      field::fld_put(0, c.up, line, std::to_string(first ? unit_price : -unit_price));
      field::fld_put(0, c.am, line, std::to_string(first ? amount : -amount));
      put_account(c, line, kept);
    }
    field::fld_put(0, c.ds, summary, group_text);
    put_marks(c, summary, line_mark::summary);
    put_marks(c, offsetting, text::set_add(marks_of(c, offsetting), "R,-"));
    // The next group has to begin right below the old separator; a second empty line there ends
    // the hiding.
    start = offsetting + 1;
  }
}

}  // namespace sales
