/*
 * Turns the text of a key script into a list of steps, or into no steps and one error.
 * parse_key_script cuts the content into lines; parse_line splits a line into words and looks up
 * the first; step_of or mouse_step_of then checks the arguments and fills the fields that the step
 * uses. Whatever is wrong with a line is thrown as a bad_line, from any depth, and
 * parse_key_script catches it and puts the file and line number before the reason. The helpers
 * that read numbers, keys and flags refuse a quoted word, since quotes mark a text.
 */
#include "host/key_script.h"

#include <charconv>
#include <optional>

#include "host/named_file.h"
#include "host/script_line.h"
#include "platform/host/window_buffer.h"
#include "platform/keyentry/key_codes.h"
#include "platform/string/text.h"

namespace host {
namespace {

// number_in casts its result to uint16_t, so a larger bound here would let values wrap.
constexpr uint32_t largest_code = 65535;
// Eight hexadecimal digits fill the 32 bits of a step's flags.
constexpr size_t most_flag_digits = 8;

struct step_form {
  std::string_view word;
  step_word kind;
  std::string_view usage;
};

// `mark` and `unmark` have the same kind as `pick`, so step_of must look at the word as well to
// tell them apart.
constexpr step_form step_forms[] = {
    {"screen", step_word::screen, "screen NAME"},
    {"type", step_word::type, "type TEXT"},
    {"clear", step_word::clear, "clear"},
    {"caret", step_word::caret, "caret N"},
    {"key", step_word::key, "key NAME|CODE ..."},
    {"exitcode", step_word::exitcode, "exitcode N [CODE]"},
    {"answer", step_word::answer, "answer \"QUESTION\" TEXT"},
    {"expect", step_word::expect, "expect FLAGS \"TEXT\""},
    {"allow", step_word::allow, "allow FLAGS \"TEXT\""},
    {"pick", step_word::pick, "pick N|\"TEXT\"|none|done|close after N"},
    {"mark", step_word::pick, "mark N|\"TEXT\" [QUANTITY]"},
    {"unmark", step_word::pick, "unmark N"},
    {"end", step_word::end, "end"},
    {"menu", step_word::menu, "menu \"TEXT\""},
    {"wait", step_word::wait, "wait"},
    {"task", step_word::task, "task [\"TEXT\"]"},
    {"png", step_word::png, "png PATH"},
    {"resize", step_word::resize, "resize WIDTH HEIGHT"},
    {"together", step_word::together, "together PATH"},
};

struct mouse_form {
  std::string_view word;
  mouse_kind kind;
};

// parse_line searches this table after step_forms: a word that stood in both would never become a
// mouse step.
constexpr mouse_form mouse_forms[] = {
    {"click", mouse_kind::click},     {"press", mouse_kind::press},
    {"move", mouse_kind::move},       {"drag", mouse_kind::drag},
    {"release", mouse_kind::release}, {"rclick", mouse_kind::rclick},
    {"dblclick", mouse_kind::dblclick},
};

constexpr int16_t largest_coordinate = 32767;

// A line that is not a step: the reason.
struct bad_line {
  std::string reason;
};

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A number of 1 to `largest` (65535 unless given); `what` names it in the reason, and `limit`
// the largest when it is not the largest code.
uint16_t number_in(const script_word& word, std::string_view what, uint32_t largest = largest_code,
                   std::string_view limit = "") {
  const std::string_view digits = word.text;
  // A leading minus is let through here so that -5 is reported as out of range and not as no
  // number; the test of `start` below then refuses it.
  const size_t start = digits.starts_with('-') ? 1 : 0;
  if (word.quoted || digits.size() == start ||
      digits.find_first_not_of("0123456789", start) != digits.npos)
    throw bad_line{quoted(digits) + " is not a number"};
  uint32_t value = 0;
  const auto [end, fault] =
      std::from_chars(digits.data() + start, digits.data() + digits.size(), value);
  // A number too large for 32 bits comes back as a fault and gets this reason too. Zero must stay
  // refused: `exitcode` and `click` use 0 for a value that was not given.
  if (start || fault != std::errc() || value == 0 || value > largest) {
    throw bad_line{text::join(what, " ", digits, " is outside 1 to ", largest,
                              limit.empty() ? "" : ", ", limit)};
  }
  return static_cast<uint16_t>(value);
}

// A side of a window: no larger than the largest window, whose buffers the station can hold.
uint16_t side_in(const script_word& word, std::string_view what) {
  return number_in(word, what, host::largest_window_side, "the largest window side");
}

uint16_t key_in(const script_word& word) {
  if (word.quoted) throw bad_line{"a key is a name or a code, not a text"};
  // Only digits and minus signs make a code, so -3 gets the range reason and F1 is looked up as a
  // name. An empty word also lands in number_in, which refuses it.
  const bool is_code = word.text.find_first_not_of("-0123456789") == std::string::npos;
  if (is_code) return number_in(word, "key code");
  if (const uint16_t code = key_named(word.text)) return code;
  throw bad_line{"unknown key " + quoted(word.text)};
}

uint32_t flags_in(const script_word& word) {
  std::string_view digits = word.text;
  // from_chars does not take a 0x prefix in base 16, so it is cut off first.
  if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
  uint32_t flags = 0;
  const auto [end, fault] =
      std::from_chars(digits.data(), digits.data() + digits.size(), flags, 16);
  // `end` has to reach the last character, or 12G would pass as 0x12. Leading zeros count towards
  // the eight digits: 000000001 is refused.
  if (word.quoted || digits.empty() || digits.size() > most_flag_digits || fault != std::errc() ||
      end != digits.data() + digits.size())
    throw bad_line{"flags " + quoted(word.text) + " are not hexadecimal"};
  return flags;
}

std::string typed_text(const script_word& word) {
  // The check goes byte by byte, so a character of several bytes passes only when each of its
  // bytes is typable.
  for (const char c : word.text) {
    const auto byte = static_cast<unsigned char>(c);
    if (keyentry::is_typable(byte)) continue;
    if (byte < keyentry::key_code::first_typed)
      throw bad_line{"a typed text holds the control byte " + text::hex_escape(byte)};
    throw bad_line{"a typed text holds the byte " + text::hex_escape(byte) + ", which cannot be typed"};
  }
  return word.text;
}

// Digits with at most one point and no sign: 12, 1.5, .5 and 5. pass, while 1.2.3, -1 and a lone
// point do not. The text is kept as written; no number is made of it here.
bool is_quantity(const script_word& word) {
  const std::string_view text = word.text;
  const size_t point = text.find('.');
  return !word.quoted && !text.empty() && text.find_first_not_of("0123456789.") == text.npos &&
         (point == text.npos || text.find('.', point + 1) == text.npos) && text != ".";
}

// `mark N|"TEXT" [QUANTITY]` and `unmark N`.
void mark_of(script_step& step, const std::vector<script_word>& arguments, std::string_view word,
             std::string_view usage) {
  if (word == "unmark") {
    if (arguments.size() != 1) throw bad_line{"usage: " + std::string(usage)};
    step.pick = pick_kind::unmark;
    step.number = number_in(arguments[0], "row");
    return;
  }
  if (arguments.empty() || arguments.size() > 2) throw bad_line{"usage: " + std::string(usage)};
  step.pick = pick_kind::mark;
  // The quotes decide: mark "12" looks for the text 12, mark 12 means row 12.
  if (arguments[0].quoted) {
    step.text = arguments[0].text;
  } else {
    step.number = number_in(arguments[0], "row");
  }
  if (arguments.size() == 2) {
    if (!is_quantity(arguments[1]))
      throw bad_line{"quantity " + quoted(arguments[1].text) + " is not a quantity"};
    step.answer = arguments[1].text;
  }
}

void pick_of(script_step& step, const std::vector<script_word>& arguments, std::string_view usage) {
  // The count is tested first, so no argument past the end is read.
  const auto bare = [&](size_t n, std::string_view word) {
    return arguments.size() > n && !arguments[n].quoted && arguments[n].text == word;
  };
  // A bare `done` or `none` is a command, the same word in quotes a text to choose. Any other
  // single bare word falls through to number_in, which says that it is not a number.
  if (arguments.size() == 1 && bare(0, "done")) {
    step.pick = pick_kind::done;
  } else if (arguments.size() == 1 && arguments[0].quoted) {
    step.pick = pick_kind::text;
    step.text = arguments[0].text;
  } else if (arguments.size() == 1 && bare(0, "none")) {
    step.pick = pick_kind::none;
  } else if (arguments.size() == 1) {
    step.pick = pick_kind::row;
    step.number = number_in(arguments[0], "row");
  } else if (arguments.size() == 3 && bare(0, "close") && bare(1, "after")) {
    step.pick = pick_kind::close_after;
    step.number = number_in(arguments[2], "post");
  } else {
    throw bad_line{"usage: " + std::string(usage)};
  }
}

bool is_digits(const script_word& word) {
  return !word.quoted && !word.text.empty() &&
         word.text.find_first_not_of("0123456789") == std::string::npos;
}

// A window coordinate, 0 to 32767.
uint16_t coordinate_in(const script_word& word, std::string_view what) {
  uint32_t value = 0;
  const auto [end, fault] =
      std::from_chars(word.text.data(), word.text.data() + word.text.size(), value);
  // from_chars stops at the first character that is no digit without a fault, so 12x would give
  // 12; is_digits refuses it. Unlike number_in this takes 0, the window's edge.
  if (!is_digits(word) || fault != std::errc() || value > uint32_t{largest_coordinate})
    throw bad_line{std::string(what) + " " + quoted(word.text) + " is not a coordinate (0 to 32767)"};
  return static_cast<uint16_t>(value);
}

// `WORD X Y`; a click also `click LABEL [LINE]`, a label in digits quoted.
script_step mouse_step_of(const mouse_form& form, const std::vector<script_word>& arguments,
                          int line) {
  script_step step{step_word::mouse, line};
  step.mouse = form.kind;
  const std::string usage = form.kind == mouse_kind::click
                                ? "usage: click X Y | click LABEL [LINE]"
                                : "usage: " + std::string(form.word) + " X Y";
  if (arguments.size() == 2 && is_digits(arguments[0])) {
    step.number = coordinate_in(arguments[0], "x");
    step.code = coordinate_in(arguments[1], "y");
  } else if (form.kind == mouse_kind::click && !arguments.empty() && arguments.size() <= 2 &&
             !arguments[0].text.empty() && !is_digits(arguments[0])) {
    step.text = arguments[0].text;
    if (arguments.size() == 2) step.number = number_in(arguments[1], "line");
  } else {
    throw bad_line{usage};
  }
  return step;
}

// Makes the step of the words after the step word.
script_step step_of(const step_form& form, const std::vector<script_word>& arguments, int line) {
  // Both bounds are inclusive. Each case calls this before it reads `arguments`, as the index
  // itself is not checked.
  const auto needs = [&](size_t least, size_t most) {
    if (arguments.size() < least || arguments.size() > most)
      throw bad_line{"usage: " + std::string(form.usage)};
  };
  // Fields that a step does not set keep the defaults of script_step, such as code 0 for an exit
  // code without a key.
  script_step step{form.kind, line};
  switch (form.kind) {
    case step_word::screen:
      needs(1, 1);
      if (arguments[0].text.empty()) throw bad_line{"usage: " + std::string(form.usage)};
      step.text = arguments[0].text;
      break;
    case step_word::resize:
      needs(2, 2);
      step.number = side_in(arguments[0], "width");
      step.code = side_in(arguments[1], "height");
      break;
    case step_word::png:
    case step_word::together:
      needs(1, 1);
      if (arguments[0].text.empty()) throw bad_line{"usage: " + std::string(form.usage)};
      step.text = arguments[0].text;
      break;
    case step_word::type:
      needs(1, 1);
      step.text = typed_text(arguments[0]);
      break;
    case step_word::menu:
      needs(1, 1);
      if (!arguments[0].quoted || arguments[0].text.empty())
        throw bad_line{"usage: " + std::string(form.usage)};
      step.text = arguments[0].text;
      break;
    case step_word::task:
      needs(0, 1);
      if (!arguments.empty()) step.text = typed_text(arguments[0]);
      break;
    case step_word::clear:
    case step_word::wait:
    case step_word::end: needs(0, 0); break;
    case step_word::caret:
      needs(1, 1);
      step.number = number_in(arguments[0], "caret");
      break;
    case step_word::key:
      needs(1, SIZE_MAX);
      // A bad key in the middle throws, and the half-filled step is dropped with it.
      for (const script_word& each : arguments) step.keys.push_back(key_in(each));
      break;
    case step_word::exitcode:
      needs(1, 2);
      step.number = number_in(arguments[0], "exit code");
      if (arguments.size() == 2) step.code = number_in(arguments[1], "key code");
      break;
    case step_word::answer:
      needs(2, 2);
      step.text = arguments[0].text;
      step.answer = arguments[1].text;
      break;
    case step_word::expect:
    case step_word::allow:
      needs(2, 2);
      step.flags = flags_in(arguments[0]);
      step.text = arguments[1].text;
      break;
    case step_word::pick:
      if (form.word == "pick") {
        pick_of(step, arguments, form.usage);
      } else {
        mark_of(step, arguments, form.word, form.usage);
      }
      break;
    // No entry of step_forms has this kind, so the case only completes the switch.
    case step_word::mouse: break;  // made by `mouse_step_of`
  }
  return step;
}

// The step of a line; nothing for a line without one.
std::optional<script_step> parse_line(std::string_view text, int line) {
  std::vector<script_word> words;
  std::string reason;
  if (!split_line(text, words, reason)) throw bad_line{reason};
  if (words.empty()) return {};
  const script_word& word = words.front();
  // The words are copied without the first; `word` still refers into `words`, which therefore has
  // to stay unchanged below.
  const std::vector<script_word> arguments(words.begin() + 1, words.end());
  // A quoted first word is never a step: "wait" in quotes is reported as unknown. Step words must
  // also match in case, unlike key names.
  if (!word.quoted) {
    for (const step_form& form : step_forms)
      if (form.word == word.text) return step_of(form, arguments, line);
    for (const mouse_form& form : mouse_forms)
      if (form.word == word.text) return mouse_step_of(form, arguments, line);
  }
  throw bad_line{"unknown step " + quoted(word.text)};
}

}  // namespace

key_script parse_key_script(std::string_view file, std::string_view content) {
  key_script script;
  script.file = file;
  int line = 0;
  while (!content.empty()) {
    // Lines without a step are counted too, so the number in an error is the line's place in the
    // file.
    ++line;
    const size_t end = content.find('\n');
    std::string_view text = content.substr(0, end);
    // The newline goes with its line. A last line without one takes all that is left, so every
    // round shortens the content and the loop ends.
    content.remove_prefix(end == content.npos ? content.size() : end + 1);
    // In a file with CRLF line ends the carriage return would otherwise stay at the end of the
    // line's text.
    if (text.ends_with('\r')) text.remove_suffix(1);
    try {
      if (auto step = parse_line(text, line)) script.steps.push_back(std::move(*step));
    } catch (const bad_line& bad) {
      // The steps before the bad line go as well: a script has either all its steps or an error,
      // and only the first bad line is reported.
      script.steps.clear();
      script.error = std::string(file) + ":" + std::to_string(line) + ": " + bad.reason;
      break;
    }
  }
  return script;
}

key_script load_key_script(const std::string& path) {
  std::string reason;
  const std::optional<std::string> content = read_named_file(path, reason);
  // No line was parsed here, so the error is the reader's reason alone, without a line number.
  if (!content) return {{}, reason};
  return parse_key_script(path, *content);
}

}  // namespace host
