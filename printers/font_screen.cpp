// The font screen: the two screen fonts of the station and the company's print font, kept in
// the System Defaults (text field 2, occurrences 47 to 51), with a sample line of each.
#include <mutex>
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/gfx/gfx.h"
#include "platform/printout/printout.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/page_settings.h"
#include "printers/printer_list.h"
#include "printers/printer_state.h"
#include "record/records.h"
#include "screen/prompt/prompt_api.h"

namespace printers {
namespace {

constexpr int fonts_field = 2;
constexpr int first_face_occurrence = 47, second_face_occurrence = 48, sizes_occurrence = 49,
              print_face_occurrence = 50, print_size_occurrence = 51;
constexpr uint16_t first_face_prompt = 4, first_size_prompt = 5, second_face_prompt = 6,
                   second_size_prompt = 7, print_face_prompt = 8, print_size_prompt = 9,
                   sample_prompt = 10;
constexpr size_t max_sizes_read = 139, max_sizes_stored = 19, max_sample = 139;
constexpr size_t max_face = 31;
constexpr std::string_view default_face = "ARIAL", default_size = "12";
constexpr uint16_t default_screen_size = 16, default_print_size = 12;
constexpr std::string_view sample_text = "0123,AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPp";
constexpr int points_per_inch = 72;
constexpr uint32_t repaint_value = 3;

struct sample_prompts {
  uint16_t face, size;
};
constexpr sample_prompts samples[] = {{first_face_prompt, first_size_prompt},
                                      {second_face_prompt, second_size_prompt},
                                      {print_face_prompt, print_size_prompt}};

std::string prompt_text(uint16_t n) { return field::fld_text(0, n, 1); }

// Gives 0 for blank, non-numeric, negative or too large text, which file_fonts reads as "use the
// default": " 16 " gives 16, "70000" gives 0.
uint16_t number_of(std::string_view text) {
  const int64_t value = std::atoll(std::string(text::text_trim(text)).c_str());
  return value > 0 && value <= UINT16_MAX ? static_cast<uint16_t>(value) : 0;
}

// Sample j (1 to 3) in prompt 10's occurrence j; the print font's size is shown in screen pixels.
void make_sample(int j) {
  const sample_prompts& from = samples[j - 1];
  const std::string face = prompt_text(from.face);
  std::string size = prompt_text(from.size);
  // A blank face leaves the size as typed, without the default of 12 or the conversion to pixels.
  if (!face.empty()) {
    if (size.empty()) size = default_size;
    if (from.face == print_face_prompt) {
      // The factor is kept times 100 because whole-number division would lose its fraction. At a
      // resolution of 96 it is 133, so 12 points become 12 * 133 / 100 = 15 pixels.
      const int pixels_per_100_points = gfx::screen_resolution * 100 / points_per_inch;
      size = std::to_string(std::atoi(size.c_str()) * pixels_per_100_points / 100);
    }
  }
  std::string line = text::join("{{s=", size, ",f=", face, "}}", sample_text);
  if (line.size() > max_sample) line.resize(max_sample);
  field::fld_put(0, sample_prompt, j, line);
}

// One of the station's screen faces, written whole while no painter reads the list.
void set_screen_face(int which, std::string_view face) {
  GBL& g = gbl();
  const std::scoped_lock guard(g.font_list_lock);
  // A blank face becomes ARIAL, and one longer than 31 characters is cut before it is copied.
  text::copy_text(g.default_face[which], sizeof g.default_face[which],
                  (face.empty() ? default_face : face).substr(0, max_face));
}

}  // namespace

// Fills the prompts from the System Defaults. When the record cannot be read the prompts are
// blanked, and the samples are still made.
void display_fonts() {
  PWS* pws = find_pws();
  if (!pws) return;
  const unique_buf defaults(record::rcone(pws->dataset, defaults_record));
  const auto stored = [&](int occurrence) {
    return defaults ? field::fld_text(defaults.get(), fonts_field, occurrence) : std::string();
  };
  field::fld_put(0, first_face_prompt, 1, stored(first_face_occurrence));
  field::fld_put(0, second_face_prompt, 1, stored(second_face_occurrence));
  field::fld_put(0, print_face_prompt, 1, stored(print_face_occurrence));
  field::fld_put(0, print_size_prompt, 1, stored(print_size_occurrence));
  std::string sizes = stored(sizes_occurrence);
  if (sizes.size() > max_sizes_read) sizes.resize(max_sizes_read);
  // "16,12" puts 16 in the first size prompt and 12 in the second. Without a comma, find gives
  // npos, so substr(0, comma) keeps the whole text for the first prompt and the second is left
  // blank.
  const size_t comma = sizes.find(',');
  field::fld_put(0, second_size_prompt, 1,
                 comma == std::string::npos ? std::string() : sizes.substr(comma + 1));
  field::fld_put(0, first_size_prompt, 1, sizes.substr(0, comma));
  // Done last, because make_sample reads the faces and sizes back from the prompts filled above.
  for (int j = 1; j <= 3; ++j) make_sample(j);
}

// Rebuilds the sample that belongs to the prompt the task is at, so a changed face or size shows
// before it is filed. A prompt outside the first two pairs counts as the print font, sample 3.
void show_font() {
  PWS* pws = find_pws();
  if (!pws) return;
  const uint16_t at = pws->cur_prompt;
  make_sample(at == first_face_prompt || at == first_size_prompt     ? 1
              : at == second_face_prompt || at == second_size_prompt ? 2
                                                                     : 3);
  screen::prompt(repaint_value, sample_prompt);
}

// Files the six prompts in the System Defaults and puts them to use in the running process as
// well. Nothing changes when the record cannot be read. Blank faces are stored blank; the default
// face goes into the running values alone, so the prompt is still blank on the next display.
void file_fonts() {
  PWS* pws = find_pws();
  if (!pws) return;
  unique_buf defaults(record::rconel(pws->dataset, defaults_record));
  if (!defaults) return;
  buf_block* record = defaults.get();
  const std::string first = prompt_text(first_face_prompt);
  const std::string second = prompt_text(second_face_prompt);
  field::fld_store(record, fonts_field, first_face_occurrence, first);
  set_screen_face(0, first);
  field::fld_store(record, fonts_field, second_face_occurrence, second);
  set_screen_face(1, second);

  const std::string height = prompt_text(first_size_prompt);
  const std::string width = prompt_text(second_size_prompt);
  std::string sizes = text::join(height, ",", width);
  if (sizes.size() > max_sizes_stored) sizes.resize(max_sizes_stored);
  // With a height of 16 and no width the text is "16,"; without its comma it is read back as a
  // first size alone.
  if (sizes.ends_with(',')) sizes.pop_back();
  if (sizes.starts_with(',')) sizes.erase(0, 1);
  field::fld_store(record, fonts_field, sizes_occurrence, sizes);
  // Labels take the first size (the height), values the second.
  gbl().default_font_size[1] = number_of(height) ? number_of(height) : default_screen_size;
  gbl().default_font_size[0] = number_of(width) ? number_of(width) : default_screen_size;

  const std::string print_face = prompt_text(print_face_prompt);
  const std::string print_size = prompt_text(print_size_prompt);
  field::fld_store(record, fonts_field, print_face_occurrence, print_face);
  field::fld_store(record, fonts_field, print_size_occurrence, print_size);
  // release() ends the unique_buf's ownership, so its destructor does not free the block; `record`
  // points to the same block and must not be used from here on.
  record::rcwrtd(pws->dataset, defaults.release());

  const printer_state* state = state_of(*pws);
  printout::print_set_font(print_face.empty() ? default_face : std::string_view(print_face),
                           number_of(print_size) ? number_of(print_size) : default_print_size,
                           state ? std::string_view(state->device_name) : std::string_view());
  set_flag(*pws, close_screen);
}

}  // namespace printers
