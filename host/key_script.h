// The key script that drives a headless run: one step a line, see docs/keys.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class step_word : uint8_t {
  screen,
  type,
  clear,
  caret,
  key,
  exitcode,
  answer,
  expect,
  allow,  // a message that may come, at any time, any number of times, or never
  pick,
  end,
  menu,      // chooses the main-menu entry of this text
  wait,      // until every screen started has ended
  task,      // opens the Task prompt on the menu thread, with `text` typed into it when given
  png,       // writes the window of the screen asking for input as a PNG file
  resize,    // gives that window a new client size, `number` x `code`
  mouse,     // what the mouse does in that window: `mouse`, at `number`, `code` or at a label
  together,  // waits until the file `text` is there: runs on several stations start a step at once
};

// The mouse steps.
enum class mouse_kind : uint8_t { click, press, move, drag, release, rclick, dblclick };

// The steps that only say what the run may hear and answer: no screen takes them as input.
inline bool is_hearing_step(step_word word) {
  return word == step_word::answer || word == step_word::expect || word == step_word::allow ||
         word == step_word::pick;
}

// The steps that the host carries out on the menu thread; the others go to a screen.
inline bool is_host_step(step_word word) {
  return word == step_word::screen || word == step_word::menu || word == step_word::wait ||
         word == step_word::task || word == step_word::end;
}

// What a `pick` step chooses in the next pick list.
// `mark` and `unmark` are pick steps too, for a list of several rows, and so is `pick done`.
enum class pick_kind : uint8_t { row, text, none, close_after, mark, unmark, done };

struct script_step {
  step_word word;
  int line;                          // in the script, from 1
  std::string text = {};             // png, together: the path; screen: the name; menu: the entry;
                                     // type, task: the text;
                                     // answer: the question; expect, allow: the beginning
                                     // of the message; pick: the text
  std::string answer = {};           // answer; mark: the quantity, empty for the row's
  std::vector<uint16_t> keys = {};   // key: the codes in order
  uint16_t number = 0;               // caret: the typing column; exitcode: the exit code;
                                     // pick: the row, or the post that closes the list
  uint16_t code = 0;                 // exitcode: the key code, 0 when none is given
  uint32_t flags = 0;                // expect, allow
  pick_kind pick = pick_kind::none;  // pick: with `number` (row, close after) or `text`
  mouse_kind mouse = mouse_kind::click;  // mouse: with x `number` and y `code`, or for a click
                                         // the label code in `text` and the line (0 none) in
                                         // `number`

  bool operator==(const script_step&) const = default;
};

// The steps, or else no steps and `error` as "FILE:LINE: reason". `file` names the script in
// the failures of the run.
struct key_script {
  std::vector<script_step> steps;
  std::string error;
  std::string file = {};
};

// `file` names the script in the error.
key_script parse_key_script(std::string_view file, std::string_view content);
key_script load_key_script(const std::string& path);

// The code of a key name (any case) of the script; 0 when there is no such key.
uint16_t key_named(std::string_view name);

}  // namespace host
