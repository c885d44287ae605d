// The serial, lot and location sub-screen "zk serial" and what its numbers make of a line.
#pragma once

#include <functional>
#include <string>

#include "common/pws.h"
#include "purchasing/work_block.h"

namespace purchasing {

inline constexpr std::string_view serial_screen = "zk serial";

// The sub-screen's data record: the price, the numbers and the three radio buttons.
namespace serial_field {
inline constexpr int price = 3;
inline constexpr int numbers = 4;
inline constexpr int serial = 5;
inline constexpr int lot = 6;
inline constexpr int location = 7;
}  // namespace serial_field

inline constexpr std::string_view radio_chosen = "{{b=radio_black}}";
inline constexpr std::string_view radio_clear = "{{b=radio_clear}}";

// What the sub-screen left: its price, its numbers field whole and the button chosen (the serial,
// lot or location field, 0 for none).
struct serial_answer {
  std::string price;
  std::string numbers;
  int chosen;
};

// Whether a radio text is the chosen one: it names the black picture, in any case.
bool radio_is_chosen(std::string_view text);
// The button chosen in a data record; 0 for none.
int chosen_button(record_selector record);

// Runs the sub-screen for the calling task and reads what it left. Tests put another in its place;
// an empty function puts the sub-screen back.
using serial_runner = std::function<serial_answer(PWS& task)>;
void set_serial_runner(serial_runner runner);

}  // namespace purchasing
