// Keyboard control of the set-up screen: letters typed into the key prompt move a focus over
// its buttons and boxes, the arrows step it, and a blank presses what it is on.
#include <cctype>
#include <string>

#include "common/find_pws.h"
#include "common/task_flags.h"
#include "platform/field/field.h"
#include "platform/string/compare.h"
#include "platform/string/text.h"
#include "printers/setup_screen.h"
#include "screen/prompt/prompt_api.h"

namespace printers {
namespace {

using namespace setup;

constexpr uint32_t focus_off = 0x10008, focus_on = 0x10004, focus_entry = 0x12004;
constexpr uint32_t redisplay_value = 4, not_current = 8;
constexpr task_flag typed_at_focus{&PWS::flag_word_0, 0x80000};
constexpr uint16_t typed_entry_mode = 2;
// The arrows let the focus rest only on prompts 7 to 51; a focus of 0 means that there is none.
constexpr uint16_t first_focus = 7, last_focus = 51, wrap_below = 52;
constexpr uint64_t passed_over = 0x2;
constexpr uint16_t exit_line_down = 2, exit_tab = 4;

struct letter_focus {
  char letter;
  uint16_t focus;
};
// Letters that lead straight to one prompt. L, N, O, P and T are handled in paint_button_down,
// because they depend on the present focus, drop it or move the cursor.
constexpr letter_focus letters[] = {{'B', 30}, {'U', 31}, {'C', 28}, {'D', 51},
                                    {'F', 33}, {'I', 32}, {'R', 49}, {'S', 45}};

// Brings the cursor back to an empty key prompt, so that the next key is read on its own and not
// behind the last one.
void done_with_key(PWS& pws) {
  pws.cur_prompt = at::key;
  set_flag(pws, goto_prompt);
  put(at::key, "");
}

// 'L' and 'T': the focus goes into a prompt to be typed at.
void enter_focus(PWS& pws, uint16_t focus) {
  screen::prompt(redisplay_value, focus);
  set_flag(pws, goto_prompt);
  pws.cur_prompt = focus;
}

}  // namespace

// Handles one key from the key prompt, of which only the first character counts, in either case.
// Branches that put the cursor into another prompt, or drop the focus, return at once; the others
// fall through to the painting at the end.
void paint_button_down() {
  PWS* pws = find_pws();
  printer_state* state = pws ? state_of(*pws) : nullptr;
  if (!state) return;
  const std::string typed = text_of(at::key);
  const char c =
      typed.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
  changed = 1;
  uint16_t& focus = state->focus_prompt;
  // The old focus is painted off first, while its number is still known; each branch below may
  // replace it.
  if (focus) screen::prompt(focus_off, focus);
  // The input step keeps no blank alone: an empty key prompt is the blank.
  if (c == ' ' || c == '\0') {
    put(at::key, "");
    // set_x clears the focus when it is done. Putting it back lets a second blank press the same
    // button or untick the same box.
    const uint16_t kept = focus;
    // Tells set_x that the press came from the keyboard, so that it turns the box over itself.
    state->key_driven = 1;
    set_x();
    state->key_driven = 0;
    focus = kept;
  } else if (c >= '0' && c <= '9') {
    if (!focus) return;
    // The typed digit becomes the start of the focused prompt's text and the cursor moves there,
    // so the user goes on typing the number in place. Without a focus the digit is ignored.
    field::fld_store(0, focus, 1, typed);
    set_flag(*pws, typed_at_focus);
    pws->cur_prompt = focus;
    pws->prompt_entry_mode = typed_entry_mode;
    set_flag(*pws, goto_prompt);
    put(at::key, "");
    return;
  } else if (c == 'N') {
    focus = 0;
    return;
  } else if (c == 'O') {
    // Repeating the letter moves between two groups: from 40 to 45 it goes on to 46, and from
    // anywhere else to 40.
    focus = focus >= 40 && focus <= 45 ? 46 : 40;
  } else if (c == 'P') {
    // Works the same way for 11 to 23, which lead to 24; from anywhere else the focus goes to 11.
    focus = focus >= 11 && focus <= 23 ? 24 : 11;
  } else if (c == 'L') {
    focus = at::lpi;
    enter_focus(*pws, focus);
    return;
  } else if (c == 'T') {
    // No focus counts as 0, so the first T goes to the top margin; from 37 upwards it goes to the
    // other place.
    focus = focus < 37 ? at::top : at::attr_4000;
    enter_focus(*pws, focus);
    return;
  } else {
    for (const auto& [letter, to] : letters) {
      // A letter without a row changes nothing, and the old focus is painted on again below.
      if (letter == c) focus = to;
    }
  }
  if (focus) {
    pws->focus_paint = 1;
    screen::prompt(focus_on, focus);
    pws->focus_paint = 0;
    done_with_key(*pws);
  }
}

// Moves the focus by one usable prompt: forward after a tab or a line down, backward after any
// other exit code.
void arrows() {
  PWS* pws = find_pws();
  printer_state* state = pws ? state_of(*pws) : nullptr;
  if (!state) return;
  const int step = pws->exit_code == exit_tab || pws->exit_code == exit_line_down ? 1 : -1;
  uint16_t& focus = state->focus_prompt;
  if (focus > 9 || focus == 7) screen::prompt(focus_off, focus);
  int next = focus;
  // At most one round over the prompts: a screen whose prompts all pass over keeps its focus.
  for (int tries = 0; tries <= wrap_below; ++tries) {
    next += step;
    if (next < 0) next = wrap_below;
    // Going forward from 51, next becomes 52 and is set to 0; the following rounds pass 1 to 6,
    // and 7 is the first that can take the focus.
    if (next > last_focus) next = 0;
    if (next >= first_focus && next <= last_focus &&
        (screen::action(static_cast<uint16_t>(next)) & passed_over) == 0) {
      focus = static_cast<uint16_t>(next);
      break;
    }
  }
  // These two are typed at directly, so the cursor enters them. For other prompts only the focus
  // is painted, and the cursor stays in the key prompt to catch the next key.
  if (focus == at::description || focus == at::station) {
    pws->cur_prompt = focus;
    screen::prompt(focus_entry, focus);
  } else {
    screen::prompt(focus_on, focus);
    pws->cur_prompt = at::key;
  }
  set_flag(*pws, goto_prompt);
}

// Presses whatever has the focus and does nothing without one. For a button the command text goes
// into entry_arg before button_release runs; the focus is gone afterwards.
void set_x() {
  PWS* pws = find_pws();
  printer_state* state = pws ? state_of(*pws) : nullptr;
  if (!state || !state->focus_prompt) return;
  const uint16_t focus = state->focus_prompt;
  constexpr std::pair<uint16_t, const char*> buttons[] = {
      {at::show_all, "OURDIR"}, {at::windir, "WINDIR"}, {at::other, "OTHER"},
      {at::save, "SAVE"},       {at::quit, "QUIT"},     {at::reset, "RESET"}};
  bool button = false;
  for (const auto& [prompt, command] : buttons) {
    if (prompt == focus) {
      text::copy_text(pws->entry_arg, sizeof pws->entry_arg, command);
      button = true;
    }
  }
  // Only a tick box is turned over, and only for a keyboard press: pitch, lpi and prompts up to
  // copies hold text, which an "X" would overwrite.
  if (!button && focus != at::pitch && focus != at::lpi && focus > at::copies && state->key_driven)
    put(focus, ticked(focus) ? "" : "X");
  screen::prompt(not_current, focus);
  // button_release takes no argument, so the pressed prompt must be the current one before the
  // call.
  pws->cur_prompt = focus;
  button_release();
  state->focus_prompt = 0;
}

}  // namespace printers
