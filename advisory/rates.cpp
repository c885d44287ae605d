// `rate`, `total_qty`, `get_chem_cost` and `erase_containers`: a line's rate per acre and total
// quantity, each from the other, limited to the label's maximum, brought to whole containers on
// request and tested against the season limits; the chemical cost per acre of the recommendation.
#include <optional>
#include <string>

#include "advisory/advisory.h"
#include "advisory/line_values.h"
#include "advisory/records.h"
#include "advisory/season.h"
#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/basecore/int64.h"
#include "platform/basecore/muldiv.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

// Keeps the rate and total quantity of a chemical line in step, whichever of the two is typed, and
// derives the chemical cost from the totals on the screen. Each handler finds the task and its
// block again, then loads the line's label, which fills the block's working values (maximum rate,
// unit factor, acres, coverage, container sizes). The conversions read only those values, so they
// must follow that load. Results go back to the prompts before the cost is worked out, since the
// cost is read from the prompts.
constexpr int64_t full_coverage = 10000;  // 100.00 %
constexpr std::string_view full_coverage_text = "10000";
constexpr int64_t million = 1'000'000;
constexpr int64_t ten_million = 10'000'000;
constexpr int64_t single_size = 100;  // 1.00, when the chemical lists none
constexpr uint32_t season_question = 0xC20;
constexpr uint32_t bad_label_flags = 0x800;

// Sets `task` to null when there is no block, so a handler that has tested `task` may use `block`
// without a second test.
struct scope {
  scope() : task(find_pws()), block(task ? block_of(*task) : nullptr) {
    if (!block) task = nullptr;
  }
  PWS* task;
  work_block* block;
};

std::optional<int64_t> muldiv(int64_t a, int64_t b, int64_t c) {
  int64_t result = 0;
  if (!basecore::int64_muldiv(a, b, c, result)) return std::nullopt;
  return result;
}

std::optional<int64_t> acres_of(const work_block& block) {
  int64_t sum = 0;
  if (__builtin_add_overflow(block.net_acres, block.acres_adjust, &sum)) return std::nullopt;
  return sum;
}

// T := ((NA + AA) x R x 1,000,000 / U) x CV / 10,000,000.
std::optional<int64_t> total_of(const work_block& block, int64_t rate) {
  // Worked example: 100 acres at rate 20 with unit factor 10000 and coverage 10000 give 2000, then
  // 200000, then a total of 200. The unit factor is a divisor, which is why `rate` tests it for
  // zero before calling.
  const std::optional<int64_t> acres = acres_of(block);
  if (!acres) return std::nullopt;
  const std::optional<int64_t> product = muldiv(*acres, rate, 1);
  if (!product) return std::nullopt;
  const std::optional<int64_t> units = muldiv(*product, million, block.unit_factor);
  if (!units) return std::nullopt;
  return muldiv(*units, block.coverage, ten_million);
}

// R := ((T x 10,000,000 / (NA + AA)) x U / CV) / 1,000,000.
std::optional<int64_t> rate_of(const work_block& block, int64_t total) {
  const std::optional<int64_t> acres = acres_of(block);
  if (!acres) return std::nullopt;
  // The same example backwards: total 200 over 100 acres gives 20,000,000, which unit factor and
  // coverage of 10000 leave unchanged, and the last division gives 20. Callers test the acres for
  // zero first; `load_line_label` has already replaced a zero coverage.
  const std::optional<int64_t> per_acre = muldiv(total, ten_million, *acres);
  if (!per_acre) return std::nullopt;
  std::optional<int64_t> covered = muldiv(*per_acre, block.unit_factor, block.coverage);
  if (!covered) return std::nullopt;
  return basecore::int64_div(*covered, million);
}

// A maximum of zero means no limit. The comparison is unsigned, so a rate of -1 counts as above a
// maximum of 500; a rate equal to the maximum is not above it.
bool above_maximum(const work_block& block, int64_t rate) {
  return block.label_max_rate != 0 &&
         static_cast<uint64_t>(rate) > static_cast<uint64_t>(block.label_max_rate);
}

void out_of_range() { error::msg_box(out_of_range_flags, out_of_range_text, 0, 0); }

void empty_container_text(work_block& block) {
  if (block.container_text) block.container_text->data[0] = 0;
}

// The label of the line without a usable rate row or chemical: one message naming it.
uint16_t unusable(unique_buf& label, unique_buf& chem, std::string_view message) {
  error::msg_box(bad_label_flags, message, 0, 0);
  label.reset();
  chem.reset();
  return no_line_label;
}

// Only digits pass once the text is trimmed: "-5", "1.5" and a blank text all fail. A caller for
// which blank means something else must test for it first.
bool is_number(std::string_view text) {
  const std::string_view trimmed = text::text_trim(text);
  return !trimmed.empty() && trimmed.find_first_not_of("0123456789") == trimmed.npos;
}

// The season questions; false when one of them is answered no.
bool season_passes(PWS& task, const work_block& block, buf_block* label, buf_block* chem,
                   int64_t rate) {
  const int64_t factor = chemical_factor(chem);
  int64_t material = season_material_of(label);
  // The label's limit is scaled by the same factor as the rate below, so both are compared in one
  // measure: 500 with factor 20000 becomes 1000. The product is formed in 128 bits so that it
  // cannot overflow before the division.
  if (material)
    material = static_cast<int64_t>(static_cast<__int128>(material) * factor / unit_factor_one);
  const dma chem_link = field::fld_num(label, rr::label::chem_link, 1);
  const season_totals totals = season_walk(task.dataset, block, chemical_identity(chem, chem_link),
                                           material, season_applications_of(label));
  // Adds this application to what the season walk found. With factor 10000, rate 300 and 700
  // already used, a limit of 1000 is just met and nothing is asked; at 701 used the question
  // appears. A limit of zero skips the test.
  const __int128 used = static_cast<__int128>(rate) * factor / unit_factor_one + totals.total;
  if (totals.material && totals.material < used &&
      !error::msg_ask(season_question,
                      "This application would exceed the maximum\xFEmaterial allowed per season "
                      "for this label.\xFE"
                      "Apply anyway ",
                      0, 0)) {
    return false;
  }
  // The 1 stands for the application being entered: with a limit of 3, two earlier ones pass and
  // three bring up the question.
  if (totals.applications && static_cast<int16_t>(totals.applications) < totals.count + 1 &&
      !error::msg_ask(season_question,
                      "This application would exceed the maximum\xFE"
                      "applications allowed per season for this label.\xFE"
                      "Apply anyway ",
                      0, 0)) {
    return false;
  }
  return true;
}

// Records what the label panel was last shown for. `total_qty` compares all four values and shows
// the panel again only when one differs.
void remember_panel(work_block& block, dma label, int line, int64_t rate, int64_t total) {
  block.panel_label = label;
  block.panel_line = static_cast<uint16_t>(line);
  block.panel_rate = rate;
  block.panel_total = total;
}

}  // namespace

// An early return leaves some or all of the block's working values as an earlier line set them, so
// a caller must stop at `no_line_label` and not go on to the conversions.
uint16_t load_line_label(PWS& task, work_block& block, unique_buf& label, unique_buf& chem) {
  label.reset();
  chem.reset();
  const int db = task.dataset;
  const dma address = link_at(block, la, task.cur_line);
  if (!address) return no_line_label;
  // A refused label is no label for the arithmetic: its line keeps what it has.
  if (tracked_line(task.cur_line) && block.label_refused[task.cur_line]) return no_line_label;
  label = read_linked(db, block, label_file, address);
  if (!label) return no_line_label;
  const std::string id = field::fld_text(label.get(), rr::label::id, 1);

  // Starts from the label's own maximum and is raised by higher rate rows until a blank or zero
  // row: 400 with rows 200, 600, 0, 900 gives 600. Blank rows are tested before `is_number`, which
  // would otherwise make the whole label unusable.
  uint64_t maximum = header_of(label.get(), rr::label::max_rate);
  const int rows = field::fld_count(label.get(), rr::label::rates);
  for (int r = 1; r <= rows; ++r) {
    const std::string row = field::fld_text(label.get(), rr::label::rates, r);
    if (text::text_trim(row).empty()) break;
    if (!is_number(row)) {
      return unusable(label, chem, text::join("Label ", id, ": rate row ", r, " is not a number"));
    }
    const auto value = static_cast<uint64_t>(text::text_to_long(row));
    if (!value) break;
    maximum = std::max(maximum, value);
  }
  block.label_max_rate = static_cast<int64_t>(maximum);

  chem = read_linked(db, block, chem_file, field::fld_num(label.get(), rr::label::chem_link, 1));
  if (!chem) {
    return unusable(label, chem, text::join("Label ", id, " names a chemical that is not on file"));
  }
  block.unit_factor = header_of(chem.get(), rr::chem::unit_factor);

  // Up to nine sizes; a size that is no positive number ends them, as an empty one does.
  size_t count = 0;
  for (int k = 1; k <= rr::chem::max_container_sizes; ++k) {
    const int64_t size =
        text::text_to_long(field::fld_text(chem.get(), rr::chem::container_sizes, k));
    if (size <= 0) break;
    block.container_sizes[count++] = size;
  }
  if (!count) block.container_sizes[count++] = single_size;
  // A zero closes the list, so the array needs one entry more than the sizes it holds. Sizes 250
  // and 500 are stored as 250, 500, 0, and the function returns 1, the index of 500.
  block.container_sizes[count] = 0;

  block.net_acres = basecore::text_to_int64(text_at(block, na));
  block.acres_adjust = basecore::text_to_int64(text_at(block, aa));
  block.coverage = basecore::text_to_int64(text_at(block, cv));
  // Coverage is a divisor in `rate_of`, so zero is taken as full coverage and written to the
  // prompt, where the user sees what was used.
  if (!block.coverage) {
    block.coverage = full_coverage;
    put_text(block, cv, full_coverage_text);
  }
  return static_cast<uint16_t>(count - 1);
}

void rate() {
  const scope found;
  if (!found.task) return;
  PWS& task = *found.task;
  work_block& block = *found.block;
  // Cleared before anything can return, so the flag speaks only of this run; it is set again only
  // when a season question is answered no.
  block.state_flags &= ~state::rate_refused;
  unique_buf label, chem;
  const uint16_t last = load_line_label(task, block, label, chem);
  if (last == no_line_label) return;
  clear_flag(task, goto_prompt);
  const int line = task.cur_line;

  int64_t rate = text::text_to_long(text_at(block, ra, line));
  // Lowers the rate to the label's maximum before the total is computed, so the total matches the
  // lowered rate.
  if (block.label_max_rate &&
      static_cast<uint64_t>(rate) >= static_cast<uint64_t>(block.label_max_rate)) {
    rate = block.label_max_rate;
  }
  if (!block.unit_factor) {
    error::msg_box(line_notice,
                   text::join("Chemical ", field::fld_text(chem.get(), rr::chem::name, 1),
                              " has no unit factor"),
                   0, 0);
    return;
  }
  std::optional<int64_t> total = total_of(block, rate);
  if (!total) return out_of_range();

  const uint16_t exit = task.exit_code;
  if (exit == exit_whole_containers) {
    const std::optional<int64_t> acres = acres_of(block);
    if (!acres || !*acres) {
      error::msg_box(line_notice, no_acres_text, 0, 0);
      return;
    }
    const int64_t held =
        containers_required(block, *total, block.container_sizes.data(), last, chem.get());
    // The rate is worked back from what the containers hold. With the figures of the example at
    // `total_of`, containers holding 250 give rate 25: under a maximum of 30 both values replace
    // the typed ones, under 24 rate 20 and total 200 stay.
    const std::optional<int64_t> whole_rate = rate_of(block, held);
    if (!whole_rate) return out_of_range();
    if (above_maximum(block, *whole_rate)) {
      // Rounding up to a large container would prescribe more than the label allows: the
      // typed rate stands.
      error::msg_box(line_notice, containers_over_text, 0, 0);
      empty_container_text(block);
    } else {
      total = held;
      rate = *whole_rate;
    }
  } else if (exit != exit_as_typed) {
    empty_container_text(block);
  }
  // The exit code is reset for whoever reads it next; the season test below uses the copy taken
  // earlier, or PgDn could no longer skip it.
  task.exit_code = exit_next;

  if (exit != exit_as_typed && !season_passes(task, block, label.get(), chem.get(), rate)) {
    // A refusal sends the user back to the label prompt and returns before the rate, total and
    // cost prompts are written.
    task.cur_prompt = prompt_of(block, la);
    set_flag(task, goto_prompt);
    block.state_flags |= state::rate_refused;
    return;
  }

  put_text(block, ra, std::to_string(rate), line);
  // The total must be on the screen before `get_chem_cost`, which reads the prompts and not these
  // variables.
  put_text(block, tq, std::to_string(*total), line);
  get_chem_cost();
  if (!(block.state_flags & state::line_recheck)) {
    label_panel(task, block, static_cast<uint32_t>(rate), label.get(), chem.get());
    remember_panel(block, link_at(block, la, line), line, rate, *total);
  }
}

void total_qty() {
  const scope found;
  if (!found.task) return;
  PWS& task = *found.task;
  work_block& block = *found.block;
  unique_buf label, chem;
  if (load_line_label(task, block, label, chem) == no_line_label) return;
  const int line = task.cur_line;
  const int64_t total = text::text_to_long(text_at(block, tq, line));
  const std::optional<int64_t> acres = acres_of(block);
  if (!acres || !*acres) {
    error::msg_box(line_notice, no_acres_text, 0, 0);
    return;
  }
  const std::optional<int64_t> rate = rate_of(block, total);
  if (!rate) return out_of_range();
  // Written before `rate` may be called below, because `rate` takes its input from this prompt.
  put_text(block, ra, std::to_string(*rate), line);

  if (task.exit_code == exit_whole_containers) {
    task.exit_code = exit_next;
    advisory::rate();
  } else if (above_maximum(block, *rate)) {
    // `rate` lowers the rate to the maximum and rewrites both prompts: in the running example, 300
    // typed means rate 30, and a maximum of 24 brings the total to 240, unless a season question
    // stops it.
    advisory::rate();
  } else {
    const dma label_link = link_at(block, la, line);
    if (label_link != block.panel_label || line != block.panel_line || *rate != block.panel_rate ||
        total != block.panel_total) {
      label_panel(task, block, static_cast<uint32_t>(*rate), label.get(), chem.get());
      remember_panel(block, label_link, line, *rate, total);
    }
    get_chem_cost();
  }
  empty_container_text(block);
}

// Sums total times unit cost over the lines up to the first empty total, passing over marked
// lines, and divides by the net acres, dropping the remainder. Totals 200 and 50 at costs 30 and
// 40 make 8000, or 80 an acre over 100 acres. Without net acres the cost is emptied.
void get_chem_cost() {
  const scope found;
  if (!found.task) return;
  const work_block& block = *found.block;
  __int128 sum = 0;
  const int lines = has_prompt(block, tq) ? field::fld_count(0, prompt_of(block, tq)) : 0;
  for (int n = 1; n <= lines; ++n) {
    const std::string total = text_at(block, tq, n);
    if (total.empty()) break;
    if (total[0] == passed_over_line) continue;
    sum += static_cast<__int128>(text::text_to_long(total)) *
           text::text_to_long(text_at(block, uc, n));
  }
  const auto acres = static_cast<uint64_t>(basecore::text_to_int64(text_at(block, na)));
  if (!acres) {
    put_text(block, cc, "");
    return;
  }
  // The sum is kept in 128 bits and must fit 64 unsigned bits before it is cast; otherwise the
  // message is shown and the old cost stays.
  if (sum < 0 || sum > static_cast<__int128>(std::numeric_limits<uint64_t>::max())) {
    out_of_range();
    return;
  }
  put_text(block, cc, std::to_string(static_cast<uint64_t>(sum) / acres));
}

// Removes the display objects that the flags name, the second before the first, then clears the
// flags. A repeated call finds no flags and does nothing.
void erase_containers() {
  const scope found;
  if (!found.task) return;
  work_block& block = *found.block;
  constexpr uint16_t both = 0x1, second_shown = 0x4, first_shown = 0x8;
  const auto release = [&](size_t which) {
    if (block.display_objects[which]) {
      basecore::object_op(basecore::remove_area, block.display_objects[which], 0, 0, 0, 0);
    }
    block.display_objects[which] = nullptr;
  };
  const uint16_t flags = block.display_flags;
  if (flags & both) {
    release(1);
    if (flags & first_shown) release(0);
  } else {
    if (flags & second_shown) release(1);
    if (flags & first_shown) release(0);
  }
  block.display_flags = 0;
}

}  // namespace advisory
