// What the handlers of the set-up screen share: its prompts, the rights, the hash of the settings
// and the default box.
#include <chrono>
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/acctutil/acctutil.h"
#include "platform/field/field.h"
#include "platform/os/clock.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "platform/userprefs/userprefs.h"
#include "printers/printer_list.h"
#include "printers/selection.h"
#include "printers/setup_screen.h"
#include "screen/prompt/prompt_items.h"
#include "screen/prompt/screen_record.h"

namespace printers {
namespace {

// Holding bit 0x8000 in either group is enough: sysop() asks about the second group only when the
// first refuses.
constexpr int sysop_group = 0x10000000, sysop_fallback_group = 0x40;
constexpr uint32_t sysop_bit = 0x8000;
// Held while the rights are asked, so that a missing one is not reported on its own.
constexpr task_flag asking_rights{&PWS::flag_word_0, 0x20000000};
constexpr int choice_text_field = 65;  // the list's heading
constexpr unsigned char list_item_separator = 0xFE;

struct weighted {
  uint16_t prompt;
  int32_t weight;
};
// Each prompt's text hash is multiplied by its weight, so moving the same text from one prompt to
// another normally changes the sum. A prompt without a row here, such as 22 or 31, can be edited
// without save_profile seeing a difference through the hash.
constexpr weighted hash_weights[] = {{16, 1},  {29, 2},  {28, 3},  {18, 4},  {19, 5},  {20, 6},
                                     {21, 7},  {23, 8},  {24, 9},  {25, 10}, {27, 11}, {26, 12},
                                     {8, 13},  {9, 14},  {39, 15}, {42, 16}, {43, 17}, {34, 18},
                                     {35, 19}, {36, 20}, {30, 21}, {32, 22}, {33, 23}, {17, 24}};
constexpr uint16_t first_signed_prompt = 8, last_signed_prompt = 43;

// The printer name without the remote session it was redirected from.
std::string_view without_session(std::string_view name) {
  size_t cut = text::text_find(name, " (FROM ");
  if (cut == std::string_view::npos) cut = text::text_find(name, " IN SESSION ");
  // With neither marker found, cut is npos and substr keeps the whole name.
  return name.substr(0, cut);
}

}  // namespace

namespace setup {

std::string text_of(uint16_t n) { return field::fld_text(0, n, 1); }
void put(uint16_t n, std::string_view text) { field::fld_put(0, n, 1, text); }
// Only the exact text "X" counts as ticked; an empty prompt or a lower-case "x" does not.
bool ticked(uint16_t n) { return text_of(n) == "X"; }

// Blank text gives 0, and so does any text with a sign, a point or a letter in it. The bound is
// tested before a digit is added, so the result may pass INT32_MAX by one digit: "9999999999"
// comes back whole, while "99999999990" gives 0. That is why the type is 64 bits wide.
int64_t number_of(std::string_view text) {
  const std::string_view trimmed = text::text_trim(text);
  int64_t value = 0;
  for (const char c : trimmed) {
    if (c < '0' || c > '9' || value > INT32_MAX) return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool sysop(PWS& pws) {
  // The scope object lives until the return expression is evaluated, so the flag covers both
  // questions.
  const flag_scope quiet(pws, asking_rights);
  return userprefs::user_right(sysop_group, 0, sysop_bit) ||
         userprefs::user_right(sysop_fallback_group, 0, sysop_bit);
}

// Builds the bits from zero and from the screen alone, as the counterpart of fill_prompts, which
// turns them back into ticks and numbers. A pitch of "10" or an lpi of "6" sets no bit; portrait
// ticked with pitch "12" gives attr_portrait | attr_pitch_12.
uint32_t attributes_from_prompts() {
  constexpr std::pair<uint16_t, uint32_t> boxes[] = {{at::default_box, attr_default},
                                                     {at::attr_1, 0x1},
                                                     {at::attr_2, 0x2},
                                                     {at::attr_4, 0x4},
                                                     {at::portrait, attr_portrait},
                                                     {at::landscape, attr_landscape},
                                                     {at::attr_high, 0x80000000},
                                                     {at::attr_2000, 0x2000},
                                                     {at::attr_4000, 0x4000}};
  uint32_t bits = 0;
  for (const auto& [prompt, bit] : boxes) {
    if (ticked(prompt)) bits |= bit;
  }
  const std::string pitch = text_of(at::pitch), lpi = text_of(at::lpi);
  if (pitch == "12") bits |= attr_pitch_12;
  if (pitch == "15") bits |= attr_pitch_15;
  if (pitch == "17") bits |= attr_pitch_17;
  if (lpi == "8") bits |= attr_lpi_8;
  if (lpi == "10") bits |= attr_lpi_10;
  return bits;
}

// ptr_select gets the text in a local buffer, and the return value is what that buffer holds after
// the call, which need not be the text passed in.
std::string select_with(std::string_view text, uint32_t flags) {
  char spec[spec_capacity + 1] = {};
  text::copy_text(spec, sizeof spec, text);
  ptr_select(spec, flags, 0, 0);
  return spec;
}

// A ticked box makes this profile the default in both the station setting and memory. An unticked
// box clears them only if this profile was the default or the caller says that no profile holds
// the default id, so another profile's valid default is left alone.
void follow_default_box(int32_t id, bool default_unheld) {
  GBL& g = gbl();
  if (ticked(at::default_box)) {
    acctutil::put_station_setting("DEFAULT PRINTER", std::to_string(id));
    g.default_profile_id = id;
  } else if (g.default_profile_id == id || default_unheld) {
    acctutil::put_station_setting("DEFAULT PRINTER", "");
    g.default_profile_id = 0;
  }
}

int32_t make_profile_id(const buf_block* profiles) {
  const int64_t now = os::utc_now().time_since_epoch().count();
  // The first id is made from the user name and the clock; unique_profile_id then gets the stored
  // profiles to settle it against.
  return unique_profile_id(profiles, new_profile_id(gbl().station.user_name, now));
}

}  // namespace setup

int32_t settings_hash() {
  // Unsigned, because the products may overflow: unsigned arithmetic wraps, where signed overflow
  // would be undefined.
  uint32_t total = 0;
  for (const auto& [prompt, weight] : hash_weights) {
    std::string text = setup::text_of(prompt);
    // The session part is cut off so that the same redirected printer, met again in another
    // session, does not count as a changed setting.
    if (prompt == setup::at::device) text = without_session(text);
    total += text::text_hash(text) * static_cast<uint32_t>(weight);
  }
  return static_cast<int32_t>(total);
}

// Sums prompt number times character code over the signed range, both ends included: "AB" in
// prompt 8 adds 8 * 65 + 8 * 66 = 1048.
int32_t prompt_signature_of_screen() {
  uint32_t total = 0;
  for (uint16_t n = first_signed_prompt; n <= last_signed_prompt; ++n) {
    for (const char c : setup::text_of(n)) {
      const auto code = static_cast<unsigned char>(c);
      // The first character outside 1 to 127 ends the count for that prompt only; the loop goes on
      // with the next prompt.
      if (code == 0 || code > 127) break;
      total += n * code;
    }
  }
  return static_cast<int32_t>(total);
}

void prompt_list(int operation, uint16_t n, std::string_view items) {
  constexpr int clear_and_set = 9, clear_with_heading = 33, add_item = 4;
  PWS* pws = find_pws();
  if (!pws || !pws->screen_record) return;
  if (operation == clear_and_set) {
    field::fld_store(pws->screen_record, screen::screen_field::default_value, n, items);
    field::fld_store(pws->screen_record, choice_text_field, n, "");
  } else if (operation == clear_with_heading) {
    field::fld_store(pws->screen_record, screen::screen_field::default_value, n, "");
    field::fld_store(pws->screen_record, choice_text_field, n, items);
  } else if (operation == add_item) {
    std::string list = field::fld_text(pws->screen_record, screen::screen_field::default_value, n);
    // The separator goes only between items, so the first item added to an empty list leaves no
    // blank choice in front of it.
    if (!list.empty()) list += static_cast<char>(list_item_separator);
    list += items;
    field::fld_store(pws->screen_record, screen::screen_field::default_value, n, list);
  } else {
    return;
  }
  // The texts are stored even for a prompt past the count, but the screen arrays are refreshed
  // only for one within it.
  if (n > pws->prompt_count) return;
  const uint16_t prompt = pws->cur_prompt;
  // pokescreenarrays takes no prompt number, so the current prompt is pointed at n for the call
  // and put back afterwards.
  pws->cur_prompt = n;
  screen::pokescreenarrays(pws->screen_record);
  pws->cur_prompt = prompt;
}

}  // namespace printers
