// The buttons along the foot of the business forms: one table names, for each screen, its
// buttons and what each one does. `make_form_buttons` makes the running screen's buttons at its
// start (key 386); `press_form_button` runs the action of the one pressed (event 36, the button
// as `prev_prompt`).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sitescreens {

// What a button does: the module's handler of this export name (with `argument`, when given, as
// its text argument), or, with no module, the screen ends as the runtime's own "popscreen" ends it.
struct button_action {
  std::string_view module;
  std::string_view handler;
  const char* argument = nullptr;
};
inline constexpr button_action leave_screen{};

// A button and its actions in order of choice: the first whose handler the module has is the
// one the button runs. A button none of whose actions is there is not made, so that a form never
// shows a button that does nothing.
// `then` are run after the chosen action, each whose handler is there, in order.
struct form_button {
  const char* caption;
  std::span<const button_action> actions;
  std::span<const button_action> then = {};
};

// A row of buttons of one screen (its name as the name index holds it), laid from the left at x
// along the line y, in the screen's design pixels. A screen may have several rows.
struct form_buttons {
  std::string_view screen;
  uint16_t x, y;
  std::span<const form_button> buttons;
};

inline constexpr uint16_t form_button_width = 100, form_button_height = 26, form_button_gap = 10;

// The table's first row of a screen name (any case, blanks ignored); null when the screen has none.
const form_buttons* buttons_of_screen(std::string_view screen);
// All the rows of a screen name, in the table's order.
std::vector<const form_buttons*> button_rows_of_screen(std::string_view screen);

// The action a button runs now: its first action whose handler is there; null when none is.
const button_action* chosen_action(const form_button& button);

// The handlers that the screens' lists name.
void make_form_buttons();
void press_form_button();

}  // namespace sitescreens
