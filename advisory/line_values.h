// What the label, rate and quantity handlers of a chemical line share: the line's label and
// chemical, the chemical factor and identity of the season totals, the container plan and the
// label panel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "advisory/work_block.h"
#include "common/pws.h"
#include "platform/basecore/object_table.h"

namespace advisory {

inline constexpr uint16_t no_line_label = 0xFFFF;
inline constexpr uint16_t exit_next = 1;              // Enter
inline constexpr uint16_t exit_whole_containers = 4;  // Tab
inline constexpr uint16_t exit_as_typed = 9;          // PgDn: no rounding, no season check
inline constexpr char passed_over_line = '\xFF';      // a line beginning with it is left out
inline constexpr size_t label_text_limit = 19;        // of the label text that messages name
inline constexpr int64_t unit_factor_one = 10000;     // a chemical factor of 1

// Messages of the quantity arithmetic.
inline constexpr uint32_t out_of_range_flags = 0x4;
inline constexpr std::string_view out_of_range_text = "Quantity is out of range";
inline constexpr uint32_t line_notice = 0x800;
inline constexpr std::string_view no_acres_text = "Net acres are needed for this line";
inline constexpr std::string_view containers_over_text =
    "Whole containers would exceed the label's maximum rate";
inline constexpr std::string_view too_many_lines_text =
    "A recommendation holds at most 21 chemical lines";

// Whether the line's values are kept in the per-line arrays.
inline bool tracked_line(int line) { return line >= 1 && line < static_cast<int>(line_entries); }

// The label and chemical of the current line, and the rate working values of the block. The index
// of the last container size, or `no_line_label` when the line has no label (both records null)
// or its label cannot be used (a message named it; the records are null too).
uint16_t load_line_label(PWS& task, work_block& block, unique_buf& label, unique_buf& chem);

// The factor (10000 = 1) that brings a rate of the chemical to the measure of the season limits:
// for a liquid from its density and unit factor, else its density as a factor; 10000 when that
// gives 0 or there is no chemical.
int64_t chemical_factor(buf_block* chem);
// What the season totals compare: the chemical's identity, or the chemical itself without one.
dma chemical_identity(buf_block* chem, dma address);

// Brings a total T (thousandths) to whole containers of the sizes (hundredths, sizes[0] the
// smallest, sizes[last] the largest); writes the "Containers required" text into the block's text
// and returns the quantity the chosen containers hold, in thousandths.
int64_t containers_required(work_block& block, int64_t total, const int64_t* sizes, uint16_t last,
                            buf_block* chem);
std::string container_size_text(int64_t hundredths);

// Shows the label information panel of the current line for the rate; keeps the line's label
// values in the block and may set the posting prompt.
void label_panel(PWS& task, work_block& block, uint32_t rate, buf_block* label, buf_block* chem);

// The first chemical line that may not be filed as it stands: a line whose label was refused, or
// a line with a label's text and no label behind it.
struct line_refusal {
  int line;
  uint32_t flags;
  std::string text;
};
std::optional<line_refusal> first_unfiled_line(const work_block& block);

}  // namespace advisory
