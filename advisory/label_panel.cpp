// `label_panel`: what the label and its chemical tell about the line once its rate is accepted,
// with the containers required in a column beside it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "advisory/line_values.h"
#include "advisory/records.h"
#include "common/task_flags.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/using/using.h"
#include "platform/using/wrap.h"
#include "screen/prompt/prompt_api.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

constexpr char line_break = '\xFE';
constexpr char item_separator = '\xFF';
constexpr size_t panel_limit = 1999;
constexpr size_t panel_line_limit = 149;
constexpr int note_width = 45;
constexpr int wrap_by_characters = 0;
// Stands for the days to spare when the crop, its harvest date or the application date is missing.
// It lies above both slack thresholds, so a missing date neither warns nor holds the cursor.
constexpr int no_harvest_limit = 1000;
// From 15 days to spare the panel is plain; from 2 to 14 it warns and lets the user go on; below 2
// the cursor is held.
constexpr int slack_safe = 15, slack_held = 2;
constexpr uint32_t panel_flags = 0x100C00, panel_warning_flags = 0x100C20;
constexpr int panel_row = 4, panel_column = 4;
constexpr uint32_t repaint = 0x2000;
constexpr int hours_limit = 300;    // hundredths of a day: up to it the interval is told in hours
constexpr int posting_limit = 700;  // above it posting is required
constexpr std::string_view days_picture = "###^##";
constexpr std::string_view panel_title = "{{a0,c=blue}}Label Information:{{a=,c=}}";

// The rate row that covers the rate; the last row for a rate above every row, 0 without rows.
int rate_row(buf_block* label, uint32_t rate) {
  // The rows must rise, since the first value not below the rate is taken. With rows 100 and 200,
  // a rate of 150 gives row 2, and so does 250.
  const int rows = field::fld_count(label, rr::label::rates);
  for (int r = 1; r <= rows; ++r) {
    const auto value =
        static_cast<uint64_t>(text::text_to_long(field::fld_text(label, rr::label::rates, r)));
    // An empty or zero row ends the table, so the row before it is the last; a zero in row 1 gives
    // 0.
    if (!value) return r - 1;
    if (value >= rate) return r;
  }
  return rows;
}

std::string reentry_text(int interval) {
  if (interval == 0) return "After drift and vapor";
  // The interval is in hundredths of a day, and hours are cut to whole ones: 50 gives 12 Hours,
  // 300 gives 72 Hours.
  if (interval <= hours_limit) return text::join(interval * 24 / 100, " Hours");
  std::string formatted;
  pictures::picture_format(days_picture, std::to_string(interval), formatted);
  // Trailing zeros go first and then a bare point, so 4.50 becomes 4.5 and 10.00 becomes 10. The
  // point stops the loop before it can reach zeros of the whole number.
  std::string days(text::text_trim(formatted));
  while (days.ends_with('0')) days.pop_back();
  if (days.ends_with('.')) days.pop_back();
  return days + " Days";
}

// The paragraphs of the "!" lines of a note field, in lines of at most 45 characters.
void note_lines(buf_block* record, int field, std::vector<std::string>& lines) {
  std::string paragraph;
  const auto cut_lines = [&](bool whole) {
    // Each wrap has to take its line off the front of `paragraph`, or the loop would not end.
    // Unless the paragraph is whole, a rest of up to 45 characters waits for the next note to join
    // it.
    while (static_cast<int>(paragraph.size()) > note_width ||
           (whole && !text::text_trim(paragraph).empty())) {
      lines.push_back(pictures::wrap_text_mode(paragraph, note_width, wrap_by_characters));
    }
    if (whole) paragraph.clear();
  };
  const int count = field::fld_count(record, field);
  for (int n = 1; n <= count; ++n) {
    std::string note = field::fld_text(record, field, n);
    // Notes without the mark are left out and do not end the paragraph, which goes on with the
    // next marked note.
    if (!note.starts_with('!')) continue;
    note.erase(0, 1);
    // Two closing dots end a paragraph and one of them is dropped: "Wash hands.." is shown as
    // "Wash hands.".
    const bool ends = note.ends_with("..");
    if (ends) note.pop_back();
    paragraph += note;
    if (!paragraph.ends_with(' ')) paragraph += ' ';
    cut_lines(ends);
  }
  // Puts out a last paragraph that no double dot has closed.
  cut_lines(true);
}

// The reentry interval over the lines with a rate: the longest, and for organophosphates at least
// the mean of their sum and their longest.
int reentry_interval(const work_block& block) {
  int sum = 0, longest_op = 0, longest = 0;
  bool any = false;
  for (int n = 1; n < static_cast<int>(line_entries); ++n) {
    const std::string rate = text_at(block, ra, n);
    // A line without a rate is passed over, so values left in the arrays by earlier entries don't
    // count.
    if (rate.empty()) continue;
    const int value = block.reentry[n];
    if (block.organophosphate[n]) {
      sum += value;
      longest_op = std::max(longest_op, value);
    }
    // A passed-over line still adds to the organophosphate sum, but alone it gives no interval.
    if (rate[0] != passed_over_line) {
      any = true;
      longest = std::max(longest, value);
    }
  }
  if (!any) return 0;
  // Adding 1 rounds the halving up. Organophosphates of 200 and 300 give (500 + 300 + 1) / 2 =
  // 400, which is more than the longest, 300.
  return std::max(longest, (sum + longest_op + 1) / 2);
}

}  // namespace

void label_panel(PWS& task, work_block& block, uint32_t rate, buf_block* label, buf_block* chem) {
  const int db = task.dataset;
  const int line = task.cur_line;
  const int row = rate_row(label, rate);
  // Row 0 means no rate row applies, and the days are then 0.
  const int harvest_days =
      row ? text::text_to_short(field::fld_text(label, rr::label::harvest_days, row)) : 0;
  const int pasture_days =
      row ? text::text_to_short(field::fld_text(label, rr::label::pasture_days, row)) : 0;
  int slack = no_harvest_limit;
  if (const unique_buf crop = read_linked(db, block, crop_file, link_at(block, cr))) {
    const int64_t harvest = header_of(crop.get(), rr::crop::harvest_date);
    const int applied = text::text_to_date(text_at(block, ad));
    // Days to spare between the end of the waiting time and the harvest: harvest on day 20100, 30
    // days to wait and application on 20060 leave 10. Too late an application gives a negative
    // number.
    if (harvest && applied) slack = static_cast<int>(harvest) - harvest_days - applied;
  }
  const std::string label_reentry = field::fld_text(label, rr::label::reentry, 1);
  // The label's own interval wins, even a typed 0; only a blank one falls back on the chemical's.
  const int reentry = text::text_trim(label_reentry).empty()
                          ? static_cast<int>(header_of(chem, rr::chem::reentry))
                          : static_cast<int>(text::text_to_long(label_reentry));
  const auto chem_flags = static_cast<uint16_t>(header_of(chem, rr::chem::flags));
  // Must come before `reentry_interval`, which reads these arrays and has to find the current line
  // in them.
  if (tracked_line(line)) {
    block.harvest_days[line] = static_cast<uint16_t>(harvest_days);
    block.pasture_days[line] = static_cast<uint16_t>(pasture_days);
    block.harvest_slack[line] = static_cast<uint16_t>(slack);
    block.reentry[line] = static_cast<uint16_t>(reentry);
    block.organophosphate[line] = (chem_flags & rr::chem::organophosphate) ? 1 : 0;
  }

  const int interval = reentry_interval(block);
  const bool posting = interval > posting_limit || (chem_flags & rr::chem::posting_required);
  if (posting) {
    // Posting is only ever switched on here: a line that doesn't need it leaves the prompt alone,
    // since another line may have set it.
    put_text(block, po, "Y");
    screen::prompt(repaint, prompt_of(block, po));
  }

  std::vector<std::string> lines;
  std::string chemical = "Chemical: " + field::fld_text(chem, rr::chem::name, 1);
  const dma party = field::fld_num(chem, rr::chem::party_link, 1);
  if (read_name(db, party)) chemical += " - " + name_of(db, party);
  lines.push_back(chemical);
  // A refused rate shows only these two lines under the chemical, without intervals or notes.
  if (block.state_flags & state::rate_refused) {
    lines.push_back("This application would be over");
    lines.push_back("legal limits for this chemical.");
  } else {
    lines.push_back("Reentry to field: " + reentry_text(interval));
    if (slack < 1) {
      lines.insert(lines.end(), {"", "{DANGER DANGER DANGER DANGER DANGER DANGER}",
                                 "!!! Harvest is too soon for this chemical !!!", ""});
    }
    lines.push_back(
        text::join("Days to harvest: ", harvest_days, "   Days to pasture: ", pasture_days));
    lines.push_back(text::join(
        "Restricted material: ", (chem_flags & rr::chem::restricted) ? "YES" : "NO",
        "   Organophosphate: ", (chem_flags & rr::chem::organophosphate) ? "YES" : "NO"));
    if (posting) lines.push_back("*** NOTE: Posting is required ***");
    if (header_of(label, rr::label::flags) & rr::label::no_grazing) {
      lines.push_back("Do not feed or graze livestock on crop waste.");
    }
    note_lines(chem, rr::chem::notes, lines);
    note_lines(label, rr::label::notes, lines);
  }

  // The containers of the line fill a column beside the panel's lines, an item a line.
  std::string containers;
  if (block.container_text) {
    const auto* const held = reinterpret_cast<const char*>(block.container_text->data);
    containers.assign(held, strnlen(held, container_text_size));
  }
  // A line break inside the list would add lines to the panel; as separators they let
  // `fld_next_item` hand out one item at a time.
  std::replace(containers.begin(), containers.end(), line_break, item_separator);
  std::string_view items = containers;
  std::string panel(panel_title);
  for (std::string& each : lines) {
    // Each call takes one item off `items`, so containers beyond the number of panel lines are not
    // shown.
    if (!items.empty()) each += field::fld_next_item(items);
    if (each.size() > panel_line_limit) each.resize(panel_line_limit);
    panel += line_break;
    panel += each;
  }
  if (panel.size() > panel_limit) panel.resize(panel_limit);

  error::msg_box(slack >= slack_safe ? panel_flags : panel_warning_flags, panel, panel_row,
                 panel_column);
  // Clears the flag as well as setting it, so two or more days to spare release the cursor.
  assign_flag(task, goto_prompt, slack < slack_held);
}

}  // namespace advisory
