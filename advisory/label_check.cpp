// `label`: the product label of a chemical line, tested against the recommendation (expiry,
// method, plant, dilution, the interval since its last use on the crop, a section 18 window), then
// the line's pest, chemical, units and unit cost from it.
#include <string>

#include "advisory/advisory.h"
#include "advisory/line_values.h"
#include "advisory/records.h"
#include "common/find_pws.h"
#include "common/prompt_item.h"
#include "common/task_flags.h"
#include "platform/advisorlook/advisorlook.h"
#include "platform/error/messages.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/quantities.h"
#include "platform/string/text.h"
#include "platform/using/using.h"

namespace advisory {
namespace {

namespace rr = recommendation_records;

constexpr uint32_t refusal_flags = 0x1000C30;
constexpr uint32_t expired_flags = 0x1000C20;
constexpr uint32_t not_listed_flags = 0x1000C00;
constexpr uint32_t question_flags = 0x1000C00;
constexpr uint32_t label_pick_flags = 0x2000;
constexpr uint32_t bad_label_flags = 0x800;

constexpr uint16_t exit_other_key = 14;
constexpr uint16_t exit_jump = 27;
constexpr uint16_t skipped_keys[] = {312, 313, 314};
constexpr uint16_t skipped_exits[] = {3, 6, 8, 9, 11, 12, 17};

constexpr size_t chemical_text_limit = 36;
constexpr size_t method_limit = 5;
// The label's minimum dilution is kept in hundredths of a gallon, the prompt in whole gallons: 10
// typed is compared as 1000.
constexpr int64_t gallons_to_hundredths = 100;
constexpr std::string_view dilution_picture = "###^##";
constexpr std::string_view date_picture = "' /  /   '";

// Tells whether the prompt was left in a way that needs no label check: by one of three keys under
// exit code 14, by a listed exit code, or by a jump backwards.
bool skipped(const PWS& task) {
  if (task.exit_code == exit_other_key) {
    for (const uint16_t key : skipped_keys)
      if (task.last_key == key) return true;
  }
  for (const uint16_t code : skipped_exits)
    if (task.exit_code == code) return true;
  // The bound is tested before `prompt_items` is indexed, and an item may still be null.
  if (task.exit_code == exit_jump && task.cur_prompt < task.prompt_items.size()) {
    // Leaving backwards for a prompt before this one.
    const prompt_item* const item = task.prompt_items[task.cur_prompt];
    // A `next_prompt` of 0 names no target. From prompt 12, a jump to 5 skips the check and a jump
    // to 14 does not.
    if (item && item->next_prompt && item->next_prompt < task.cur_prompt) return true;
  }
  return false;
}

std::string cut(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

std::string date_text(uint16_t day) {
  std::string out;
  pictures::picture_format(date_picture, text::date_to_digits8(day), out);
  return out;
}

char method_letter(const work_block& block) {
  const std::string method = cut(text_at(block, am), method_limit);
  return method.empty() ? 0 : text::to_upper(method[0]);
}

// A and H share the air refusal. No method, or a letter other than G, A, H and C, is never
// refused.
bool method_refused(uint16_t flags, char letter) {
  if (!letter) return false;
  return ((flags & rr::label::refuses_ground) && letter == 'G') ||
         ((flags & rr::label::refuses_air) && (letter == 'A' || letter == 'H')) ||
         ((flags & rr::label::refuses_chemigation) && letter == 'C');
}

// A label with no plants listed gives false, so it passes only through its `every_plant` flag.
bool plant_listed(buf_block* label, dma plant) {
  const int plants = field::fld_count_num(label, rr::label::plants);
  for (int n = 1; n <= plants; ++n) {
    if (static_cast<dma>(field::fld_num(label, rr::label::plants, n)) == plant) return true;
  }
  return false;
}

// The date of the recommendation: its completion date, else its application date, else the
// default application date; 0 for none.
uint16_t recommendation_day(const work_block& block) {
  if (const uint16_t done = text::text_to_date(text_at(block, cd))) return done;
  if (const uint16_t applied = text::text_to_date(text_at(block, ad))) return applied;
  return text::text_to_date(block.default_app_date);
}

// The links are read up to the first 0, which ends the list even if the count goes further.
bool uses_label(buf_block* recommendation, dma label) {
  const int lines = field::fld_count_num(recommendation, rr::recommendation::label_links);
  for (int n = 1; n <= lines; ++n) {
    const auto link =
        static_cast<dma>(field::fld_num(recommendation, rr::recommendation::label_links, n));
    if (!link) break;
    if (link == label) return true;
  }
  return false;
}

// The question of the minimum interval for the newest recommendation of the crop since the cut-off
// that uses the label; true when there is none or it is answered yes.
bool interval_passes(int db, const work_block& block, dma label, int interval, uint16_t day) {
  const unique_buf crop = read_linked(db, block, crop_file, link_at(block, cr));
  if (!crop) return true;
  // Kept as an int, so an interval longer than the day number goes below zero instead of wrapping:
  // day 20 with interval 30 gives -10.
  const int cut_off = day - interval;
  const int entries = field::fld_count_num(crop.get(), rr::crop::recommendations);
  for (int n = 1; n <= entries; ++n) {
    const auto address = static_cast<dma>(field::fld_num(crop.get(), rr::crop::recommendations, n));
    // The recommendation being worked on is passed over, or it would be found as an earlier use of
    // its own label.
    if (!address || address == block.current_address) continue;
    const unique_buf other = read_linked(db, block, advisory_file, address);
    if (!other) continue;
    namespace rec = rr::recommendation;
    const auto completed = static_cast<uint16_t>(header_of(other.get(), rec::completion_date));
    const auto applied = static_cast<uint16_t>(header_of(other.get(), rec::app_date));
    // The crop's list has to run from newest to oldest, because the first entry with both dates
    // before the cut-off ends the search. With day 20000 and interval 14 the cut-off is 19986, and
    // an entry dated 19986 is still looked at.
    if (completed < cut_off && applied < cut_off) return true;
    if (!uses_label(other.get(), label)) continue;
    const uint16_t dated = completed ? completed : applied;
    const std::string then = date_text(dated);
    // The first day clear of the interval: a use on day 20000 with interval 14 gives 20015.
    const std::string until = date_text(static_cast<uint16_t>(dated + interval + 1));
    const std::string question =
        completed
            ? text::join("This label was applied to this crop on ", then,
                         ". The\xFEminimum interval for this label is ", interval,
                         " days. This\xFErecommendation should not be applied until ", until,
                         ".\xFE"
                         "Apply anyway")
            : text::join("A recommendation dated ", then,
                         " uses this label. It\xFE"
                         "doesn't show a 'date completed'. The minimum interval\xFE"
                         "for this label is ",
                         interval, " days. This recommendation should\xFEnot be applied until ",
                         until, ". Apply anyway");
    // Only the first match is asked about; its answer decides and older uses are not looked at.
    return error::msg_ask(question_flags, question, 0, 0);
  }
  return true;
}

bool window_passes(buf_block* label, uint16_t day) {
  const auto start = static_cast<uint16_t>(header_of(label, rr::label::s18_start));
  const auto end = static_cast<uint16_t>(header_of(label, rr::label::s18_end));
  // Without a window, or without a date to hold against it, there is nothing to ask.
  if ((!start && !end) || !day) return true;
  // Each end is tested only when it is set, so a window may be open on one side. Both ends are
  // inclusive: for 100 to 200, days 100 and 200 pass and 201 brings the question.
  if (!((start && day < start) || (end && day > end))) return true;
  return error::msg_ask(
      question_flags,
      text::join("This label has a section 18 restriction\xFE"
                 "beginning on ",
                 date_text(start), " and ending on ", date_text(end), ".\xFEUse it anyway "),
      0, 0);
}

// The pest of the line: the label's, else one picked from the list. A line checked again keeps its
// own pest when the label names none.
void fill_pest(PWS& task, const work_block& block, buf_block* label, int line, bool recheck) {
  dma pest = field::fld_num(label, rr::label::pest_link, 1);
  if (!pest) {
    if (recheck) return;
    pest = advisorlook::pick_label_link();
  }
  // The description is replaced only when the pest record can be read, while the link below is
  // stored in either case, 0 included.
  if (const unique_buf record = read_linked(task.dataset, block, pest_file, pest)) {
    put_text(block, pe, field::fld_text(record.get(), rr::pest::description, 1), line);
  }
  put_link(block, pe, pest, line);
}

void fill_chemical(const work_block& block, buf_block* chem, dma address, int line) {
  put_link(block, ch, address, line);
  put_text(block, ch, field::fld_text(chem, rr::chem::name, 1), line);
  // Units are stored in the singular and shown in the plural, so "gallon" becomes "gallons".
  put_text(block, au, field::fld_text(chem, rr::chem::app_unit, 1) + "s", line);
  put_text(block, cu, field::fld_text(chem, rr::chem::container_unit, 1) + "s", line);
  put_text(block, uc, std::to_string(header_of(chem, rr::chem::unit_cost)), line);
}

// Clears the rate and total quantity of a refused line, writing only to prompts that hold text.
void empty_quantities(const work_block& block, int line) {
  if (!text_at(block, ra, line).empty()) put_text(block, ra, "", line);
  if (!text_at(block, tq, line).empty()) put_text(block, tq, "", line);
}

void mark(work_block& block, int line, bool refused) {
  // Guards the array index; lines that aren't tracked have no entry.
  if (tracked_line(line)) block.label_refused[line] = refused ? 1 : 0;
}

// Steps 3 to 11 of the check; false when the label was refused (the cursor stays).
bool check_and_fill(PWS& task, work_block& block, dma address, int line) {
  const int db = task.dataset;
  const unique_buf label = read_linked(db, block, label_file, address);
  // The name shown in messages comes from the line, or from the input text when the line has none
  // yet.
  std::string shown = cut(text_at(block, la, line), label_text_limit);
  if (shown.empty()) shown = cut(std::string(task.input_text), label_text_limit);
  if (!label) return true;
  const std::string chemical = text_at(block, ch, line);
  const std::string chem_text =
      chemical.empty() ? std::string() : " - " + cut(chemical, chemical_text_limit);
  const auto flags = static_cast<uint16_t>(header_of(label.get(), rr::label::flags));
  // Shows the message, empties the quantities where asked, and sends the cursor back to the
  // prompt. It returns false so that each test can refuse in a single return statement.
  const auto refuse = [&](uint32_t message_flags, std::string_view message, bool empties) {
    error::msg_box(message_flags, message, 0, 0);
    if (empties) empty_quantities(block, line);
    set_flag(task, goto_prompt);
    return false;
  };

  // The tests run one after another and the first failure ends the check. None of them writes the
  // line's pest, chemical, units or cost, so a refused label leaves those as they were.
  if (flags & rr::label::expired) {
    return refuse(expired_flags, "This label has expired\xFEIt can't be used.", false);
  }
  const char letter = method_letter(block);
  if (method_refused(flags, letter)) {
    return refuse(refusal_flags,
                  text::join("Application method is not allowed\xFE"
                             "for label ",
                             shown, chem_text),
                  true);
  }
  if (!(flags & rr::label::every_plant) && !plant_listed(label.get(), link_at(block, pl))) {
    return refuse(not_listed_flags,
                  text::join("Label ", shown, chem_text, " is not listed for ", text_at(block, pl)),
                  true);
  }
  // Method C has no dilution test. An empty method has letter 0 and is held to `dilution_other`,
  // like every letter but A and H.
  if (letter != 'C') {
    const uint32_t minimum =
        header_of(label.get(), letter == 'A' || letter == 'H' ? rr::label::dilution_ah
                                                              : rr::label::dilution_other);
    const std::string dilution = text_at(block, di);
    const size_t first = dilution.find_first_not_of(" \t");
    // A prompt that is empty or blank counts as 0 gallons.
    const int64_t typed = first == dilution.npos
                              ? 0
                              : text::text_to_long(dilution.substr(first)) * gallons_to_hundredths;
    // Equal is enough. With a minimum of 1500, typing 15 passes and 14 is refused; a minimum of 0
    // passes even with no dilution typed.
    if (static_cast<int64_t>(minimum) > typed) {
      std::string formatted;
      pictures::picture_format(dilution_picture, std::to_string(minimum), formatted);
      return refuse(refusal_flags,
                    text::join("{{a0}}{WARNING:}{{a=}}\xFELabel ", shown, chem_text,
                               " requires dilution at a\xFErate of ", text::text_trim(formatted),
                               " gallons per acre."),
                    false);
    }
  }
  // With no date at all the day is 0, and both the interval and the window tests are passed over.
  const uint16_t day = recommendation_day(block);
  if (const int interval = static_cast<int>(header_of(label.get(), rr::label::min_interval));
      interval && day && !interval_passes(db, block, address, interval, day)) {
    // The question has already been shown, so a "no" only sends the cursor back: no second
    // message, and the quantities stay.
    set_flag(task, goto_prompt);
    return false;
  }
  if (!window_passes(label.get(), day)) {
    set_flag(task, goto_prompt);
    return false;
  }

  const dma chem_address = field::fld_num(label.get(), rr::label::chem_link, 1);
  const unique_buf chem = read_linked(db, block, chem_file, chem_address);
  if (!chem) {
    // A label whose chemical is gone cannot give the line its units and cost: the line stays as
    // typed and cannot be filed so.
    return refuse(bad_label_flags,
                  text::join("Label ", shown, " names a chemical that is not on file"), false);
  }
  // Filling comes after every test, and `fill_pest` may open a pick list, so the user is asked for
  // a pest only for a label that has passed.
  fill_pest(task, block, label.get(), line, block.state_flags & state::line_recheck);
  fill_chemical(block, chem.get(), chem_address, line);
  return true;
}

}  // namespace

// Picks the label of the current line, stores its link, checks it, and records the outcome in
// `label_refused`. The link is stored before the check, so a refused label stays on the line and
// only the mark tells it apart from an accepted one.
void label() {
  PWS* const found = find_pws();
  if (!found) return;
  work_block* const held = block_of(*found);
  if (!held) return;
  PWS& task = *found;
  work_block& block = *held;
  // Comes before the first change to the task, so a skipped exit leaves flags, link and mark
  // alone.
  if (skipped(task)) return;
  const int line = task.cur_line;
  clear_flag(task, goto_prompt);
  // Also guards the direct index into `label_refused` further down.
  if (!tracked_line(line)) {
    error::msg_box(line_notice, too_many_lines_text, 0, 0);
    set_flag(task, goto_prompt);
    return;
  }

  dma address = 0;
  {
    // The inner block limits the quiet flag to the pick; the questions and messages of the check
    // come after it.
    const flag_scope quiet(task, advisorlook::quiet_pick,
                           (block.state_flags & state::line_recheck) != 0);
    address = advisorlook::pick_label(label_pick_flags, block.plant_link);
  }
  put_link(block, la, address, line);
  if (!address || !read_linked(task.dataset, block, label_file, address)) {
    // No label behind the line: filing refuses a text without one, and an empty line is free.
    block.label_refused[line] = 0;
    // With exit code 1 the cursor is held for the next move to be decided elsewhere; with others
    // it goes on freely.
    assign_flag(task, goto_prompt, task.exit_code == exit_next);
    return;
  }
  const bool passed = check_and_fill(task, block, address, line);
  // Written for both outcomes, so a label that now passes takes away the mark of an earlier
  // refusal.
  mark(block, line, !passed);
  if (!passed) return;
  clear_flag(task, goto_prompt);
  // Runs last and for accepted labels only, once the chemical, units and unit cost are on the
  // line.
  get_chem_cost();
}

}  // namespace advisory
