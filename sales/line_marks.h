// The link marks of a document's lines and its order summaries: a line column holds a small set of
// one-character codes. A single action cycles a line's "+" and "-"; hiding puts a summary line
// and its offsetting line under each group of detail lines, and showing takes them away again.
//
// A group is a run of lines each with a description or an item; the first line with neither ends
// it, and groups are separated by one such line. Hiding turns that separator into the offsetting
// line: the summary line is opened before it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sales {

// The codes of the mark column.
namespace line_mark {
inline constexpr std::string_view link = "+";
inline constexpr std::string_view linked = "-";  // also on hidden lines and offsetting lines
inline constexpr std::string_view hidden = "H";  // a detail line under a summary
inline constexpr std::string_view summary = "S";
inline constexpr std::string_view offsetting = "R";
}  // namespace line_mark

// How a module's `LineCode` handler talks to the clerk: a double click on the mark column, the
// redisplay it asks for, and the two questions (hide the details, and the count of a summary).
namespace line_code_form {
inline constexpr uint16_t double_click = 3;
inline constexpr uint32_t redisplay_now = 0x2000;
inline constexpr uint32_t detail_question_flags = 0x100420;
inline constexpr int detail_question_row = 10, detail_question_column = 20;
inline constexpr uint32_t count_question_flags = 0x100A00;
}  // namespace line_code_form

inline constexpr size_t mark_set_limit = 499;
inline constexpr size_t group_text_limit = 1999;
inline constexpr std::string_view no_unit = "ea";
inline constexpr std::string_view count_not_a_number = "The number of items is not a number";

// The prompts of the screen's data record that the marks read and write, and every prompt of a
// line, which moves together when a line is opened or removed. An account group is the prompt and
// the five after it.
struct mark_columns {
  uint16_t marks, qo, qs, ds, up, am, in, ac, tx;
  std::span<const uint16_t> line;
  int last_line;  // no line is opened past it
  int dataset;    // for the items of the lines
};

// A single action on `line`: "+" becomes "-", "-" goes, none becomes "+"; no "+" on line 1 or
// under a line with "-"; a line given "-" takes "+" and "-" from the line below it.
void cycle_line_mark(const mark_columns& columns, int line);

// Whether some line is hidden under a summary.
bool detail_hidden(const mark_columns& columns);

// Shows every hidden line again: each summary line goes and its offsetting line is emptied, so
// the lines and separators are as they were before hiding.
void show_detail(const mark_columns& columns);

// The quantity that one summary unit holds of a line shipping `shipped` (a decimal text), in
// ten-thousandths: shipped / count, from the exact decimal; none for a count of 0 or less or a
// shipped text that is no number.
std::optional<int64_t> summary_share(std::string_view shipped, int64_t count);

// "1st", "2nd", "3rd", then "th".
std::string ordinal(int n);

// Why hiding ended.
enum class hide_end {
  done,          // no group left, or a count of 0, a negative one or none
  bad_count,     // a count that is no number: its message was shown
  line_limit,    // no room for a summary line: the limit's message was shown
  out_of_range,  // a sum that does not fit: its message was shown
};

// What hiding asks of its module: the count of a group's items (the question's text given), and
// the message of the line limit.
struct hide_calls {
  std::function<std::string(const std::string& question)> ask_count;
  std::function<void()> line_limit;
  // The form that sums line amounts: lines above the first group without a quantity shipped are
  // passed over, the question offers "(0 to stop)", the group sum is the lines' amounts (each QS x
  // UP, rounded), the summary's UP is sum x 1,000,000 / count cut toward zero and its AM the sum.
  bool line_amounts = false;
  // A line's part names its item by the item's description rather than its number.
  bool use_description = false;
};

// Hides the groups from the top, each under a summary line of its count; the groups hidden before
// an end stay hidden.
hide_end hide_detail(const mark_columns& columns, const hide_calls& calls);

}  // namespace sales
